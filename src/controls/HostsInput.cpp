// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostsInput.h"

#include "model/TextRules.h"

#include <QVariantMap>

// Measures the text before trimming, so surrounding blanks count towards the limit: 4096
// characters go to the parser, 4097 do not. parse turns a missing result into an invalid QVariant.
std::optional<ParsedInput> HostsInput::read(const QString &text)
{
    if (text.size() > maximumLength())
        return std::nullopt;
    return HostsParser::parseInput(trimmedView(text));
}

QVariant HostsInput::parse(const QString &text) const
{
    const auto parsed = read(text);
    if (!parsed)
        return {};
    return QVariantMap{{QStringLiteral("ip"), parsed->ip}, {QStringLiteral("hosts"), parsed->hosts}};
}
