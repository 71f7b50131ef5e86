// SPDX-License-Identifier: GPL-3.0-or-later
// vandrell-hosts-helper for real, as root, on the throwaway copy of /etc that in-private-etc mounts: links,
// a bind-mounted file, a change made meanwhile, failing steps, an SELinux label, a kill at every step, and
// pkexec with polkitd on the private system bus deciding by the program's own action.
#include "FileBytes.h"
#include "PrivateEtc.h"

#include "apply/HelperAnswer.h"
#include "apply/PrivilegedWriterLinux.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>

#include <cstdint>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString hostsPath = u"/etc/hosts"_s;
const QByteArray oldFile = "127.0.0.1\tlocalhost\n10.0.0.5 api.test\n"_ba;
const QByteArray newFile = "127.0.0.1\tlocalhost\n10.0.0.5 api.test\n127.0.0.1\tmyapp.test\n"_ba;
const QString noAgent = u"No authentication agent is running, so Vandrell cannot ask for your password."_s;

struct HelperRun {
    bool crashed = false;
    int status = -1;
    QByteArray answer;
};

HelperRun runHelper(const QString &program, const QByteArray &loaded, const QByteArray &text,
                    const QStringList &environment = {})
{
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const QString &variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    process.setProcessEnvironment(variables);
    process.start(program, {});
    process.write(HelperAnswer::request(QString::fromUtf8(loaded), QString::fromUtf8(text)));
    process.closeWriteChannel();
    if (!process.waitForFinished(20000))
        return {};
    return {process.exitStatus() != QProcess::NormalExit, process.exitCode(), process.readAllStandardOutput()};
}

QString faultsHelper()
{
    return qEnvironmentVariable("VANDRELL_FAULTS_HELPER");
}

bool run(const QStringList &command)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    if (process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    qWarning("%s: %s", qPrintable(command.join(u' ')), process.readAll().constData());
    return false;
}

