// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayFormat.h"

// Formats every value through locale(), which looks up the default locale on each call, so a
// changed default applies from the next value on.
QLocale DisplayFormat::locale()
{
    const QLocale current;
    return current.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : current;
}

QString DisplayFormat::formatNumber(qint64 value)
{
    return locale().toString(value);
}

QString DisplayFormat::formatDateTime(const QDateTime &moment)
{
    return locale().toString(moment, u"d MMM yyyy, HH:mm:ss");
}
