// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopActions.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

void DesktopActions::openHostsInEditor(HostsStore *store) const
{
#if defined(Q_OS_MACOS)
    // The file has no extension, so only `open -t` is sure to pick the text editor rather than ask.
    const bool opened =
        QProcess::startDetached(QStringLiteral("/usr/bin/open"), {QStringLiteral("-t"), QStringLiteral("/etc/hosts")});
#else
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(QStringLiteral("/etc/hosts")));
#endif
    if (!opened && store)
        store->reportNoTextEditor();
}

void DesktopActions::revealFolder(const QString &folder) const
{
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
