// SPDX-License-Identifier: GPL-3.0-or-later
// Faults on the real write path, through the store: a full /etc, a read-only /etc, a failing sync and
// rename (the helper's test variant), failing resolver caches. The test runs as root inside in-private-etc,
// where /etc is a throwaway copy; each fault is a mount in that private namespace, undone after its case.
#include "ApplyFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString hostsPath = u"/etc/hosts"_s;
const QString hasNul = u"The hosts file contains a NUL character. Refusing to write."_s;

const QByteArray oldFile = "127.0.0.1\tlocalhost\n10.0.0.5 api.test\n# 10.0.0.6 old.test\n"_ba;

enum class Fault { FailingTools, FullDisk, ReadOnly, FailingHelperStep };

// How the file must look after the failed apply.
enum class Outcome { OldFile, NewFile };

QStringList leftoverTempFiles()
{
    return QDir(u"/etc"_s).entryList({u"hosts.vandrell.*"_s}, QDir::Files | QDir::Hidden);
}

// The helper's test variant in place of the helper, with `fault` in its environment: env runs a shell that
// runs the variant and leaves out the helper the store puts last.
QStringList faultyHelperStep(const QString &fault)
{
    return {u"/usr/bin/env"_s, fault,
            u"/bin/sh"_s,      u"-c"_s,
            u"exec \"$0\""_s,  qEnvironmentVariable("VANDRELL_FAULTS_HELPER")};
}

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Outcome)

class TestWriteFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("VANDRELL_PRIVATE_ETC") != u"1"_s) {
            const QString why = qEnvironmentVariable("VANDRELL_PRIVATE_ETC_SKIP", u"not run through in-private-etc"_s);
            QSKIP(qPrintable(u"no private /etc: "_s + why));
        }
        // Proof that /etc is the throwaway copy before anything is mounted over it or written to it.
        QVERIFY(QFile::exists(u"/etc/.vandrell-private-etc"_s));
        QCOMPARE(geteuid(), 0u);
        QVERIFY(m_programs.isValid());
        m_failing = m_programs.filePath(u"failing-tool"_s);
        QVERIFY(writeBytes(m_failing, "#!/bin/sh\necho \"injected failure of $0\" >&2\nexit 1\n"_ba));
        QVERIFY(QFile::setPermissions(m_failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ReadOther | QFile::ExeOther));
    }

    void init()
    {
        QVERIFY(writeBytes(hostsPath, oldFile));
        // The write keeps the file's own mode: the one the retry expects.
        QVERIFY(QFile::setPermissions(hostsPath,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        for (const QString &name : leftoverTempFiles())
            QVERIFY(QFile::remove(u"/etc/"_s + name));
        m_fixture = std::make_unique<ApplyFixture>();
        m_store = m_fixture->makeStore(hostsPath, {});
        stageEdits();
    }

    void cleanup()
    {
        removeFaults();
        m_store.reset();
        m_fixture.reset();
    }

    void failureBeforeTheRenameKeepsTheOldFile_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("helperFault");
        QTest::addColumn<QString>("message");
        const auto failed = [](const QString &what, int error) {
            return u"Writing the hosts file failed: %1 (%2)."_s.arg(what, qt_error_string(error));
        };
        QTest::newRow("no space left in /etc")
            << Fault::FullDisk << QString() << failed(u"the new file could not be written"_s, ENOSPC);
        QTest::newRow("/etc is read-only")
            << Fault::ReadOnly << QString() << failed(u"the new file could not be created beside it"_s, EROFS);
        QTest::newRow("sync fails") << Fault::FailingHelperStep << u"VANDRELL_HELPER_FAIL=sync"_s
                                    << failed(u"the new file could not be saved to disk"_s, EIO);
        QTest::newRow("rename fails") << Fault::FailingHelperStep << u"VANDRELL_HELPER_FAIL=rename"_s
                                      << failed(u"the new file could not be put in place"_s, EIO);
    }

    // The write stops at the failing step: /etc/hosts is exactly the old file, no temporary file is left,
    // the step and the system's words for its error are the message, the edits stay staged, and applying
    // again once the fault is gone writes them.
    void failureBeforeTheRenameKeepsTheOldFile()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, helperFault);
        QFETCH(QString, message);

        if (fault == Fault::FailingHelperStep) {
            m_store = m_fixture->makeStore(hostsPath, faultyHelperStep(helperFault));
            stageEdits();
        } else {
            injectFault(fault, {});
        }
        if (QTest::currentTestFailed())
            return;
        applyAndWait();

        QCOMPARE(readBytes(hostsPath), oldFile);
        QCOMPARE(m_store->lastError().value_or(u"none"_s), message);
        QCOMPARE(m_store->serialized(), m_staged);
        QVERIFY(m_store->hasUnsavedChanges());
        QCOMPARE(leftoverTempFiles(), QStringList());

        removeFaults();
        if (fault == Fault::FailingHelperStep) {
            m_store = m_fixture->makeStore(hostsPath, {});
            stageEdits();
        }
        applyAgainAndExpectTheStagedFile();
    }

    // resolvectl and nscd flush caches where they exist; their failure, like their absence, never fails a
    // write on Linux, where most lookups read /etc/hosts directly.
    void failingResolverFlushStillWrites()
    {
        injectFault(Fault::FailingTools, {u"/usr/bin/resolvectl"_s, u"/usr/sbin/nscd"_s});
        if (QTest::currentTestFailed())
            return;
        applyAndWait();

        QCOMPARE(readBytes(hostsPath), m_staged.toUtf8());
        QVERIFY2(!m_store->lastError(), qPrintable(m_store->lastError().value_or(QString())));
        QVERIFY(!m_store->hasUnsavedChanges());
    }

    // A NUL character, valid in UTF-8 and so loaded, is refused before the backup and before the helper
    // starts.
    void nulCharacterIsRefusedBeforeTheHelperStarts()
    {
        const QByteArray withNul = oldFile + "# left by a tool: \0 end\n"_ba;
        QVERIFY(writeBytes(hostsPath, withNul));
        m_store->load();
        QVERIFY(!m_store->lastError());
        m_store->toggle(entryId(u"api.test"_s));
        const QString staged = m_store->serialized();
        applyAndWait();

        QCOMPARE(m_store->lastError().value_or(QString()), hasNul);
        QCOMPARE(readBytes(hostsPath), withNul);
        QVERIFY2(m_fixture->backups().isEmpty(), "a refused text takes no backup");
        QVERIFY2(leftoverTempFiles().isEmpty(), "the helper did not run");
        QCOMPARE(m_store->serialized(), staged);
    }

