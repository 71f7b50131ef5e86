// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayItem.h"

#include "MenuBarIcon.h"
#include "TrayColour.h"
#include "model/AppIdentity.h"
#include "model/HostsStore.h"
#include "platform/DesktopPlatform.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QTimer>

#include <array>

namespace {
constexpr int embedDelayMs = 500;
// Plasma takes a new theme up about a second after its file changes, later on a busy machine, and tells no
// one when it has.
constexpr std::array announceAfterThemeChangeMs{1500, 5000};
const QColor assumedStatusNotifierBar(0x2b, 0x2b, 0x2b);
} // namespace

TrayItem::TrayItem(HostsStore *store, Host host, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_host(host)
{
    QAction *open = m_menu.addAction(tr("Open Vandrell"));
    m_menu.setDefaultAction(open);
    m_menu.addSeparator();
    QAction *quit = m_menu.addAction(tr("Quit Vandrell"));
    connect(&m_menu, &QMenu::aboutToShow, this, [this] { m_pointerAtMenu = QCursor::pos(); });
    connect(open, &QAction::triggered, this, [this] { emit openRequested(besideMenu()); });
    connect(quit, &QAction::triggered, this, &TrayItem::quitRequested);
    m_icon.setContextMenu(&m_menu);

    connect(m_store, &HostsStore::documentChanged, this, &TrayItem::follow);
    connect(&m_icon, &QSystemTrayIcon::activated, this, &TrayItem::activate);
    // A new palette or theme can turn the bar from light to dark. Only the menu's events pass the filter.
    m_menu.installEventFilter(this);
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
    // The tray shows its colours around the icon once it has taken the icon in.
    if (m_host == Host::XEmbed)
        QTimer::singleShot(embedDelayMs, this, &TrayItem::updateColour);
}

void TrayItem::updateColour()
{
    // A StatusNotifierItem host says nothing of its bar. It shows these pixels only where it does not
    // find the symbolic icon by name, and the bars of the desktops that host such items (Xfce, GNOME,
    // Plasma, waybar) are dark unless the user changed them.
    const DesktopPlatform::TrayColours tray = m_host == Host::XEmbed
                                                  ? DesktopPlatform::xembedTrayColours(m_icon.geometry())
                                                  : DesktopPlatform::TrayColours{{}, assumedStatusNotifierBar};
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
        const bool byName = m_host == Host::StatusNotifierItem && QIcon::hasThemeIcon(name);
        QIcon image = MenuBarIcon::icon(dirty, m_colour, byName ? name : QString());
        if (DesktopPlatform::trayColoursIcons())
            image.setIsMask(true);
        m_icon.setIcon(image);
        m_shownDirty = dirty;
        m_drawn = true;
    }
    m_icon.setToolTip(label(dirty));
}

QRect TrayItem::besideMenu() const
{
    const QRect icon = m_icon.geometry();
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
    for (const int delay : announceAfterThemeChangeMs)
        QTimer::singleShot(delay, this, [this] { m_icon.setIcon(m_icon.icon()); });
}

void TrayItem::activate(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        emit toggleRequested();
}
