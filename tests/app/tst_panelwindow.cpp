// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's window on a real X server of the test's own (Xvfb, without a window manager, whose part the
// test plays where it needs one): the window goes back to its place after a late answer to an earlier
// request, and a panel shown again right after it was hidden still closes when it loses the focus.
#include "OwnXServer.h"
#include "PanelWindow.h"
#include "StoreFixture.h"
#include "model/HostsStore.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QRasterWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

namespace {

// The window's rectangle as the X server has it (a window without a window manager is a child of the root).
QRect serverGeometry(const QWindow &window)
{
    xcb_connection_t *connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_get_geometry_reply_t *reply =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, xcb_window_t(window.winId())), nullptr);
    const QRect result = reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
    std::free(reply);
    return result;
}

// Configures the window as a window manager would, on the X server, without a word to Qt.
void moveBehindQtsBack(const QWindow &window, const QRect &rect)
{
    xcb_connection_t *connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const uint32_t values[] = {uint32_t(rect.x()), uint32_t(rect.y()), uint32_t(rect.width()), uint32_t(rect.height())};
    xcb_configure_window(connection, xcb_window_t(window.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(connection);
}

// An icon at the bottom right of the screen, as on a bottom bar.
QRect bottomIcon()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {screen.right() - 40, screen.bottom() - 22, 20, 20};
}

} // namespace

class TestPanelWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void returnsToItsPlaceAfterALateAnswer();
    void shownAgainAtOnceStillClosesOnFocusLoss();

private:
    std::unique_ptr<StoreFixture> m_hosts;
    std::unique_ptr<HostsStore> m_store;
};

void TestPanelWindow::init()
{
    m_hosts = std::make_unique<StoreFixture>("127.0.0.1 localhost\n10.0.0.1 alpha.test\n");
    m_store = m_hosts->makeStore();
}

void TestPanelWindow::returnsToItsPlaceAfterALateAnswer()
{
    PanelWindow panel(m_store.get(), PanelWindow::Mode::BesideTrayIcon);
    panel.openBeside(bottomIcon());
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QRect place = panel.geometry();
    QTRY_COMPARE(serverGeometry(panel), place);

    // Where a request for a point more of height put the window (the apply bar's spring overshoots by a
    // point before it settles), applied as a window manager answering that request after the later one.
    const QRect earlier = place.adjusted(0, -1, 0, 0);
    moveBehindQtsBack(panel, earlier);
    QTRY_COMPARE(serverGeometry(panel), place);

    // A window manager that keeps putting the window there means it: the panel gives in after a few tries
    // instead of arguing for ever.
    bool stays = false;
    for (int round = 0; round < 5 && !stays; ++round) {
        moveBehindQtsBack(panel, earlier);
        QTest::qWait(600);
        stays = serverGeometry(panel) == earlier;
    }
    QVERIFY2(stays, "the panel must not argue with the window manager for ever");
}

void TestPanelWindow::shownAgainAtOnceStillClosesOnFocusLoss()
{
    PanelWindow panel(m_store.get(), PanelWindow::Mode::BesideTrayIcon);
    panel.openBeside(bottomIcon());
    QVERIFY(QTest::qWaitForWindowActive(&panel));

    // Closed and opened again within Qt's wait for a new focus after the loss of the focus.
    panel.hide();
    panel.openBeside(bottomIcon());
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTest::qWait(300);
    QVERIFY2(panel.isVisible(), "taking the focus again must not close the panel");

    QRasterWindow other;
    other.setGeometry(20, 20, 100, 100);
    other.show();
    other.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY2(!panel.isVisible(), "the panel must close when another window takes the focus");
}

// The test runs on an X server of its own; it skips where there is none.
int main(int argc, char *argv[])
{
    return runOnOwnXServer<TestPanelWindow>(argc, argv, "tst_panelwindow", QStringLiteral("1024x768"));
}

#include "tst_panelwindow.moc"
