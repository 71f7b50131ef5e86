// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QStringView>

// The whitespace the hosts grammar trims: Unicode space separators (category Zs) and the tab. Line breaks
// are never trimmed, so a carriage return before a line feed stays part of its line.
inline bool isTrimmable(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u == u' ' || u == u'\t';
    return c.category() == QChar::Separator_Space;
}

// Fields of a line are separated by space and tab only.
inline bool isFieldSeparator(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The 65 characters a hostname may hold: ASCII letters, digits, hyphen, dot and underscore.
inline bool isHostnameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'.' ||
           u == u'_';
}

QStringView trimmedView(QStringView text);

// Orders two texts by Unicode scalar values. QString's own ordering compares UTF-16 code units, which puts
// characters above U+FFFF before U+E000..U+FFFF.
int compareByScalars(QStringView a, QStringView b);
