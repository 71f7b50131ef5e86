// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HostsHarness.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

// Every QML test file gets its own engine, and with it a fresh store on a temporary hosts file, reachable
// as `harness`. The QML modules come from the resources, as in the program.
class QuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("harness"), new HostsHarness(engine));
    }
};
