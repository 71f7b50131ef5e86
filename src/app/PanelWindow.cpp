// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelWindow.h"

#include "model/HostsStore.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QScreen>

namespace {
constexpr int panelWidth = 360;
// Space between the icon and the panel, and between the panel and the screen's edges.
constexpr int gap = 4;
constexpr qint64 clickAfterFocusLossMs = 300;
} // namespace

PanelWindow::PanelWindow(HostsStore *store, Mode mode)
    : m_mode(mode)
{
    engine()->addImportPath(QStringLiteral("qrc:/"));
    // Qt.quit() from the panel's Quit item.
    connect(engine(), &QQmlEngine::quit, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    setTitle(QStringLiteral("Vandrell"));
    setResizeMode(QQuickView::SizeViewToRootObject);
    if (m_mode == Mode::BesideTrayIcon) {
        setFlags(Qt::Tool | Qt::FramelessWindowHint);
        setColor(Qt::transparent);
        connect(this, &QWindow::activeChanged, this, &PanelWindow::hideOnFocusLoss);
    }
    setInitialProperties({{QStringLiteral("store"), QVariant::fromValue(store)}});
    setSource(QUrl(QStringLiteral("qrc:/Vandrell/Panel/PanelView.qml")));
    setMinimumWidth(panelWidth);
    setMaximumWidth(panelWidth);
}

void PanelWindow::toggleBeside(const QRect &iconGeometry)
{
    if (isVisible()) {
        hide();
        return;
    }
    if (m_sinceFocusLossHide.isValid() && m_sinceFocusLossHide.elapsed() < clickAfterFocusLossMs)
        return;
    placeBeside(iconGeometry);
    m_activeSinceShown = false;
    show();
    raise();
    requestActivate();
}

void PanelWindow::placeBeside(const QRect &iconGeometry)
{
    const QRect anchor = iconGeometry.isValid() ? iconGeometry : QRect(QCursor::pos(), QSize(1, 1));
    QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QSize size(panelWidth, height());

    // Below an icon in the upper half of the screen, above one in the lower half; centred on it and kept
    // inside the screen.
    const bool below = anchor.center().y() < screen->geometry().center().y();
    int x = anchor.left() + (anchor.width() - size.width()) / 2;
    int y = below ? anchor.bottom() + 1 + gap : anchor.top() - gap - size.height();
    x = std::clamp(x, area.left() + gap, std::max(area.left() + gap, area.right() + 1 - gap - size.width()));
    y = std::clamp(y, area.top() + gap, std::max(area.top() + gap, area.bottom() + 1 - gap - size.height()));
    setScreen(screen);
    setPosition(x, y);
}

void PanelWindow::hideOnFocusLoss()
{
    // X delivers the focus change of an earlier hide late, sometimes after the panel was shown again.
    if (isActive()) {
        m_activeSinceShown = true;
        return;
    }
    if (!m_activeSinceShown || !isVisible())
        return;
    hide();
    m_sinceFocusLossHide.start();
}

void PanelWindow::keyPressEvent(QKeyEvent *event)
{
    if (m_mode == Mode::BesideTrayIcon && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QQuickView::keyPressEvent(event);
}