private:
    // A switch and an addition, so that the new file differs from the old one in two places.
    void stageEdits()
    {
        m_store->toggle(entryId(u"api.test"_s));
        QVERIFY(m_store->add(u"10.0.0.7"_s, {u"new.test"_s}));
        m_staged = m_store->serialized();
        QVERIFY(m_staged.toUtf8() != oldFile);
    }

    QUuid entryId(const QString &hostname) const
    {
        for (const HostEntry &entry : m_store->orderedEntries()) {
            if (entry.hostnames.contains(hostname))
                return entry.id;
        }
        return {};
    }

    void applyAndWait()
    {
        m_store->apply();
        QVERIFY(waitForApply(*m_store));
    }

    // Success clears the message, reloads the written file and leaves it as it was, owned by root with mode 644.
    void applyAgainAndExpectTheStagedFile()
    {
        // Backups are named by the second; a new folder keeps the retry from meeting the first one's name.
        QVERIFY(QDir(m_fixture->backupsFolder()).removeRecursively());
        applyAndWait();
        QVERIFY2(!m_store->lastError(), qPrintable(m_store->lastError().value_or(QString())));
        QCOMPARE(readBytes(hostsPath), m_staged.toUtf8());
        QVERIFY(!m_store->hasUnsavedChanges());
        const QFileInfo written(hostsPath);
        QCOMPARE(written.ownerId(), 0u);
        QCOMPARE(written.groupId(), 0u);
        QCOMPARE(written.permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                            QFile::ReadGroup | QFile::ReadOther);
    }

    void injectFault(Fault fault, const QStringList &tools)
    {
        switch (fault) {
        case Fault::FailingTools:
            for (const QString &tool : tools)
                replaceTool(tool);
            return;
        case Fault::FullDisk:
            fillEtc();
            return;
        case Fault::FailingHelperStep:
            return;
        case Fault::ReadOnly:
            QVERIFY(run({u"mount"_s, u"-o"_s, u"remount,bind,ro"_s, u"/etc"_s}));
            m_undo.prepend({u"mount"_s, u"-o"_s, u"remount,bind,rw"_s, u"/etc"_s});
            return;
        }
    }

    // The failing program is bound over the tool. A tool that is not installed is put in place through an
    // overlay of its folder, so that its failure is tested too.
    void replaceTool(const QString &tool)
    {
        if (QFileInfo::exists(tool)) {
            QVERIFY(run({u"mount"_s, u"--bind"_s, m_failing, tool}));
            m_undo.prepend({u"umount"_s, tool});
            return;
        }
        const QString folder = QFileInfo(QFileInfo(tool).path()).canonicalFilePath();
        QVERIFY2(!folder.isEmpty(), qPrintable(tool));
        const QString layers = m_programs.filePath(u"overlay-%1"_s.arg(++m_overlays));
        QVERIFY(QDir().mkpath(layers + u"/upper"_s) && QDir().mkpath(layers + u"/work"_s));
        QVERIFY(QFile::copy(m_failing, layers + u"/upper/"_s + QFileInfo(tool).fileName()));
        QVERIFY(run({u"mount"_s, u"-t"_s, u"overlay"_s, u"overlay"_s, u"-o"_s,
                     u"lowerdir="_s + folder + u",upperdir="_s + layers + u"/upper,workdir="_s + layers + u"/work"_s,
                     folder}));
        // Lazily: umount itself runs from the overlaid folder.
        m_undo.prepend({u"umount"_s, u"--lazy"_s, folder});
    }

    // A tmpfs of a few pages holds the files the script needs, then is filled up, then stands in for /etc.
    void fillEtc()
    {
        const QString tiny = m_programs.filePath(u"tiny-etc"_s);
        QVERIFY(QDir().mkpath(tiny));
        QVERIFY(run({u"mount"_s, u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k,mode=0755"_s, u"vandrell-full-etc"_s, tiny}));
        m_undo.prepend({u"umount"_s, tiny});
        for (const QString &name : {u"hosts"_s, u"passwd"_s, u"group"_s, u"nsswitch.conf"_s})
            QVERIFY(QFile::copy(u"/etc/"_s + name, tiny + u'/' + name));
        QFile filler(tiny + u"/filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        QVERIFY(run({u"mount"_s, u"--bind"_s, tiny, u"/etc"_s}));
        m_undo.prepend({u"umount"_s, u"/etc"_s});
    }

    void removeFaults()
    {
        const QList<QStringList> undo = std::exchange(m_undo, {});
        bool undone = true;
        for (const QStringList &command : undo)
            undone = run(command) && undone;
        QVERIFY2(undone, "every fault is removed again");
    }

    static bool run(const QStringList &command)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(command.first(), command.mid(1));
        if (process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        qWarning("%s: %s", qPrintable(command.join(u' ')), process.readAll().constData());
        return false;
    }

    QTemporaryDir m_programs;
    QString m_failing;
    QList<QStringList> m_undo;
    int m_overlays = 0;
    std::unique_ptr<ApplyFixture> m_fixture;
    std::unique_ptr<HostsStore> m_store;
    QString m_staged;
};

QTEST_GUILESS_MAIN(TestWriteFaults)
#include "tst_writefaults.moc"
