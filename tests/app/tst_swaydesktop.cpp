// SPDX-License-Identifier: GPL-3.0-or-later
// sway's IPC as the program speaks it: the framing of its messages, and against a real headless sway of the
// test's own (tests/app/with-sway, swaybar 30 pixels high along the top) the replies as the program reads them,
// the placement of a window of the test's own and what the bars leave free.
#include "platform/DesktopPlatform.h"
#include "platform/SwayIpc.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>

#include <optional>

using SwayIpc::Framing;

namespace {

// initTestCase() makes this the desktop file name, which Qt hands to a Wayland compositor as the
// window's app_id, and testWindowNode() looks for the same string in sway's tree.
const QString testAppId = QStringLiteral("org.vandrell.swaytest");
// The screen less the bar: the bar takes rows 0 to 29, so the area starts at y 30, and 30 + 770
// gives the full height of 800.
const QRect workspaceBesideBar(0, 30, 1280, 770);

// Builds the 14 bytes that open every message: six of magic, then length and type, four bytes each
// in the machine's own byte order, as the i3 protocol has them. The length is written as given and
// not checked against a payload, so a case can announce more than it holds.
QByteArray header(const char *magic, quint32 length, quint32 type)
{
    QByteArray bytes(magic, 6);
    bytes.append(reinterpret_cast<const char *>(&length), sizeof(length));
    bytes.append(reinterpret_cast<const char *>(&type), sizeof(type));
    return bytes;
}

// The container of the test's window in sway's tree, as swaymsg prints it.
QJsonObject testWindowNode()
{
    QProcess swaymsg;
    swaymsg.start(QStringLiteral("swaymsg"), {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")});
    // Also false when swaymsg cannot be started; the caller then gets the same empty object as for
    // a window that is not in the tree.
    if (!swaymsg.waitForFinished(5000))
        return {};
    // A stack of containers still to look at, starting with the root. Each turn takes the last one
    // and pushes its children, so the walk needs no recursion and ends when the stack is empty.
    QList<QJsonObject> nodes{QJsonDocument::fromJson(swaymsg.readAllStandardOutput()).object()};
    while (!nodes.isEmpty()) {
        const QJsonObject node = nodes.takeLast();
        if (node.value(QLatin1String("app_id")).toString() == testAppId)
            return node;
        // sway keeps floating containers in a list apart from the tiled ones. The test's window
        // floats, so a walk through "nodes" alone would miss it.
        for (const char *children : {"nodes", "floating_nodes"}) {
            for (const QJsonValue &child : node.value(QLatin1String(children)).toArray())
                nodes.append(child.toObject());
        }
    }
    return {};
}

// A node without a rectangle gives zeros for all four values, so an empty node from
// testWindowNode() reads as position 0,0, which no case expects, and a polling comparison simply
// tries again.
QRect rectOf(const QJsonObject &node)
{
    const QJsonObject rect = node.value(QLatin1String("rect")).toObject();
    return {rect.value(QLatin1String("x")).toInt(), rect.value(QLatin1String("y")).toInt(),
            rect.value(QLatin1String("width")).toInt(), rect.value(QLatin1String("height")).toInt()};
}

} // namespace

class TestSwayDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void framing_data();
    void framing();
    void commandReplies_data();
    void commandReplies();
    void subscriptionReplies_data();
    void subscriptionReplies();
    void workspaces();
    void placement();
    void trayHostPositions_data();
    void trayHostPositions();

private:
    void requireSway();
    std::optional<SwayIpc::Connection> m_ipc;
};

void TestSwayDesktop::initTestCase()
{
    // Set before any window exists, since a window takes its app_id from it when it is shown.
    QGuiApplication::setDesktopFileName(testAppId);
    // Without the variable m_ipc stays empty. The framing cases need no sway and run all the same.
    if (!qEnvironmentVariableIsEmpty("SWAYSOCK"))
        m_ipc.emplace(qEnvironmentVariable("SWAYSOCK"), 2000);
}

void TestSwayDesktop::requireSway()
{
    if (!m_ipc)
        QSKIP("no sway to talk to (sway is not installed, or cannot run here)");
    QVERIFY2(m_ipc->isConnected(), "sway's IPC socket must take the connection");
    QVERIFY(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
}

void TestSwayDesktop::framing_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<Framing>("framing");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("left");

    // The payload is 16 characters long, matching the length in the header, so the whole reply is
    // 30 bytes. The rows below cut this one at different places.
    const QByteArray reply = header("i3-ipc", 16, 1) + R"([{"num": 1}, {}])";
    QTest::newRow("a whole reply") << reply << Framing::Complete << 1u << QByteArray(R"([{"num": 1}, {}])")
                                   << QByteArray();
    // The nine bytes left over are the event's magic and three of the four bytes of its length.
    // They must stay in the buffer for the rest of the event to join them.
    QTest::newRow("a reply and the start of an event")
        << reply + header("i3-ipc", 2, SwayIpc::windowEvent).left(9) << Framing::Complete << 1u
        << QByteArray(R"([{"num": 1}, {}])") << header("i3-ipc", 2, SwayIpc::windowEvent).left(9);
    QTest::newRow("an empty payload") << header("i3-ipc", 0, 0) << Framing::Complete << 0u << QByteArray()
                                      << QByteArray();
    QTest::newRow("nothing yet") << QByteArray() << Framing::Incomplete << 0u << QByteArray() << QByteArray();
    // Ten bytes hold the magic and the length but nothing of the type.
    QTest::newRow("a header cut short") << reply.left(10) << Framing::Incomplete << 0u << QByteArray()
                                        << reply.left(10);
    // The header is whole and names type 1, with 6 of the 16 payload bytes after it. The expected
    // type is still 0: an unfinished message gives nothing away.
    QTest::newRow("a payload cut short") << reply.left(20) << Framing::Incomplete << 0u << QByteArray()
                                         << reply.left(20);
    QTest::newRow("not the protocol's magic")
        << header("i3-ipx", 0, 0) << Framing::Corrupt << 0u << QByteArray() << header("i3-ipx", 0, 0);
    // Shorter than the magic, yet the second byte already differs, so waiting for more could not
    // help.
    QTest::newRow("a wrong start, cut short")
        << QByteArray("i4") << Framing::Corrupt << 0u << QByteArray() << QByteArray("i4");
    // Almost 4 GiB. Taken as merely incomplete, it would keep the reader waiting for bytes that
    // never come.
    QTest::newRow("a length beyond any reply")
        << header("i3-ipc", 0xffffff00, 0) << Framing::Corrupt << 0u << QByteArray() << header("i3-ipc", 0xffffff00, 0);
}

void TestSwayDesktop::framing()
{
    QFETCH(QByteArray, buffer);
    QFETCH(Framing, framing);
    QFETCH(quint32, type);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, left);

