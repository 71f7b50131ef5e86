// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplyFixture.h"
#include "WriteRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// The apply workflow up to the privileged step. Its stand-ins never run the write script (that would write
// the real /etc/hosts), so a write that succeeds is tested in tst_writeinprivateetc.
namespace {

// The final line feed and the precomposed é (bytes C3 A9) both matter: conflict_data removes the
// one and respells the other to get files that differ from this text by very little.
const QByteArray original = "127.0.0.1\tlocalhost\n10.0.0.5 a.test\n10.0.0.7 caf\xC3\xA9.test\n";
// Expected from two places: the comparison made before the privileged step is started, and the
// step's own answer "conflict" with exit code 6.
const QString conflictMessage = u"The hosts file was changed by another app. Choose Refresh from the menu to load the "
                                u"latest version, then apply again."_s;

// A stand-in for pkexec that leaves a mark each time it is started, then runs `code`.
QStringList markingStep(const ApplyFixture &fixture, const QString &code)
{
    // The mark is appended before `code` runs, so a step that fails or hangs is still counted.
    // Both placeholders are filled in one pass, so a percent sign in the path or in `code` is not
    // taken for a placeholder.
    return fakePrivilegeStep(u"echo started >> '%1'; %2"_s.arg(fixture.filePath(u"starts"_s), code));
}

// One line feed per start. A step that was not started leaves no file, which readBytes turns into
// an empty array and so into 0.
int starts(const ApplyFixture &fixture)
{
    return readBytes(fixture.filePath(u"starts"_s)).count('\n');
}

} // namespace

// Each test puts a hosts file in a temporary folder, lets a store apply with a shell as privilege
// step, and then checks the published signals, the backups and how often the shell was started. A
// staged edit is what gives apply() something to write, so the tests add one first, except
// nothingToWrite.
class TestApplyWorkflow : public QObject {
    Q_OBJECT
private slots:
    void nothingToWrite()
    {
        ApplyFixture fixture;
        const QString hosts = fixture.filePath(u"hosts"_s);
        QVERIFY(writeBytes(hosts, original));
        const auto store = fixture.makeStore(hosts, markingStep(fixture, u"exit 126"_s));
        // An earlier message, left by a failed load.
        QVERIFY(QFile::rename(hosts, hosts + u".away"_s));
        // The file is missing at this moment, so the load fails and sets lastError. It is put back
        // right after, so that a missing file cannot be what keeps apply() from going on.
        store->load();
        QVERIFY(QFile::rename(hosts + u".away"_s, hosts));
        QVERIFY(store->lastError());

        ApplySignalLog log(*store);
        store->apply();
        // There is no end of an apply to wait for here; the pause gives a late signal or a wrongly
        // started shell time to show up.
        QTest::qWait(50);
        // An apply that goes ahead publishes "applying" and "no error" first. An empty log shows
        // that neither happened, so the earlier message is still there to read.
        QCOMPARE(log.names, QStringList());
        QCOMPARE(store->lastError().value_or(QString()), u"Could not read /etc/hosts"_s);
        QVERIFY2(!QFile::exists(fixture.backupsFolder()), "no backup without something to write");
        QCOMPARE(starts(fixture), 0);
    }

    void conflict_data()
    {
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<bool>("removed");
        QTest::newRow("one byte changed") << QByteArray(original).replace("a.test", "b.test") << false;
        // Drops the last byte, the line feed, which leaves the same entries on the same lines: the
        // comparison covers the whole text, not the parsed entries.
        QTest::newRow("final line feed removed") << original.chopped(1) << false;
        QTest::newRow("a line feed added") << original + "\n" << false;
        QTest::newRow("file removed") << QByteArray() << true;
        // The byte FF cannot occur in UTF-8, so this file cannot be decoded to compare it; it must
        // still count as changed.
        QTest::newRow("file no longer UTF-8") << original + "\xFF\n" << false;
        // The é becomes a plain e followed by the combining accent U+0301 (bytes CC 81). Both
        // spellings look alike and are equal once normalized, so this row fails if the comparison
        // normalizes.
        QTest::newRow("canonically equivalent text")
            << QByteArray(original).replace("caf\xC3\xA9", "cafe\xCC\x81") << false;
    }

