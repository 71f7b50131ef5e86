// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/SystemNames.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// One host mapping. Only isEnabled changes after creation; the serialiser relies on that to write an
// unchanged entry back from raw, byte for byte.
struct HostEntry {
    QUuid id;
    QString ip;
    QStringList hostnames;
    std::optional<QString> comment;
    bool isEnabled = true;
    std::optional<QString> raw;
    bool originalEnabled = true;

    // The built-in names of this platform, lower case: "localhost" and "broadcasthost", on Linux also the
    // loopback and multicast names of the distributions' default files.
    static const QSet<QString> &systemHostnames();

    // True when there is at least one hostname and every one of them is the system's under `rule`.
    bool isSystem(const SystemNames &rule = SystemNames::ofThisMachine()) const;

    bool operator==(const HostEntry &) const = default;
};

// Every member moves by a plain copy of its bytes, so lists of entries grow by reallocation.
Q_DECLARE_TYPEINFO(HostEntry, Q_RELOCATABLE_TYPE);
