// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplyFixture.h"
#include "PrivateEtc.h"
#include "WriteRun.h"

#include "apply/PrivilegedWriterLinux.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using PrivilegedWriter::pkexecStep;

// The program's writer and the real helper, run as root directly (and through the real pkexec), on a
// throwaway copy of /etc that in-private-etc mounts in a namespace of this process's own.
namespace {

// Performs real writes to /etc/hosts inside a private copy of /etc and checks the bytes, mode,
// owner, lookups and messages that result. Some cases call runWrite with the text taken as loaded;
// others stage an edit in a store, call apply and wait with waitForApply before looking at the
// disk. The cases share one file, so init puts the same original back before each function or data
// row. Mounts are outside what init and cleanup restore: a case that changes one has to undo it
// itself.
const QString hostsPath = u"/etc/hosts"_s;
const QByteArray original = "127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost\n10.0.0.5 a.test\n";
// Stands for what the program read before the edit. It has to equal the file on disk, or the write
// is refused as changed by another app.
const QString loaded = QString::fromUtf8(original);

// Runs a command; its standard output, or nothing when it fails.
std::optional<QString> run(const QString &program, const QStringList &arguments)
{
    // A program that cannot start, runs longer than ten seconds, crashes or exits with a code
    // other than 0 gives nullopt. A success that prints nothing still gives a value, which is what
    // shell() relies on.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool shell(const QString &command)
{
    return run(u"/bin/sh"_s, {u"-c"_s, command}).has_value();
}

// The address the system resolver gives for `name`; empty when it knows none.
QString resolve(const QString &name)
{
    return run(u"/usr/bin/getent"_s, {u"hosts"_s, name})
        .value_or(QString())
        .section(u' ', 0, 0, QString::SectionSkipEmpty);
}

QString readOnlyMessage()
{
    return u"Writing the hosts file failed: the new file could not be created beside it (%1)."_s.arg(
        qt_error_string(EROFS));
}

QStringList leftoverTemporaryFiles()
{
    return QDir(u"/etc"_s).entryList({u"hosts.vandrell.*"_s}, QDir::Files | QDir::Hidden);
}

// The zeros are also what a failed stat leaves. They match neither the mode 0600 nor the owner
// 65534 that the tests expect, so a missing file fails the comparison.
struct FileState {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

FileState fileState(const QString &path)
{
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // The mask drops the file type and keeps the permission bits: 0100600 for a regular file
    // becomes 0600.
    return {info.st_mode & 07777, info.st_uid, info.st_gid};
}

// Replaces /etc/hosts by `content`, owned by nobody with mode 600, so that a write that does not keep the
// file's own mode and owner shows. False when that failed.
[[nodiscard]] bool prepareHosts(const QByteArray &content)
{
    return writeBytes(hostsPath, content) && shell(u"chown 65534:65534 /etc/hosts && chmod 600 /etc/hosts"_s);
}

} // namespace

class TestWriteInPrivateEtc : public QObject {
    Q_OBJECT
private slots:
    // A skip or failure here keeps Qt Test from running the test functions. It has to come this
    // early because init already overwrites /etc/hosts.
    void initTestCase() { VANDRELL_REQUIRE_PRIVATE_ETC(); }

    void init() { QVERIFY(prepareHosts(original)); }

    void cleanup()
    {
        // Runs after a failed check too, so that a temporary file left by one row does not fail
        // the next row's check for leftovers.
        for (const QString &name : leftoverTemporaryFiles())
            QFile::remove(u"/etc/"_s + name);
    }

    void helperWritesTheTextExactly_data()
    {
        // The expected bytes are spelled out in a column of their own instead of being derived
        // from the text, so that the encoding and the final line feed are tested as well.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("mappings and comments")
            << u"127.0.0.1\tlocalhost\n# dev\n10.0.0.5   a.test b.test # x\n"_s
            << QByteArray("127.0.0.1\tlocalhost\n# dev\n10.0.0.5   a.test b.test # x\n");
        // Near the end the file holds a backslash and the letter n, then a real line feed. An
        // extra round of unescaping anywhere on the way would change these bytes.
        QTest::newRow("quotes and backslashes")
            << u"# it's \"quoted\" \\ and \\\\ and \\n\n"_s << QByteArray("# it's \"quoted\" \\ and \\\\ and \\n\n");
        QTest::newRow("dollars and back-quotes") << u"# $HOME ${PATH} $(touch /etc/ran) `touch /etc/ran`\n"_s
                                                 << QByteArray("# $HOME ${PATH} $(touch /etc/ran) `touch /etc/ran`\n");
        // The second line would close a single-quoted string, run touch and open the quote again;
        // the third would end a here-document that uses EOF as its delimiter.
        QTest::newRow("lines that look like shell commands")
            << u"touch /etc/ran\n'; touch /etc/ran; '\nEOF\n"_s
            << QByteArray("touch /etc/ran\n'; touch /etc/ran; '\nEOF\n");
        // The touch line after the delimiter has to arrive as text: a write that took the first
        // line for the end of its input would cut the file there.
        QTest::newRow("a delimiter left from an earlier write")
            << u"VANDRELL_EOF_0123456789ABCDEF0123456789ABCDEF\ntouch /etc/ran\n"_s
            << QByteArray("VANDRELL_EOF_0123456789ABCDEF0123456789ABCDEF\ntouch /etc/ran\n");
        QTest::newRow("characters beyond ASCII, tabs, carriage returns")
            << u"10.0.0.5\tcafé.test ÁāĉĊ # 日本 😀\r\n\t\r\n"_s
            << QByteArray("10.0.0.5\tcaf\xC3\xA9.test \xC3\x81\xC4\x81\xC4\x89\xC4\x8A # \xE6\x97\xA5\xE6\x9C\xAC "
                          "\xF0\x9F\x98\x80\r\n\t\r\n");
        // A missing final line feed is added: 15 bytes go in, 16 come out. By the same rule the
        // empty text of the next row becomes a single line feed.
        QTest::newRow("no final line feed") << u"10.0.0.5 a.test"_s << QByteArray("10.0.0.5 a.test\n");
        QTest::newRow("empty text") << QString() << QByteArray("\n");
        // 199,999 one-byte characters and the added line feed make 200,000 bytes. The + binds
        // tighter than <<, so the row receives the joined array.
        QTest::newRow("largest text, written as 200,000 bytes")
            << QString(199'999, u'#') << QByteArray(199'999, '#') + '\n';
    }

    void helperWritesTheTextExactly()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        // The empty step runs the helper directly, without pkexec. `loaded` matches what init has
        // just written.
        const WriteRun run = runWrite(text, {}, loaded);
        QVERIFY2(!run.failure, qPrintable(run.message()));
        QCOMPARE(readBytes(hostsPath), written);
        const FileState state = fileState(hostsPath);
        // These are the values prepareHosts set. A new file created by root would not have this
        // owner by itself.
        QCOMPARE(state.mode, mode_t(0600));
        QCOMPARE(state.owner, uid_t(65534));
        QCOMPARE(state.group, gid_t(65534));
        QCOMPARE(leftoverTemporaryFiles(), QStringList());
        // cleanup does not remove /etc/ran, so once a row has created it the later rows fail here
        // too.
        QVERIFY2(!QFile::exists(u"/etc/ran"_s), "nothing of the file's text is ever run");
    }

    void resolverReadsTheNewFile()
    {
        // The name must be unknown at first; otherwise the later lookup would not prove that the
        // new file was read.
        QCOMPARE(resolve(u"myapp.test"_s), QString());
        const WriteRun run =
            runWrite(u"127.0.0.1\tlocalhost\n127.0.0.1\tmyapp.test\n10.1.2.3 other.test\n"_s, {}, loaded);
        QVERIFY2(!run.failure, qPrintable(run.message()));
        QCOMPARE(resolve(u"myapp.test"_s), u"127.0.0.1"_s);
        QCOMPARE(resolve(u"other.test"_s), u"10.1.2.3"_s);
    }

    // What the helper refuses or fails at reaches the caller in plain words; the file stays as it was.
    void refusedWrite_data()
    {
        QTest::addColumn<QString>("breakIt");
        QTest::addColumn<QString>("repairIt");
        QTest::addColumn<QString>("message");
        QTest::newRow("read-only /etc")
            << u"mount -o remount,bind,ro /etc"_s << u"mount -o remount,bind,rw /etc"_s
            << u"Writing the hosts file failed: the new file could not be created beside it (%1)."_s.arg(
                   qt_error_string(EROFS));
        // The copy holds the same text as the original, so the refusal comes from the mount and
        // not from changed content. The link in the next row uses a copy for the same reason.
        QTest::newRow("/etc/hosts bind-mounted over")
            << u"cp /etc/hosts \"$SCRATCH/hosts\" && mount --bind \"$SCRATCH/hosts\" /etc/hosts"_s
            << u"umount /etc/hosts"_s << u"/etc/hosts is a mount point and cannot be replaced"_s;
        QTest::newRow("/etc/hosts a link that leaves /etc")
            << u"cp /etc/hosts \"$SCRATCH/hosts\" && mv /etc/hosts /etc/hosts.kept && ln -s \"$SCRATCH/hosts\" /etc/hosts"_s
            << u"rm /etc/hosts && mv /etc/hosts.kept /etc/hosts"_s
            << u"/etc/hosts is a link to a file outside /etc. Refusing to write."_s;
        // Nothing is mounted or moved here, so the repair is `true`: init rewrites the file before
        // the next row.
        QTest::newRow("changed by another program meanwhile")
            << u"echo '10.9.9.9 other.test' >> /etc/hosts"_s << u"true"_s
            << u"The hosts file was changed by another app. Choose Refresh from the menu to load the latest "
               u"version, then apply again."_s;
    }

    void refusedWrite()
    {
        QFETCH(QString, breakIt);
        QFETCH(QString, repairIt);
        QFETCH(QString, message);
        QTemporaryDir scratch;
        // The shell started by shell() inherits this variable, and both commands need it. The
        // folder has to outlive the repair.
        qputenv("SCRATCH", scratch.path().toUtf8());
        QVERIFY2(shell(breakIt), qPrintable(breakIt));
        // Read after the break, so that a line appended by it counts as part of the content that
        // must survive.
        const QByteArray before = readBytes(hostsPath);
        const WriteRun run = runWrite(u"127.0.0.1\tmyapp.test\n"_s, {}, loaded);
        const QStringList left = leftoverTemporaryFiles();
        const QByteArray after = readBytes(hostsPath);
        // The results are collected first and the repair comes before the comparisons: a failed
        // comparison returns at once and would leave the mount or link in place for the following
        // rows.
        QVERIFY2(shell(repairIt), qPrintable(repairIt));

        QVERIFY(run.isWriteError());
        QCOMPARE(run.message(), message);
        QCOMPARE(after, before);
        QCOMPARE(left, QStringList());
    }

    void pkexecRunsTheHelper()
    {
        if (qEnvironmentVariable("VANDRELL_PRIVATE_BUS") != u"1"_s)
            QSKIP(qPrintable(u"no private system bus: "_s + qEnvironmentVariable("VANDRELL_PRIVATE_BUS_SKIP")));
        const WriteRun written = runWrite(u"127.0.0.1\tlocalhost\n127.0.0.1\tmyapp.test\n"_s, pkexecStep(), loaded);
        QVERIFY2(!written.failure, qPrintable(written.message()));
        QCOMPARE(readBytes(hostsPath), QByteArray("127.0.0.1\tlocalhost\n127.0.0.1\tmyapp.test\n"));
        QCOMPARE(fileState(hostsPath).mode, mode_t(0600));
        QCOMPARE(resolve(u"myapp.test"_s), u"127.0.0.1"_s);

        QVERIFY(shell(u"mount -o remount,bind,ro /etc"_s));
        // The file now holds the text of the first write, so that text, not `loaded`, is passed as
        // the one read before.
        const WriteRun refused =
            runWrite(u"10.0.0.9 other.test\n"_s, pkexecStep(), u"127.0.0.1\tlocalhost\n127.0.0.1\tmyapp.test\n"_s);
        QVERIFY(shell(u"mount -o remount,bind,rw /etc"_s));
        QVERIFY(refused.isWriteError());
        QCOMPARE(refused.message(), readOnlyMessage());
        QCOMPARE(readBytes(hostsPath), QByteArray("127.0.0.1\tlocalhost\n127.0.0.1\tmyapp.test\n"));
    }

    // The whole road of one edit: a failed apply first, whose message the successful one clears.
    void wholeRoad_data()
    {
        QTest::addColumn<QStringList>("privilegeStep");
        QTest::newRow("as root, without a dialog") << QStringList();
        // Without the private bus this row is left out, and the row without a dialog still runs.
        if (qEnvironmentVariable("VANDRELL_PRIVATE_BUS") == u"1"_s)
            QTest::newRow("through pkexec") << pkexecStep();
    }

    void wholeRoad()
    {
        QFETCH(QStringList, privilegeStep);
        ApplyFixture fixture;
        const auto store = fixture.makeStore(hostsPath, privilegeStep);
        QVERIFY(store->add(u"127.0.0.1"_s, {u"myapp.test"_s}));
        // The same text is expected three times: still staged after the failure, then on disk,
        // then as the new baseline.
        const QString staged = store->serialized();

        QVERIFY(shell(u"mount -o remount,bind,ro /etc"_s));
        store->apply();
        QVERIFY(waitForApply(*store));
        QVERIFY(shell(u"mount -o remount,bind,rw /etc"_s));
        QCOMPARE(store->lastError().value_or(u"no message"_s), readOnlyMessage());
        QCOMPARE(store->serialized(), staged);
        QCOMPARE(fixture.backups().size(), 1);
        // The failed apply had already made its backup. Backups are named by the second, so the
        // retry could meet the same name and stop there.
        QVERIFY(QFile::remove(fixture.backupsFolder() + u'/' + fixture.backups().first()));

        store->apply();
        // apply returns while the write is still running; the disk and lastError can be checked
        // only after waitForApply.
        QVERIFY(store->isApplying());
        QVERIFY(waitForApply(*store));
        QVERIFY2(!store->lastError(), qPrintable(store->lastError().value_or(QString())));
        QVERIFY(!store->hasUnsavedChanges());
        QCOMPARE(readBytes(hostsPath), staged.toUtf8());
        QCOMPARE(store->baseline(), staged);
        // Reloaded from disk: the new mapping now has the line it was read from.
        const HostEntry added = store->orderedEntries().constLast();
        QCOMPARE(added.hostnames, QStringList{u"myapp.test"_s});
        QCOMPARE(added.raw.value_or(QString()), u"127.0.0.1\tmyapp.test"_s);
        QCOMPARE(resolve(u"myapp.test"_s), u"127.0.0.1"_s);
        QCOMPARE(fixture.backups().size(), 1);
        // The backup of the retry still holds the original, because the failed write left the file
        // alone.
        QCOMPARE(fixture.backupContent(fixture.backups().first()), original);
    }

    // Another program adds a line while the authentication dialog is open: the helper finds the file
    // changed and refuses, the line stays, and no backup is lost to it.
    void lineAddedWhileTheDialogIsOpen()
    {
        ApplyFixture fixture;
        // The script appends the foreign line first, then exec replaces it with the command in
        // "$@", whose exit status becomes that of the step.
        const QStringList dialogOpen = fakePrivilegeStep(u"echo '10.9.9.9 added.test' >> /etc/hosts; exec \"$@\""_s);
        const auto store = fixture.makeStore(hostsPath, dialogOpen);
        QVERIFY(store->add(u"127.0.0.1"_s, {u"myapp.test"_s}));
        const QString staged = store->serialized();

        store->apply();
        QVERIFY(waitForApply(*store));
        QCOMPARE(store->lastError().value_or(QString()),
                 u"The hosts file was changed by another app. Choose Refresh from the menu to load the latest "
                 u"version, then apply again."_s);
        QCOMPARE(readBytes(hostsPath), original + "10.9.9.9 added.test\n");
        QCOMPARE(store->serialized(), staged);
        QCOMPARE(leftoverTemporaryFiles(), QStringList());
    }

    // The second apply stops at its backup, whose name is taken, and so never reaches the write.
    // The first backup is not overwritten.
    void twoAppliesInOneSecond()
    {
        ApplyFixture fixture;
        const auto store = fixture.makeStore(hostsPath, {});
        QVERIFY(store->add(u"127.0.0.1"_s, {u"first.test"_s}));
        store->apply();
        QVERIFY(waitForApply(*store));
        QVERIFY2(!store->lastError(), qPrintable(store->lastError().value_or(QString())));
        QCOMPARE(fixture.backups(), QStringList{fixture.backupNameNow()});
        const QByteArray afterFirst = readBytes(hostsPath);

        QVERIFY(store->add(u"127.0.0.1"_s, {u"second.test"_s}));
        store->apply();
        QVERIFY(waitForApply(*store));
        const QString backup = fixture.backupsFolder() + u'/' + fixture.backupNameNow();
        QCOMPARE(store->lastError().value_or(QString()),
                 u"The backup %1 could not be made: Destination file exists."_s.arg(backup));
        QCOMPARE(readBytes(hostsPath), afterFirst);
        QVERIFY(store->hasUnsavedChanges());
        QCOMPARE(fixture.backupContent(fixture.backups().first()), original);

        // A second later the same apply goes through.
        fixture.advanceClock(1);
        // The second edit is still staged after the failure, so it is not added again.
        store->apply();
        QVERIFY(waitForApply(*store));
        QVERIFY2(!store->lastError(), qPrintable(store->lastError().value_or(QString())));
        QCOMPARE(fixture.backups().size(), 2);
        // Each backup holds the file as it was before its own apply: the first has the original,
        // the second what the first apply wrote.
        QCOMPARE(fixture.backupContent(fixture.backupNameNow()), afterFirst);
    }
};

QTEST_GUILESS_MAIN(TestWriteInPrivateEtc)
#include "tst_writeinprivateetc.moc"
