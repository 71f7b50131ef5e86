// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Utf8File.h"

#include "model/HugePages.h"
#include "model/TextRules.h"

#include <QFile>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace {

// Whether the rest of `file` is exactly the UTF-8 encoding of `text`. Strict UTF-8 and UTF-16 without lone
// surrogates map one to one, so equal bytes decode to `text` and nothing else; a text the encoder cannot
// encode faithfully (a lone surrogate) is never equal.
bool holdsUtf8Of(QFile &file, QStringView text)
{
    if (!text.isEmpty() && text.back().isHighSurrogate())
        return false;
    constexpr qsizetype piece = 1 << 16;
    QStringEncoder encoder(QStringConverter::Utf8);
    // Room for a piece and the surrogate held over from the one before.
    QByteArray encoded(encoder.requiredSpace(piece + 1), Qt::Uninitialized);
    QByteArray read(encoded.size(), Qt::Uninitialized);
    for (qsizetype at = 0; at < text.size(); at += piece) {
        // The encoder keeps a high surrogate that ends one piece for the next.
        const qsizetype length =
            encoder.appendToBuffer(encoded.data(), text.sliced(at, std::min(piece, text.size() - at))) - encoded.data();
        if (length > 0 &&
            (file.read(read.data(), length) != length || std::memcmp(read.data(), encoded.data(), size_t(length)) != 0))
            return false;
    }
    char extra;
    return !encoder.hasError() && file.read(&extra, 1) == 0;
}

} // namespace

std::optional<QString> readUtf8File(const QString &path)
{
    const std::optional<QByteArray> bytes = readUtf8Bytes(path);
    return bytes ? std::optional(stringOfUtf8(*bytes)) : std::nullopt;
}

std::optional<QString> readUtf8File(const QString &path, const QString &known)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file that is shorter than the text's units or longer than three bytes for each cannot hold it.
    const qint64 size = file.size();
    if (size >= known.size() && size <= 3 * qint64(known.size()) && holdsUtf8Of(file, known) &&
        file.error() == QFileDevice::NoError)
        return known;
    return readUtf8File(path);
}

std::optional<QByteArray> readUtf8Bytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read into a block of the file's size, which a large file gets in huge pages; what a file that grew
    // meanwhile holds beyond it is read after.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    adviseHugePages(bytes.constData(), size_t(bytes.size()));
    bytes.truncate(std::max<qint64>(file.read(bytes.data(), bytes.size()), 0));
    bytes.append(file.readAll());
    if (file.error() != QFileDevice::NoError || !bytes.isValidUtf8())
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> readUtf8Bytes(const QString &path, const QByteArray &known)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() == known.size()) {
        constexpr qsizetype piece = 1 << 16;
        QByteArray read(std::min(piece, known.size()), Qt::Uninitialized);
        bool same = true;
        for (qsizetype at = 0; same && at < known.size(); at += piece) {
            const qsizetype length = std::min(piece, known.size() - at);
            same = file.read(read.data(), length) == length &&
                   std::memcmp(read.constData(), known.constData() + at, size_t(length)) == 0;
        }
        char extra;
        if (same && file.read(&extra, 1) == 0 && file.error() == QFileDevice::NoError)
            return known;
    }
    return readUtf8Bytes(path);
}
