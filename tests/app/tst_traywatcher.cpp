// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a StatusNotifierItem host is there, as the StatusNotifierWatcher on a session bus of the test's
// own tells it, and how the program's start follows the answer. The watcher is served from the test's own
// thread on a connection of its own: a question that blocked the thread could not be answered.
#include "PanelWindow.h"
#include "PrivateSessionBus.h"
#include "StoreFixture.h"
#include "TrayItem.h"
#include "TrayWatcher.h"
#include "VandrellApp.h"
#include "model/HostsStore.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <csignal>
#include <memory>

Q_IMPORT_QML_PLUGIN(Vandrell_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Vandrell_PanelPlugin)

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
PrivateSessionBus *sessionBus = nullptr;

// Pauses the session bus's daemon for as long as it lives: every call then waits.
class PausedBus {
public:
    PausedBus() { ::kill(pid_t(sessionBus->processId()), SIGSTOP); }
    ~PausedBus() { ::kill(pid_t(sessionBus->processId()), SIGCONT); }
    PausedBus(const PausedBus &) = delete;
    PausedBus &operator=(const PausedBus &) = delete;
};

} // namespace

// The watcher's side of the StatusNotifierItem protocol, as a desktop's tray serves it.
class StatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    StatusNotifierWatcher()
        : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("watcher")))
    {}
    ~StatusNotifierWatcher() override { QDBusConnection::disconnectFromBus(QStringLiteral("watcher")); }

    // Takes the watcher's name on the bus.
    bool appear()
    {
        return m_connection.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                           QDBusConnection::ExportAllContents) &&
               m_connection.registerService(watcherService);
    }
    void leave()
    {
        m_connection.unregisterService(watcherService);
        m_connection.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    }
    void setHostRegistered(bool registered)
    {
        m_hostRegistered = registered;
        if (registered)
            emit StatusNotifierHostRegistered();
        else
            emit StatusNotifierHostUnregistered();
    }

    bool hostRegistered() const { return m_hostRegistered; }
    int protocolVersion() const { return 0; }

    Q_SIGNAL void StatusNotifierHostRegistered();
    Q_SIGNAL void StatusNotifierHostUnregistered();

public slots:
    void RegisterStatusNotifierItem(const QString &) {}
    void RegisterStatusNotifierHost(const QString &) {}

private:
    QDBusConnection m_connection;
    bool m_hostRegistered = false;
};

class TestTrayWatcher : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void answersWithoutBlocking_data();
    void answersWithoutBlocking();
    void followsALateWatcherAndItsHosts();
    void askingWaitsForNoBus();
    void startFollowsTheFirstAnswer_data();
    void startFollowsTheFirstAnswer();

private:
    std::unique_ptr<StatusNotifierWatcher> m_watcher;
};

void TestTrayWatcher::init()
{
    m_watcher = std::make_unique<StatusNotifierWatcher>();
}

void TestTrayWatcher::cleanup()
{
    m_watcher.reset();
    // The name is gone from the bus before the next case asks for it.
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(watcherService));
}

void TestTrayWatcher::answersWithoutBlocking_data()
{
    QTest::addColumn<bool>("watcherThere");
    QTest::addColumn<bool>("hostThere");
    QTest::newRow("no watcher on the bus") << false << false;
    QTest::newRow("a watcher without a host") << true << false;
    QTest::newRow("a watcher with a host") << true << true;
}

void TestTrayWatcher::answersWithoutBlocking()
{
    QFETCH(bool, watcherThere);
    QFETCH(bool, hostThere);
    if (watcherThere)
        QVERIFY(m_watcher->appear());
    if (hostThere)
        m_watcher->setHostRegistered(true);

    TrayWatcher watcher;
    QSignalSpy answered(&watcher, &TrayWatcher::answered);
    QVERIFY2(!watcher.hasAnswered(), "the answer comes on a later turn of the event loop");
    QVERIFY(!watcher.statusNotifierHostPresent());
    QTRY_VERIFY(watcher.hasAnswered());
    QCOMPARE(answered.count(), 1);
    QCOMPARE(watcher.statusNotifierHostPresent(), hostThere);
    QCOMPARE(watcher.trayPresent(), hostThere);
}

