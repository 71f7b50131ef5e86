// SPDX-License-Identifier: GPL-3.0-or-later
#include "VandrellApp.h"

#include "PanelWindow.h"
#include "TrayItem.h"

#include <QApplication>

#include <utility>

namespace {
constexpr int traySettleMs = 500;
// A session bus that has not answered by then is taken to have no StatusNotifierItem host; a host that
// answers later takes over as a late tray does.
constexpr int firstAnswerWaitMs = 1000;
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
    if (m_trayWatcher.hasAnswered()) {
        showFirstWindow();
        return;
    }
    connect(&m_trayWatcher, &TrayWatcher::answered, this, &VandrellApp::showFirstWindow, Qt::SingleShotConnection);
    QTimer::singleShot(firstAnswerWaitMs, this, &VandrellApp::showFirstWindow);
}

void VandrellApp::showFirstWindow()
{
    // Called by the first answer and by the end of the wait, whichever comes first; a tray that settled
    // meanwhile has docked already.
    if (!m_tray && !m_panel && !dock()) {
        m_panel = std::make_unique<PanelWindow>(m_store, PanelWindow::Mode::OrdinaryWindow);
        m_panel->show();
    }
    if (std::exchange(m_openWhenStarted, false))
        openPanel();
}

void VandrellApp::openPanel()
{
    if (m_tray) {
        openBeside(m_tray->iconGeometry());
        return;
    }
    if (!m_panel) {
        m_openWhenStarted = true;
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
    // The icon is made only now that a tray is there: Qt picks the protocol when its first icon is made, by
    // the watcher's answer as it is then, and keeps that choice for the whole run. Qt's own test for a tray
    // is not asked: it opens a bus connection of its own and waits for the watcher's answer there.
    showTray(m_trayWatcher.statusNotifierHostPresent() ? TrayItem::Host::StatusNotifierItem : TrayItem::Host::XEmbed);
    return true;
}
