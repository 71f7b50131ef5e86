// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUtf8StringView>
#include <QVarLengthArray>

#include <optional>

// A line of the hosts file that is a mapping.
struct ParsedEntry {
    QString ip;
    QStringList hosts;
    std::optional<QString> comment;
    bool enabled = true;

    bool operator==(const ParsedEntry &) const = default;
};

// The parts of a mapping line as views into that line; parseEntry copies them out.
template<typename Text, typename Name> struct MappingFields {
    Text ip;
    QVarLengthArray<Name, 4> hosts;
    std::optional<Text> comment;
    bool enabled = true;
};
using EntryFields = MappingFields<QStringView, QStringView>;
// Of a line of UTF-8 text. The grammar's alphabet makes every hostname ASCII, read as Latin-1 at no cost; the
// address is ASCII but for a zone after "%", which may hold any character, as the comment may.
using Utf8EntryFields = MappingFields<QUtf8StringView, QLatin1StringView>;

// The add-entry text as a mapping.
struct ParsedInput {
    QString ip;
    QStringList hosts;

    bool operator==(const ParsedInput &) const = default;
};

// The line grammar of the hosts file and the add-entry text. Stateless and safe to call from any thread.
namespace HostsParser {

inline constexpr QStringView defaultAddress = u"127.0.0.1";

// The line is given without its line feed. Nothing when the line is not a mapping.
std::optional<ParsedEntry> parseEntry(QStringView line);
std::optional<EntryFields> splitEntry(QStringView line);
// The same grammar on a line of valid UTF-8 text, which reads as the same mapping as its UTF-16 form.
std::optional<Utf8EntryFields> splitEntry(QUtf8StringView line);
// The text of a mapping line (one splitEntry accepts) from its address to its last hostname, the separators
// between them included: without the mark of a switched-off line, the comment and the whitespace around them.
QStringView fieldsText(QStringView line);
QUtf8StringView fieldsText(QUtf8StringView line);

// An IPv4 or IPv6 address as inet_pton reads it, with an optional zone suffix after "%".
bool isValidIP(QStringView text);
bool isValidIP(QUtf8StringView text);

bool isValidHostname(QStringView text);

// Hostnames alone (mapped to 127.0.0.1), or an address followed by hostnames.
std::optional<ParsedInput> parseInput(QStringView text);

} // namespace HostsParser
