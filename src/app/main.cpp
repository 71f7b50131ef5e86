// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppIcon.h"
#include "CommandLine.h"
#include "HeapRelease.h"
#include "ModuleCheck.h"
#include "PanelWindow.h"
#include "SessionInstance.h"
#include "VandrellApp.h"
#include "apply/AppIdentity.h"
#include "apply/ApplyWorkflow.h"
#include "model/HostsStore.h"
#include "platform/DesktopPlatform.h"
#include "translations/Translations.h"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Vandrell"));
    QApplication::setApplicationVersion(QStringLiteral(VANDRELL_VERSION));
    const CommandLine::Request request = CommandLine::read(argc, argv);
    if (request.exitStatus)
        return *request.exitStatus;
    // The diagnostic shows nothing, so it needs no display, unless a platform is asked for by name (as
    // -platform would be, which outranks this).
    if (request.checkModules && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    DesktopPlatform::choosePlatformForSession();
    QApplication app(argc, argv);
    QApplication::setDesktopFileName(AppIdentity::applicationId);
    QApplication::setWindowIcon(AppIcon::icon());
    Translations::use(QLocale());

    if (request.checkModules) {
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

    PanelWindow::chooseRenderer();
    HostsStore store;
    ApplyWorkflow::attachTo(store);
    releaseFreedMemoryAfterLoads(&store);
    VandrellApp vandrell(&store);
    QObject::connect(&instance, &SessionInstance::activated, &vandrell, &VandrellApp::openPanel);
    vandrell.start();
    return QApplication::exec();
}
