// SPDX-License-Identifier: GPL-3.0-or-later
#include "VandrellApp.h"

#include "PanelWindow.h"
#include "TrayItem.h"

#include <QApplication>
#include <QSystemTrayIcon>

#include <utility>

namespace {
constexpr int traySettleMs = 500;
} // namespace

VandrellApp::VandrellApp(HostsStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_fileWatcher(store)
{
    m_traySettle.setSingleShot(true);
    m_traySettle.setInterval(traySettleMs);
    connect(&m_traySettle, &QTimer::timeout, this, &VandrellApp::dock);
    connect(&m_trayWatcher, &TrayWatcher::changed, this, &VandrellApp::trayChanged);
}

VandrellApp::~VandrellApp() = default;

void VandrellApp::start()
{
    if (m_trayWatcher.trayPresent() && dock())
        return;
    m_panel = std::make_unique<PanelWindow>(m_store, PanelWindow::Mode::OrdinaryWindow);
    m_panel->show();
}

void VandrellApp::openPanel()
{
    if (m_tray) {
        openBeside(m_tray->iconGeometry());
        return;
    }
    m_panel->showNormal();
    m_panel->raise();
    m_panel->requestActivate();
}

void VandrellApp::openBeside(const QRect &beside)
{
    if (m_panel)
        m_panel->openBeside(beside);
    else
        m_openWhenBuilt = beside;
}

void VandrellApp::togglePanel()
{
    if (m_panel)
        m_panel->toggleBeside(m_tray->iconGeometry());
    else
        m_openWhenBuilt = m_tray->iconGeometry();
}

void VandrellApp::showTray(TrayItem::Host host)
{
    QApplication::setQuitOnLastWindowClosed(false);
    // An ordinary window that a late tray replaces closes now, so that nothing opens it in the meantime.
    m_panel.reset();
    m_tray = std::make_unique<TrayItem>(m_store, host);
    connect(m_tray.get(), &TrayItem::toggleRequested, this, &VandrellApp::togglePanel);
    connect(m_tray.get(), &TrayItem::openRequested, this, &VandrellApp::openBeside);
    connect(m_tray.get(), &TrayItem::quitRequested, qApp, &QCoreApplication::quit);
    m_tray->show();
    QTimer::singleShot(0, this, &VandrellApp::buildTrayPanel);
}

void VandrellApp::buildTrayPanel()
{
    m_panel = std::make_unique<PanelWindow>(m_store, PanelWindow::Mode::BesideTrayIcon);
    connect(m_panel.get(), &QWindow::visibleChanged, m_tray.get(), &TrayItem::setPanelOpen);
    if (const std::optional<QRect> beside = std::exchange(m_openWhenBuilt, std::nullopt))
        m_panel->openBeside(*beside);
}

void VandrellApp::trayChanged()
{
    if (m_tray)
        m_tray->updateColour();
    else
        m_traySettle.start();
}

bool VandrellApp::dock()
{
    if (m_tray || !m_trayWatcher.trayPresent())
        return bool(m_tray);
    // Qt is asked only now that a tray is there: it picks the protocol when the first icon is made, by the
    // same test, and keeps its first answer on whether a StatusNotifierItem host exists for the whole run.
    const TrayItem::Host host =
        m_trayWatcher.statusNotifierHostPresent() ? TrayItem::Host::StatusNotifierItem : TrayItem::Host::XEmbed;
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    showTray(host);
    return true;
}
