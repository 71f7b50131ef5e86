// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplyFixture.h"
#include "PrivateEtc.h"
#include "StoreFixture.h"
#include "Watchdog.h"
#include "WriteRun.h"

#include "apply/BackupList.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Listing the backups and staging one of them as the new content. The apply of a restored backup writes
// the real /etc/hosts, so that part runs only inside the private /etc of in-private-etc.
namespace {

// The file on disk before a restore. Its mappings differ from those of all three backups, and it
// ends in one line feed, so it can be compared byte for byte with the serialized document.
const QByteArray onDisk = "127.0.0.1\tlocalhost\n10.0.0.5 a.test\n10.0.0.6 b.test\n";
const QString couldNotReadBackup = u"Could not read the backup."_s;

// Three backups whose names sort differently from the order they are written in, each with a different
// number of mappings.
const QList<std::pair<QString, QByteArray>> threeBackups{
    {u"hosts_2026-12-18_14.03.12"_s, "127.0.0.1\tlocalhost\n10.0.0.5 a.test\n"},
    {u"hosts_2025-01-02_09.00.00"_s, "127.0.0.1\tlocalhost\n10.0.0.5 a.test\n# 10.0.0.6 b.test\n10.0.0.7 c.test\n"},
    {u"hosts_2026-12-18_14.03.02"_s, "127.0.0.1\tlocalhost\n"},
};

// Mappings of "10.0.0.5 a.test", then a comment that makes the file exactly `size` bytes long.
QByteArray mappingsOfSize(qsizetype size)
{
    // A line is 16 bytes. For 199,999 bytes, 199,998 / 16 gives 12,499 whole lines, or 199,984
    // bytes, and 15 number signs fill the rest. Dividing size - 1 leaves at least one byte for the
    // comment, so the text never ends in a line feed. The size must be at least 1.
    const QByteArray line = "10.0.0.5 a.test\n";
    QByteArray text = line.repeated((size - 1) / line.size());
    return text + QByteArray(size - text.size(), '#');
}

// What a backups folder can hold under a backup's name besides a backup, and one backup at the largest size
// a write allows.
enum class Odd { Fifo, LinkToZero, LinkToBackup, OverTheLimit, SparseHuge, Nul, AtTheLimit };

// Creates one odd entry at `path`, whose folder must exist already. A failed check in here returns
// from this function only, though it still counts as a failure of the running test.
void makeOdd(Odd kind, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Odd::Fifo:
        QCOMPARE(mkfifo(name.constData(), 0600), 0);
        break;
    // /dev/zero never ends, so a reader that followed this link without a limit would not come
    // back.
    case Odd::LinkToZero:
        QCOMPARE(symlink("/dev/zero", name.constData()), 0);
        break;
    // The target is a perfectly good file in the same folder, so nothing but the link can be the
    // reason for a refusal. Its own name lacks the hosts_ prefix, which keeps it out of the
    // listing.
    case Odd::LinkToBackup: {
        const QString target = QFileInfo(path).dir().filePath(u"link-target"_s);
        QVERIFY(writeBytes(target, "10.0.0.5 a.test\n"));
        QCOMPARE(symlink(QFile::encodeName(target).constData(), name.constData()), 0);
        break;
    }
    case Odd::OverTheLimit:
        QVERIFY(writeBytes(path, mappingsOfSize(200'000)));
        break;
    case Odd::SparseHuge:
        // truncate extends the file to 300,000,000 bytes with a hole that takes up next to no disk
        // space. It begins with a real mapping, so a reader that stopped early and counted anyway
        // would show up.
        QVERIFY(writeBytes(path, "10.0.0.5 a.test\n"));
        QCOMPARE(truncate(name.constData(), 300'000'000), 0);
        break;
    case Odd::Nul:
        // The length is given because the literal contains a NUL, at which the array would
        // otherwise end: 20 + 16 + 4 = 40 bytes.
        QVERIFY(writeBytes(path, QByteArray("127.0.0.1 localhost\n10.0.0.5 a.test\n# \0\n", 40)));
        break;
    case Odd::AtTheLimit:
        // One byte below the refused size, which leaves room for the line feed still to be added.
        QVERIFY(writeBytes(path, mappingsOfSize(199'999)));
        break;
    }
}

// One string for each entry, in the store's order. Several names on one line are joined, so a
// mapping of two names reads "z.test y.test".
QStringList customNames(const HostsStore &store)
{
    QStringList names;
    for (const HostEntry &entry : store.customEntries())
        names << entry.hostnames.join(u' ');
    return names;
}

} // namespace

class TestRestoreBackup : public QObject {
    Q_OBJECT
private slots:
    void listNewestFirstWithCounts()
    {
        ApplyFixture fixture;
        QVERIFY(QDir().mkpath(fixture.backupsFolder()));
        for (const auto &[name, content] : threeBackups)
            QVERIFY(writeBytes(fixture.backupsFolder() + u'/' + name, content));
        // Neither a backup nor counted: other files, and a name that only looks like one in another case.
        QVERIFY(writeBytes(fixture.backupsFolder() + u"/notes.txt"_s, "10.0.0.9 notes.test\n"));
        // Its date is later than all the others, so if upper and lower case were treated alike it
        // would come first and spoil the order checked below.
        QVERIFY(writeBytes(fixture.backupsFolder() + u"/Hosts_2027-01-01_00.00.00"_s, ""));

        const QList<BackupFile> backups = listBackups(fixture.backupsFolder());
        QStringList names;
        QList<std::optional<int>> counts;
        for (const BackupFile &backup : backups) {
            names << backup.name;
            counts << backup.mappingCount;
            // The path is complete, ready to be passed to restoreBackup.
            QCOMPARE(backup.path, fixture.backupsFolder() + u'/' + backup.name);
        }
        // Newest first by the time in the name. The files were written in another order, 14.03.12,
        // then 2025, then 14.03.02, so neither the order of creation nor that of the folder gives
        // this result.
        QCOMPARE(names, (QStringList{u"hosts_2026-12-18_14.03.12"_s, u"hosts_2026-12-18_14.03.02"_s,
                                     u"hosts_2025-01-02_09.00.00"_s}));
        // Localhost counts, and so does a mapping that is switched off: the oldest backup has
        // localhost, a.test, the commented b.test and c.test, which makes 4.
        QCOMPARE(counts, (QList<std::optional<int>>{2, 1, 4}));
        // The time comes from the file's name and is read as local time; the files themselves were
        // all created a moment ago.
        QCOMPARE(backups.first().takenAt, QDateTime(QDate(2026, 12, 18), QTime(14, 3, 12)));
        QCOMPARE(backups.first().takenAt.timeSpec(), Qt::LocalTime);
    }

    void listOddBackups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("hasTime");
        QTest::addColumn<std::optional<int>>("mappingCount");
        // E9 is é in Latin-1 but no valid UTF-8 before a full stop. An unset count means the
        // content could not be read, which the listing keeps apart from a count of 0.
        QTest::newRow("not UTF-8: listed without a count")
            << u"hosts_2026-12-18_14.03.12"_s << QByteArray("10.0.0.5 caf\xE9.test\n") << true << std::optional<int>();
        // The prefix is enough to be listed; the part after it is no date, so takenAt stays
        // invalid while the mappings are counted as usual.
        QTest::newRow("a name copied in by hand: listed without a time")
            << u"hosts_before-upgrade"_s << QByteArray("10.0.0.5 a.test\n") << false << std::optional<int>(1);
        QTest::newRow("an empty backup has no mappings")
            << u"hosts_2026-12-18_14.03.12"_s << QByteArray() << true << std::optional<int>(0);
    }

    void listOddBackups()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, hasTime);
        QFETCH(std::optional<int>, mappingCount);
        ApplyFixture fixture;
        QVERIFY(QDir().mkpath(fixture.backupsFolder()));
        QVERIFY(writeBytes(fixture.backupsFolder() + u'/' + name, content));
        const QList<BackupFile> backups = listBackups(fixture.backupsFolder());
        QCOMPARE(backups.size(), 1);
        QCOMPARE(backups.first().takenAt.isValid(), hasTime);
        QCOMPARE(backups.first().mappingCount, mappingCount);
    }

    // Only regular files are backups, each read no further than the largest file a write allows, and none
    // of them may stall the listing: a FIFO is never opened, a link never followed.
    void listingOddEntries_data()
    {
        QTest::addColumn<Odd>("kind");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("tooLarge");
        QTest::addColumn<std::optional<int>>("mappingCount");
        // For entries that are not listed, the last two columns only fill the row; the test does
        // not compare them.
        QTest::newRow("a FIFO") << Odd::Fifo << false << false << std::optional<int>();
        QTest::newRow("a link to /dev/zero") << Odd::LinkToZero << false << false << std::optional<int>();
        QTest::newRow("a link to a backup") << Odd::LinkToBackup << false << false << std::optional<int>();
        // Too large to count but still listed, with the flag that says why the count is absent.
        QTest::newRow("one byte over the write limit") << Odd::OverTheLimit << true << true << std::optional<int>();
        QTest::newRow("300 MB") << Odd::SparseHuge << true << true << std::optional<int>();
        // The size is fine and NUL is valid UTF-8, but a write would refuse such content, so there
        // is no count and tooLarge stays false.
        QTest::newRow("a NUL character") << Odd::Nul << true << false << std::optional<int>();
        // 12,499 is the number of whole lines mappingsOfSize puts into 199,999 bytes; the number
        // signs at the end are no mapping.
        QTest::newRow("at the write limit") << Odd::AtTheLimit << true << false << std::optional<int>(12'499);
    }

    void listingOddEntries()
    {
        QFETCH(Odd, kind);
        QFETCH(bool, listed);
        QFETCH(bool, tooLarge);
        QFETCH(std::optional<int>, mappingCount);
        ApplyFixture fixture;
        QVERIFY(QDir().mkpath(fixture.backupsFolder()));
        // The odd entry's name is ten seconds newer than that of the ordinary backup. If listed it
        // comes first, and the ordinary one is last in either case.
        makeOdd(kind, fixture.backupsFolder() + u"/hosts_2026-12-18_14.03.12"_s);
        QVERIFY(writeBytes(fixture.backupsFolder() + u"/hosts_2026-12-18_14.03.02"_s, "10.0.0.5 a.test\n"));

        QList<BackupFile> backups;
        {
            // The inner block ends the watchdog as soon as the listing returns, so the ten seconds
            // cover nothing else.
            const Watchdog watchdog("the listing", std::chrono::seconds(10));
            backups = listBackups(fixture.backupsFolder());
        }
        // The ordinary backup has to be there with its count whatever stands beside it: one odd
        // entry must not cost the user the rest of the list.
        QCOMPARE(backups.size(), listed ? 2 : 1);
        QCOMPARE(backups.last().name, u"hosts_2026-12-18_14.03.02"_s);
        QCOMPARE(backups.last().mappingCount, std::optional<int>(1));
        // When the odd entry is left out, first() is the ordinary backup, and these columns do not
        // describe it.
        if (listed) {
            QCOMPARE(backups.first().tooLarge, tooLarge);
            QCOMPARE(backups.first().mappingCount, mappingCount);
        }
    }

    // A restore reads as the listing does, and refuses what a write would refuse before staging anything.
    void restoringOddEntries_data()
    {
        QTest::addColumn<Odd>("kind");
        QTest::addColumn<bool>("restored");
        QTest::newRow("a FIFO") << Odd::Fifo << false;
        QTest::newRow("a link to /dev/zero") << Odd::LinkToZero << false;
        QTest::newRow("a link to a backup") << Odd::LinkToBackup << false;
        QTest::newRow("one byte over the write limit") << Odd::OverTheLimit << false;
        QTest::newRow("300 MB") << Odd::SparseHuge << false;
        QTest::newRow("a NUL character") << Odd::Nul << false;
        QTest::newRow("at the write limit") << Odd::AtTheLimit << true;
    }

    void restoringOddEntries()
    {
        QFETCH(Odd, kind);
        QFETCH(bool, restored);
        ApplyFixture fixture;
        const QString hosts = fixture.filePath(u"hosts"_s);
        // Without a hosts file to load, the store would have no entries to switch below.
        QVERIFY(writeBytes(hosts, onDisk));
        const QString backupPath = fixture.filePath(u"hosts_2026-12-18_14.03.12"_s);
        makeOdd(kind, backupPath);
        const auto store = fixture.makeStore(hosts, {});
        // Stages an edit, so that a refused restore has something to lose: comparing with the file
        // on disk alone would not show whether pending changes survive.
        store->toggle(store->customEntries().first().id);
        const QString staged = store->serialized();
        // Created after the switch, so it records only what the restore does.
        QSignalSpy documentChanges(store.get(), &HostsStore::documentChanged);

        {
            const Watchdog watchdog("the restore", std::chrono::seconds(10));
            store->restoreBackup(backupPath);
        }
        if (restored) {
            // The 199,999 bytes end in number signs, so the staged text is 200,000 bytes with its
            // line feed, the most a write accepts.
            QVERIFY2(!store->lastError(), qPrintable(store->lastError().value_or(QString())));
            QCOMPARE(store->serialized().toUtf8(), withOneFinalLineFeed(readBytes(backupPath)));
        } else {
            // All refusals give the same message. No documentChanged may be sent either, since a
            // listener would take the document for replaced.
            QCOMPARE(store->lastError().value_or(QString()), couldNotReadBackup);
            QCOMPARE(documentChanges.size(), 0);
            QCOMPARE(store->serialized(), staged);
        }
    }

    void noFolderNoBackups()
    {
        ApplyFixture fixture;
        // The folder is deliberately not created here: having no backups yet is an empty list and
        // not an error.
        QCOMPARE(listBackups(fixture.backupsFolder()).size(), 0);
    }

    // What is staged is exactly what apply would write: the backup's bytes, ending in one line feed.
    void restoreStagesTheBackupsText_data()
    {
        QTest::addColumn<QByteArray>("backup");
        QTest::addColumn<QStringList>("shown");
        // b.test stands before c.test in the file but is switched off, and it comes after the
        // active entries in the list.
        QTest::newRow("mappings switched on and off")
            << threeBackups[1].second << QStringList{u"a.test"_s, u"c.test"_s, u"b.test"_s};
        QTest::newRow("no final line feed") << QByteArray("10.0.0.9 z.test") << QStringList{u"z.test"_s};
        // The extra line feeds are reduced to one, the same ending an apply would give the text.
        QTest::newRow("several blank lines at the end")
            << QByteArray("10.0.0.9 z.test\n\n\n") << QStringList{u"z.test"_s};
        // The mark and the carriage return stay in the staged text, and yet the mapping after them
        // is recognized.
        QTest::newRow("carriage returns and a byte-order mark")
            << QByteArray("\xEF\xBB\xBF# saved\r\n10.0.0.9 z.test y.test\n") << QStringList{u"z.test y.test"_s};
        // An empty backup is a valid one: it restores to a document without entries and is not
        // treated as a failed read.
        QTest::newRow("empty backup") << QByteArray() << QStringList();
    }

    void restoreStagesTheBackupsText()
    {
        QFETCH(QByteArray, backup);
        QFETCH(QStringList, shown);
        ApplyFixture fixture;
        const QString hosts = fixture.filePath(u"hosts"_s);
        QVERIFY(writeBytes(hosts, onDisk));
        const QString backupPath = fixture.filePath(u"hosts_2026-12-18_14.03.12"_s);
        QVERIFY(writeBytes(backupPath, backup));
        const auto store = fixture.makeStore(hosts, {});
        // An edit staged before the restore is replaced by it.
        QVERIFY(store->add(u"127.0.0.1"_s, {u"staged.test"_s}));
        // The baseline must stay what was read from disk. If a restore moved it, the restored text
        // would count as already saved and there would be nothing to apply.
        const QString baseline = store->baseline();

        store->restoreBackup(backupPath);
        QCOMPARE(store->serialized().toUtf8(), withOneFinalLineFeed(backup));
        QCOMPARE(customNames(*store), shown);
        QVERIFY(store->hasUnsavedChanges());
        QCOMPARE(store->baseline(), baseline);
        QVERIFY(!store->lastError());

        // Discard: the file on disk again.
        store->load();
        QCOMPARE(store->serialized().toUtf8(), onDisk);
        QVERIFY(!store->hasUnsavedChanges());
        QCOMPARE(customNames(*store), (QStringList{u"a.test"_s, u"b.test"_s}));
    }

    // Unsaved changes are a matter of content and not of what was done: a restore that arrives at
    // the text on disk leaves nothing to apply.
    void restoreOfTheFileAsItStandsStagesNothing()
    {
        ApplyFixture fixture;
        const QString hosts = fixture.filePath(u"hosts"_s);
        QVERIFY(writeBytes(hosts, onDisk));
        const QString backupPath = fixture.filePath(u"hosts_2026-12-18_14.03.12"_s);
        QVERIFY(writeBytes(backupPath, onDisk));
        const auto store = fixture.makeStore(hosts, {});
        // The edit comes first so that the store differs from the disk; otherwise the final check
        // would hold even if the restore did nothing.
        QVERIFY(store->add(u"127.0.0.1"_s, {u"staged.test"_s}));
        store->restoreBackup(backupPath);
        QVERIFY2(!store->hasUnsavedChanges(), "the backup reads as the file does");
    }

    void unreadableBackupChangesNothing_data()
    {
        QTest::addColumn<QString>("how");
        // "missing" matches neither branch of the test, so nothing is created at the path.
        QTest::newRow("missing") << u"missing"_s;
        QTest::newRow("not valid UTF-8") << u"invalid"_s;
        QTest::newRow("a folder") << u"folder"_s;
    }

    void unreadableBackupChangesNothing()
    {
        QFETCH(QString, how);
        ApplyFixture fixture;
        const QString hosts = fixture.filePath(u"hosts"_s);
        QVERIFY(writeBytes(hosts, onDisk));
        const QString backupPath = fixture.filePath(u"hosts_2026-12-18_14.03.12"_s);
        // Only two of the three cases need preparing; the path stays empty for the missing backup.
        if (how == u"invalid")
            QVERIFY(writeBytes(backupPath, readFixture(u"invalid-utf8.hosts"_s)));
        else if (how == u"folder")
            QVERIFY(QDir().mkpath(backupPath));
        const auto store = fixture.makeStore(hosts, {});
        store->toggle(store->customEntries().first().id);
        const QString staged = store->serialized();
        // The order of the entries is compared besides the text, since it is state of its own that
        // a half-done restore could disturb.
        const QList<QUuid> order = store->order();

        QSignalSpy documentChanges(store.get(), &HostsStore::documentChanged);
        QSignalSpy errorChanges(store.get(), &HostsStore::lastErrorChanged);
        store->restoreBackup(backupPath);
        QCOMPARE(store->lastError().value_or(QString()), couldNotReadBackup);
        // One change, from no message to this one; the document itself stays silent.
        QCOMPARE(errorChanges.size(), 1);
        QCOMPARE(documentChanges.size(), 0);
        QCOMPARE(store->serialized(), staged);
        QCOMPARE(store->order(), order);

        // A backup that reads clears the message.
        QVERIFY(writeBytes(fixture.filePath(u"good"_s), "10.0.0.9 z.test\n"));
        // The name "good" lacks the backups' prefix: restoring takes the path it is given, and
        // only the listing selects by name.
        store->restoreBackup(fixture.filePath(u"good"_s));
        QVERIFY(!store->lastError());
    }

    // The whole workflow: the conflict check, a backup of the file it replaces, the write, the reload.
    void applyWritesTheBackup()
    {
        // Has to stay first, because the lines after it overwrite /etc/hosts.
        VANDRELL_REQUIRE_PRIVATE_ETC();
        const QString hostsPath = u"/etc/hosts"_s;
        QVERIFY(writeBytes(hostsPath, onDisk));

        ApplyFixture fixture;
        QVERIFY(QDir().mkpath(fixture.backupsFolder()));
        for (const auto &[name, content] : threeBackups)
            QVERIFY(writeBytes(fixture.backupsFolder() + u'/' + name, content));
        // exec "$@" runs the command the step is given, so the real helper does the writing here
        // and only the authentication is left out.
        const auto store = fixture.makeStore(hostsPath, fakePrivilegeStep(u"exec \"$@\""_s));
        // Index 2 is the oldest of the three. Its name is checked next, so that a wrong order of
        // the list cannot lead to the wrong content being expected.
        const BackupFile chosen = listBackups(fixture.backupsFolder()).at(2);
        QCOMPARE(chosen.name, u"hosts_2025-01-02_09.00.00"_s);
        store->restoreBackup(chosen.path);

        store->apply();
        // apply() returns before the write is done; message, file and store may be looked at only
        // after this wait.
        QVERIFY(waitForApply(*store));
        QVERIFY2(!store->lastError(), qPrintable(store->lastError().value_or(QString())));
        QCOMPARE(readBytes(hostsPath), threeBackups[1].second);
        // The store has taken the written file as its new baseline, so the restored text no longer
        // counts as a change.
        QVERIFY(!store->hasUnsavedChanges());
        QCOMPARE(customNames(*store), (QStringList{u"a.test"_s, u"c.test"_s, u"b.test"_s}));
        // The file it replaced is the newest backup now, the three others untouched beside it.
        const QList<BackupFile> backups = listBackups(fixture.backupsFolder());
        // The three from before and the one taken of the replaced file.
        QCOMPARE(backups.size(), 4);
        QCOMPARE(readBytes(backups.first().path), onDisk);
        for (const auto &[name, content] : threeBackups)
            QCOMPARE(fixture.backupContent(name), content);
    }

    void applyRefusesWhenTheFileChangedMeanwhile()
    {
        ApplyFixture fixture;
        const QString hosts = fixture.filePath(u"hosts"_s);
        QVERIFY(writeBytes(hosts, onDisk));
        const QString backupPath = fixture.filePath(u"saved"_s);
        QVERIFY(writeBytes(backupPath, threeBackups[1].second));
        // If this step ever ran, status 126 would read as a dismissed dialog. The conflict message
        // below therefore shows that the change was noticed before asking for a password.
        const auto store = fixture.makeStore(hosts, fakePrivilegeStep(u"exit 126"_s));
        store->restoreBackup(backupPath);
        // Changes the file after the store has loaded it, so the disk no longer matches the
        // baseline that apply compares with.
        QVERIFY(writeBytes(hosts, onDisk + "10.0.0.8 other.test\n"));

        store->apply();
        QVERIFY(waitForApply(*store));
        QVERIFY2(store->lastError() && store->lastError()->startsWith(u"The hosts file was changed by another app."_s),
                 qPrintable(store->lastError().value_or(u"no message"_s)));
        // The whole folder is absent, which shows that the conflict check comes before the backup
        // step creates anything.
        QVERIFY2(!QFile::exists(fixture.backupsFolder()), "no backup is taken for a conflicting file");
        // The restored text is still staged after the refusal, so the user's choice is not lost.
        QCOMPARE(store->serialized().toUtf8(), threeBackups[1].second);
    }
};

QTEST_GUILESS_MAIN(TestRestoreBackup)
#include "tst_restorebackup.moc"
