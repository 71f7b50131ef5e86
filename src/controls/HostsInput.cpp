// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostsInput.h"

#include "model/HostsParser.h"
#include "model/TextRules.h"

#include <QVariantMap>

// Turns typed text into a map with the keys ip and hosts; text over maximumLength() or refused by
// the parser gives an invalid QVariant.
QVariant HostsInput::parse(const QString &text) const
{
    if (text.size() > maximumLength())
        return {};
    const auto parsed = HostsParser::parseInput(trimmedView(text));
    if (!parsed)
        return {};
    return QVariantMap{{QStringLiteral("ip"), parsed->ip}, {QStringLiteral("hosts"), parsed->hosts}};
}
