// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppIcon.h"
#include "HeapRelease.h"
#include "ModuleCheck.h"
#include "SessionInstance.h"
#include "VandrellApp.h"
#include "apply/AppIdentity.h"
#include "model/HostsStore.h"
#include "translations/Translations.h"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vandrell"));
    QApplication::setDesktopFileName(AppIdentity::applicationId);
    QApplication::setWindowIcon(AppIcon::icon());
    Translations::use(QLocale());

    if (QApplication::arguments().contains(QLatin1StringView(ModuleCheck::option))) {
        HostsStore store;
        return ModuleCheck::run(&store);
    }

    // A second start opens the running program's panel and ends. A holder that does not answer may just
    // have ended: then the name is free to claim again.
    SessionInstance instance;
    for (int attempt = 0; instance.claim() == SessionInstance::Claim::HeldElsewhere; ++attempt) {
        if (SessionInstance::activateRunning())
            return 0;
        if (attempt > 0) {
            std::fputs("Vandrell is already running in this session but did not answer.\n", stderr);
            return 1;
        }
    }

    HostsStore store;
    releaseFreedMemoryAfterLoads(&store);
    VandrellApp vandrell(&store);
    QObject::connect(&instance, &SessionInstance::activated, &vandrell, &VandrellApp::openPanel);
    vandrell.start();
    return QApplication::exec();
}
