// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileBytes.h"
#include "Watchdog.h"

#include "apply/Backups.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Checks how backupCurrentFile copies a hosts file into a backup folder under a name made from a
// given moment, when it skips the copy, which old backups it prunes and how it reports trouble.
// Each test builds its own temporary folder, writes a hosts file and mostly some earlier backups,
// makes the call, then compares the folder's listing and the copy's bytes with what it expects.
// The slots ending in _data supply the rows for the test of the same name. An empty optional from
// the call means success, a string in it is the message for the user.
const QByteArray hostsText = "127.0.0.1\tlocalhost\n10.0.0.5 a.test\n";

// Hidden and System make dot files, FIFOs and links to devices show up too, so a stray or missing
// entry of those kinds fails a comparison. Sorting by Name is case-sensitive here and agrees with
// QStringList::sort(), which the tests use on their expected lists.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Old backups named for the first `count` seconds of `day`.
QStringList backupNames(const QString &day, int count)
{
    QStringList names;
    // The second is padded to two digits, so the list is already in name order, oldest first: i =
    // 3 on 2020-01-01 gives hosts_2020-01-01_00.00.03. Counts up to 60 stay real times.
    for (int i = 0; i < count; ++i)
        names << u"hosts_%1_00.00.%2"_s.arg(day).arg(i, 2, 10, QChar(u'0'));
    return names;
}

// Backups are named after the moment the store's clock gives; the tests give a fixed one.
const QDateTime moment(QDate(2024, 3, 9), QTime(17, 5, 42));
// Year first and every part padded, so that sorting by name is sorting by time. It must match the
// moment above, field by field.
const QString momentName = u"hosts_2024-03-09_17.05.42"_s;

} // namespace

