// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "apply/ApplyWorkflow.h"
#include "model/HostsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A hosts file in a temporary folder and a store on it.
class StoreFixture {
public:
    // A folder whose first file cannot be written leaves no test to run.
    explicit StoreFixture(const QByteArray &content)
    {
        if (!write(content))
            qFatal("cannot write the fixture's hosts file %s", qPrintable(path()));
    }

    QString path() const { return m_dir.filePath(QStringLiteral("hosts")); }

    // Replaces the file's content; false when it could not be written whole.
    [[nodiscard]] bool write(const QByteArray &content) const
    {
        QFile file(path());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
    }

    // With the program's apply workflow attached.
    std::unique_ptr<HostsStore> makeStore() const
    {
        auto store = std::make_unique<HostsStore>(HostsStoreEnvironment{.hostsPath = path()});
        ApplyWorkflow::attachTo(*store);
        return store;
    }

private:
    QTemporaryDir m_dir;
};

inline QByteArray readFixture(const QString &name)
{
    QFile file(QStringLiteral(VANDRELL_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// What the store must write for a file it loaded: the same bytes, ending in exactly one line feed.
inline QByteArray withOneFinalLineFeed(QByteArray bytes)
{
    while (bytes.endsWith("\n\n"))
        bytes.chop(1);
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    return bytes;
}

// The first entry, in file order, whose first hostname is `name`.
inline HostEntry entryNamed(const HostsStore &store, const QString &name)
{
    for (const HostEntry &entry : store.orderedEntries()) {
        if (!entry.hostnames.isEmpty() && entry.hostnames.front() == name)
            return entry;
    }
    return {};
}
