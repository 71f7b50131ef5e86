// SPDX-License-Identifier: GPL-3.0-or-later
// The compositor check and the glass backing on a real X server of the test's own (Xvfb), where a window of
// the test plays the compositing manager by owning its selection.
#include "OwnXServer.h"
#include "panel/Compositor.h"

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>

Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

namespace {

xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), 0, qstrlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// An unmapped window owning _NET_WM_CM_S0 for as long as it lives, as a compositing manager would. The
// program hears of it through the server's events; like a compositor that started or stopped before the
// panel opened, it has heard of it by the end of the constructor and of the destructor.
class FakeCompositingManager {
public:
    FakeCompositingManager()
    {
        xcb_connection_t *c = connection();
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        m_window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(c, m_window, atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
        xcb_flush(c);
        if (!QTest::qWaitFor([] { return Compositor().isActive(); }))
            qWarning("the compositor's start was not heard of");
    }
    ~FakeCompositingManager()
    {
        xcb_destroy_window(connection(), m_window);
        xcb_flush(connection());
        if (!QTest::qWaitFor([] { return !Compositor().isActive(); }))
            qWarning("the compositor's end was not heard of");
    }
    FakeCompositingManager(const FakeCompositingManager &) = delete;
    FakeCompositingManager &operator=(const FakeCompositingManager &) = delete;

private:
    xcb_window_t m_window;
};

// KWin's announcement of its blur effect: the property on the root window, for as long as this lives. Like
// FakeCompositingManager, the program has heard of it by the end of the constructor and of the destructor.
class FakeBlurAnnouncement {
public:
    FakeBlurAnnouncement()
    {
        const Heard heard;
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, root(), atom("_KDE_NET_WM_BLUR_BEHIND_REGION"),
                            XCB_ATOM_CARDINAL, 32, 0, nullptr);
        xcb_flush(connection());
    }
    ~FakeBlurAnnouncement()
    {
        const Heard heard;
        xcb_delete_property(connection(), root(), atom("_KDE_NET_WM_BLUR_BEHIND_REGION"));
        xcb_flush(connection());
    }
    FakeBlurAnnouncement(const FakeBlurAnnouncement &) = delete;
    FakeBlurAnnouncement &operator=(const FakeBlurAnnouncement &) = delete;

private:
    // Waits at its end until the program notifies a change of the blur.
    class Heard {
    public:
        Heard()
            : m_changed(&m_compositor, &Compositor::blursBehindChanged)
        {}
        ~Heard()
        {
            if (m_changed.isEmpty() && !m_changed.wait())
                qWarning("the blur's announcement was not heard of");
        }
        Heard(const Heard &) = delete;
        Heard &operator=(const Heard &) = delete;

    private:
        Compositor m_compositor;
        QSignalSpy m_changed;
    };

    static xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root; }
};

// WCAG relative luminance of an sRGB colour.
double luminance(const QColor &color)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// The contrast at which black text on a white window behind the backing shows through it.
double contrastOfTextBehind(const QColor &fill)
{
    const auto over = [&fill](double behind) {
        const double a = fill.alphaF();
        return QColor::fromRgbF(float(a * fill.redF() + (1 - a) * behind), float(a * fill.greenF() + (1 - a) * behind),
                                float(a * fill.blueF() + (1 - a) * behind));
    };
    return (luminance(over(1.0)) + 0.05) / (luminance(over(0.0)) + 0.05);
}

bool hasBlurRequest(const QWindow &window)
{
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(connection(),
                               xcb_get_property(connection(), 0, xcb_window_t(window.winId()),
                                                atom("_KDE_NET_WM_BLUR_BEHIND_REGION"), XCB_ATOM_CARDINAL, 0, 16),
                               nullptr);
    const bool present = reply && reply->type == XCB_ATOM_CARDINAL;
    std::free(reply);
    return present;
}

} // namespace

