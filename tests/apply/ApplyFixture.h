// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileBytes.h"

#include "apply/ApplyWorkflow.h"
#include "model/HostsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A store on a hosts file with its backups in a temporary folder; the write goes through `privilegeStep`.
// The store's clock stands still, at the second the fixture was made, until a test moves it.
class ApplyFixture {
public:
    QDateTime moment() const { return *m_moment; }
    void advanceClock(int seconds) const { *m_moment = m_moment->addSecs(seconds); }
    QString backupNameNow() const { return QStringLiteral("hosts_") + moment().toString(u"yyyy-MM-dd_HH.mm.ss"); }

    QString backupsFolder() const { return m_dir.filePath(QStringLiteral("Backups")); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    std::unique_ptr<HostsStore> makeStore(const QString &hostsPath, const QStringList &privilegeStep) const
    {
        auto store =
            std::make_unique<HostsStore>(HostsStoreEnvironment{.hostsPath = hostsPath,
                                                               .backupsFolder = backupsFolder(),
                                                               .writeCommand = privilegeStep,
                                                               .clock = [moment = m_moment] { return *moment; }});
        ApplyWorkflow::attachTo(*store);
        return store;
    }

    QStringList backups() const { return QDir(backupsFolder()).entryList(QDir::Files, QDir::Name); }

    QByteArray backupContent(const QString &name) const { return readBytes(backupsFolder() + u'/' + name); }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<QDateTime> m_moment =
        std::make_shared<QDateTime>(QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch()));
};

// Waits until the store's apply has ended.
inline bool waitForApply(const HostsStore &store)
{
    return QTest::qWaitFor([&] { return !store.isApplying(); }, 10000);
}

// The changes of isApplying and lastError, with their new values, in the order they were published.
class ApplySignalLog {
public:
    explicit ApplySignalLog(const HostsStore &store)
    {
        QObject::connect(&store, &HostsStore::isApplyingChanged, &m_context, [this, &store] {
            names << (store.isApplying() ? QStringLiteral("applying") : QStringLiteral("idle"));
        });
        QObject::connect(&store, &HostsStore::lastErrorChanged, &m_context, [this, &store] {
            names << (store.lastError() ? QStringLiteral("error: ") + *store.lastError() : QStringLiteral("no error"));
        });
    }
    QStringList names;

private:
    QObject m_context;
};
