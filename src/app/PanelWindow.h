// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QQuickView>
#include <QTimer>

class HostsStore;
class QScreen;

// The window that holds the panel: frameless, transparent around the panel's own backing, 360 points wide
// and as tall as the panel. Under a tray icon it opens next to the icon and hides again when it loses
// focus or on Escape; without a tray it is an ordinary window. Its size is fixed to the panel's at every
// change, which also makes tiling Wayland compositors float it rather than tile it.
class PanelWindow : public QQuickView {
    Q_OBJECT
public:
    enum class Mode { BesideTrayIcon, OrdinaryWindow };

    PanelWindow(HostsStore *store, Mode mode);

    // Has Qt Quick draw the panel with its software renderer, unless QT_QUICK_BACKEND names another; before
    // the first window. A panel of a few hundred points redraws its changed parts in a few milliseconds
    // without a graphics driver, whose libraries, shader compiler and buffers held 100 MB and more of the
    // program's memory (Mesa's llvmpipe) and took a frame three times as long to draw.
    static void chooseRenderer();

    // Opens the panel next to the icon's rectangle in screen coordinates (empty when the tray does not say
    // where the icon is: the panel then opens by the pointer), or hides it when it is open.
    void toggleBeside(const QRect &iconGeometry);
    // Opens the panel next to the icon's rectangle, or brings it forward when it is already open.
    void openBeside(const QRect &iconGeometry);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void followPanelHeight();
    void checkGeometryLater();
    void layOutBeforeFirstFrame();
    void placeBeside(const QRect &iconGeometry);
    QScreen *anchorScreen() const;
    QRect besideAnchor(const QSize &size) const;
    static QRect availableOn(const QScreen &screen);
    static QRect besideBarEnd();
    // Hides the panel, letting go of its placement on Wayland first.
    void hidePanel();
    void hideOnFocusLoss();

    Mode m_mode;
    // Where the panel was opened (the icon, or the pointer at that moment); it stays beside it as its
    // height changes.
    QRect m_anchor;
    // The geometry last asked of the window system, and a check that it was the one taken in the end.
    QRect m_target;
    QTimer m_geometryCheck;
    int m_geometryRetries = 0;
    // Clicking the icon of an open panel takes its focus first, which hides it; that click must not
    // open it again.
    QElapsedTimer m_sinceFocusLossHide;
    // Only a panel that has held the focus since it was shown hides when it loses it.
    bool m_activeSinceShown = false;
    // Whether the X server's last focus event for the panel gave it the focus (never set off X11).
    bool m_serverFocus = false;
};
