// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TextRules.h"

#include "model/HugePages.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <type_traits>

// Trims, orders and converts text held as UTF-16, UTF-8 or Latin-1. Trimming copies nothing and
// returns a view into the caller's text; on UTF-8 it decodes characters at both ends to tell
// whether they are spaces. Comparison works on the stored bytes when both texts share an 8-bit
// encoding, and otherwise goes through utf16Of(), whose result may point into a buffer the caller
// has to keep alive. UTF-8 beyond ASCII is decoded by stringOfUtf8().
QStringView trimmedView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmable(text[begin]))
        ++begin;
    while (end > begin && isTrimmable(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

namespace {

// The character starting at byte `at` of valid UTF-8 text and its length in bytes; U+FFFD for a byte that
// starts none, so that no text is read beyond its end.
char32_t decodeAt(QByteArrayView text, qsizetype at, qsizetype &length)
{
    const auto byte = [&](qsizetype i) { return char32_t(static_cast<unsigned char>(text[i])); };
    const char32_t lead = byte(at);
    // A continuation byte (0x80 to 0xBF) also gets length 1 here and becomes U+FFFD below.
    length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > text.size()) {
        length = 1;
        return lead < 0x80 ? lead : char32_t(0xFFFD);
    }
    // The mask keeps the lead byte's payload bits. For E3 80 80 the length is 3 and the mask 0x0F,
    // leaving 3; two shifts by six bits make it U+3000.
    char32_t point = lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i)
        point = (point << 6) | (byte(at + i) & 0x3F);
    return point;
}

// Sets `length` whatever the answer, since the callers step by it or check it against the end.
bool isTrimmableAt(QByteArrayView text, qsizetype at, qsizetype &length)
{
    const char c = text[at];
    if (static_cast<unsigned char>(c) < 0x80) {
        length = 1;
        return c == ' ' || c == '\t';
    }
    return QChar::category(decodeAt(text, at, length)) == QChar::Separator_Space;
}

} // namespace

QByteArrayView trimmedUtf8View(QByteArrayView utf8)
{
    qsizetype begin = 0;
    qsizetype end = utf8.size();
    qsizetype length = 0;
    while (begin < end && isTrimmableAt(utf8, begin, length))
        begin += length;
    while (end > begin) {
        // The last character starts at the last byte that is not a continuation byte.
        qsizetype last = end - 1;
        while (last > begin && (static_cast<unsigned char>(utf8[last]) & 0xC0) == 0x80)
            --last;
        // The character must also end exactly at `end`. In a space followed by a stray byte 0x80,
        // the search goes back to the space, whose length of 1 falls short of the end, and
        // trimming stops.
        if (!isTrimmableAt(utf8, last, length) || last + length != end)
            break;
        end = last;
    }
    return utf8.sliced(begin, end - begin);
}

namespace {
// Maps a UTF-16 code unit so that comparing mapped units orders by code point: surrogates (which encode
// code points above U+FFFF) move above U+E000..U+FFFF.
char32_t scalarOrderKey(char16_t unit)
{
    // U+E000 to U+FFFF become 0xD800 to 0xF7FF, and surrogates become 0xF800 to 0xFFFF, so no two
    // units share a key.
    if (unit >= 0xE000)
        return unit - 0x800;
    if (unit >= 0xD800)
        return unit + 0x2000;
    return unit;
}
} // namespace

int compareByScalars(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return scalarOrderKey(x) < scalarOrderKey(y) ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // One text is the start of the other here, and the shorter goes first.
    return a.size() < b.size() ? -1 : 1;
}

int compareByScalars(QAnyStringView a, QAnyStringView b)
{
    return a.visit([&](auto x) {
        return b.visit([&](auto y) {
            using X = decltype(x);
            // UTF-16 is left out because memcmp() would weigh the bytes of a unit in memory order,
            // on little-endian machines the low byte first.
            if constexpr (std::is_same_v<X, decltype(y)> && !std::is_same_v<X, QStringView>) {
                const qsizetype common = std::min(x.size(), y.size());
                // An empty view may have a null pointer, which memcmp() must not be given even for
                // zero bytes.
                const int order = common > 0 ? std::memcmp(x.data(), y.data(), size_t(common)) : 0;
                if (order != 0 || x.size() == y.size())
                    return order < 0 ? -1 : order > 0 ? 1 : 0;
                return x.size() < y.size() ? -1 : 1;
            } else {
                // Declared out here because the views compared below may point into them.
                QString first;
                QString second;
                return compareByScalars(utf16Of(x, first), utf16Of(y, second));
            }
        });
    });
}

QStringView utf16Of(QAnyStringView text, QString &buffer)
{
    return text.visit([&](auto view) -> QStringView {
        if constexpr (std::is_same_v<decltype(view), QStringView>) {
            return view;
        } else {
            const auto *bytes = reinterpret_cast<const unsigned char *>(view.data());
            bool ascii = true;
            for (qsizetype i = 0; i < view.size() && ascii; ++i)
                ascii = bytes[i] < 0x80;
            // Latin-1 bytes equal their code points and can be widened one by one: E9 is U+00E9.
            // The same character in UTF-8 is C3 A9 and needs decoding.
            if (!ascii && !std::is_same_v<decltype(view), QLatin1StringView>) {
                buffer = stringOf(view);
                return buffer;
            }
            buffer.resize(view.size());
            char16_t *out = reinterpret_cast<char16_t *>(buffer.data());
            for (qsizetype i = 0; i < view.size(); ++i)
                out[i] = bytes[i];
            return buffer;
        }
    });
}

QString stringOfUtf8(QByteArrayView utf8)
{
    // One unit per byte is room enough: sequences of one to three bytes give one unit, and those
    // of four bytes give two.
    QString text(utf8.size(), Qt::Uninitialized);
    adviseHugePages(text.constData(), size_t(text.size()) * sizeof(QChar));
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // The decoder returns the end of what it wrote, so the difference is the real length: C3 A9
    // reserves two units and keeps one.
    text.truncate(decoder.appendToBuffer(text.data(), utf8) - text.data());
    return text;
}

QString stringOf(QAnyStringView text)
{
    return text.visit([](auto view) {
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>)
            return stringOfUtf8(QByteArrayView(view.data(), view.size()));
        else
            return view.toString();
    });
}
