// SPDX-License-Identifier: GPL-3.0-or-later
// When the desktop's theme changes, as Plasma announces it: the desktop theme's file in the user's
// configuration folder, written as Plasma writes it, and the colour scheme's signal on a session bus of
// the test's own.
#include "DesktopThemeWatcher.h"
#include "PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// As KConfig writes a file: anew beside it, then renamed over it.
void replaceFile(const QString &name, const QByteArray &contents)
{
    QSaveFile file(QDir(configFolder()).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    QVERIFY(file.commit());
}

void writeInPlace(const QString &name, const QByteArray &contents)
{
    QFile file(QDir(configFolder()).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

const QByteArray darkTheme = "[Theme]\nname=breeze-dark\n";
const QByteArray lightTheme = "[Theme]\nname=breeze-light\n";

} // namespace

class TestDesktopTheme : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void themeFileChanges_data();
    void themeFileChanges();
    void everyLaterChangeCounts();
    void themeFileIsPlasmasOnly();
    void lxqtThemeFile();
    void colourSchemeSignal();

private:
    void broadcast(const QString &interface, const QString &member);
};

void TestDesktopTheme::init()
{
    QDir(configFolder()).removeRecursively();
    QVERIFY(QDir().mkpath(configFolder()));
}

void TestDesktopTheme::cleanup()
{
    QDir(configFolder()).removeRecursively();
}

void TestDesktopTheme::themeFileChanges_data()
{
    QTest::addColumn<bool>("existsBefore");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("written anew and renamed over the old file") << true << false;
    QTest::newRow("written in place") << true << true;
    QTest::newRow("made where there was none") << false << false;
}

void TestDesktopTheme::themeFileChanges()
{
    QFETCH(bool, existsBefore);
    QFETCH(bool, inPlace);
    if (existsBefore)
        replaceFile(QStringLiteral("plasmarc"), darkTheme);
    DesktopThemeWatcher watcher;
    QSignalSpy changed(&watcher, &DesktopThemeWatcher::changed);

    // Neither another program's file in the same folder nor the same contents written again is a change;
    // the watch reports events in order, so by the time the real change arrives these have been seen.
    replaceFile(QStringLiteral("kdeglobals"), "[General]\nColorScheme=BreezeDark\n");
    if (existsBefore)
        replaceFile(QStringLiteral("plasmarc"), darkTheme);
    if (inPlace)
        writeInPlace(QStringLiteral("plasmarc"), lightTheme);
    else
        replaceFile(QStringLiteral("plasmarc"), lightTheme);
    QTRY_COMPARE(changed.count(), 1);
    QTest::qWait(100);
    QCOMPARE(changed.count(), 1);
}

void TestDesktopTheme::everyLaterChangeCounts()
{
    replaceFile(QStringLiteral("plasmarc"), darkTheme);
    DesktopThemeWatcher watcher;
    QSignalSpy changed(&watcher, &DesktopThemeWatcher::changed);
    // A renamed file ends the watch on the old one: the watch must go on with the new file.
    for (int round = 0; round < 3; ++round) {
        replaceFile(QStringLiteral("plasmarc"), lightTheme);
        QTRY_COMPARE(changed.count(), 2 * round + 1);
        writeInPlace(QStringLiteral("plasmarc"), darkTheme);
        QTRY_COMPARE(changed.count(), 2 * round + 2);
    }
}

void TestDesktopTheme::themeFileIsPlasmasOnly()
{
    replaceFile(QStringLiteral("plasmarc"), darkTheme);
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    DesktopThemeWatcher watcher;
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    QSignalSpy changed(&watcher, &DesktopThemeWatcher::changed);
    replaceFile(QStringLiteral("plasmarc"), lightTheme);
    writeInPlace(QStringLiteral("plasmarc"), darkTheme);
    QTest::qWait(200);
    QCOMPARE(changed.count(), 0);
}

void TestDesktopTheme::lxqtThemeFile()
{
    // LXQt's folder may come only after the program started, with the first theme chosen.
    qputenv("XDG_CURRENT_DESKTOP", "LXQt");
    DesktopThemeWatcher watcher;
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    QSignalSpy changed(&watcher, &DesktopThemeWatcher::changed);
    QVERIFY(QDir(configFolder()).mkpath(QStringLiteral("lxqt")));
    replaceFile(QStringLiteral("lxqt/panel.conf"), "[General]\n");
    replaceFile(QStringLiteral("lxqt/lxqt.conf"), "[General]\ntheme=dark\n");
    QTRY_COMPARE(changed.count(), 1);
    writeInPlace(QStringLiteral("lxqt/lxqt.conf"), "[General]\ntheme=Clearlooks\n");
    QTRY_COMPARE(changed.count(), 2);
    QTest::qWait(100);
    QCOMPARE(changed.count(), 2);
}

void TestDesktopTheme::colourSchemeSignal()
{
    DesktopThemeWatcher watcher;
    QSignalSpy changed(&watcher, &DesktopThemeWatcher::changed);
    // Another signal on the same path first: only KGlobalSettings' notifyChange counts, and the bus keeps
    // the order of one sender's signals.
    broadcast(QStringLiteral("org.kde.kconfig.notify"), QStringLiteral("ConfigChanged"));
    broadcast(QStringLiteral("org.kde.KGlobalSettings"), QStringLiteral("notifyChange"));
    QTRY_COMPARE(changed.count(), 1);
    QTest::qWait(100);
    QCOMPARE(changed.count(), 1);
}

// Sends a signal on /KGlobalSettings from another connection, as plasma-apply-colorscheme does.
void TestDesktopTheme::broadcast(const QString &interface, const QString &member)
{
    const QString dbusSend = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (dbusSend.isEmpty())
        QSKIP("dbus-send is not installed");
    QProcess process;
    process.start(dbusSend,
                  {QStringLiteral("--session"), QStringLiteral("--type=signal"), QStringLiteral("/KGlobalSettings"),
                   interface + u'.' + member, QStringLiteral("int32:0"), QStringLiteral("int32:0")});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
}

// The test runs on Plasma, with a session bus and a configuration folder of its own; it skips where no bus
// can run.
int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    PrivateSessionBus bus;
    int status = 0;
    if (!bus.running("tst_desktoptheme", status))
        return status;
    QCoreApplication app(argc, argv);
    TestDesktopTheme test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktoptheme.moc"
