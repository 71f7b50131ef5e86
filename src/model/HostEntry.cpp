// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostEntry.h"

const QSet<QString> &HostEntry::systemHostnames()
{
    static const QSet<QString> names{QStringLiteral("localhost"), QStringLiteral("broadcasthost")};
    return names;
}

bool HostEntry::isSystem() const
{
    if (hostnames.isEmpty())
        return false;
    const QSet<QString> &names = systemHostnames();
    for (const QString &name : hostnames) {
        // No text of another length lower-cases to one of the two names, so most names stop here
        // without the allocation of toLower().
        if (name.size() != 9 && name.size() != 13)
            return false;
        if (!names.contains(name.toLower()))
            return false;
    }
    return true;
}
