// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TrayItem.h"
#include "TrayWatcher.h"
#include "model/HostsFileWatcher.h"

#include <QObject>
#include <QTimer>

#include <QRect>

#include <memory>
#include <optional>

class HostsStore;
class PanelWindow;

// The application: the one store's panel and, where the desktop has a tray, the tray icon. Without a tray
// the panel is an ordinary window, and closing it ends the program; a tray that appears later takes the
// icon, and the ordinary window closes. The tray's panel is built just after the icon shows: with a large
// hosts file its list takes long to build, and the icon must not wait for it.
class VandrellApp : public QObject {
    Q_OBJECT
public:
    explicit VandrellApp(HostsStore *store, QObject *parent = nullptr);
    ~VandrellApp() override;

    // Shows the tray icon, or the ordinary window where there is no tray yet, once the session bus has said
    // whether a StatusNotifierItem host is there (waiting for it without blocking, and not for long).
    void start();
    // Opens the panel beside the icon, or brings the ordinary window forward; asked before the tray's panel
    // is built, or before the start has chosen between the two, it opens as soon as it can.
    void openPanel();
    // Shows the tray icon on that host now and builds its panel on the event loop's next turn.
    void showTray(TrayItem::Host host);

    const PanelWindow *panel() const { return m_panel.get(); }
    const TrayItem *tray() const { return m_tray.get(); }

private:
    void openBeside(const QRect &beside);
    void togglePanel();
    void showFirstWindow();
    void buildTrayPanel();
    void trayChanged();
    bool dock();

    HostsStore *m_store;
    // Another program's change to the hosts file shows while the program runs, not at the next opening.
    HostsFileWatcher m_fileWatcher;
    TrayWatcher m_trayWatcher;
    // A tray announces itself in steps (XEmbed selection, StatusNotifierWatcher, then its host): wait for
    // it to settle before choosing how to dock.
    QTimer m_traySettle;
    std::unique_ptr<PanelWindow> m_panel;
    std::unique_ptr<TrayItem> m_tray;
    // Where a click or an activation that came while the tray's panel was still to be built asked it to
    // open.
    std::optional<QRect> m_openWhenBuilt;
    // An activation that came while the start waited for the bus.
    bool m_openWhenStarted = false;
};
