// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlockListFile.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// The lines block lists start with: loopback and broadcast names first, then the usual IPv6 names.
constexpr const char *headerMappings[] = {
    "127.0.0.1 localhost",  "127.0.0.1 localhost.localdomain",
    "127.0.0.1 local",      "255.255.255.255 broadcasthost",
    "::1 localhost",        "::1 ip6-localhost",
    "::1 ip6-loopback",     "fe80::1%lo0 localhost",
    "ff00::0 ip6-localnet", "ff00::0 ip6-mcastprefix",
    "ff02::1 ip6-allnodes", "ff02::2 ip6-allrouters",
    "ff02::3 ip6-allhosts", "0.0.0.0 0.0.0.0",
};
constexpr int headerCount = int(std::size(headerMappings));

constexpr int linesPerGroup = 40;
constexpr int switchedOffEvery = 250;
constexpr int inlineCommentEvery = 1000;

std::string blockListText(int mappings, bool oneName)
{
    const int blocked = std::max(0, mappings - headerCount);
    std::string text;
    text.reserve(std::size_t(blocked) * 30 + 1024);
    text += "# Block list generated for the benchmarks: " + std::to_string(mappings) + " mappings\n";
    text += "#\n# Fetched and merged from several sources; do not edit by hand.\n#\n";
    for (int i = 0; i < std::min(mappings, headerCount); ++i) {
        text += headerMappings[i];
        text += '\n';
    }
    text += "\n# Custom host records are listed here.\n\n# Start of the block list\n";

    // Host numbers in a fixed shuffled order, so that the display sort has real work to do.
    std::vector<int> numbers(static_cast<std::size_t>(blocked));
    std::iota(numbers.begin(), numbers.end(), 1);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(20261218));

    for (int i = 0; i < blocked; ++i) {
        if (i % linesPerGroup == 0)
            text += "\n# Group " + std::to_string(i / linesPerGroup + 1) + " of the merged sources\n";
        if (i % switchedOffEvery == switchedOffEvery - 1)
            text += "# ";
        text += oneName ? std::string("0.0.0.0 sink.example")
                        : "0.0.0.0 host-" + std::to_string(numbers[std::size_t(i)]) + ".example";
        if (i % inlineCommentEvery == inlineCommentEvery - 1)
            text += " # reported twice";
        text += '\n';
    }
    text += "# End of the block list\n";
    return text;
}

bool writeText(const QString &path, const std::string &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) == qint64(text.size());
}

// The file of `mappings` mappings, written on first use into a temporary folder removed at exit.
const QString &generatedFile(int mappings, bool oneName)
{
    static QTemporaryDir folder;
    static QHash<std::pair<int, bool>, QString> paths;
    if (!folder.isValid())
        qFatal("Could not create a temporary folder for the generated hosts files");
    auto found = paths.find({mappings, oneName});
    if (found == paths.end()) {
        const QString path =
            folder.path() +
            (oneName ? QStringLiteral("/hosts-one-name-%1") : QStringLiteral("/hosts-%1")).arg(mappings);
        if (!writeText(path, blockListText(mappings, oneName)))
            qFatal("Could not write the generated hosts file %s", qPrintable(path));
        found = paths.insert({mappings, oneName}, path);
    }
    return *found;
}

} // namespace

bool writeBlockList(const QString &path, int mappings)
{
    return writeText(path, blockListText(mappings, false));
}

const QString &blockListFile(int mappings)
{
    return generatedFile(mappings, false);
}

const QString &oneNameBlockListFile(int mappings)
{
    return generatedFile(mappings, true);
}
