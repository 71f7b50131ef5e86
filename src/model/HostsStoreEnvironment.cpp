// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStoreEnvironment.h"

#include <QStandardPaths>

// Joins the path as text alone; the folder is neither created nor checked for here.
QString defaultBackupsFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    return data + QStringLiteral("/Vandrell/Backups");
}
