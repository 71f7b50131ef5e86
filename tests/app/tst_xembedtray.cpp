// SPDX-License-Identifier: GPL-3.0-or-later
// An XEmbed tray coming and going on a real X server of the test's own (Xvfb), played by another connection
// that owns the tray selection as a tray does: the program hears of it from the server's events and reads
// its presence without asking the server.
#include "OwnXServer.h"
#include "platform/DesktopPlatform.h"

#include <QGuiApplication>
#include <QObject>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

xcb_connection_t *programConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// A tray of its own connection: takes _NET_SYSTEM_TRAY_S0 and announces itself with a MANAGER message on the
// root window, as the freedesktop system tray protocol asks.
class Tray {
public:
    Tray()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
        xcb_set_selection_owner(m_connection, m_window, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t manager{};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = screen->root;
        manager.type = atom("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection;
        manager.data.data32[2] = m_window;
        xcb_send_event(m_connection, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&manager));
        xcb_flush(m_connection);
    }
    ~Tray() { end(); }
    Tray(const Tray &) = delete;
    Tray &operator=(const Tray &) = delete;

    bool connected() const { return !xcb_connection_has_error(m_connection); }
    // The tray ends as a crashed one does: its connection closes and the server drops its selection.
    void end()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_connection = nullptr;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, qstrlen(name), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

} // namespace

class TestXEmbedTray : public QObject {
    Q_OBJECT
private slots:
    void trayComingAndGoingIsFollowed()
    {
        QObject context;
        int announcements = 0;
        DesktopPlatform::watchXEmbedTray(&context, [&announcements] { ++announcements; });
        QVERIFY2(!DesktopPlatform::xembedTrayPresent(), "a bare X server has no tray");

        Tray tray;
        QVERIFY(tray.connected());
        QTRY_COMPARE(announcements, 1);
        QVERIFY2(DesktopPlatform::xembedTrayPresent(), "the tray is there once it has announced itself");

        tray.end();
        QTRY_VERIFY2(!DesktopPlatform::xembedTrayPresent(), "a tray whose connection closed is gone");
    }

    // Asked at every docking decision: kept, not asked of the server on each read.
    void readingAsksTheServerNothing()
    {
        Tray tray;
        QTRY_VERIFY(DesktopPlatform::xembedTrayPresent());
        const unsigned before = xcb_no_operation(programConnection()).sequence;
        for (int read = 0; read < 10; ++read)
            QVERIFY(DesktopPlatform::xembedTrayPresent());
        QCOMPARE(xcb_no_operation(programConnection()).sequence - before, 1u);
    }
};

// The test runs on an X server of its own; it skips where there is none.
int main(int argc, char *argv[])
{
    return runOnOwnXServer<TestXEmbedTray>(argc, argv, "tst_xembedtray", QStringLiteral("640x480"));
}

#include "tst_xembedtray.moc"
