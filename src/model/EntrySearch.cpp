// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EntrySearch.h"

#include "model/TextRules.h"

#include <QString>

#include <algorithm>

namespace EntrySearch {

// Folds the search text and the fields by the same rule, so that a plain byte search in matches()
// ignores case. The needle is trimmed and folded once here; matches() takes it as it is and folds
// only the fields.
std::string needle(QStringView searchText)
{
    std::string folded;
    appendFolded(folded, trimmedView(searchText));
    return folded;
}

void appendFolded(std::string &folded, QStringView field)
{
    const char16_t *units = field.utf16();
    const qsizetype size = field.size();
    char16_t any = 0;
    for (qsizetype i = 0; i < size; ++i)
        any |= units[i];
    // The OR of all units stays below 0x80 only if each one is ASCII: a single 0xE9 sends the
    // whole field to Qt.
    if (any >= 0x80) {
        // Beyond ASCII Qt folds, and the folded text goes in as UTF-8.
        folded += field.toString().toCaseFolded().toStdString();
        return;
    }
    const std::size_t at = folded.size();
    folded.resize(at + std::size_t(size));
    // Taken after the resize, which may move the buffer.
    char *out = folded.data() + at;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = units[i];
        out[i] = char(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
    }
}

void appendFolded(std::string &folded, QUtf8StringView field)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(field.data());
    const qsizetype size = field.size();
    unsigned char any = 0;
    for (qsizetype i = 0; i < size; ++i)
        any |= bytes[i];
    // Each byte of a multi-byte UTF-8 character has its top bit set, so below 0x80 every byte is a
    // character.
    if (any >= 0x80) {
        folded += stringOfUtf8(QByteArrayView(field.data(), size)).toCaseFolded().toStdString();
        return;
    }
    const std::size_t at = folded.size();
    folded.resize(at + std::size_t(size));
    char *out = folded.data() + at;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = bytes[i];
        out[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
}

bool spansFields(std::string_view needle)
{
    return needle.find_first_of(" \t\n") != std::string_view::npos;
}

bool matches(std::string_view needle, QStringView ip, std::span<const QStringView> hostnames)
{
    if (spansFields(needle))
        return false;
    std::string field;
    const auto holds = [&](QStringView text) {
        // The buffer is shared by all fields, and appendFolded() only adds to it.
        field.clear();
        appendFolded(field, text);
        // An empty needle is found at 0 in any field, even an empty one, so it matches.
        return field.find(needle) != std::string::npos;
    };
    return holds(ip) || std::any_of(hostnames.begin(), hostnames.end(), holds);
}

} // namespace EntrySearch
