// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class HostsStore;

// Tells the store when another program may have changed its hosts file, so that an open panel shows the
// change at once: the store reloads with nothing staged and reports the conflict with edits staged
// (HostsStore::noticeFileChange). Watches the file and its folder: tools replace the file by renaming a new
// one over it, which ends the watch on the file itself, so the file is watched again after each change. A
// burst of changes (a tool writing in pieces) is told once, a moment after its last.
class HostsFileWatcher : public QObject {
    Q_OBJECT
public:
    explicit HostsFileWatcher(HostsStore *store, QObject *parent = nullptr);

private:
    void watchFile();
    void changed();

    HostsStore *m_store;
    QString m_path;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};
