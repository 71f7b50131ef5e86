// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppIcon.h"
#include "ModuleCheck.h"
#include "PanelWindow.h"
#include "TrayItem.h"
#include "model/AppIdentity.h"
#include "model/HostsStore.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vandrell"));
    QApplication::setDesktopFileName(AppIdentity::applicationId);
    QApplication::setWindowIcon(AppIcon::icon());

    HostsStore store;

    if (QApplication::arguments().contains(QLatin1StringView(ModuleCheck::option)))
        return ModuleCheck::run(&store);

    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Without a tray the panel is the program's window, and closing it ends the program.
        PanelWindow panel(&store, PanelWindow::Mode::OrdinaryWindow);
        panel.show();
        return QApplication::exec();
    }

    QApplication::setQuitOnLastWindowClosed(false);
    PanelWindow panel(&store, PanelWindow::Mode::BesideTrayIcon);
    TrayItem tray(&store, &panel);
    tray.show();
    return QApplication::exec();
}
