// SPDX-License-Identifier: GPL-3.0-or-later
// The autostart entry in a configuration folder of the test's own (XDG_CONFIG_HOME): what is written, what
// counts as switched on, its removal, and the failures the store reports.
#include "StoreFixture.h"
#include "panel/StartAtLogin.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives StartAtLogin against real files and checks the file on disk, the object's own state and
// the error left in the store. QtTest calls init() ahead of every test function and data row, so
// each begins with an empty configuration folder. The expected location is built from that folder
// here, apart from StartAtLogin::entryPath(), and written text is read back through keysOf().
class TestStartAtLogin : public QObject {
    Q_OBJECT
private slots:
    void init();
    void entryIsWrittenAndRemoved();
    void entryQuotesTheProgram_data();
    void entryQuotesTheProgram();
    void stateFollowsTheFile_data();
    void stateFollowsTheFile();
    void failureIsReported_data();
    void failureIsReported();

private:
    QString entryPath() const { return m_config->filePath(u"autostart/org.vandrell.vandrell.desktop"_s); }
    void writeEntry(const QByteArray &text) const;

    // Replaced by init(), which deletes the previous folder with all it holds; entryPath() and
    // writeEntry() dereference it, so neither may be called before init().
    std::unique_ptr<QTemporaryDir> m_config;
};

namespace {

// The keys of the entry's [Desktop Entry] group.
QMap<QString, QString> keysOf(const QByteArray &text)
{
    // Group headers are not tracked: "[Desktop Entry]" has no equals sign and is passed over, and
    // a key that occurs twice keeps its last value.
    QMap<QString, QString> keys;
    for (const QString &line : QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(u'=');
        // Drops lines without a key, where indexOf gives -1 or 0. The split is at the first equals
        // sign, so "Exec=/a=b" gives the value "/a=b".
        if (equals > 0)
            keys.insert(line.first(equals), line.sliced(equals + 1));
    }
    return keys;
}

} // namespace

void TestStartAtLogin::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    // Has to be set before a StartAtLogin is constructed, because the constructor already reads
    // the entry.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
}

// A failed check returns from this helper only; the calling test runs on. Returning also closes
// the file, so the caller can read what was written.
void TestStartAtLogin::writeEntry(const QByteArray &text) const
{
    QVERIFY(QDir().mkpath(m_config->filePath(u"autostart"_s)));
    QFile file(entryPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
}

void TestStartAtLogin::entryIsWrittenAndRemoved()
{
    StoreFixture fixture("10.0.0.1 a.test\n");
    const auto store = fixture.makeStore();
    StartAtLogin startAtLogin;
    QSignalSpy changes(&startAtLogin, &StartAtLogin::activeChanged);
    QCOMPARE(StartAtLogin::entryPath(), entryPath());
    QVERIFY(!startAtLogin.isActive());
    QVERIFY2(!QFile::exists(m_config->filePath(u"autostart"_s)), "nothing is written before it is chosen");

    startAtLogin.setActive(true, store.get());
    QVERIFY(startAtLogin.isActive());
    QCOMPARE(changes.size(), 1);
    QFile file(entryPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    QVERIFY(text.startsWith("[Desktop Entry]\n"));
    const QMap<QString, QString> keys = keysOf(text);
    QCOMPARE(keys.value(u"Type"_s), u"Application"_s);
    QCOMPARE(keys.value(u"Name"_s), u"Vandrell"_s);
    // The installed program, also when the test's program runs from the build tree.
    QCOMPARE(keys.value(u"Exec"_s), QStringLiteral(VANDRELL_INSTALLED_PROGRAM));
    QCOMPARE(keys.value(u"TryExec"_s), QStringLiteral(VANDRELL_INSTALLED_PROGRAM));
    QCOMPARE(keys.value(u"Icon"_s), u"org.vandrell.vandrell"_s);
    QVERIFY(!keys.contains(u"Hidden"_s));
    QCOMPARE(keys.value(u"X-GNOME-Autostart-enabled"_s), u"true"_s);
    QVERIFY(keys.value(u"X-GNOME-Autostart-Delay"_s).toInt() > 0);
    QVERIFY(keys.value(u"X-MATE-Autostart-Delay"_s).toInt() > 0);
    QCOMPARE(keys.value(u"X-KDE-autostart-after"_s), u"panel"_s);
    QCOMPARE(keys.value(u"X-LXQt-Need-Tray"_s), u"true"_s);
    QCOMPARE(store->lastErrorValue(), QVariant());

    const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.start(validator, {entryPath()});
        QVERIFY(validate.waitForFinished());
        const QByteArray output = validate.readAllStandardOutput() + validate.readAllStandardError();
        QVERIFY2(validate.exitCode() == 0 && !output.contains("error"), output.constData());
    }

    startAtLogin.setActive(false, store.get());
    QVERIFY(!startAtLogin.isActive());
    QCOMPARE(changes.size(), 2);
    QVERIFY(!QFile::exists(entryPath()));
    // Switching off what is already off is neither a change nor an error, although there is no
    // file left to remove.
    startAtLogin.setActive(false, store.get());
    QCOMPARE(changes.size(), 2);
    QCOMPARE(store->lastErrorValue(), QVariant());
}

void TestStartAtLogin::entryQuotesTheProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("tryExec");
    QTest::newRow("plain path") << u"/usr/bin/vandrell"_s << u"/usr/bin/vandrell"_s << u"/usr/bin/vandrell"_s;
    // A space puts the whole Exec path in double quotes, while TryExec takes a bare path and stays
    // unquoted.
    QTest::newRow("space") << u"/opt/my apps/vandrell"_s << u"\"/opt/my apps/vandrell\""_s
                           << u"/opt/my apps/vandrell"_s;
    // Inside the quotes $ is escaped, and the backslash is escaped again as the value's own escape.
    QTest::newRow("dollar") << u"/opt/a$b/vandrell"_s << u"\"/opt/a\\\\$b/vandrell\""_s << u"/opt/a$b/vandrell"_s;
    // One backslash in the path becomes two by the quoting and four by the value's own escape;
    // TryExec goes through the second step only and has two.
    QTest::newRow("backslash") << u"/opt/a\\b/vandrell"_s << u"\"/opt/a\\\\\\\\b/vandrell\""_s
                               << u"/opt/a\\\\b/vandrell"_s;
    // A single % in Exec would start a field code, so it is doubled there, but no quotes are
    // needed; TryExec knows no field codes.
    QTest::newRow("per cent, not a field code")
        << u"/opt/100%/vandrell"_s << u"/opt/100%%/vandrell"_s << u"/opt/100%/vandrell"_s;
}

