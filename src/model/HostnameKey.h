// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

// Hostnames compared as the known-name test of add() compares them: lower-cased.
namespace HostnameKey {

QString lowered(QStringView name);
// 32 bits of hash of the name lower-cased; names equal when lower-cased have equal keys.
quint32 of(QStringView name);
// The same for a name the hosts file holds, ASCII by the grammar's alphabet: the key of its UTF-16 form.
quint32 of(QLatin1StringView asciiName);
// Whether `name`, lower-cased, equals `lowered`.
bool equalsLowered(QStringView name, QStringView lowered);
bool equalsLowered(QLatin1StringView asciiName, QStringView lowered);

} // namespace HostnameKey
