// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary text through the line parser and the add-entry parser: nothing crashes, every accepted address
// and hostname passes its own check, and a mapping typed into the panel reads back from the line written
// for it.
#include "FuzzCheck.h"

#include "model/HostsParser.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

bool allValidHostnames(const QStringList &hosts)
{
    for (const QString &host : hosts) {
        if (!HostsParser::isValidHostname(host))
            return false;
    }
    return true;
}

void checkLine(QStringView line)
{
    const std::optional<ParsedEntry> entry = HostsParser::parseEntry(line);
    if (!entry)
        return;
    require(!entry->hosts.isEmpty(), "a mapping line has a hostname");
    require(HostsParser::isValidIP(entry->ip), "a mapping line's address is valid");
    require(allValidHostnames(entry->hosts), "a mapping line's hostnames are valid");
}

void checkInput(QStringView text)
{
    const std::optional<ParsedInput> input = HostsParser::parseInput(text);
    if (!input)
        return;
    require(!input->hosts.isEmpty(), "an accepted input has a hostname");
    require(HostsParser::isValidIP(input->ip), "an accepted input's address is valid");
    require(allValidHostnames(input->hosts), "an accepted input's hostnames are valid");

    // The line a new mapping is written as, switched on and off.
    const QString line = input->ip + u'\t' + input->hosts.join(u' ');
    require(!line.contains(u'\n'), "a new mapping is written as one line");
    require(HostsParser::parseEntry(line) == ParsedEntry{input->ip, input->hosts, std::nullopt, true},
            "a new mapping's line reads back as that mapping");
    require(HostsParser::parseEntry(QStringLiteral("# ") + line) ==
                ParsedEntry{input->ip, input->hosts, std::nullopt, false},
            "a new mapping's line switched off reads back as that mapping, off");
}

void checkText(const QString &text)
{
    checkInput(text);
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        checkLine(line);
        checkInput(line);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkText(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    // The same bytes as UTF-16 code units reach lone surrogates and every other unit directly.
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, size_t(units.size()) * sizeof(QChar));
    checkText(units);
    return 0;
}
