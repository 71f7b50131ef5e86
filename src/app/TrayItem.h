// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DesktopThemeWatcher.h"
#include "StatusNotifierClicks.h"

#include <QAction>
#include <QColor>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSystemTrayIcon>

#include <memory>
#include <optional>

class HostsStore;

// The tray icon: shows whether changes are staged, in its image and in its tooltip (which trays also give
// assistive tools as its name), asks for the panel to open or close when clicked, and offers a menu that opens
// the panel or quits, for right clicks and for trays that open an item's menu on a single click. The icon
// needs no panel: the panel may be built after it shows.
class TrayItem : public QObject {
    Q_OBJECT
public:
    // How the tray gets the icon: a StatusNotifierItem host looks the symbolic icon up by name and
    // recolours it (the painted glyph goes along for hosts that cannot find it), or, for hosts known to show
    // symbolic icons in their own grey, gets only the painted glyph in a colour that suits its bar; an
    // XEmbed tray shows the painted glyph as it is.
    enum class Host { StatusNotifierItem, XEmbed };

    TrayItem(HostsStore *store, Host host, QObject *parent = nullptr);

    // "Vandrell", or "Vandrell, unsaved changes" while something is staged.
    static QString label(bool hasUnsavedChanges);

    void show();
    // Draws the glyph again in the colour that suits the tray and the palette as they are now.
    void updateColour();

    // While the panel is open the icon carries no tooltip: hosts show it under the pointer resting on the
    // icon after a click, over the panel's header.
    void setPanelOpen(bool open);

    const QSystemTrayIcon &icon() const { return m_icon; }
    // Where the icon is, in screen coordinates: as the tray says (XEmbed), or on Wayland and through XWayland the
    // last point a StatusNotifierItem host said it was clicked at; empty where neither is known.
    QRect iconGeometry() const;
    QColor glyphColour() const { return m_colour; }
    const QMenu &menu() const { return m_menu; }

    // A click on the icon: the panel opens, or closes when it is open.
    Q_SIGNAL void toggleRequested();
    // The menu's Open item, with the rectangle to open the panel beside: the icon where the tray says where
    // it is (XEmbed), else where the pointer was as the menu opened (X11), else where the host last said the icon
    // was clicked (Wayland); empty where none of these is known. A StatusNotifierItem host opens the menu at a click
    // on the icon, and the pointer has gone on to the menu's item when it is chosen.
    Q_SIGNAL void openRequested(const QRect &beside);
    // The menu's Quit item.
    Q_SIGNAL void quitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void followTrayScreen();
    void activate(QSystemTrayIcon::ActivationReason reason);
    QRect besideMenu() const;
    void takeOverClicksWithoutPointer();
    void announceAfterThemeChange();

    HostsStore *m_store;
    Host m_host;
    // Whether the host draws the symbolic icon in its bar's colours, which decides whether it is named.
    bool m_hostRecolours;
    // Before the icon, which keeps a pointer to it until its end.
    QMenu m_menu;
    QSystemTrayIcon m_icon;
    QColor m_colour;
    std::optional<QPoint> m_pointerAtMenu;
    // Only for StatusNotifierItem hosts, which draw the icon in their own theme's colours.
    std::unique_ptr<DesktopThemeWatcher> m_theme;
    // On Wayland and through XWayland only: the positions StatusNotifierItem hosts pass with their clicks.
    std::unique_ptr<StatusNotifierClicks> m_clicks;
    bool m_panelOpen = false;
    bool m_shownDirty = false;
    bool m_drawn = false;
};