void TestStartAtLogin::entryQuotesTheProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QFETCH(QString, tryExec);
    const QMap<QString, QString> keys = keysOf(StartAtLogin::entryText(program));
    QCOMPARE(keys.value(u"Exec"_s), exec);
    QCOMPARE(keys.value(u"TryExec"_s), tryExec);
}

void TestStartAtLogin::stateFollowsTheFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("active");
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Vandrell\nExec=vandrell\n";
    QTest::newRow("written by hand") << entry << true;
    QTest::newRow("Hidden=true") << entry + "Hidden=true\n" << false;
    QTest::newRow("Hidden=false") << entry + "Hidden=false\n" << true;
    QTest::newRow("Hidden=true with spaces") << entry + "Hidden = true \n" << false;
    QTest::newRow("switched off in GNOME") << entry + "X-GNOME-Autostart-enabled=false\n" << false;
    // Keys count only in the [Desktop Entry] group; Hidden here belongs to the action and leaves
    // the entry on.
    QTest::newRow("Hidden=true in another group") << entry + "\n[Desktop Action quit]\nName=Quit\nHidden=true\n"
                                                  << true;
    // An entry that exists is on unless a key says otherwise, and an empty file has no such key.
    QTest::newRow("empty file") << QByteArray() << true;
}

void TestStartAtLogin::stateFollowsTheFile()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, active);
    StoreFixture fixture("10.0.0.1 a.test\n");
    const auto store = fixture.makeStore();
    StartAtLogin startAtLogin;
    QVERIFY(!startAtLogin.isActive());
    writeEntry(text);
    // The state is cached: the file that has just appeared goes unnoticed until reread().
    QCOMPARE(startAtLogin.isActive(), false);
    startAtLogin.reread();
    QCOMPARE(startAtLogin.isActive(), active);
    QCOMPARE(StartAtLogin().isActive(), active);

    // Choosing it replaces an entry that is switched off; choosing it off removes the entry.
    startAtLogin.setActive(true, store.get());
    QVERIFY(startAtLogin.isActive());
    QFile written(entryPath());
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Also holds in the rows that were on already: the empty file has no Exec, so choosing it must
    // write even when the state does not change.
    QCOMPARE(keysOf(written.readAll()).value(u"Exec"_s), QStringLiteral(VANDRELL_INSTALLED_PROGRAM));
    written.close();
    startAtLogin.setActive(false, store.get());
    QVERIFY(!startAtLogin.isActive());
    QVERIFY(!QFile::exists(entryPath()));
}

void TestStartAtLogin::failureIsReported_data()
{
    QTest::addColumn<bool>("choose");
    QTest::addColumn<bool>("activeAfter");
    // Where "autostart" is a file, no entry can be written in it.
    QTest::newRow("writing, where the autostart folder is a file") << true << false;
    // A folder in the entry's place cannot be removed as a file.
    QTest::newRow("removing, where the entry is a folder") << false << false;
}

void TestStartAtLogin::failureIsReported()
{
    QFETCH(bool, choose);
    QFETCH(bool, activeAfter);
    StoreFixture fixture("10.0.0.1 a.test\n");
    const auto store = fixture.makeStore();
    if (choose) {
        QFile blocker(m_config->filePath(u"autostart"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else {
        // The inner folder keeps the entry's folder from being empty, so removing it as an empty
        // folder would fail too.
        QVERIFY(QDir().mkpath(entryPath() + u"/inside"_s));
    }

    StartAtLogin startAtLogin;
    startAtLogin.setActive(choose, store.get());
    // Both rows end switched off: a failed write must not leave the object claiming an entry that
    // is not there.
    QCOMPARE(startAtLogin.isActive(), activeAfter);
    const QString message = store->lastErrorValue().toString();
    QVERIFY2(message.startsWith(u"Start at Login could not be changed: "_s + entryPath() + u": "_s),
             qPrintable(message));
    // The prefix alone would satisfy the check above; being longer proves that a reason was
    // appended.
    QVERIFY2(message.size() > (u"Start at Login could not be changed: "_s + entryPath() + u": "_s).size(),
             "the system's reason follows");
}

QTEST_GUILESS_MAIN(TestStartAtLogin)
#include "tst_startatlogin.moc"
