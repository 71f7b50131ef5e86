// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelWindow.h"

#include "HeapRelease.h"
#include "PanelPlacement.h"
#include "controls/PanelMetrics.h"
#include "model/HostsStore.h"
#include "platform/DesktopPlatform.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QScreen>

#include <cmath>

namespace {
constexpr qint64 clickAfterFocusLossMs = 300;
// How long the window's geometry must rest before it is compared with the one asked for, and how often a
// different one is asked for again.
constexpr int geometryRestMs = 150;
constexpr int geometryRetriesPerTarget = 2;

void polishTree(QQuickItem *item)
{
    item->ensurePolished();
    for (QQuickItem *child : item->childItems())
        polishTree(child);
}
} // namespace

void PanelWindow::chooseRenderer()
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

PanelWindow::PanelWindow(HostsStore *store, Mode mode)
    : m_mode(mode)
{
    engine()->addImportPath(QStringLiteral("qrc:/"));
    // Qt.quit() from the panel's Quit item.
    connect(engine(), &QQmlEngine::quit, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    setTitle(tr("Vandrell"));
    // The window follows the panel's height itself, so that it can move and resize in one step.
    setResizeMode(QQuickView::SizeRootObjectToView);
    if (m_mode == Mode::BesideTrayIcon) {
        setFlags(Qt::Tool | Qt::FramelessWindowHint);
        setColor(Qt::transparent);
        connect(this, &QWindow::activeChanged, this, &PanelWindow::hideOnFocusLoss);
        // A click on the icon of an open panel, like one anywhere else, closes it.
        DesktopPlatform::watchClicksOutside(*this, [this] {
            if (!isVisible())
                return;
            hide();
            m_sinceFocusLossHide.start();
        });
        DesktopPlatform::watchInputFocus(*this, [this](bool focused) {
            m_serverFocus = focused;
            if (focused && isVisible())
                m_activeSinceShown = true;
        });
        DesktopPlatform::watchShellOverview(this, [this] {
            if (isVisible())
                hidePanel();
        });
    }
    m_geometryCheck.setSingleShot(true);
    m_geometryCheck.setInterval(geometryRestMs);
    connect(&m_geometryCheck, &QTimer::timeout, this, [this] {
        if (isVisible() && geometry() != m_target && m_geometryRetries < geometryRetriesPerTarget) {
            ++m_geometryRetries;
            followPanelHeight();
        }
    });
    releaseFreedMemoryAfterHiding(this);
    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(this, changed, this, &PanelWindow::checkGeometryLater);
    setInitialProperties({{QStringLiteral("store"), QVariant::fromValue(store)}});
    setSource(QUrl(QStringLiteral("qrc:/Vandrell/Panel/PanelView.qml")));
    if (QQuickItem *root = rootObject()) {
        connect(root, &QQuickItem::implicitHeightChanged, this, &PanelWindow::followPanelHeight);
        connect(root, &QQuickItem::implicitWidthChanged, this, &PanelWindow::followPanelHeight);
    }
    connect(this, &QWindow::screenChanged, this, &PanelWindow::followPanelHeight);
    followPanelHeight();
}

void PanelWindow::toggleBeside(const QRect &iconGeometry)
{
    if (isVisible()) {
        hidePanel();
        return;
    }
    if (m_sinceFocusLossHide.isValid() && m_sinceFocusLossHide.elapsed() < clickAfterFocusLossMs)
        return;
    openBeside(iconGeometry);
}

void PanelWindow::openBeside(const QRect &iconGeometry)
{
    if (!isVisible()) {
        placeBeside(iconGeometry);
        m_activeSinceShown = false;
        create();
        DesktopPlatform::leaveOutOfTaskbars(*this);
        // sway shows the window in the middle of the output before it moves it beside the icon: the panel is
        // drawn only once the window stands there.
        contentItem()->setOpacity(0);
        show();
        layOutBeforeFirstFrame();
        // A Wayland window is placed anew on each showing: it has a new surface.
        if (m_mode == Mode::BesideTrayIcon && m_target.isValid())
            DesktopPlatform::placeOnWaylandDesktop(*this, m_target.topLeft());
        DesktopPlatform::whenPlacedOnWaylandDesktop(*this, [this] { contentItem()->setOpacity(1); });
        // The window manager places the window as it maps it, which may not be where it was asked to.
        m_geometryRetries = 0;
        checkGeometryLater();
    }
    raise();
    requestActivate();
}

void PanelWindow::followPanelHeight()
{
    QQuickItem *root = rootObject();
    if (!root)
        return;
    const bool beside = m_mode == Mode::BesideTrayIcon && m_anchor.isValid();
    // The panel fits its height to the screen's free area; its list gives up the room first.
    const QScreen *screen = beside ? anchorScreen() : this->screen();
    const int availableHeight = screen ? availableOn(*screen).height() : 0;
    if (screen && root->property("availableHeight").toInt() != availableHeight)
        root->setProperty("availableHeight", availableHeight);
    const QSize size(std::max(PanelMetrics::width / 2, int(std::ceil(root->implicitWidth()))),
                     std::max(1, int(std::ceil(root->implicitHeight()))));
    const QRect target = beside ? besideAnchor(size) : QRect(position(), size);
    // geometry() is the last one the window system reported, which lags behind while the height animates:
    // a new target is always asked for, even when an old report happens to match it.
    if (target != m_target) {
        m_target = target;
        m_geometryRetries = 0;
    } else if (geometry() == target && minimumSize() == size && maximumSize() == size) {
        return;
    }
    // The limits open to both sizes first: QWindow resizes a window that falls outside new limits at once,
    // which would move the far side alone before the window moves, and a window manager holds a window to
    // its limits. Then the geometry in one step, then the limits closed on the new size.
    setMinimumSize(size.boundedTo(this->size()));
    setMaximumSize(size.expandedTo(this->size()));
    if (beside) {
        setGeometry(target);
        DesktopPlatform::placeOnWaylandDesktop(*this, target.topLeft());
    } else
        resize(size);
    setMinimumSize(size);
    setMaximumSize(size);
}

void PanelWindow::checkGeometryLater()
{
    // While the height animates, each step asks for a new geometry and the window manager answers the
    // requests late, one after another; under load it can end on an earlier one, or apply a request
    // against size limits that have changed since, leaving the panel a pixel or more off its edge. Once
    // the reports have rested, a window that is not where it was last asked to be is asked again.
    if (m_mode == Mode::BesideTrayIcon && m_target.isValid())
        m_geometryCheck.start();
}

void PanelWindow::layOutBeforeFirstFrame()
{
    // The list lays out its rows only for the first frame, and the panel's height follows from them: lay
    // them out now, so that the panel opens at its height instead of growing once shown. A round polishes
    // parents before children, so a child's new size reaches its parents' layout in the next round; two
    // rounds without a change mean every layout has taken it up.
    QQuickItem *root = rootObject();
    for (int round = 0, unchanged = 0; root && round < 8 && unchanged < 2; ++round) {
        const qreal before = root->implicitHeight();
        polishTree(root);
        unchanged = qFuzzyCompare(root->implicitHeight(), before) ? unchanged + 1 : 0;
    }
    followPanelHeight();
}

void PanelWindow::placeBeside(const QRect &iconGeometry)
{
    if (iconGeometry.isValid())
        m_anchor = iconGeometry;
    else if (DesktopPlatform::pointerSeenEverywhere())
        m_anchor = QRect(QCursor::pos(), QSize(1, 1));
    else
        m_anchor = besideBarEnd();
    setGeometry(besideAnchor(size()));
}

QScreen *PanelWindow::anchorScreen() const
{
    QScreen *screen = QGuiApplication::screenAt(m_anchor.center());
    return screen ? screen : QGuiApplication::primaryScreen();
}

QRect PanelWindow::besideAnchor(const QSize &size) const
{
    const QScreen *screen = anchorScreen();
    return PanelPlacement::place(m_anchor, screen->geometry(), availableOn(*screen), size);
}

QRect PanelWindow::besideBarEnd()
{
    // Before the tray has said where a click was, on Wayland and through XWayland, where the pointer is not known:
    // the far end of the bar, where trays stand by default (Plasma's, GNOME's indicators), rather than wherever the
    // pointer last was over one of the program's windows.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect whole = screen->geometry();
    const QRect available = availableOn(*screen);
    const int right = whole.right() - PanelPlacement::gap;
    if (available.bottom() < whole.bottom())
        return {QPoint(right, (available.bottom() + 1 + whole.bottom()) / 2), QSize(1, 1)};
    if (available.right() < whole.right())
        return {QPoint((available.right() + 1 + whole.right()) / 2, whole.bottom()), QSize(1, 1)};
    if (available.left() > whole.left())
        return {QPoint((whole.left() + available.left() - 1) / 2, whole.bottom()), QSize(1, 1)};
    return {QPoint(right, (whole.top() + std::max(available.top() - 1, whole.top())) / 2), QSize(1, 1)};
}

QRect PanelWindow::availableOn(const QScreen &screen)
{
    // Qt on Wayland reports the whole screen as available; Plasma and sway say where their bars stand.
    return DesktopPlatform::waylandAvailableGeometry(screen).value_or(PanelPlacement::availableArea(screen));
}

void PanelWindow::hidePanel()
{
    DesktopPlatform::releaseWaylandPlacement(*this);
    hide();
}

void PanelWindow::hideOnFocusLoss()
{
    // X delivers the focus change of an earlier hide late, sometimes after the panel was shown again: only
    // a panel that has held the focus since it was shown hides, and not while the X server's last word is
    // that the panel has the focus (Qt's view lags the server's).
    if (isActive()) {
        m_activeSinceShown = true;
        return;
    }
    if (!m_activeSinceShown || !isVisible() || m_serverFocus)
        return;
    hidePanel();
    m_sinceFocusLossHide.start();
}

void PanelWindow::keyPressEvent(QKeyEvent *event)
{
    // The panel's items see Escape first: a field with text empties it, and only an Escape none of them
    // takes closes the panel.
    QQuickView::keyPressEvent(event);
    if (m_mode == Mode::BesideTrayIcon && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        (!event->isAccepted() || !activeFocusItem()))
        hidePanel();
}
