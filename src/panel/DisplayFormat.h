// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Numbers and moments as the panel shows them, in the user's locale. The C locale (no locale chosen)
// shows them in English, digits grouped: "100,000", "18 Dec 2026, 14:03:12".
class DisplayFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    static QLocale locale();
    // A count with the locale's digit grouping.
    static QString formatNumber(qint64 value);
    // Day, abbreviated month, year and the 24-hour time with seconds.
    static QString formatDateTime(const QDateTime &moment);

    Q_INVOKABLE QString number(qint64 value) const { return formatNumber(value); }
};
