// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsFileWatcher.h"

#include "model/HostsStore.h"

#include <QFileInfo>

namespace {
constexpr int settleMs = 100;
} // namespace

HostsFileWatcher::HostsFileWatcher(HostsStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_path(store->environment().hostsPath)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, m_store, &HostsStore::noticeFileChange);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &HostsFileWatcher::changed);
    // Every change in the folder: the file renamed over, removed or created again, and other files' changes,
    // which the store tells apart by reading the file.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &HostsFileWatcher::changed);
    m_watcher.addPath(QFileInfo(m_path).absolutePath());
    watchFile();
}

void HostsFileWatcher::watchFile()
{
    if (!m_watcher.files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
}

void HostsFileWatcher::changed()
{
    watchFile();
    m_settle.start();
}