class TestBackups : public QObject {
    Q_OBJECT
private slots:
    // The rows pin the limit at 20 backups, the new one included: 19 present and 1 new make 20 and
    // nothing goes, 25 and 1 make 26 and the 6 oldest go.
    void retention_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("deleted");
        const QStringList twentyFive = backupNames(u"2020-01-01"_s, 25);
        // Names close to a backup's, but with another case, a prefix or no date. With 19 real
        // backups the folder is exactly at the limit after the copy, so counting even one of these
        // would delete something and fail the row.
        const QStringList others{u"notes.txt"_s, u".hidden"_s, u"hosts"_s, u"Hosts_2000-01-01_00.00.00"_s,
                                 u"old-hosts_2000-01-01_00.00.00"_s};
        QTest::newRow("first backup") << QStringList() << QStringList();
        QTest::newRow("19 present, none deleted") << twentyFive.mid(0, 19) << QStringList();
        QTest::newRow("20 present, the oldest deleted") << twentyFive.mid(0, 20) << QStringList{twentyFive[0]};
        QTest::newRow("25 present, the 6 oldest deleted") << twentyFive << twentyFive.mid(0, 6);
        QTest::newRow("other files neither counted nor deleted") << twentyFive.mid(0, 19) + others << QStringList();
        QTest::newRow("other files kept while backups are deleted")
            << twentyFive.mid(0, 21) + others << twentyFive.mid(0, 2);
        // Names order the backups, not their age: after the clock was set back the new copy sorts last.
        QTest::newRow("clock set back, the new copy kept")
            << backupNames(u"2099-12-31"_s, 20) << QStringList{backupNames(u"2099-12-31"_s, 1)};
        // 10 and 12 present and 1 new make 23, so 3 go, all from the year 2000, which sorts before
        // the new name and before 2099.
        QTest::newRow("backups from both sides of the current time")
            << backupNames(u"2099-12-31"_s, 10) + backupNames(u"2000-01-01"_s, 12) << backupNames(u"2000-01-01"_s, 3);
    }

    void retention()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, deleted);
        QTemporaryDir dir;
        const QString hosts = dir.filePath(u"hosts"_s);
        const QString folder = dir.filePath(u"Vandrell/Backups"_s);
        QVERIFY(writeBytes(hosts, hostsText));
        QVERIFY(QDir().mkpath(folder));
        // Each old backup holds its own name, never the hosts text; otherwise the newest could
        // equal the file and no copy would be made.
        for (const QString &name : present)
            QVERIFY(writeBytes(folder + u'/' + name, "old " + name.toUtf8()));

        const QString made = momentName;
        const std::optional<QString> error = backupCurrentFile(hosts, folder, moment);
        // On success there is no string to read, yet the message may still be evaluated, hence
        // value_or.
        QVERIFY2(!error, qPrintable(error.value_or(QString())));

        QStringList expected = present;
        expected << made;
        for (const QString &name : deleted)
            expected.removeOne(name);
        expected.sort();
        QCOMPARE(entries(folder), expected);
        QCOMPARE(readBytes(folder + u'/' + made), hostsText);
    }

    // A file already kept as the newest backup, by name, is not copied again; one kept only in an older
    // backup is.
    void identicalToTheNewest_data()
    {
        // Contents belong to the names by position, so both lists of a row need the same length.
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QByteArrayList>("contents");
        QTest::addColumn<bool>("copied");
        const QStringList two = backupNames(u"2020-01-01"_s, 2);
        QTest::newRow("same as the newest") << two << QByteArrayList{"old\n", hostsText} << false;
        QTest::newRow("same as an older one only") << two << QByteArrayList{hostsText, "old\n"} << true;
        // The hosts text is a prefix of this backup: a comparison that stopped at the file's own
        // length would take them for equal.
        QTest::newRow("one byte more than the newest") << two << QByteArrayList{"old\n", hostsText + "\n"} << true;
        QTest::newRow("same as the newest name, made after the clock was set back")
            << backupNames(u"2099-12-31"_s, 1) << QByteArrayList{hostsText} << false;
        // notes.txt sorts after every hosts_ name, so taking the last entry of the folder without
        // checking its name would wrongly skip the copy.
        QTest::newRow("same as a file that is no backup")
            << QStringList{u"notes.txt"_s} << QByteArrayList{hostsText} << true;
    }

    void identicalToTheNewest()
    {
        QFETCH(QStringList, present);
        QFETCH(QByteArrayList, contents);
        QFETCH(bool, copied);
        QTemporaryDir dir;
        const QString hosts = dir.filePath(u"hosts"_s);
        const QString folder = dir.filePath(u"Backups"_s);
        QVERIFY(writeBytes(hosts, hostsText));
        QVERIFY(QDir().mkpath(folder));
        for (qsizetype i = 0; i < present.size(); ++i)
            QVERIFY(writeBytes(folder + u'/' + present[i], contents[i]));

        // A skipped copy is a success as well; only the listing tells the two apart.
        QVERIFY(!backupCurrentFile(hosts, folder, moment));
        QStringList expected = present;
        if (copied)
            expected << momentName;
        expected.sort();
        QCOMPARE(entries(folder), expected);
        if (copied)
            QCOMPARE(readBytes(folder + u'/' + momentName), hostsText);
    }

    // The newest name may belong to something that is no backup: it is compared with the file only when it
    // is a regular file, and never read further than the file's own size, so the backup is made at once.
    void newestThatIsNoBackupIsNotRead_data()
    {
        QTest::addColumn<QString>("kind");
        // Opening a FIFO to read blocks until someone opens it for writing, which nobody does
        // here.
        QTest::newRow("a FIFO") << u"fifo"_s;
        // Reading /dev/zero never reaches an end.
        QTest::newRow("a link to /dev/zero") << u"zero"_s;
        // The bytes behind the link equal the file's, so a copy is made only if the link itself is
        // not accepted as a backup.
        QTest::newRow("a link to a copy of the file") << u"link"_s;
    }

    void newestThatIsNoBackupIsNotRead()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString hosts = dir.filePath(u"hosts"_s);
        const QString folder = dir.filePath(u"Backups"_s);
        QVERIFY(writeBytes(hosts, hostsText));
        QVERIFY(QDir().mkpath(folder));
        const QString newest = backupNames(u"2020-01-01"_s, 1).first();
        const QByteArray newestPath = QFile::encodeName(folder + u'/' + newest);
        if (kind == u"fifo") {
            QCOMPARE(mkfifo(newestPath.constData(), 0600), 0);
        } else if (kind == u"zero") {
            QCOMPARE(symlink("/dev/zero", newestPath.constData()), 0);
        } else {
            QVERIFY(writeBytes(dir.filePath(u"copy"_s), hostsText));
            QCOMPARE(symlink(QFile::encodeName(dir.filePath(u"copy"_s)).constData(), newestPath.constData()), 0);
        }

        // Declared outside the block so that the result outlives the watchdog, which covers just
        // the call that could hang.
        std::optional<QString> error;
        {
            const Watchdog watchdog("the backup", std::chrono::seconds(10));
            error = backupCurrentFile(hosts, folder, moment);
        }
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        QCOMPARE(entries(folder), (QStringList{newest, momentName}));
        QCOMPARE(readBytes(folder + u'/' + momentName), hostsText);
    }

    void copyIsByteForByte()
    {
        QTemporaryDir dir;
        const QString hosts = dir.filePath(u"hosts"_s);
        // A byte order mark, mixed line ends, a byte that is invalid in UTF-8 and blank lines at
        // the end: decoding and encoding the text again could alter them.
        const QByteArray awkward = "\xEF\xBB\xBF# bom\r\n10.0.0.5 a.test\n\xFF not UTF-8\n\n\n";
        QVERIFY(writeBytes(hosts, awkward));
        // None of the three folders exists yet, so the call has to create the whole path.
        const QString folder = dir.filePath(u"a/b/c"_s);
        const QString made = momentName;
        QVERIFY(!backupCurrentFile(hosts, folder, moment));
        QCOMPARE(readBytes(folder + u'/' + made), awkward);
    }

    void secondBackupInTheSameSecondFails()
    {
        QTemporaryDir dir;
        const QString hosts = dir.filePath(u"hosts"_s);
        const QString folder = dir.filePath(u"Backups"_s);
        QVERIFY(writeBytes(hosts, hostsText));
        QVERIFY(!backupCurrentFile(hosts, folder, moment));
        const QString first = entries(folder).value(0);
        QCOMPARE(first, momentName);
        // Without this change the file would equal the newest backup and the second call would
        // succeed without trying to copy.
        QVERIFY(writeBytes(hosts, "changed\n"));

        // The moment has no milliseconds, so 999 more stay within second 42 and give the same
        // name; 1000 would give 17.05.43. The first backup must survive untouched.
        const std::optional<QString> error = backupCurrentFile(hosts, folder, moment.addMSecs(999));
        QVERIFY(error);
        QCOMPARE(*error, u"The backup %1 could not be made: Destination file exists."_s.arg(folder + u'/' + first));
        QCOMPARE(entries(folder), QStringList{first});
        QCOMPARE(readBytes(folder + u'/' + first), hostsText);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("hostsName");
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<QString>("expected"); // with the temporary folder as {dir}, the new name as {name}
        // The parent is a regular file, so creating the folder fails even for root.
        QTest::newRow("folder cannot be created")
            << u"hosts"_s << u"hosts/Backups"_s
            << u"The backup could not be made: the folder {dir}/hosts/Backups could not be created."_s;
        QTest::newRow("hosts file missing")
            << u"missing"_s << u"Backups"_s
            << u"The backup {dir}/Backups/{name} could not be made: Cannot open {dir}/missing for input."_s;
        QTest::newRow("no folder for the user's data")
            << u"hosts"_s << QString() << u"The backup could not be made: there is no folder for this user's data."_s;
    }

    void failures()
    {
        QFETCH(QString, hostsName);
        QFETCH(QString, folderName);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath(u"hosts"_s), hostsText));
        // For an empty name filePath would give the temporary folder itself, so the missing folder
        // is passed on as an empty string.
        const QString folder = folderName.isEmpty() ? QString() : dir.filePath(folderName);
        const QString made = momentName;
        const std::optional<QString> error = backupCurrentFile(dir.filePath(hostsName), folder, moment);
        QVERIFY(error);
        QCOMPARE(*error, QString(expected).replace(u"{dir}"_s, dir.path()).replace(u"{name}"_s, made));
    }

    void failedDeletionIsIgnored()
    {
        QTemporaryDir dir;
        const QString hosts = dir.filePath(u"hosts"_s);
        const QString folder = dir.filePath(u"Backups"_s);
        QVERIFY(writeBytes(hosts, hostsText));
        // 21 old names and the new one make 22, two over the limit. One of the two oldest cannot
        // be removed, so 21 stay, and no third name is deleted in its place.
        QVERIFY(QDir().mkpath(folder));
        // The second oldest name is a folder with a file in it: deleting it fails, the oldest goes all the same.
        const QStringList present = backupNames(u"2020-01-01"_s, 21);
        for (const QString &name : present) {
            QVERIFY(name == present[1] ? QDir().mkpath(folder + u'/' + name + u"/inside"_s)
                                       : writeBytes(folder + u'/' + name, "old"));
        }

        const QString made = momentName;
        QVERIFY(!backupCurrentFile(hosts, folder, moment));
        QStringList expected = present.mid(1);
        expected << made;
        expected.sort();
        QCOMPARE(entries(folder), expected);
    }

    // A folder that can be written but not listed: the backup is made and nothing is pruned. Root reads
    // every folder, so as root the check runs in a child process with the rights of "nobody".
    void failedListingIsIgnored()
    {
        QTemporaryDir dir;
        // A temporary folder is closed to other users at first; "nobody" has to pass through it to
        // reach the hosts file and the backups.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
        const QString hosts = dir.filePath(u"hosts"_s);
        const QString folder = dir.filePath(u"Backups"_s);
        QVERIFY(writeBytes(hosts, hostsText));
        QVERIFY(QDir().mkpath(folder));
        const QStringList present = backupNames(u"2020-01-01"_s, 21);
        for (const QString &name : present)
            QVERIFY(writeBytes(folder + u'/' + name, "old"));

        const uid_t nobody = 65534;
        // The owner's bits set next must apply to the user the child becomes. Without root the
        // test user owns the folder already.
        if (geteuid() == 0)
            QCOMPARE(chown(QFile::encodeName(folder).constData(), nobody, nobody), 0);
        // Write and execute without read: files can be created and opened by name, but the names
        // cannot be listed.
        QVERIFY(QFile::setPermissions(folder, QFile::WriteOwner | QFile::ExeOwner));

        const QString made = momentName;
        const pid_t child = fork();
        if (child == 0) {
            // Groups go first and the user last, since after setuid the process has no right left
            // to change its groups.
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
                _exit(2);
            if (!QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
                _exit(3); // the folder must not be listable here
            // The child leaves by _exit, so it neither runs the remaining tests nor removes the
            // temporary folder in its destructor. Status 1 is a failed backup, 2 rights not
            // dropped, 3 a folder that could be listed after all.
            _exit(backupCurrentFile(hosts, folder, moment) ? 1 : 0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                 "the backup must succeed although the folder cannot be listed (status " +
                     QByteArray::number(WEXITSTATUS(status)) + ")");

        // Reading must be allowed again before the listing below, or a test user other than root
        // would see an empty folder.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // All 21 old backups and the new one remain, 22 in all, where a readable folder would have
        // been cut to 20.
        QStringList expected = present;
        expected << made;
        expected.sort();
        QCOMPARE(entries(folder), expected);
    }
};

// Runs without a GUI, so no display is needed. The class with Q_OBJECT is defined in this source
// file, which is why moc's output is included after it.
QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
