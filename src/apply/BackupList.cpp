// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply/BackupList.h"

#include "apply/Backups.h"
#include "model/HostsParser.h"
#include "model/WriteLimit.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Up to `limit` + 1 bytes of `file`, or nothing when reading fails.
std::optional<QByteArray> readUpTo(int file, qint64 limit)
{
    // The buffer holds one byte more than the limit so that the caller can tell a full file from a
    // longer one: with a limit of 10, 10 bytes fit and 11 mean too large. It starts uninitialized,
    // so it must be cut to what was read before it is returned.
    QByteArray bytes(limit + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t read = ::read(file, bytes.data() + got, size_t(bytes.size() - got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return std::nullopt;
        // Only a read of zero bytes is the end of the file. A short read just moves `got` on, and
        // the loop asks for the rest.
        if (read == 0)
            break;
        got += read;
    }
    bytes.truncate(got);
    return bytes;
}

// `bytes` is set only for a regular file within the limit. A regular file with neither `bytes` nor
// `tooLarge` could not be opened or read.
struct RegularFileRead {
    bool regularFile = false;
    bool tooLarge = false;
    std::optional<QByteArray> bytes;
};

RegularFileRead readRegularFile(const QString &path, qint64 limit)
{
    RegularFileRead result;
    const QByteArray name = QFile::encodeName(path);
    // The type is checked before the open, so that a FIFO or a device is never opened, and again on what was
    // opened, in case the entry was swapped in between; O_NONBLOCK keeps the open of a FIFO swapped in from
    // waiting for a writer.
    struct stat status;
    if (lstat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return result;
    result.regularFile = true;
    const int file = open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    // `regularFile` stays true here, so a backup the user may not read is still listed, without a
    // mapping count.
    if (file < 0)
        return result;
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        result.regularFile = false;
    } else if (status.st_size > limit) {
        result.tooLarge = true;
    } else {
        result.bytes = readUpTo(file, limit);
        // Grown since the fstat.
        if (result.bytes && result.bytes->size() > limit) {
            result.bytes.reset();
            result.tooLarge = true;
        }
    }
    close(file);
    return result;
}

} // namespace

std::optional<QByteArray> regularFileBytes(const QString &path, qint64 limit)
{
    return readRegularFile(path, limit).bytes;
}

BackupContent readBackup(const QString &path)
{
    RegularFileRead read = readRegularFile(path, WriteLimit::maxBytes);
    BackupContent content{read.regularFile, read.tooLarge, {}};
    if (!read.bytes)
        return content;
    // Stateless makes a sequence cut off at the end of the file an error instead of a state kept
    // for a next call. ConvertInitialBom keeps a leading byte order mark in the text, where the
    // decoder would otherwise drop it.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // The decoding runs on the conversion to QString, so hasError() has an answer only after this
    // line; with `auto` it would be asked too early.
    QString text = decoder.decode(*read.bytes);
    if (!decoder.hasError() && !text.contains(QChar(u'\0')))
        content.text = std::move(text);
    return content;
}

QList<BackupFile> listBackups(const QString &folderPath)
{
    const QDir folder(folderPath);
    QStringList names =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    names.removeIf([](const QString &name) { return !name.startsWith(backupNamePrefix); });
    // The names give the time from the year down to the second in fixed width, so descending text
    // order is newest first: hosts_2024-05-02_09.00.00 comes before hosts_2024-05-01_23.59.59.
    // Pruning in Backups.cpp sorts the same way, and the two must stay alike.
    std::stable_sort(names.begin(), names.end(), std::greater<>());

    QList<BackupFile> backups;
    backups.reserve(names.size());
    for (const QString &name : std::as_const(names)) {
        const QString path = folder.filePath(name);
        const BackupContent content = readBackup(path);
        if (!content.regularFile)
            continue;
        BackupFile backup{path,
                          name,
                          QDateTime::fromString(name.sliced(backupNamePrefix.size()), backupTimeFormat),
                          {},
                          content.tooLarge};
        if (content.text)
            backup.mappingCount = countMappings(*content.text);
        backups.append(std::move(backup));
    }
    return backups;
}

int countMappings(QStringView text)
{
    int count = 0;
    // The loop ends at the piece after the last line feed, so a last line without one counts too.
    // For "a\nb" it looks at "a", then at "b"; for "a\n" the second piece is empty, with `start`
    // equal to the size, which sliced() allows.
    for (qsizetype start = 0;;) {
        const qsizetype feed = text.indexOf(u'\n', start);
        if (HostsParser::splitEntry(text.sliced(start, (feed < 0 ? text.size() : feed) - start)))
            ++count;
        if (feed < 0)
            return count;
        start = feed + 1;
    }
}