    SwayIpc::Message message;
    // takeMessage() works on the buffer itself and cuts a whole message off its front, which is
    // why the buffer is compared again at the end.
    QCOMPARE(SwayIpc::takeMessage(buffer, message), framing);
    QCOMPARE(message.type, type);
    QCOMPARE(message.payload, payload);
    QVERIFY2(buffer == left, "only a whole message may be taken off the buffer");
}

void TestSwayDesktop::commandReplies_data()
{
    QTest::addColumn<QByteArray>("commands");
    QTest::addColumn<bool>("succeeded");

    QTest::newRow("one command") << QByteArray("nop") << true;
    QTest::newRow("two commands") << QByteArray("nop; nop") << true;
    QTest::newRow("a criterion that matches no window") << QByteArray("[con_id=999999] floating enable") << false;
    // sway answers a command list with one result for each command. Here the first is a success,
    // so looking at that one alone would give the wrong answer.
    QTest::newRow("the second of two fails") << QByteArray("nop; [con_id=999999] floating enable") << false;
    QTest::newRow("no such command") << QByteArray("no-such-command") << false;
}

void TestSwayDesktop::commandReplies()
{
    requireSway();
    QFETCH(QByteArray, commands);
    QFETCH(bool, succeeded);

    const std::optional<QByteArray> reply = m_ipc->request(SwayIpc::Request::RunCommand, commands, 2000);
    // An empty optional means no answer came; a command that sway refuses still has a reply, and
    // succeeded() tells the two outcomes apart.
    QVERIFY2(reply, "sway must answer a command");
    QCOMPARE(SwayIpc::succeeded(*reply), succeeded);
}

void TestSwayDesktop::subscriptionReplies_data()
{
    QTest::addColumn<QByteArray>("events");
    QTest::addColumn<bool>("succeeded");

    QTest::newRow("window events") << QByteArray(R"(["window"])") << true;
    QTest::newRow("no such events") << QByteArray(R"(["no-such-events"])") << false;
}

void TestSwayDesktop::subscriptionReplies()
{
    requireSway();
    QFETCH(QByteArray, events);
    QFETCH(bool, succeeded);

    // A connection of its own: a subscribed one is sent events.
    SwayIpc::Connection ipc(qEnvironmentVariable("SWAYSOCK"), 2000);
    const std::optional<QByteArray> reply = ipc.request(SwayIpc::Request::Subscribe, events, 2000);
    QVERIFY2(reply, "sway must answer a subscription");
    // The reply to a subscription is a single object, where a command's reply is an array, and
    // succeeded() has to read both.
    QCOMPARE(SwayIpc::succeeded(*reply), succeeded);
}

void TestSwayDesktop::workspaces()
{
    requireSway();
    const std::optional<QByteArray> reply = m_ipc->request(SwayIpc::Request::GetWorkspaces, {}, 2000);
    QVERIFY2(reply, "sway must answer GET_WORKSPACES");
    // Comparing the whole list also checks the count: one screen shows one workspace, and its area
    // leaves out the bar.
    QCOMPARE(SwayIpc::shownWorkspaceAreas(*reply), QList<QRect>{workspaceBesideBar});
    // The same area must come out when the program starts from Qt's screen instead of a reply
    // handed to it.
    QCOMPARE(DesktopPlatform::waylandAvailableGeometry(*QGuiApplication::primaryScreen()), workspaceBesideBar);
}

