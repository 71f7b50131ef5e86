// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopThemeWatcher.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

DesktopThemeWatcher::DesktopThemeWatcher(QObject *parent)
    : QObject(parent)
{
    QDBusConnection::sessionBus().connect(QString(), QStringLiteral("/KGlobalSettings"),
                                          QStringLiteral("org.kde.KGlobalSettings"), QStringLiteral("notifyChange"),
                                          this, SIGNAL(changed()));

    // Only Plasma reads plasmarc; elsewhere the watch would wake the program for every file any program
    // writes into the configuration folder.
    if (!qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    m_path = QDir(folder).filePath(QStringLiteral("plasmarc"));
    m_contents = contentsOf(m_path);
    // Plasma writes the file anew and renames it over the old one, which ends a watch on the file itself:
    // the folder's watch sees the new file arrive, and the file's watch sees changes made in place.
    if (QFileInfo::exists(folder))
        m_watcher.addPath(folder);
    if (QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &DesktopThemeWatcher::followFile);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DesktopThemeWatcher::followFile);
}

void DesktopThemeWatcher::followFile()
{
    if (QFileInfo::exists(m_path) && !m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
    // Other programs write their own files into the same folder: only a change of this file counts.
    QByteArray contents = contentsOf(m_path);
    if (contents == m_contents)
        return;
    m_contents = std::move(contents);
    emit changed();
}
