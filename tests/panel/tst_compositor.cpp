// SPDX-License-Identifier: GPL-3.0-or-later
// The compositor check and the glass backing on a real X server of the test's own (Xvfb), where a window of
// the test plays the compositing manager by owning its selection.
#include "panel/Compositor.h"

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <xcb/xcb.h>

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

// An unmapped window owning _NET_WM_CM_S0 for as long as it lives, as a compositing manager would.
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
    }
    ~FakeCompositingManager()
    {
        xcb_destroy_window(connection(), m_window);
        xcb_flush(connection());
    }
    FakeCompositingManager(const FakeCompositingManager &) = delete;
    FakeCompositingManager &operator=(const FakeCompositingManager &) = delete;

private:
    xcb_window_t m_window;
};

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
private slots:
    void initTestCase()
    {
        QVERIFY(m_qml.isValid());
        QFile file(m_qml.filePath(QStringLiteral("Backing.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nimport Vandrell.Panel\nGlassBackground { width: 360; height: 200 }\n");
    }

    void activeOnlyWhileTheSelectionHasAnOwner()
    {
        QVERIFY2(!Compositor().isActive(), "a bare X server composites nothing");
        {
            FakeCompositingManager manager;
            QVERIFY(Compositor().isActive());
        }
        QVERIFY2(!Compositor().isActive(), "the check is made afresh on every call");
    }

    void backingIsOpaqueWithoutACompositor()
    {
        const auto view = showBacking();
        QCOMPARE(view->color(), QColor(Qt::transparent));
        QCOMPARE(fill(*view).alpha(), 255);
        QCOMPARE(view->rootObject()->property("radius").toReal(), 0.0);
    }

    void backingIsTranslucentAndAsksForBlurWithACompositor()
    {
        FakeCompositingManager manager;
        const auto view = showBacking();
        QVERIFY2(fill(*view).alpha() < 255, "the desktop must show through the fill");
        QCOMPARE(view->rootObject()->property("radius").toReal(), 10.0);
        QTRY_VERIFY2(hasBlurRequest(*view), "the window must ask for the blur behind it");
    }

private:
    std::unique_ptr<QQuickView> showBacking()
    {
        auto view = std::make_unique<QQuickView>();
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
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::printf("SKIP   : tst_compositor: Xvfb is not installed\n");
        return 0;
    }
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("640x480x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", ":" + server.readAllStandardOutput().trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Drawn without OpenGL: the test looks at the backing's properties, not its pixels.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    int status = 0;
    {
        QGuiApplication app(argc, argv);
        TestCompositor test;
        status = QTest::qExec(&test, argc, argv);
    }
    server.terminate();
    server.waitForFinished();
    return status;
}

#include "tst_compositor.moc"
