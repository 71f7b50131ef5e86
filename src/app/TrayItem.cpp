// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayItem.h"

#include "MenuBarIcon.h"
#include "TrayColour.h"
#include "apply/AppIdentity.h"
#include "model/HostsStore.h"
#include "platform/DesktopPlatform.h"

#include "PanelPlacement.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <array>

namespace {
constexpr int embedDelayMs = 500;
// Plasma takes a new theme up about a second after its file changes, later on a busy machine, and tells no
// one when it has.
constexpr std::array announceAfterThemeChangeMs{1500, 5000};
const QColor assumedStatusNotifierBar(0x2b, 0x2b, 0x2b);

// The programs that host StatusNotifierItems in their own bar and draw a symbolic icon they find by name
// as it is, in the grey of its file, rather than in the bar's colours: LXQt's panel, MATE's notification
// area (a program of its own, or inside MATE's panel) and waybar. Each runs the StatusNotifierWatcher of
// its bar itself.
bool hostDrawsSymbolicIconsAsGiven()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return false;
    const QDBusReply<uint> pid = bus->servicePid(QStringLiteral("org.kde.StatusNotifierWatcher"));
    if (!pid.isValid())
        return false;
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid.value()));
    if (!commandLine.open(QIODevice::ReadOnly))
        return false;
    const QString program =
        QFileInfo(QString::fromLocal8Bit(commandLine.readAll().split('\0').constFirst())).fileName();
    return program == QLatin1String("lxqt-panel") || program == QLatin1String("notification-area-applet") ||
           program == QLatin1String("mate-panel") || program == QLatin1String("waybar");
}
} // namespace

TrayItem::TrayItem(HostsStore *store, Host host, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_host(host)
    , m_hostRecolours(host == Host::StatusNotifierItem && !hostDrawsSymbolicIconsAsGiven())
{
    QAction *open = m_menu.addAction(tr("Open Vandrell"));
    m_menu.setDefaultAction(open);
    m_menu.addSeparator();
    QAction *quit = m_menu.addAction(tr("Quit Vandrell"));
    // Where the pointer is not seen everywhere (Wayland, XWayland), QCursor::pos() is where it last was over one of
    // the program's windows, not by the icon whose menu opens.
    connect(&m_menu, &QMenu::aboutToShow, this, [this] {
        if (DesktopPlatform::pointerSeenEverywhere())
            m_pointerAtMenu = QCursor::pos();
    });
    connect(open, &QAction::triggered, this, [this] { emit openRequested(besideMenu()); });
    connect(quit, &QAction::triggered, this, &TrayItem::quitRequested);
    m_icon.setContextMenu(&m_menu);
    m_menu.installEventFilter(this);

    connect(m_store, &HostsStore::documentChanged, this, &TrayItem::follow);
    connect(&m_icon, &QSystemTrayIcon::activated, this, &TrayItem::activate);
    // A new palette or theme can turn the bar from light to dark. Only the menu's events pass the filter.
    if (m_host == Host::StatusNotifierItem) {
        m_theme = std::make_unique<DesktopThemeWatcher>();
        connect(m_theme.get(), &DesktopThemeWatcher::changed, this, &TrayItem::announceAfterThemeChange);
    }
    updateColour();
}

QString TrayItem::label(bool hasUnsavedChanges)
{
    return hasUnsavedChanges ? tr("Vandrell, unsaved changes") : tr("Vandrell");
}

void TrayItem::show()
{
    m_icon.show();
    takeOverClicksWithoutPointer();
    // The tray shows its colours around the icon, and its place, once it has taken the icon in; a bar may
    // be drawn after the program starts.
    QTimer::singleShot(embedDelayMs, this, &TrayItem::updateColour);
}

void TrayItem::followTrayScreen()
{
    // Qt makes the window an XEmbed tray holds on the primary screen and asks the tray for a slot of its
    // size in that screen's pixels; docked on a monitor of a larger scale, the window takes that screen's
    // scale but keeps the slot, fewer points than the glyph's. It is asked for its size again in the tray's
    // screen. The window is Qt's own widget of that name; without it the icon keeps the first slot.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        QWindow *window = widget->windowHandle();
        if (widget->objectName() != QLatin1String("QSystemTrayIconSys") || !window)
            continue;
        QScreen *tray = DesktopPlatform::serverScreen(*window);
        const QScreen *primary = QGuiApplication::primaryScreen();
        if (!tray || !primary || qFuzzyCompare(tray->devicePixelRatio(), primary->devicePixelRatio()))
            continue;
        if (tray != window->screen())
            window->setScreen(tray);
        const QSize size = widget->size().expandedTo(widget->minimumSize());
        if (size != widget->size())
            widget->resize(size);
    }
}