void TestTrayWatcher::followsALateWatcherAndItsHosts()
{
    TrayWatcher watcher;
    QSignalSpy changed(&watcher, &TrayWatcher::changed);
    QTRY_VERIFY(watcher.hasAnswered());
    QVERIFY(!watcher.statusNotifierHostPresent());

    // The watcher comes first, its host later, as Xfce's tray starts them.
    QVERIFY(m_watcher->appear());
    QTest::qWait(200);
    QVERIFY(!watcher.statusNotifierHostPresent());
    QCOMPARE(changed.count(), 0);
    m_watcher->setHostRegistered(true);
    QTRY_VERIFY(watcher.statusNotifierHostPresent());
    QCOMPARE(changed.count(), 1);

    m_watcher->setHostRegistered(false);
    QTRY_VERIFY(!watcher.statusNotifierHostPresent());
    QCOMPARE(changed.count(), 2);

    // A watcher that ends takes its hosts with it.
    m_watcher->setHostRegistered(true);
    QTRY_VERIFY(watcher.statusNotifierHostPresent());
    m_watcher->leave();
    QTRY_VERIFY(!watcher.statusNotifierHostPresent());
    QCOMPARE(changed.count(), 4);
}

void TestTrayWatcher::askingWaitsForNoBus()
{
    QVERIFY(m_watcher->appear());
    m_watcher->setHostRegistered(true);
    std::unique_ptr<TrayWatcher> watcher;
    {
        const PausedBus paused;
        QElapsedTimer clock;
        clock.start();
        watcher = std::make_unique<TrayWatcher>();
        QVERIFY(!watcher->trayPresent());
        QTest::qWait(100);
        QVERIFY(!watcher->hasAnswered());
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("took %1 ms").arg(clock.elapsed())));
    }
    QTRY_VERIFY(watcher->hasAnswered());
    QVERIFY(watcher->statusNotifierHostPresent());
}

void TestTrayWatcher::startFollowsTheFirstAnswer_data()
{
    QTest::addColumn<bool>("hostThere");
    QTest::addColumn<bool>("busPaused");
    QTest::addColumn<bool>("activateEarly");
    QTest::newRow("a host: the tray icon") << true << false << false;
    QTest::newRow("no host: the ordinary window") << false << false << false;
    QTest::newRow("a host, and a second start before the answer: the panel opens") << true << false << true;
    QTest::newRow("no host, and a second start before the answer: the window") << false << false << true;
    QTest::newRow("a bus that does not answer in time: the window, then the icon") << true << true << false;
}

void TestTrayWatcher::startFollowsTheFirstAnswer()
{
    QFETCH(bool, hostThere);
    QFETCH(bool, busPaused);
    QFETCH(bool, activateEarly);
    QVERIFY(m_watcher->appear());
    m_watcher->setHostRegistered(hostThere);
    const StoreFixture hosts("127.0.0.1 localhost\n");
    const std::unique_ptr<HostsStore> store = hosts.makeStore();

    VandrellApp app(store.get());
    auto paused = busPaused ? std::make_unique<PausedBus>() : nullptr;
    app.start();
    if (activateEarly)
        app.openPanel();
    QVERIFY2(!app.tray() && !app.panel(), "the start waits for the answer");

    if (busPaused) {
        // The wait is bounded: without an answer the program is a window, and the host takes over when it
        // answers.
        QTRY_VERIFY_WITH_TIMEOUT(app.panel(), 3000);
        QVERIFY(!app.tray());
        QVERIFY2(!app.panel()->flags().testFlag(Qt::Tool), "the ordinary window");
        paused.reset();
        QTRY_VERIFY(app.tray());
        QTRY_VERIFY(app.panel());
        QVERIFY2(app.panel()->flags().testFlag(Qt::Tool), "the tray's panel");
        return;
    }
    if (hostThere) {
        QTRY_VERIFY(app.tray());
        QTRY_VERIFY(app.panel());
        QVERIFY2(app.panel()->flags().testFlag(Qt::Tool), "the tray's panel");
    } else {
        QTRY_VERIFY(app.panel());
        QVERIFY(!app.tray());
        QVERIFY2(!app.panel()->flags().testFlag(Qt::Tool), "the ordinary window");
    }
    QTRY_COMPARE(app.panel()->isVisible(), activateEarly || !hostThere);
}

// The test runs with a session bus of its own; it skips where no bus can run.
int main(int argc, char *argv[])
{
    PrivateSessionBus bus;
    int status = 0;
    if (!bus.running("tst_traywatcher", status))
        return status;
    sessionBus = &bus;
    QApplication app(argc, argv);
    TestTrayWatcher test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_traywatcher.moc"
