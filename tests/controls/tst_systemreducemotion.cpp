// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/SystemReduceMotion.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The desktop's reduce-motion setting read the way the program reads it, from a private configuration folder
// and with no session bus, so that the settings portal does not answer and the readers behind it do.
class TestSystemReduceMotion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsTheDesktopsSetting_data();
    void readsTheDesktopsSetting();
    void aDesktopThatDoesNotSayGivesNoAnswer();

private:
    // Holds a configuration folder for each row and is removed with the test object, so the user's
    // own settings stay untouched.
    QTemporaryDir m_config;
};

void TestSystemReduceMotion::initTestCase()
{
    QVERIFY(m_config.isValid());
    // The keyfile backend keeps GSettings values in a file under XDG_CONFIG_HOME instead of the
    // user's dconf database. The gsettings process started below inherits this.
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_config.filePath(QStringLiteral("no-bus")).toUtf8());
}

void TestSystemReduceMotion::readsTheDesktopsSetting_data()
{
    // An empty kdeFactor or gnomeAnimations means that this setting is not written for the row.
    // The two run opposite to the result: factor 0 and animations "false" both mean reduced
    // motion.
    QTest::addColumn<QByteArray>("desktop");
    QTest::addColumn<QString>("kdeFactor");
    QTest::addColumn<QString>("gnomeAnimations");
    QTest::addColumn<bool>("reduces");

    QTest::newRow("KDE with animations at speed 0") << QByteArray("KDE") << "0" << QString() << true;
    QTest::newRow("KDE with animations at normal speed") << QByteArray("KDE") << "1" << QString() << false;
    QTest::newRow("GNOME with animations off") << QByteArray("GNOME") << QString() << "false" << true;
    QTest::newRow("GNOME with animations on") << QByteArray("GNOME") << QString() << "true" << false;
    QTest::newRow("Xfce reads GNOME's setting") << QByteArray("XFCE") << QString() << "false" << true;
}

void TestSystemReduceMotion::readsTheDesktopsSetting()
{
    QFETCH(QByteArray, desktop);
    QFETCH(QString, kdeFactor);
    QFETCH(QString, gnomeAnimations);
    QFETCH(bool, reduces);

    qputenv("XDG_CURRENT_DESKTOP", desktop);
    // A folder of the row's own: QSettings keeps what it read of a file for as long as its time stamp
    // stays, and two rows can write within one tick.
    const QString config = m_config.filePath(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(config));
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    if (!kdeFactor.isEmpty()) {
        QFile kdeglobals(QDir(config).filePath(QStringLiteral("kdeglobals")));
        QVERIFY(kdeglobals.open(QIODevice::WriteOnly | QIODevice::Truncate));
        kdeglobals.write("[KDE]\nAnimationDurationFactor=" + kdeFactor.toUtf8() + "\n");
    }
    // Must follow the change of XDG_CONFIG_HOME above, which decides where the tool writes.
    if (!gnomeAnimations.isEmpty()) {
        const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
        if (gsettings.isEmpty())
            QSKIP("gsettings is not installed (libglib2.0-bin)");
        QProcess set;
        set.start(gsettings, {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.interface"),
                              QStringLiteral("enable-animations"), gnomeAnimations});
        QVERIFY(set.waitForFinished());
        // Any failure of the tool skips the row instead of failing it, since the machine and not
        // the reader is at issue.
        if (set.exitCode() != 0)
            QSKIP("GNOME's interface settings schema is not installed (gsettings-desktop-schemas)");
    }

    SystemReduceMotion system;
    // Connected before start(), so that an answer given during the call is counted too.
    QSignalSpy answers(&system, &SystemReduceMotion::reducesMotionChanged);
    system.start();
    // The answer may come during start() or later from the event loop. The count is tested first
    // because wait() looks for a further signal and would sit out its five seconds if the answer
    // were already in.
    QVERIFY2(answers.count() == 1 || answers.wait(5000), "the desktop's setting must be answered");
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.first().first().toBool(), reduces);
}

void TestSystemReduceMotion::aDesktopThatDoesNotSayGivesNoAnswer()
{
    qputenv("XDG_CURRENT_DESKTOP", "");
    SystemReduceMotion system;
    QSignalSpy answers(&system, &SystemReduceMotion::reducesMotionChanged);
    system.start();
    // A passing run spends the full 200 ms here, since wait() ends early when a signal arrives.
    QVERIFY(!answers.wait(200));
}

QTEST_GUILESS_MAIN(TestSystemReduceMotion)
#include "tst_systemreducemotion.moc"
