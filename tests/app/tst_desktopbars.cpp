// SPDX-License-Identifier: GPL-3.0-or-later
// What the program reads of the desktop's bars on a real X server of the test's own (Xvfb, without a
// window manager, whose part the test plays where it needs one): the strips bars reserve, from their own
// windows and from windows inside a window manager's frames, and the colour of the bars.
#include "OwnXServer.h"
#include "PanelPlacement.h"
#include "TrayColour.h"
#include "platform/DesktopPlatform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// A window of the client's own, filled with `colour`, as a bar draws itself; ended with the test.
class XWindow {
public:
    XWindow(const QRect &rect, const QColor &colour, xcb_window_t parent = XCB_WINDOW_NONE)
        : m_id(xcb_generate_id(connection()))
    {
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection())).data;
        const uint32_t values[] = {colour.rgb() & 0xffffff};
        xcb_create_window(connection(), XCB_COPY_FROM_PARENT, m_id, parent == XCB_WINDOW_NONE ? screen->root : parent,
                          int16_t(rect.x()), int16_t(rect.y()), uint16_t(rect.width()), uint16_t(rect.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    }
    ~XWindow()
    {
        xcb_destroy_window(connection(), m_id);
        xcb_flush(connection());
    }
    XWindow(const XWindow &) = delete;
    XWindow &operator=(const XWindow &) = delete;

    xcb_window_t id() const { return m_id; }
    void setCardinals(const char *property, const std::vector<uint32_t> &values)
    {
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, m_id, atom(property), XCB_ATOM_CARDINAL, 32,
                            uint32_t(values.size()), values.data());
    }
    void setDock()
    {
        const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, m_id, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                            1, &dock);
    }
    void show()
    {
        xcb_map_window(connection(), m_id);
        xcb_aux_sync();
    }

private:
    static void xcb_aux_sync()
    {
        std::free(xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr));
    }

    xcb_window_t m_id;
};

const QColor lxqtBar(0xed, 0xec, 0xeb);
const QColor mateBar(0xf6, 0xf5, 0xf4);

} // namespace

class TestDesktopBars : public QObject {
    Q_OBJECT
private slots:
    void readsTheStripsOfShownWindows();
    void findsBarsInsideAWindowManagersFrames();
    void readsTheBarsColour_data();
    void readsTheBarsColour();
};

void TestDesktopBars::readsTheStripsOfShownWindows()
{
    // A bottom bar with a partial strut, a left one with the older strut of a whole edge, and a bar not shown.
    XWindow bottom(QRect(0, 768, 1280, 32), lxqtBar);
    bottom.setCardinals("_NET_WM_STRUT_PARTIAL", {0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 1279});
    bottom.show();
    XWindow left(QRect(0, 0, 48, 800), lxqtBar);
    left.setCardinals("_NET_WM_STRUT", {48, 0, 0, 0});
    left.show();
    XWindow hidden(QRect(0, 0, 1280, 25), lxqtBar);
    hidden.setCardinals("_NET_WM_STRUT_PARTIAL", {0, 0, 25, 0, 0, 0, 0, 0, 0, 1279, 0, 0});

    const std::optional<QList<DesktopPlatform::ReservedStrip>> strips = DesktopPlatform::reservedStrips();
    QVERIFY(strips);
    QCOMPARE(strips->size(), 2);
    QVERIFY(strips->contains(DesktopPlatform::ReservedStrip{Qt::BottomEdge, QRect(0, 768, 1280, 32)}));
    QVERIFY(strips->contains(DesktopPlatform::ReservedStrip{Qt::LeftEdge, QRect(0, 0, 48, 800)}));
    QCOMPARE(PanelPlacement::availableArea(*QGuiApplication::primaryScreen()), QRect(48, 0, 1232, 768));
}

void TestDesktopBars::findsBarsInsideAWindowManagersFrames()
{
    // i3 and IceWM put a bar into a frame of their own, which carries none of the bar's properties.
    XWindow frame(QRect(0, 0, 1280, 24), QColor(Qt::black));
    XWindow bar(QRect(0, 0, 1280, 24), mateBar, frame.id());
    bar.setCardinals("_NET_WM_STRUT_PARTIAL", {0, 0, 24, 0, 0, 0, 0, 0, 0, 1279, 0, 0});
    bar.setDock();
    bar.show();
    frame.show();
    QCOMPARE(PanelPlacement::availableArea(*QGuiApplication::primaryScreen()), QRect(0, 24, 1280, 776));
    const std::optional<QColor> colour = DesktopPlatform::barColour();
    QVERIFY(colour);
    QVERIFY2(TrayColour::contrast(*colour, mateBar) < 1.1, qPrintable(colour->name()));
}

void TestDesktopBars::readsTheBarsColour_data()
{
    QTest::addColumn<QColor>("bar");
    QTest::newRow("LXQt's light bar") << lxqtBar;
    QTest::newRow("MATE's light bar") << mateBar;
    QTest::newRow("a dark bar") << QColor(0x2b, 0x2b, 0x2b);
}

// The glyph a host draws as it is given must stand out from the bar as it is on screen.
void TestDesktopBars::readsTheBarsColour()
{
    QFETCH(QColor, bar);
    QVERIFY2(!DesktopPlatform::barColour(), "without a bar there is no bar colour");
    XWindow dock(QRect(0, 768, 1280, 32), bar);
    dock.setDock();
    dock.show();
    // A window that is no bar, of another colour, counts for nothing.
    XWindow other(QRect(100, 100, 400, 400), QColor(Qt::red));
    other.show();
    const std::optional<QColor> colour = DesktopPlatform::barColour();
    QVERIFY(colour);
    QVERIFY2(TrayColour::contrast(*colour, bar) < 1.1, qPrintable(colour->name()));
    const QColor glyph = TrayColour::glyphColour({std::nullopt, colour}, QGuiApplication::palette());
    QVERIFY2(TrayColour::contrast(glyph, bar) >= 4.5,
             qPrintable(QStringLiteral("%1 on %2").arg(glyph.name(), bar.name())));
}

// The test runs on an X server of its own; it skips where there is none.
int main(int argc, char *argv[])
{
    return runOnOwnXServer<TestDesktopBars>(argc, argv, "tst_desktopbars", QStringLiteral("1280x800"));
}

#include "tst_desktopbars.moc"
