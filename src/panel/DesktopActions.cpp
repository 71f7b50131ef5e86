// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopActions.h"

#include "platform/DesktopPlatform.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

// Hands the hosts file to a text editor and a folder to the desktop's URL handler; a failed editor
// start is reported only when a store was given.
void DesktopActions::openHostsInEditor(HostsStore *store) const
{
    if (!DesktopPlatform::openInTextEditor(QStringLiteral("/etc/hosts")) && store)
        store->reportNoTextEditor();
}

void DesktopActions::revealFolder(const QString &folder) const
{
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
