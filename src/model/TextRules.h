// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAnyStringView>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>

#include <array>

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

inline bool isFieldSeparator(char c)
{
    return c == ' ' || c == '\t';
}

// The 65 characters a hostname may hold: ASCII letters, digits, hyphen, dot and underscore.
inline constexpr auto hostnameCharacters = [] {
    std::array<bool, 128> table{};
    for (char16_t u = 0; u < 128; ++u)
        table[u] = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' ||
                   u == u'.' || u == u'_';
    return table;
}();
inline bool isHostnameCharacter(char16_t u)
{
    return u < 128 && hostnameCharacters[u];
}
inline bool isHostnameCharacter(QChar c)
{
    return isHostnameCharacter(c.unicode());
}
// A byte of UTF-8 text: every character of the alphabet is one ASCII byte, and no byte of a longer
// character is ASCII.
inline bool isHostnameCharacter(char c)
{
    return isHostnameCharacter(char16_t(static_cast<unsigned char>(c)));
}

QStringView trimmedView(QStringView text);
// The same on valid UTF-8 text, the whitespace told by its characters (a separator such as U+3000 takes
// three bytes). Most lines start and end with a character that is no whitespace, told by one byte each.
QByteArrayView trimmedUtf8View(QByteArrayView utf8);
inline QByteArrayView trimmedView(QByteArrayView utf8)
{
    const auto isKept = [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != ' ' && c != '\t'; };
    if (utf8.isEmpty() || (isKept(utf8.front()) && isKept(utf8.back())))
        return utf8;
    return trimmedUtf8View(utf8);
}

// Orders two texts by Unicode scalar values. QString's own ordering compares UTF-16 code units, which puts
// characters above U+FFFF before U+E000..U+FFFF.
int compareByScalars(QStringView a, QStringView b);
// The same for texts held in any encoding: two UTF-8 or two Latin-1 texts compare byte by byte, which for
// both is the order of their scalar values.
int compareByScalars(QAnyStringView a, QAnyStringView b);

// Valid UTF-8 text as UTF-16, a byte-order mark kept as the character U+FEFF wherever it stands:
// QString::fromUtf8, and the views' toString(), drop one that starts the text converted.
QString stringOfUtf8(QByteArrayView utf8);
// Text in any encoding as a string, UTF-8 by the rule above.
QString stringOf(QAnyStringView text);

// `text` as UTF-16, written into `buffer` unless it is empty: a view of it, valid until `buffer` changes.
QStringView utf16Of(QAnyStringView text, QString &buffer);
