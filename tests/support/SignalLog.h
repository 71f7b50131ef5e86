// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HostsStore.h"

#include <QStringList>

// Records the store's published signals by field name, in the order they fire.
class SignalLog {
public:
    // Signals fired before the log is constructed are not recorded.
    explicit SignalLog(HostsStore &store)
    {
        record(store, &HostsStore::linesChanged, QStringLiteral("lines"));
        record(store, &HostsStore::entriesChanged, QStringLiteral("entries"));
        record(store, &HostsStore::orderChanged, QStringLiteral("order"));
        record(store, &HostsStore::baselineChanged, QStringLiteral("baseline"));
        record(store, &HostsStore::isApplyingChanged, QStringLiteral("isApplying"));
        record(store, &HostsStore::lastErrorChanged, QStringLiteral("lastError"));
    }

    // Repeats are kept, so a signal that fires twice appears twice.
    QStringList names;

private:
    void record(HostsStore &store, void (HostsStore::*signal)(), const QString &name)
    {
        // The store is also the context object, so the connection ends with the store and not with
        // the log. The log must stay alive at the same address while the store can emit.
        QObject::connect(&store, signal, &store, [this, name] { names << name; });
    }
};
