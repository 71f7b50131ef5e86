// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <QUtf8StringView>

#include <span>
#include <string>
#include <string_view>

// The rule of the entry search: an entry matches a search text when its address or one of its hostnames
// contains the text, trimmed, regardless of case. Both are compared case-folded, in UTF-8: hostnames and
// nearly every address are ASCII, a byte a character, folded without Qt's tables.
namespace EntrySearch {

// The search text as it is looked for: trimmed and case-folded. Empty: every entry matches.
std::string needle(QStringView searchText);

// Appends `field` case-folded to `folded`.
void appendFolded(std::string &folded, QStringView field);
void appendFolded(std::string &folded, QUtf8StringView field);

// Whether `needle` holds a field separator or a line feed, which no address or hostname holds: such a needle
// matches no entry, and cannot be found across two fields of a text that keeps them apart by those.
bool spansFields(std::string_view needle);

// Whether the entry with address `ip` and `hostnames` matches `needle` (as needle() makes it).
bool matches(std::string_view needle, QStringView ip, std::span<const QStringView> hostnames);

} // namespace EntrySearch