    void conflict()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(bool, removed);
        ApplyFixture fixture;
        const QString hosts = fixture.filePath(u"hosts"_s);
        QVERIFY(writeBytes(hosts, original));
        const auto store = fixture.makeStore(hosts, markingStep(fixture, u"exit 126"_s));
        QVERIFY(store->add(u"127.0.0.1"_s, {u"myapp.test"_s}));
        const QString staged = store->serialized();
        if (removed)
            QVERIFY(QFile::remove(hosts));
        else
            QVERIFY(writeBytes(hosts, onDisk));

        // The log starts after the edit and the change on disk, so it holds what apply() publishes
        // and nothing from the setup.
        ApplySignalLog log(*store);
        store->apply();
        QTest::qWait(50);
        // The error stands alone, without "applying" or "idle" around it: the conflict is found
        // before the store counts as applying. That is why the test pauses instead of calling
        // waitForApply, which would return at once.
        QCOMPARE(log.names, QStringList{u"error: "_s + conflictMessage});
        QVERIFY(!store->isApplying());
        QCOMPARE(store->serialized(), staged);
        QVERIFY2(!QFile::exists(fixture.backupsFolder()), "no backup is taken for a conflicting file");
        QCOMPARE(starts(fixture), 0);
    }

    // Everything the privileged step can answer short of writing: the stand-in is the authentication alone.
    void writeNotDone_data()
    {
        // One element per row: shell code to run as the step, or, when it starts with a slash, a
        // program to start directly. writeNotDone tells them apart by that first character.
        QTest::addColumn<QStringList>("step");
        QTest::addColumn<QString>("message"); // empty: silent
        QTest::newRow("authentication dismissed") << QStringList{u"exit 126"_s} << QString();
        QTest::newRow("not authorized")
            << QStringList{u"echo 'Error executing command as another user: Not authorized' >&2; exit 127"_s}
            << u"Error executing command as another user: Not authorized"_s;
        // Same exit code 127 as the row above, but another text on stderr. There the text is shown
        // as it came; here it is replaced by a message the user can understand.
        QTest::newRow("no authentication agent")
            << QStringList{u"echo 'Error creating textual authentication agent: no terminal' >&2; exit 127"_s}
            << u"No authentication agent is running, so Vandrell cannot ask for your password."_s;
        // The helper's own comparison, made under root once the dialog has closed.
        QTest::newRow("changed while the dialog was open")
            << QStringList{u"echo conflict; exit 6"_s} << conflictMessage;
        QTest::newRow("failed without a word") << QStringList{u"exit 1"_s} << u"Writing the hosts file failed."_s;
        // The expected wording comes from starting the same missing program through QProcess, so
        // it holds whatever the system's language.
        QTest::newRow("privilege step cannot be started")
            << QStringList{u"/nonexistent/vandrell-pkexec"_s} << launchErrorOf(u"/nonexistent/vandrell-pkexec"_s);
    }

    void writeNotDone()
    {
        QFETCH(QStringList, step);
        QFETCH(QString, message);
        ApplyFixture fixture;
        const QString hosts = fixture.filePath(u"hosts"_s);
        QVERIFY(writeBytes(hosts, original));
        // A step that cannot be started leaves no mark either, hence the expected counts of 0
        // instead of 1 and 2 below.
        const bool launches = !step.first().startsWith(u'/');
        const auto store = fixture.makeStore(hosts, launches ? markingStep(fixture, step.first()) : step);
        QVERIFY(store->add(u"127.0.0.1"_s, {u"myapp.test"_s}));
        const QString staged = store->serialized();
        const QString baseline = store->baseline();

        ApplySignalLog log(*store);
        store->apply();
        QVERIFY2(store->isApplying(), "the write runs after apply() has returned");
        QVERIFY(waitForApply(*store));

        // "no error" is published at the start even when no message was there before. The outcome
        // comes before "idle", so whoever reacts to the end of the apply can already read it; a
        // dismissal adds nothing between the two.
        QStringList expected{u"applying"_s, u"no error"_s};
        if (!message.isEmpty())
            expected << u"error: "_s + message;
        expected << u"idle"_s;
        QCOMPARE(log.names, expected);
        QCOMPARE(store->serialized(), staged);
        QCOMPARE(store->baseline(), baseline);
        QCOMPARE(readBytes(hosts), original);
        // The backup is made before the step is started, so it exists even though nothing was
        // written.
        QCOMPARE(fixture.backups().size(), 1);
        QCOMPARE(starts(fixture), launches ? 1 : 0);

        // The edits stay staged, so applying again asks again (a second later: backups are named by the second).
        QVERIFY(QFile::remove(fixture.backupsFolder() + u'/' + fixture.backups().first()));
        // The fixture's clock has not moved since the first apply, so a new backup would get the
        // same name; removing the first one has freed it.
        store->apply();
        QVERIFY(waitForApply(*store));
        QCOMPARE(starts(fixture), launches ? 2 : 0);
    }

    // A text the writer would refuse is refused before the backup: nothing copied, nothing rotated away.
    // An authentication that never comes ends the apply with a message and the edits still staged: the
    // apply bar does not spin for good.
    void timeLimitEndsTheApply()
    {
        ApplyFixture fixture;
        const QString hosts = fixture.filePath(u"hosts"_s);
        QVERIFY(writeBytes(hosts, original));
        // Built by hand because makeStore takes no time limit; attachTo has to follow, as it does
        // there. With `exec` the sleep takes the shell's place, so ending the started process ends
        // the sleep as well.
        HostsStoreEnvironment environment{.hostsPath = hosts,
                                          .backupsFolder = fixture.backupsFolder(),
                                          .writeCommand = markingStep(fixture, u"exec sleep 60"_s)};
        // Well below both the 60 seconds of the sleep and the 10 seconds waitForApply allows, so
        // an apply that ends in time was ended by this limit.
        environment.authenticationTimeLimit = std::chrono::seconds(1);
        HostsStore store(std::move(environment));
        ApplyWorkflow::attachTo(store);
        QVERIFY(store.add(u"127.0.0.1"_s, {u"myapp.test"_s}));
        const QString staged = store.serialized();

        ApplySignalLog log(store);
        store.apply();
        QVERIFY(waitForApply(store));
        QCOMPARE(log.names, (QStringList{u"applying"_s, u"no error"_s,
                                         u"error: The authentication was not completed within 1\u00a0s. Nothing was "
                                         u"written; apply again to try once more."_s,
                                         u"idle"_s}));
        QCOMPARE(store.serialized(), staged);
        QCOMPARE(readBytes(hosts), original);
        QCOMPARE(starts(fixture), 1);
    }

    void refusedBeforeTheBackup_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QByteArray large = original;
        // Each comment line adds 2 + 97 + 1 = 100 bytes to the 56 of `original`, so the loop stops
        // after 2000 lines at 200,056 bytes.
        while (large.size() < 199'990)
            large += "# " + QByteArray(97, 'x') + '\n';
        QTest::newRow("text over the size limit")
            << large << u"The hosts file is unexpectedly large. Refusing to write."_s;
        // The length 19 is given because the literal would otherwise end at its NUL, after two
        // characters. It must be kept in step with the text.
        QTest::newRow("text with a NUL character") << original + QByteArray("# \0 left by a tool\n", 19)
                                                   << u"The hosts file contains a NUL character. Refusing to write."_s;
    }

    void refusedBeforeTheBackup()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        ApplyFixture fixture;
        const QString hosts = fixture.filePath(u"hosts"_s);
        QVERIFY(writeBytes(hosts, content));
        const auto store = fixture.makeStore(hosts, markingStep(fixture, u"echo written"_s));
        // The content loads without complaint, so the message expected below comes from the apply
        // and not from the load.
        QVERIFY(!store->lastError());
        QVERIFY(store->add(u"127.0.0.1"_s, {u"myapp.test"_s}));
        const QString staged = store->serialized();

        ApplySignalLog log(*store);
        store->apply();
        QVERIFY(waitForApply(*store));
        // Unlike a conflict, the refusal comes after "applying" was published, so it has to be
        // followed by "idle".
        QCOMPARE(log.names, (QStringList{u"applying"_s, u"no error"_s, u"error: "_s + message, u"idle"_s}));
        QVERIFY2(!QFile::exists(fixture.backupsFolder()), "no backup is taken for a text that is refused");
        QCOMPARE(starts(fixture), 0);
        QCOMPARE(store->serialized(), staged);
    }

    // Dismissing the dialog again and again keeps the history: the file is backed up once, the backups
    // before it stay.
    void cancelledAppliesKeepTheHistory()
    {
        ApplyFixture fixture;
        const QString hosts = fixture.filePath(u"hosts"_s);
        QVERIFY(writeBytes(hosts, original));
        QVERIFY(QDir().mkpath(fixture.backupsFolder()));
        QStringList history;
        for (int i = 0; i < 20; ++i) {
            // Padded to two digits, 00 to 19, so that sorting by name is sorting by age. The
            // contents differ from `original`, so none of them can pass for a backup of the
            // current file.
            history << u"hosts_2020-01-01_00.00.%1"_s.arg(i, 2, 10, QChar(u'0'));
            QVERIFY(writeBytes(fixture.backupsFolder() + u'/' + history.last(), "old " + QByteArray::number(i)));
        }
        const auto store = fixture.makeStore(hosts, markingStep(fixture, u"exit 126"_s));
        QVERIFY(store->add(u"127.0.0.1"_s, {u"myapp.test"_s}));

        QString firstName;
        for (int attempt = 0; attempt < 25; ++attempt) {
            // Every attempt gets a second of its own, and with it a free backup name. If each one
            // made a backup, 25 new files would push out all 20 old ones.
            fixture.advanceClock(1);
            if (attempt == 0)
                firstName = fixture.backupNameNow();
            store->apply();
            QVERIFY(waitForApply(*store));
            QVERIFY2(!store->lastError(), qPrintable(store->lastError().value_or(QString())));
        }
        QCOMPARE(starts(fixture), 25);
        // The first attempt makes the 21st backup and the oldest, ending in 00, is dropped; the
        // other 24 attempts add and remove nothing, which leaves 19 old ones and `firstName`.
        QStringList expected = history.mid(1);
        expected << firstName;
        QCOMPARE(fixture.backups(), expected);
    }

    void backupFailureStopsTheWrite()
    {
        ApplyFixture fixture;
        const QString hosts = fixture.filePath(u"hosts"_s);
        QVERIFY(writeBytes(hosts, original));
        // A file where the backups folder should be.
        QVERIFY(writeBytes(fixture.backupsFolder(), "in the way"));
        const auto store = fixture.makeStore(hosts, markingStep(fixture, u"exit 0"_s));
        QVERIFY(store->add(u"127.0.0.1"_s, {u"myapp.test"_s}));
        const QString staged = store->serialized();

        ApplySignalLog log(*store);
        store->apply();
        const QString message =
            u"The backup could not be made: the folder %1 could not be created."_s.arg(fixture.backupsFolder());
        // Compared without waiting: a failed backup ends the apply before apply() returns. The
        // pause after it would reveal a step started late.
        QCOMPARE(log.names, (QStringList{u"applying"_s, u"no error"_s, u"error: "_s + message, u"idle"_s}));
        QTest::qWait(50);
        QCOMPARE(starts(fixture), 0);
        QCOMPARE(store->serialized(), staged);
    }

    void secondApplyWhileWriting()
    {
        ApplyFixture fixture;
        const QString hosts = fixture.filePath(u"hosts"_s);
        const QString release = fixture.filePath(u"release"_s);
        QVERIFY(writeBytes(hosts, original));
        // The step polls for the file `release` and then exits as dismissed, so the test decides
        // how long the first apply lasts.
        const auto store = fixture.makeStore(
            hosts, markingStep(fixture, u"while [ ! -e '%1' ]; do sleep 0.02; done; exit 126"_s.arg(release)));
        QVERIFY(store->add(u"127.0.0.1"_s, {u"myapp.test"_s}));

        store->apply();
        QVERIFY(QTest::qWaitFor([&] { return starts(fixture) == 1; }, 5000));
        // Created once the first step is known to run, so the log holds the signals of the second
        // apply() alone.
        ApplySignalLog log(*store);
        store->apply();
        QTest::qWait(100);
        QCOMPARE(log.names, QStringList());
        QVERIFY(store->isApplying());

        QVERIFY(writeBytes(release, ""));
        QVERIFY(waitForApply(*store));
        // Still one start after the first apply has ended: the second call was dropped, not
        // queued.
        QCOMPARE(starts(fixture), 1);
        QCOMPARE(fixture.backups().size(), 1);
    }
};

// No display is needed, but a QCoreApplication is: the steps run as processes whose end is
// delivered through its event loop.
QTEST_GUILESS_MAIN(TestApplyWorkflow)
#include "tst_applyworkflow.moc"