// Whether the test user can reach the built driver, and so the built helper beside it: a checkout in a
// folder closed to other users keeps it out.
bool nobodyReachesTheBuild()
{
    const QString driver = qEnvironmentVariable("VANDRELL_WRITE_DRIVER");
    QProcess probe;
    probe.start(u"/usr/bin/setpriv"_s,
                {u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s, u"test"_s, u"-x"_s, driver});
    return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

QStringList leftovers()
{
    return QDir(u"/etc"_s).entryList({u"*.vandrell.*"_s}, QDir::Files | QDir::Hidden | QDir::System);
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

uid_t ownerOf(const QString &path)
{
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_uid : uid_t(-1);
}

} // namespace

class TestHelperInPrivateEtc : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANDRELL_REQUIRE_PRIVATE_ETC();
        QVERIFY2(QFileInfo(faultsHelper()).isExecutable(), "VANDRELL_FAULTS_HELPER names the test variant");
    }

    void init()
    {
        QFile::remove(hostsPath);
        writeBytes(hostsPath, oldFile);
        QVERIFY(QFile::setPermissions(hostsPath,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }

    void cleanup()
    {
        for (const QString &name : leftovers())
            QFile::remove(u"/etc/"_s + name);
        QFile::remove(u"/etc/hosts.real"_s);
    }

    // The answers to requests the helper refuses before it looks at any file, as the program reads them.
    void refusedRequests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        const QByteArray valid = HelperAnswer::request(QString::fromUtf8(oldFile), QString::fromUtf8(newFile));
        QTest::newRow("an argument") << valid << QStringList{u"/tmp/hosts"_s} << "malformed\n"_ba << 2;
        QTest::newRow("no header") << "127.0.0.1 localhost\n"_ba << QStringList() << "malformed\n"_ba << 2;
        QTest::newRow("cut short") << valid.chopped(1) << QStringList() << "malformed\n"_ba << 2;
        QTest::newRow("200,000 bytes") << "0 200000\n"_ba + QByteArray(200'000, '#') << QStringList()
                                       << "too-large\n"_ba << 3;
        QTest::newRow("not UTF-8") << "0 2\n\xFF\n"_ba << QStringList() << "not-utf8\n"_ba << 4;
        QTest::newRow("a NUL") << "0 2\n\0\n"_ba << QStringList() << "nul\n"_ba << 5;
    }

    void refusedRequests()
    {
        QFETCH(QByteArray, request);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QProcess helper;
        helper.start(PrivilegedWriter::helperProgram(), arguments);
        helper.write(request);
        helper.closeWriteChannel();
        QVERIFY(helper.waitForFinished(10000));
        QCOMPARE(helper.readAllStandardOutput(), answer);
        QCOMPARE(helper.exitCode(), status);
        QCOMPARE(readBytes(hostsPath), oldFile);
        QCOMPARE(leftovers(), QStringList());
    }

    void writesTheFileItself()
    {
        QVERIFY(run({u"chown"_s, u"65534:65534"_s, hostsPath}));
        const HelperRun done = runHelper(PrivilegedWriter::helperProgram(), oldFile, newFile);
        QCOMPARE(done.answer, "written\n"_ba);
        QCOMPARE(done.status, 0);
        QCOMPARE(readBytes(hostsPath), newFile);
        QCOMPARE(modeOf(hostsPath), mode_t(0644));
        QCOMPARE(ownerOf(hostsPath), uid_t(0));
        QVERIFY2(!QFileInfo(hostsPath).isSymLink(), "a plain file stays a plain file");
        QCOMPARE(leftovers(), QStringList());
    }

    // /etc/hosts -> hosts.real, as some systems set it up: the real file is replaced and the link stays.
    void writesThroughALinkInsideEtc_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("relative link") << u"hosts.real"_s;
        QTest::newRow("absolute link") << u"/etc/hosts.real"_s;
    }

    void writesThroughALinkInsideEtc()
    {
        QFETCH(QString, link);
        QVERIFY(QFile::rename(hostsPath, u"/etc/hosts.real"_s));
        QVERIFY(QFile::link(link, hostsPath));
        const HelperRun done = runHelper(PrivilegedWriter::helperProgram(), oldFile, newFile);
        QCOMPARE(done.answer, "written\n"_ba);
        QCOMPARE(QFileInfo(hostsPath).symLinkTarget(), u"/etc/hosts.real"_s);
        QCOMPARE(readBytes(u"/etc/hosts.real"_s), newFile);
        QCOMPARE(modeOf(u"/etc/hosts.real"_s), mode_t(0644));
        QCOMPARE(leftovers(), QStringList());
        QVERIFY(run({u"getent"_s, u"hosts"_s, u"myapp.test"_s}));
    }

    void refusesALinkOutsideEtc()
    {
        QTemporaryDir outside;
        const QString target = outside.filePath(u"hosts"_s);
        writeBytes(target, oldFile);
        QVERIFY(QFile::remove(hostsPath));
        QVERIFY(QFile::link(target, hostsPath));
        const HelperRun done = runHelper(PrivilegedWriter::helperProgram(), oldFile, newFile);
        QCOMPARE(done.answer, "link-outside-etc\n"_ba);
        QCOMPARE(done.status, 7);
        QCOMPARE(readBytes(target), oldFile);
        QCOMPARE(QFileInfo(hostsPath).symLinkTarget(), target);
        QCOMPARE(leftovers(), QStringList());
    }

    // Container runtimes bind-mount a file over /etc/hosts: it cannot be renamed over.
    void refusesABindMountedFile()
    {
        QTemporaryDir dir;
        const QString mounted = dir.filePath(u"hosts"_s);
        writeBytes(mounted, oldFile);
        QVERIFY(run({u"mount"_s, u"--bind"_s, mounted, hostsPath}));
        const HelperRun done = runHelper(PrivilegedWriter::helperProgram(), oldFile, newFile);
        const QStringList left = leftovers();
        QVERIFY(run({u"umount"_s, hostsPath}));
        QCOMPARE(done.answer, "mount-point\n"_ba);
        QCOMPARE(done.status, 8);
        QCOMPARE(readBytes(mounted), oldFile);
        QCOMPARE(left, QStringList());
    }

    void refusesAFileChangedSinceItWasLoaded_data()
    {
        QTest::addColumn<QByteArray>("onDisk");
        QTest::newRow("a line added") << oldFile + "10.9.9.9 other.test\n";
        QTest::newRow("final line feed gone") << oldFile.chopped(1);
        QTest::newRow("emptied") << QByteArray();
        QTest::newRow("loaded bytes as a prefix of a longer file") << oldFile + oldFile;
    }

    void refusesAFileChangedSinceItWasLoaded()
    {
        QFETCH(QByteArray, onDisk);
        writeBytes(hostsPath, onDisk);
        const HelperRun done = runHelper(PrivilegedWriter::helperProgram(), oldFile, newFile);
        QCOMPARE(done.answer, "conflict\n"_ba);
        QCOMPARE(done.status, 6);
        QCOMPARE(readBytes(hostsPath), onDisk);
        QCOMPARE(leftovers(), QStringList());
    }

    // A failing step before the rename: the old file stays and so does nothing else.
    void failingStepKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("sync fails") << u"VANDRELL_HELPER_FAIL=sync"_s << "failed sync 5\n"_ba;
        QTest::newRow("rename fails") << u"VANDRELL_HELPER_FAIL=rename"_s << "failed rename 5\n"_ba;
        QTest::newRow("read-only /etc") << QString() << "failed create 30\n"_ba;
    }

    void failingStepKeepsTheOldFile()
    {
        QFETCH(QString, fault);
        QFETCH(QByteArray, answer);
        if (fault.isEmpty())
            QVERIFY(run({u"mount"_s, u"-o"_s, u"remount,bind,ro"_s, u"/etc"_s}));
        const HelperRun done = runHelper(faultsHelper(), oldFile, newFile, {fault});
        if (fault.isEmpty())
            QVERIFY(run({u"mount"_s, u"-o"_s, u"remount,bind,rw"_s, u"/etc"_s}));
        QCOMPARE(done.answer, answer);
        QCOMPARE(done.status, 9);
        QCOMPARE(readBytes(hostsPath), oldFile);
        QCOMPARE(leftovers(), QStringList());
    }

    // SELinux systems label /etc/hosts net_conf_t; the new file carries the old file's label.
    void keepsTheSelinuxLabel()
    {
        const QByteArray label = "system_u:object_r:net_conf_t:s0";
        const QByteArray path = QFile::encodeName(hostsPath);
        if (setxattr(path.constData(), "security.selinux", label.constData(), size_t(label.size()), 0) != 0)
            QSKIP(qPrintable(u"this file system keeps no security.selinux attribute: "_s + qt_error_string(errno)));
        const HelperRun done = runHelper(PrivilegedWriter::helperProgram(), oldFile, newFile);
        QCOMPARE(done.answer, "written\n"_ba);
        QByteArray kept(256, '\0');
        const ssize_t size = getxattr(path.constData(), "security.selinux", kept.data(), size_t(kept.size()));
        QVERIFY2(size > 0, "the new file must carry a label");
        QCOMPARE(kept.left(size), label);
    }

    // The helper killed outright at each step: /etc/hosts is the whole old or the whole new file, never
    // anything between, and the next write works and leaves nothing behind.
    void killedAtEveryStep_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QByteArray>("afterKill");
        QTest::addColumn<bool>("leavesTemporaryFile");
        QTest::newRow("after create") << u"create"_s << oldFile << true;
        QTest::newRow("after write") << u"write"_s << oldFile << true;
        QTest::newRow("after sync") << u"sync"_s << oldFile << true;
        QTest::newRow("after rename") << u"rename"_s << newFile << false;
    }

    void killedAtEveryStep()
    {
        QFETCH(QString, step);
        QFETCH(QByteArray, afterKill);
        QFETCH(bool, leavesTemporaryFile);
        const HelperRun killed = runHelper(faultsHelper(), oldFile, newFile, {u"VANDRELL_HELPER_KILL_AFTER="_s + step});
        QVERIFY2(killed.crashed, "the helper must have been killed");
        QCOMPARE(killed.answer, QByteArray());
        QCOMPARE(readBytes(hostsPath), afterKill);
        // Proof that the kill came after the new file was created.
        QCOMPARE(leftovers().size(), leavesTemporaryFile ? 1 : 0);

        const QByteArray next = afterKill + "10.1.2.3 next.test\n";
        const HelperRun done = runHelper(PrivilegedWriter::helperProgram(), afterKill, next);
        QCOMPARE(done.answer, "written\n"_ba);
        QCOMPARE(readBytes(hostsPath), next);
        QCOMPARE(leftovers(), QStringList());
    }

    // A program installed without its helper says so rather than passing pkexec's report on.
    void missingHelperIsNamed()
    {
        QTemporaryDir dir;
        const QString textFile = dir.filePath(u"text"_s);
        writeBytes(textFile, newFile);
        const QString folder = QFileInfo(PrivilegedWriter::helperProgram()).path();
        QVERIFY(run({u"mount"_s, u"-t"_s, u"tmpfs"_s, u"vandrell-no-helper"_s, folder}));
        QProcess driver;
        driver.start(qEnvironmentVariable("VANDRELL_WRITE_DRIVER"), {textFile});
        const bool finished = driver.waitForFinished(30000);
        QVERIFY(run({u"umount"_s, folder}));
        QVERIFY(finished);
        QCOMPARE(QString::fromUtf8(driver.readAllStandardOutput()).trimmed(),
                 u"Writing the hosts file failed: the program's helper %1 is missing."_s.arg(
                     PrivilegedWriter::helperProgram()));
        QCOMPARE(readBytes(hostsPath), oldFile);
    }

    // A power cut right after the helper answered "written": ext4 (without its replace-by-rename heuristic)
    // shut down without writing its journal, as a power cut leaves it, then mounted again. The new file is
    // there, whole.
    void survivesAPowerCutRightAfterTheWrite()
    {
        QTemporaryDir dir;
        const QString image = dir.filePath(u"fs.img"_s);
        const QString mounted = dir.filePath(u"fs"_s);
        QVERIFY(QDir().mkpath(mounted));
        QFile imageFile(image);
        QVERIFY(imageFile.open(QIODevice::WriteOnly) && imageFile.resize(64 * 1024 * 1024));
        imageFile.close();
        if (!QFile::exists(u"/sbin/mkfs.ext4"_s) || !run({u"/sbin/mkfs.ext4"_s, u"-q"_s, u"-F"_s, image}))
            QSKIP("mkfs.ext4 cannot make a file system here");
        QProcess attach;
        attach.start(u"losetup"_s, {u"--find"_s, u"--show"_s, image});
        if (!attach.waitForFinished() || attach.exitCode() != 0)
            QSKIP(qPrintable(u"no loop device here: "_s + QString::fromUtf8(attach.readAllStandardError())));
        const QString device = QString::fromUtf8(attach.readAllStandardOutput()).trimmed();
        const auto detach = qScopeGuard([&] { run({u"losetup"_s, u"--detach"_s, device}); });
        const QStringList mount{u"mount"_s, u"-o"_s, u"noauto_da_alloc"_s, device, mounted};
        QVERIFY(run(mount));

        writeBytes(mounted + u"/hosts"_s, oldFile);
        QVERIFY(run({u"sync"_s, u"--file-system"_s, mounted + u"/hosts"_s}));
        QVERIFY(run({u"mount"_s, u"--bind"_s, mounted, u"/etc"_s}));
        const HelperRun done = runHelper(PrivilegedWriter::helperProgram(), oldFile, newFile);
        const int fs = open(QFile::encodeName(mounted).constData(), O_RDONLY | O_DIRECTORY);
        std::uint32_t withoutJournal = 2; // EXT4_GOING_FLAGS_NOLOGFLUSH
        const bool shutDown = fs >= 0 && ioctl(fs, _IOR('X', 125, std::uint32_t), &withoutJournal) == 0;
        if (fs >= 0)
            close(fs);
        QVERIFY(run({u"umount"_s, u"/etc"_s}));
        QVERIFY(run({u"umount"_s, mounted}));
        QCOMPARE(done.answer, "written\n"_ba);
        QVERIFY2(shutDown, "the file system must have been shut down");

        QVERIFY(run(mount));
        const QByteArray afterRemount = readBytes(mounted + u"/hosts"_s);
        const QStringList left = QDir(mounted).entryList({u"*.vandrell.*"_s}, QDir::Files);
        QVERIFY(run({u"umount"_s, mounted}));
        QCOMPARE(afterRemount, newFile);
        QCOMPARE(left, QStringList());
    }

    // pkexec picks the action by the helper's path; a rule that allows only the program's action lets the
    // write through for an unprivileged user, one for pkexec's generic action does not.
    void pkexecUsesTheProgramsAction_data()
    {
        QTest::addColumn<QString>("allowedAction");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the program's action allowed") << u"org.vandrell.vandrell.write-hosts"_s << u"written"_s;
        QTest::newRow("only pkexec's generic action allowed") << u"org.freedesktop.policykit.exec"_s << noAgent;
    }

    void pkexecUsesTheProgramsAction()
    {
        QFETCH(QString, allowedAction);
        QFETCH(QString, shown);
        if (qEnvironmentVariable("VANDRELL_PRIVATE_BUS") != u"1"_s)
            QSKIP(qPrintable(u"no private system bus: "_s + qEnvironmentVariable("VANDRELL_PRIVATE_BUS_SKIP")));
        if (!QFile::exists(u"/usr/share/polkit-1/actions/org.vandrell.vandrell.policy"_s))
            QSKIP("the program's polkit action is not installed in the private polkit (VANDRELL_POLKIT_ACTION)");
        if (!QFile::exists(u"/usr/bin/setpriv"_s))
            QSKIP("setpriv is not installed");
        if (!nobodyReachesTheBuild())
            QSKIP("the test user nobody cannot reach the built programs (a folder above the build is closed to "
                  "other users)");
        const QString rules = u"/etc/polkit-1/rules.d/10-vandrell-test.rules"_s;
        // Removed however the case ends, so that a failed case leaves no rule to the next.
        const auto removeRules = qScopeGuard([&] { QFile::remove(rules); });
        writeBytes(rules, "polkit.addRule(function (action, subject) {\n    if (action.id == \"" +
                              allowedAction.toUtf8() +
                              "\" && subject.user == \"nobody\")\n        return polkit.Result.YES;\n});\n");
        QVERIFY2(waitForRules(allowedAction), "polkitd must take up the test rule");

        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
        const QString textFile = dir.filePath(u"text"_s);
        writeBytes(textFile, newFile);
        QVERIFY(QFile::setPermissions(textFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        QProcess driver;
        driver.start(u"/usr/bin/setpriv"_s, {u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s,
                                             qEnvironmentVariable("VANDRELL_WRITE_DRIVER"), textFile});
        QVERIFY(driver.waitForFinished(30000));

        QCOMPARE(QString::fromUtf8(driver.readAllStandardOutput()).trimmed(), shown);
        QCOMPARE(readBytes(hostsPath), shown == u"written" ? newFile : oldFile);
        QCOMPARE(leftovers(), QStringList());
    }

    // With no authentication agent, pkexec cannot ask for the password the action needs. The program says
    // so in plain words, from pkexec's report, or, where pkexec's words are gone (here hidden by a wrapper
    // bound over it), from polkit's own answer for the program's process; a refusal by rule is not mistaken
    // for a missing agent.
    void noAuthenticationAgent_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<bool>("hidePkexecsWords");
        QTest::addColumn<QString>("shown");
        QTest::newRow("password needed, pkexec's own words") << QByteArray() << false << noAgent;
        QTest::newRow("password needed, pkexec's words hidden") << QByteArray() << true << noAgent;
        QTest::newRow("refused by a rule, pkexec's words hidden")
            << "polkit.Result.NO"_ba << true << u"Writing the hosts file failed."_s;
    }

    void noAuthenticationAgent()
    {
        QFETCH(QByteArray, rule);
        QFETCH(bool, hidePkexecsWords);
        QFETCH(QString, shown);
        if (qEnvironmentVariable("VANDRELL_PRIVATE_BUS") != u"1"_s)
            QSKIP(qPrintable(u"no private system bus: "_s + qEnvironmentVariable("VANDRELL_PRIVATE_BUS_SKIP")));
        if (!QFile::exists(u"/usr/share/polkit-1/actions/org.vandrell.vandrell.policy"_s))
            QSKIP("the program's polkit action is not installed in the private polkit (VANDRELL_POLKIT_ACTION)");
        if (!nobodyReachesTheBuild())
            QSKIP("the test user nobody cannot reach the built programs (a folder above the build is closed to "
                  "other users)");
        const QString rules = u"/etc/polkit-1/rules.d/10-vandrell-test.rules"_s;
        const auto removeRules = qScopeGuard([&] { QFile::remove(rules); });
        if (!rule.isEmpty()) {
            writeBytes(rules, "polkit.addRule(function (action, subject) {\n    if (action.id == "
                              "\"org.vandrell.vandrell.write-hosts\" && subject.user == \"nobody\")\n        return " +
                                  rule + ";\n});\n");
        }
        QVERIFY2(waitForAnswer(rule.isEmpty() ? 2 : 1), "polkitd must answer by the test's rules");

        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
        QStringList undo;
        const auto undoMounts = qScopeGuard([&] {
            for (const QString &mountPoint : undo)
                run({u"umount"_s, mountPoint});
        });
        if (hidePkexecsWords) {
            const QString real = dir.filePath(u"pkexec"_s);
            const QString wrapper = dir.filePath(u"quiet-pkexec"_s);
            writeBytes(real, {});
            writeBytes(wrapper, "#!/bin/sh\n" + QFile::encodeName(real) + " \"$@\" 2>/dev/null\n");
            QVERIFY(QFile::setPermissions(wrapper,
                                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
            QVERIFY(run({u"mount"_s, u"--bind"_s, u"/usr/bin/pkexec"_s, real}));
            undo.prepend(real);
            QVERIFY(run({u"mount"_s, u"--bind"_s, wrapper, u"/usr/bin/pkexec"_s}));
            undo.prepend(u"/usr/bin/pkexec"_s);
        }
        const QString textFile = dir.filePath(u"text"_s);
        writeBytes(textFile, newFile);
        QVERIFY(QFile::setPermissions(textFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        QProcess driver;
        driver.start(u"/usr/bin/setpriv"_s, {u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s,
                                             qEnvironmentVariable("VANDRELL_WRITE_DRIVER"), textFile});
        QVERIFY(driver.waitForFinished(30000));

        QCOMPARE(QString::fromUtf8(driver.readAllStandardOutput()).trimmed(), shown);
        QCOMPARE(readBytes(hostsPath), oldFile);
    }

private:
    // Waits until pkcheck ends with `status` for a process of nobody asking for the program's action.
    static bool waitForAnswer(int status)
    {
        QProcess probe;
        probe.start(u"/usr/bin/setpriv"_s,
                    {u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s, u"sleep"_s, u"60"_s});
        if (!probe.waitForStarted())
            return false;
        const bool answered = QTest::qWaitFor(
            [&] {
                QProcess check;
                check.start(u"/usr/bin/pkcheck"_s, {u"--action-id"_s, u"org.vandrell.vandrell.write-hosts"_s,
                                                    u"--process"_s, QString::number(probe.processId())});
                return check.waitForFinished(5000) && check.exitStatus() == QProcess::NormalExit &&
                       check.exitCode() == status;
            },
            10000);
        probe.kill();
        probe.waitForFinished();
        return answered;
    }

    // Waits until polkitd answers by the rule that allows only `allowed` for nobody.
    static bool waitForRules(const QString &allowed)
    {
        QProcess probe;
        probe.start(u"/usr/bin/setpriv"_s,
                    {u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s, u"sleep"_s, u"60"_s});
        if (!probe.waitForStarted())
            return false;
        const auto allows = [&](const QString &action) {
            QProcess check;
            check.start(u"/usr/bin/pkcheck"_s,
                        {u"--action-id"_s, action, u"--process"_s, QString::number(probe.processId())});
            return check.waitForFinished(5000) && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
        };
        const QString other = allowed == u"org.vandrell.vandrell.write-hosts"_s
                                  ? u"org.freedesktop.policykit.exec"_s
                                  : u"org.vandrell.vandrell.write-hosts"_s;
        const bool taken = QTest::qWaitFor([&] { return allows(allowed) && !allows(other); }, 10000);
        probe.kill();
        probe.waitForFinished();
        return taken;
    }
};

QTEST_GUILESS_MAIN(TestHelperInPrivateEtc)
#include "tst_helperinprivateetc.moc"
