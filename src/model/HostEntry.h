// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

    // "localhost" and "broadcasthost", lower case.
    static const QSet<QString> &systemHostnames();

    // True when there is at least one hostname and every one of them, lower-cased, is a system hostname.
    bool isSystem() const;

    bool operator==(const HostEntry &) const = default;
};

// Every member moves by a plain copy of its bytes, so lists of entries grow by reallocation.
Q_DECLARE_TYPEINFO(HostEntry, Q_RELOCATABLE_TYPE);
