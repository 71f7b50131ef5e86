// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// Hostnames compared as the known-name test of add() compares them: lower-cased.
namespace HostnameKey {

QString lowered(QStringView name);
// 32 bits of hash of the name lower-cased; names equal when lower-cased have equal keys.
quint32 of(QStringView name);
// Whether `name`, lower-cased, equals `lowered`.
bool equalsLowered(QStringView name, QStringView lowered);

} // namespace HostnameKey
