// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HostsStore.h"

#include <QObject>

// Writes a store's staged edits to the hosts file: the conflict check, the writer's refusal, the backup, the
// privileged write and the reload after it, each through the store's public operations. Also reads the
// backups a restore stages. Attached to the store, which owns it and hands apply() and restoreBackup() on.
class ApplyWorkflow : public QObject, public HostsStore::Workflow {
    Q_OBJECT
public:
    // Attaches a workflow to `store`, which keeps it until it is destroyed.
    static void attachTo(HostsStore &store);

    explicit ApplyWorkflow(HostsStore &store);

    void apply() override;
    std::optional<QString> backupText(const QString &path) const override;

private:
    QDateTime now() const;

    HostsStore &m_store;
};
