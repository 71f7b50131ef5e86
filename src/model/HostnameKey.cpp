// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostnameKey.h"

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

// Four UTF-16 units in one word, ASCII capitals lowered in every lane at once: a lane is a capital when
// adding 0x3F takes it to 0x80 or above (it is 'A' or more) and adding 0x25 does not (it is 'Z' or less).
// Exact for lanes below 0x80; for others still a fixed function of the word, so that equal texts keep equal
// results.
quint64 lowerAsciiLanes(quint64 units)
{
    constexpr quint64 lanes = 0x0001000100010001ull;
    const quint64 capitals = (units + 0x3F * lanes) & ~(units + 0x25 * lanes) & (0x80 * lanes);
    return units | (capitals >> 2);
}

// A multiply-and-shift hash over the units four at a time (lowered as above), then a final mix so that
// the low bits, which pick a table cell, depend on every unit. Hashing one unit at a time was a noticeable
// part of a large load.
quint32 hashLowered(QStringView text)
{
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(text.size());
    const char16_t *units = text.utf16();
    qsizetype i = 0;
    const auto mix = [&h](quint64 word) {
        h = (h ^ lowerAsciiLanes(word)) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    for (; i + 4 <= text.size(); i += 4) {
        quint64 word;
        std::memcpy(&word, units + i, sizeof word);
        mix(word);
    }
    if (i < text.size()) {
        quint64 word = 0;
        std::memcpy(&word, units + i, size_t(text.size() - i) * sizeof(char16_t));
        mix(word);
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

quint32 of(QStringView name)
{
    // An ASCII name lowers to what hashLowered lowers it to; any other is lowered by Unicode's rules first.
    if (isAscii(name))
        return hashLowered(name);
    return hashLowered(name.toString().toLower());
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

} // namespace HostnameKey
