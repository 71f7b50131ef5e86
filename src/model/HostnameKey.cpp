// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostnameKey.h"

#include <QByteArray>

#include <cstring>

namespace {

bool isAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Eight bytes in one word, ASCII capitals lowered in every lane at once: of a lane's low seven bits, adding
// 0x3F reaches 0x80 from 'A' on and adding 0x25 from the byte after 'Z' on, neither carrying into the next lane; lanes
// with the top bit set (no ASCII) stay as they are.
quint64 lowerAsciiLanes(quint64 bytes)
{
    constexpr quint64 lanes = 0x0101010101010101ull;
    const quint64 low = bytes & (0x7F * lanes);
    const quint64 capitals = (low + 0x3F * lanes) & ~(low + 0x25 * lanes) & ~bytes & (0x80 * lanes);
    return bytes | (capitals >> 2);
}

// A multiply-and-shift hash over the UTF-8 bytes eight at a time (lowered as above), then a final mix so
// that the low bits, which pick a table cell, depend on every byte. Hashing one unit at a time was a
// noticeable part of a large load.
quint32 hashLowered(const char *bytes, qsizetype size)
{
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(size);
    const auto mix = [&h](quint64 word) {
        h = (h ^ lowerAsciiLanes(word)) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    const auto load = [bytes](qsizetype at, auto word) {
        std::memcpy(&word, bytes + at, sizeof word);
        return quint64(word);
    };
    // Whole words, the last one overlapping the one before where the size is no multiple of eight; the size
    // mixed in first tells the overlaps of different sizes apart. Below eight bytes, two overlapping halves
    // or single bytes.
    if (size >= 8) {
        for (qsizetype i = 0; i + 8 < size; i += 8)
            mix(load(i, quint64()));
        mix(load(size - 8, quint64()));
    } else if (size >= 4) {
        mix(load(0, quint32()) | load(size - 4, quint32()) << 32);
    } else if (size > 0) {
        mix(quint64(quint8(bytes[0])) | quint64(quint8(bytes[size / 2])) << 8 | quint64(quint8(bytes[size - 1])) << 16);
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return quint32(h);
}

} // namespace

namespace HostnameKey {

// Names read from the file are ASCII (the grammar allows nothing else), and ASCII lower-cases to ASCII;
// only names given to add() may need Unicode's rules, under which a few other characters lower-case to
// ASCII letters (the Kelvin sign to k).
QString lowered(QStringView name)
{
    if (!isAscii(name))
        return name.toString().toLower();
    QString out(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i)
        out[i] = QChar(asciiLower(name[i].unicode()));
    return out;
}

// Keys are hashes of UTF-8 bytes, so that a name read from the file (ASCII) is hashed where it stands. An
// ASCII name lowers to what hashLowered lowers it to; any other is lowered by Unicode's rules first.
quint32 of(QStringView name)
{
    if (!isAscii(name)) {
        const QByteArray utf8 = name.toString().toLower().toUtf8();
        return hashLowered(utf8.constData(), utf8.size());
    }
    const QByteArray ascii = name.toLatin1();
    return hashLowered(ascii.constData(), ascii.size());
}

quint32 of(QLatin1StringView asciiName)
{
    return hashLowered(asciiName.data(), asciiName.size());
}

bool equalsLowered(QStringView name, QStringView lowered)
{
    if (!isAscii(name))
        return name.toString().toLower() == lowered;
    if (name.size() != lowered.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (asciiLower(name[i].unicode()) != lowered[i].unicode())
            return false;
    }
    return true;
}

bool equalsLowered(QLatin1StringView asciiName, QStringView lowered)
{
    if (asciiName.size() != lowered.size())
        return false;
    for (qsizetype i = 0; i < asciiName.size(); ++i) {
        if (asciiLower(char16_t(static_cast<unsigned char>(asciiName.data()[i]))) != lowered[i].unicode())
            return false;
    }
    return true;
}

} // namespace HostnameKey