class TestCompositor : public QObject {
    Q_OBJECT
    enum class Ending { WindowDestroyed, SelectionGivenUp, ConnectionClosed };

private slots:
    void initTestCase()
    {
        QVERIFY(m_qml.isValid());
        QFile file(m_qml.filePath(QStringLiteral("Backing.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nimport Vandrell.Panel\nGlassBackground { width: 360; height: 200 }\n");
    }

    // A binding on a property that never notifies (a window's flags) would not follow it, and QML says so.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("depends on non-NOTIFYable properties"))); }

    void activeOnlyWhileTheSelectionHasAnOwner()
    {
        QVERIFY2(!Compositor().isActive(), "a bare X server composites nothing");
        {
            FakeCompositingManager manager;
            QVERIFY(Compositor().isActive());
        }
        QVERIFY2(!Compositor().isActive(), "the compositor's end is followed");
    }

    // A compositor of another connection, as a real one is, that ends in each of the ways a selection's
    // owner can go.
    void compositorEndIsFollowed_data()
    {
        QTest::addColumn<int>("ending");
        QTest::newRow("its window is destroyed") << int(Ending::WindowDestroyed);
        QTest::newRow("it gives the selection up") << int(Ending::SelectionGivenUp);
        QTest::newRow("its connection closes") << int(Ending::ConnectionClosed);
    }

    void compositorEndIsFollowed()
    {
        QFETCH(int, ending);
        Compositor compositor;
        FakeBlurAnnouncement blur;
        QSignalSpy changed(&compositor, &Compositor::blursBehindChanged);
        xcb_connection_t *other = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(other));
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
        const xcb_window_t window = xcb_generate_id(other);
        xcb_create_window(other, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(other, window, atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
        xcb_flush(other);
        QTRY_VERIFY2(compositor.isActive(), "the compositor's start is followed");
        QTRY_VERIFY(compositor.blursBehind());
        QVERIFY2(!changed.isEmpty(), "the blur came with the compositor");

        changed.clear();
        switch (Ending(ending)) {
        case Ending::WindowDestroyed:
            xcb_destroy_window(other, window);
            break;
        case Ending::SelectionGivenUp:
            xcb_set_selection_owner(other, XCB_WINDOW_NONE, atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
            break;
        case Ending::ConnectionClosed:
            break;
        }
        xcb_flush(other);
        if (Ending(ending) == Ending::ConnectionClosed)
            xcb_disconnect(other);
        QTRY_VERIFY2(!compositor.isActive(), "the compositor's end is followed");
        QVERIFY(!compositor.blursBehind());
        QVERIFY2(!changed.isEmpty(), "the blur went with the compositor");
        if (Ending(ending) != Ending::ConnectionClosed)
            xcb_disconnect(other);
    }

    // The panel's bindings read both often: they are kept, not asked of the server on each read.
    void readingAsksTheServerNothing()
    {
        FakeCompositingManager manager;
        FakeBlurAnnouncement blur;
        Compositor compositor;
        QTRY_VERIFY(compositor.blursBehind());
        const unsigned before = xcb_no_operation(connection()).sequence;
        for (int read = 0; read < 10; ++read)
            QVERIFY(compositor.isActive() && compositor.blursBehind());
        QCOMPARE(xcb_no_operation(connection()).sequence - before, 1u);
    }

    void backingIsOpaqueWithoutACompositor()
    {
        const auto view = showBacking();
        QCOMPARE(fill(*view).alpha(), 255);
        QCOMPARE(view->rootObject()->property("radius").toReal(), 0.0);
    }

    void backingIsTranslucentAndAsksForBlurWithACompositor()
    {
        FakeCompositingManager manager;
        FakeBlurAnnouncement blur;
        const auto view = showBacking();
        QVERIFY2(fill(*view).alpha() < 255, "the desktop must show through the fill");
        QCOMPARE(view->rootObject()->property("radius").toReal(), 10.0);
        QTRY_VERIFY2(hasBlurRequest(*view), "the window must ask for the blur behind it");
    }

    void blurIsKnownOnlyWhileAnnounced()
    {
        FakeCompositingManager manager;
        QVERIFY2(!Compositor().blursBehind(), "a compositor that announces no blur blurs nothing");
        {
            FakeBlurAnnouncement blur;
            QTRY_VERIFY(Compositor().blursBehind());
        }
        QTRY_VERIFY2(!Compositor().blursBehind(), "the announcement's end is followed");
    }

    void announcementComingAndGoingIsNotified()
    {
        Compositor compositor;
        // The announcements of the tests before may still be on their way.
        std::free(xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr));
        QTest::qWait(200);
        QSignalSpy changed(&compositor, &Compositor::blursBehindChanged);
        auto blur = std::make_unique<FakeBlurAnnouncement>();
        QTRY_COMPARE(changed.count(), 1);
        blur.reset();
        QTRY_COMPARE(changed.count(), 2);
    }

    // KWin takes its announcement down a while after the effect is unloaded, and a panel may be open then.
    void openGlassFollowsTheBlur()
    {
        FakeCompositingManager manager;
        auto blur = std::make_unique<FakeBlurAnnouncement>();
        const auto view = showBacking();
        QVERIFY(fill(*view).alpha() < 255);
        blur.reset();
        QTRY_VERIFY2(fill(*view).alpha() == 255, "without the blur the open glass must turn opaque");
        blur = std::make_unique<FakeBlurAnnouncement>();
        QTRY_VERIFY2(fill(*view).alpha() < 255, "with the blur back the open glass must turn translucent");
    }

    void textBehindShowsOnlyThroughABlur_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<bool>("blur");
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("highest");
        // Unblurred, text behind must not show at all; a blur smears it, so the glass may be clear there.
        const QColor light(0xef, 0xef, 0xef);
        const QColor dark(0x2a, 0x2a, 0x2a);
        QTest::newRow("light, no blur: text behind does not show through") << light << false << 1.0 << 1.01;
        QTest::newRow("dark, no blur: text behind does not show through") << dark << false << 1.0 << 1.01;
        QTest::newRow("light, blur: the glass is clearly translucent") << light << true << 1.1 << 21.0;
        QTest::newRow("dark, blur: the glass is clearly translucent") << dark << true << 1.1 << 21.0;
    }

    void textBehindShowsOnlyThroughABlur()
    {
        QFETCH(QColor, window);
        QFETCH(bool, blur);
        QFETCH(double, lowest);
        QFETCH(double, highest);
        FakeCompositingManager manager;
        std::unique_ptr<FakeBlurAnnouncement> announcement;
        if (blur)
            announcement = std::make_unique<FakeBlurAnnouncement>();
        const QPalette before = QGuiApplication::palette();
        QPalette palette = before;
        palette.setColor(QPalette::Window, window);
        QGuiApplication::setPalette(palette);
        const auto restore = qScopeGuard([&before] { QGuiApplication::setPalette(before); });
        const auto view = showBacking();
        QCOMPARE(fill(*view).rgb(), window.rgb());
        const double contrast = contrastOfTextBehind(fill(*view));
        QCOMPARE(view->rootObject()->property("radius").toReal(), 10.0);
        QVERIFY2(contrast >= lowest && contrast < highest,
                 qPrintable(QStringLiteral("text behind the glass shows at %1:1").arg(contrast)));
    }

    void framedWindowIsSquareAndOpaque()
    {
        FakeCompositingManager manager;
        FakeBlurAnnouncement blur;
        const auto view = showBacking(Qt::Window);
        QCOMPARE(fill(*view).alpha(), 255);
        QCOMPARE(view->rootObject()->property("radius").toReal(), 0.0);
    }

private:
    // The tray's panel is frameless and transparent around the backing, as its window makes itself; the
    // program's ordinary window has a frame.
    std::unique_ptr<QQuickView> showBacking(Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint)
    {
        auto view = std::make_unique<QQuickView>();
        view->setFlags(flags);
        if (flags.testFlag(Qt::FramelessWindowHint))
            view->setColor(Qt::transparent);
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->setSource(QUrl::fromLocalFile(m_qml.filePath(QStringLiteral("Backing.qml"))));
        if (view->status() != QQuickView::Ready)
            qWarning() << view->errors();
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            qWarning("the backing's window was not shown");
        return view;
    }
    static QColor fill(const QQuickView &view) { return view.rootObject()->property("color").value<QColor>(); }

    QTemporaryDir m_qml;
};

// The test runs on an X server of its own, since the check asks the X server; it skips where there is none.
int main(int argc, char *argv[])
{
    return runOnOwnXServer<TestCompositor>(argc, argv, "tst_compositor", QStringLiteral("640x480"));
}

#include "tst_compositor.moc"