// Takes one window through its life: refused while hidden, placed as it is first shown, moved
// while shown, then released, hidden and placed again. The positions differ at each step, so a
// stale one cannot pass for the new.
void TestSwayDesktop::placement()
{
    requireSway();
    QRasterWindow window;
    // Frameless and fixed in size, as the panel is: sway draws no title bar over it and floats it.
    window.setFlags(Qt::Tool | Qt::FramelessWindowHint);
    window.setMinimumSize(QSize(240, 160));
    window.setMaximumSize(QSize(240, 160));
    QVERIFY2(!DesktopPlatform::placeOnWaylandDesktop(window, QPoint(300, 200)),
             "a hidden window has no container to move");
    window.show();
    QVERIFY(DesktopPlatform::placeOnWaylandDesktop(window, QPoint(300, 200)));
    bool placed = false;
    QElapsedTimer sincePlaced;
    sincePlaced.start();
    // The callback writes to a local of this function, and QTRY_VERIFY_WITH_TIMEOUT runs the event
    // loop until it has done so or three seconds have passed.
    DesktopPlatform::whenPlacedOnWaylandDesktop(window, [&] { placed = true; });
    QTRY_VERIFY_WITH_TIMEOUT(placed, 3000);
    // The flag alone cannot tell a confirmed move from a wait that ran out, so the time taken is
    // checked too.
    QVERIFY2(sincePlaced.elapsed() < 900, "sway must confirm the move, not the wait run out");
    QJsonObject node = testWindowNode();
    // A tiled window would be a "con", and sway's layout would decide its position.
    QCOMPARE(node.value(QLatin1String("type")).toString(), QStringLiteral("floating_con"));
    QCOMPARE(rectOf(node).topLeft(), QPoint(300, 200));

    // A shown window moves at once.
    QVERIFY(DesktopPlatform::placeOnWaylandDesktop(window, QPoint(700, 500)));
    // Each try runs swaymsg afresh, so the comparison follows the tree until the move shows in it.
    QTRY_COMPARE_WITH_TIMEOUT(rectOf(testWindowNode()).topLeft(), QPoint(700, 500), 3000);

    // Shown again, it is a new container, placed anew.
    DesktopPlatform::releaseWaylandPlacement(window);
    window.hide();
    // The old container must be gone first, or the searches further down could find it in place of
    // the new one.
    QTRY_VERIFY_WITH_TIMEOUT(testWindowNode().isEmpty(), 3000);
    window.show();
    QVERIFY(DesktopPlatform::placeOnWaylandDesktop(window, QPoint(100, 400)));
    // Still true from the first placement; left so, the wait below would end at once.
    placed = false;
    DesktopPlatform::whenPlacedOnWaylandDesktop(window, [&] { placed = true; });
    QTRY_VERIFY_WITH_TIMEOUT(placed, 3000);
    node = testWindowNode();
    QCOMPARE(rectOf(node).topLeft(), QPoint(100, 400));
}

// An empty optional stands for a point that cannot be used as a position on the screen. The points
// are measured against a 1280 by 800 screen with the bar in rows 0 to 29.
void TestSwayDesktop::trayHostPositions_data()
{
    QTest::addColumn<QPoint>("passed");
    QTest::addColumn<std::optional<QPoint>>("position");

    QTest::newRow("a click on the bar") << QPoint(1200, 15) << std::optional<QPoint>(QPoint(1200, 15));
    QTest::newRow("a click on the bar by the screen's top right")
        << QPoint(1279, 0) << std::optional<QPoint>(QPoint(1279, 0));
    QTest::newRow("waybar's offset inside the icon") << QPoint(9, 12) << std::optional<QPoint>();
    // Twice the bar's 30 pixels is 60, so 59 is the last x still taken for an offset inside an
    // icon; the row after it, at x 60, is the first taken for a real position.
    QTest::newRow("an offset twice as wide as the bar is thick") << QPoint(59, 29) << std::optional<QPoint>();
    QTest::newRow("just past the corner") << QPoint(60, 12) << std::optional<QPoint>(QPoint(60, 12));
    QTest::newRow("off every bar") << QPoint(600, 400) << std::optional<QPoint>();
    QTest::newRow("off every screen") << QPoint(-5, 900) << std::optional<QPoint>();
}

void TestSwayDesktop::trayHostPositions()
{
    requireSway();
    QFETCH(QPoint, passed);
    QFETCH(std::optional<QPoint>, position);
    QCOMPARE(DesktopPlatform::fromTrayHostPosition(passed), position);
}

QTEST_MAIN(TestSwayDesktop)
#include "tst_swaydesktop.moc"
