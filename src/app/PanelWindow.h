// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QQuickView>

class HostsStore;

// The window that holds the panel: frameless, transparent around the panel's own backing, 360 points wide
// and as tall as the panel. Under a tray icon it opens next to the icon and hides again when it loses
// focus or on Escape; without a tray it is an ordinary window.
class PanelWindow : public QQuickView {
    Q_OBJECT
public:
    enum class Mode { BesideTrayIcon, OrdinaryWindow };

    PanelWindow(HostsStore *store, Mode mode);

    // Opens the panel next to the icon's rectangle in screen coordinates (empty when the tray does not say
    // where the icon is: the panel then opens by the pointer), or hides it when it is open.
    void toggleBeside(const QRect &iconGeometry);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeBeside(const QRect &iconGeometry);
    void hideOnFocusLoss();

    Mode m_mode;
    // Clicking the icon of an open panel takes its focus first, which hides it; that click must not
    // open it again.
    QElapsedTimer m_sinceFocusLossHide;
    // Only a panel that has held the focus since it was shown hides when it loses it.
    bool m_activeSinceShown = false;
};
