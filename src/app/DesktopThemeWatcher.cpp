// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopThemeWatcher.h"

#include "platform/DesktopPlatform.h"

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
    , m_folder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
{
    QDBusConnection::sessionBus().connect(QString(), QStringLiteral("/KGlobalSettings"),
                                          QStringLiteral("org.kde.KGlobalSettings"), QStringLiteral("notifyChange"),
                                          this, SIGNAL(changed()));
    DesktopPlatform::watchDesktopSettings(this, [this] { emit changed(); });

    // Each desktop's own file only: a watch on the configuration folder elsewhere would wake the program for
    // every file any program writes there.
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    if (desktop.contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        m_files.push_back({QDir(m_folder).filePath(QStringLiteral("plasmarc")), {}});
    if (desktop.contains(QLatin1String("LXQt"), Qt::CaseInsensitive))
        m_files.push_back({QDir(m_folder).filePath(QStringLiteral("lxqt/lxqt.conf")), {}});
    if (m_files.empty())
        return;
    for (ThemeFile &file : m_files)
        file.contents = contentsOf(file.path);
    watchWhatExists();
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &DesktopThemeWatcher::followFiles);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DesktopThemeWatcher::followFiles);
}

void DesktopThemeWatcher::watchWhatExists()
{
    // Plasma and LXQt write a file anew and rename it over the old one, which ends a watch on the file
    // itself: the folder's watch sees the new file arrive, and the file's watch sees changes made in place.
    // The configuration folder's watch also sees a folder of a file arrive.
    QStringList paths{m_folder};
    for (const ThemeFile &file : m_files)
        paths << QFileInfo(file.path).path() << file.path;
    for (const QString &path : std::as_const(paths)) {
        if (QFileInfo::exists(path) && !m_watcher.files().contains(path) && !m_watcher.directories().contains(path))
            m_watcher.addPath(path);
    }
}

void DesktopThemeWatcher::followFiles()
{
    watchWhatExists();
    // Other programs write their own files into the same folders: only a change of these files counts.
    bool any = false;
    for (ThemeFile &file : m_files) {
        QByteArray contents = contentsOf(file.path);
        if (contents == file.contents)
            continue;
        file.contents = std::move(contents);
        any = true;
    }
    if (any)
        emit changed();
}