void TrayItem::updateColour()
{
    // A StatusNotifierItem host says nothing of its bar. Hosts that recolour the symbolic icon show these
    // pixels only where they do not find it by name; the others always show them. The bar is read from the
    // screen where it is an X window; elsewhere it is taken to be dark, as the bars of the desktops that host
    // such items (Xfce, GNOME, Plasma, waybar) are unless the user changed them.
    if (m_host == Host::XEmbed)
        followTrayScreen();
    const DesktopPlatform::TrayColours tray =
        m_host == Host::XEmbed
            ? DesktopPlatform::xembedTrayColours(m_icon.geometry())
            : DesktopPlatform::TrayColours{{}, DesktopPlatform::barColour().value_or(assumedStatusNotifierBar)};
    const QColor colour = DesktopPlatform::trayColoursIcons() ? QColor(Qt::black)
                                                              : TrayColour::glyphColour(tray, QApplication::palette());
    if (m_drawn && colour == m_colour)
        return;
    m_colour = colour;
    m_drawn = false;
    follow();
}

bool TrayItem::eventFilter(QObject *watched, QEvent *event)
{
    // Qt keeps the menu it opens at a click on an XEmbed icon inside the area it takes to be available,
    // which on two monitors, or under a window manager without _NET_WORKAREA, still holds the bar.
    if (watched == &m_menu && event->type() == QEvent::Show) {
        if (const QScreen *screen = QGuiApplication::screenAt(m_menu.geometry().center()))
            m_menu.move(
                PanelPlacement::keptInside(m_menu.geometry(), PanelPlacement::availableArea(*screen)).topLeft());
        return false;
    }
    // Qt posts a new palette to each top-level widget, the menu among them, and sends a theme change to
    // each window, the menu's once it has been shown.
    if (watched == &m_menu &&
        (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange))
        updateColour();
    return QObject::eventFilter(watched, event);
}

void TrayItem::follow()
{
    // One comparison decides both, so the image and the label always agree.
    const bool dirty = m_store->hasUnsavedChanges();
    if (!m_drawn || dirty != m_shownDirty) {
        const QString name = dirty ? QString(AppIdentity::dirtyTrayIconName) : QString(AppIdentity::trayIconName);
        // The name only where the icon theme holds the icon: a host that cannot find a name it is given
        // may show nothing rather than the pixels.
        const bool byName = m_hostRecolours && QIcon::hasThemeIcon(name);
        QIcon image = MenuBarIcon::icon(dirty, m_colour, byName ? name : QString());
        if (DesktopPlatform::trayColoursIcons())
            image.setIsMask(true);
        m_icon.setIcon(image);
        m_shownDirty = dirty;
        m_drawn = true;
    }
    m_icon.setToolTip(m_panelOpen ? QString() : label(dirty));
}

void TrayItem::setPanelOpen(bool open)
{
    m_panelOpen = open;
    m_icon.setToolTip(open ? QString() : label(m_store->hasUnsavedChanges()));
}

void TrayItem::takeOverClicksWithoutPointer()
{
    // On X11 the pointer's position at a click stands in for the icon's (QCursor); on Wayland and through XWayland
    // only the host's word says where the click was.
    if (m_host != Host::StatusNotifierItem || DesktopPlatform::pointerSeenEverywhere())
        return;
    m_clicks = std::make_unique<StatusNotifierClicks>();
    if (!m_clicks->takeOver())
        m_clicks.reset();
}

QRect TrayItem::iconGeometry() const
{
    const QRect icon = m_icon.geometry();
    if (icon.isValid() || !m_clicks || !m_clicks->lastClick())
        return icon;
    const std::optional<QPoint> click = DesktopPlatform::fromTrayHostPosition(*m_clicks->lastClick());
    return click ? QRect(*click, QSize(1, 1)) : icon;
}

QRect TrayItem::besideMenu() const
{
    const QRect icon = iconGeometry();
    if (icon.isValid() || !m_pointerAtMenu)
        return icon;
    return {*m_pointerAtMenu, QSize(1, 1)};
}

void TrayItem::announceAfterThemeChange()
{
    // Plasma draws an item's icon in its theme's colours when the item gives the icon, and keeps that
    // drawing through a switch of theme until the pointer passes over it: on a bar that turned from dark to
    // light the icon would stay light. Given again once Plasma has taken the new theme up, the same icon is
    // drawn anew in the new colours.
    // A bar that draws the icon as it is given takes the new theme in its own time too: the glyph is drawn
    // again to suit the bar as it is then.
    for (const int delay : announceAfterThemeChangeMs)
        QTimer::singleShot(delay, this, [this] {
            updateColour();
            m_icon.setIcon(m_icon.icon());
        });
}

void TrayItem::activate(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        emit toggleRequested();
}
