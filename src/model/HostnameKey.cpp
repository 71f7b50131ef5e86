// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostnameKey.h"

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

// FNV-1a over the UTF-16 units, then a final mix so that the low bits, which pick a table cell, depend on
// every unit.
template<typename Unit> quint32 hashUnits(QStringView text, Unit unit)
{
    quint32 h = 2166136261u;
    for (QChar c : text) {
        h ^= unit(c.unicode());
        h *= 16777619u;
    }
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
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
    if (isAscii(name))
        return hashUnits(name, asciiLower);
    const QString lower = name.toString().toLower();
    return hashUnits(lower, [](char16_t c) { return c; });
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
