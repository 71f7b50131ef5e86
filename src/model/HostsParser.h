// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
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
struct EntryFields {
    QStringView ip;
    QVarLengthArray<QStringView, 4> hosts;
    std::optional<QStringView> comment;
    bool enabled = true;
};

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
// The text of a mapping line (one splitEntry accepts) from its address to its last hostname, the separators
// between them included: without the mark of a switched-off line, the comment and the whitespace around them.
QStringView fieldsText(QStringView line);

// An IPv4 or IPv6 address as inet_pton reads it, with an optional zone suffix after "%".
bool isValidIP(QStringView text);

bool isValidHostname(QStringView text);

// Hostnames alone (mapped to 127.0.0.1), or an address followed by hostnames.
std::optional<ParsedInput> parseInput(QStringView text);

} // namespace HostsParser
