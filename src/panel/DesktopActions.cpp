// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopActions.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

void DesktopActions::openHostsInEditor() const
{
#if defined(Q_OS_MACOS)
    QProcess::startDetached(QStringLiteral("/usr/bin/open"), {QStringLiteral("-t"), QStringLiteral("/etc/hosts")});
#else
    QProcess::startDetached(QStringLiteral("xdg-open"), {QStringLiteral("/etc/hosts")});
#endif
}

void DesktopActions::revealFolder(const QString &folder) const
{
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
