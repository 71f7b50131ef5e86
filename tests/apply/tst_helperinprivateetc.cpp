// SPDX-License-Identifier: GPL-3.0-or-later
// vandrell-hosts-helper for real, as root, on the throwaway copy of /etc that in-private-etc mounts: links,
// ways through folders and links others can change, a bind-mounted file, devices, changes made meanwhile and
// at the last moment (widened with strace's delay injection), the lock, failing steps, the file's own mode,
// owner, ACL and attributes, the cache tool's start, a kill at every step, and pkexec with polkitd on the
// private system bus deciding by the program's own action.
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

#include <QElapsedTimer>
#include <QMap>

#include <csignal>
#include <cstdint>
#include <functional>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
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

// Runs `command` (the helper, alone or under strace) with the request, and `meanwhile` with its process id
// once it has the request.
HelperRun runHelper(const QStringList &command, const QByteArray &loaded, const QByteArray &text,
                    const QStringList &environment = {}, const std::function<void(qint64)> &meanwhile = {})
{
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const QString &variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    process.setProcessEnvironment(variables);
    process.start(command.first(), command.mid(1));
    process.write(HelperAnswer::buildRequest(QString::fromUtf8(loaded), QString::fromUtf8(text)));
    process.closeWriteChannel();
    if (meanwhile && process.waitForStarted())
        meanwhile(process.processId());
    if (!process.waitForFinished(20000))
        return {};
    return {process.exitStatus() != QProcess::NormalExit, process.exitCode(), process.readAllStandardOutput()};
}

HelperRun runHelper(const QString &program, const QByteArray &loaded, const QByteArray &text,
                    const QStringList &environment = {})
{
    return runHelper(QStringList{program}, loaded, text, environment);
}

// The helper under strace with `arguments` (its delay and fault injection), output thrown away unless an
// argument says where.
QStringList traced(const QStringList &arguments)
{
    // In a sanitized build the leak check refuses to run under a tracer and fails the helper: it is left
    // out there, the other checks stay.
    const QString sanitizerOptions = qEnvironmentVariable("ASAN_OPTIONS") + u":detect_leaks=0"_s;
    return QStringList{u"/usr/bin/strace"_s, u"-f"_s, u"-qq"_s, u"-E"_s, u"ASAN_OPTIONS="_s + sanitizerOptions} +
           arguments + QStringList{PrivilegedWriter::helperProgram()};
}

// Why strace cannot trace here, or nothing when it can.
QString straceMissing()
{
    if (!QFileInfo(u"/usr/bin/strace"_s).isExecutable())
        return u"strace is not installed"_s;
    QProcess probe;
    probe.start(u"/usr/bin/strace"_s, {u"-o"_s, u"/dev/null"_s, u"/bin/true"_s});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return u"strace cannot trace here: "_s + QString::fromUtf8(probe.readAllStandardError()).trimmed();
    return {};
}

// Waits until a child of `tracer` (strace) sits in one of the system calls `numbers`, as it does while
// strace holds it there with a delay.
bool waitForSystemCall(qint64 tracer, std::initializer_list<long> numbers)
{
    return QTest::qWaitFor(
        [&] {
            const QByteArray children = readBytes(u"/proc/%1/task/%1/children"_s.arg(tracer)).trimmed();
            for (const QByteArray &child : children.split(' ')) {
                const QByteArray call = readBytes(u"/proc/"_s + QString::fromLatin1(child) + u"/syscall"_s);
                for (const long number : numbers) {
                    if (!child.isEmpty() && call.split(' ').value(0) == QByteArray::number(number))
                        return true;
                }
            }
            return false;
        },
        10000);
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

QStringList leftovers(const QString &folder = u"/etc"_s)
{
    return QDir(folder).entryList({u"*.vandrell.*"_s}, QDir::Files | QDir::Hidden | QDir::System);
}

// A fresh ext4 on a loop device bound over /etc, holding only the hosts file, for what tmpfs cannot keep;
// undone when it goes.
class Ext4OverEtc {
public:
    Ext4OverEtc() = default;
    Ext4OverEtc(const Ext4OverEtc &) = delete;
    Ext4OverEtc &operator=(const Ext4OverEtc &) = delete;
    ~Ext4OverEtc()
    {
        for (const QStringList &command : std::as_const(m_undo))
            run(command);
    }

    // Why it cannot be done here, or nothing once /etc is the new file system with `hosts` in it.
    QString mount(const QByteArray &hosts)
    {
        const QString image = m_dir.filePath(u"fs.img"_s);
        const QString mounted = m_dir.filePath(u"fs"_s);
        QFile imageFile(image);
        if (!QDir().mkpath(mounted) || !imageFile.open(QIODevice::WriteOnly) || !imageFile.resize(32 * 1024 * 1024))
            return u"no room for a file system image"_s;
        imageFile.close();
        if (!QFile::exists(u"/sbin/mkfs.ext4"_s) || !run({u"/sbin/mkfs.ext4"_s, u"-q"_s, u"-F"_s, image}))
            return u"mkfs.ext4 cannot make a file system here"_s;
        QProcess attach;
        attach.start(u"losetup"_s, {u"--find"_s, u"--show"_s, image});
        if (!attach.waitForFinished() || attach.exitCode() != 0)
            return u"no loop device here: "_s + QString::fromUtf8(attach.readAllStandardError()).trimmed();
        m_undo.prepend({u"losetup"_s, u"--detach"_s, QString::fromUtf8(attach.readAllStandardOutput()).trimmed()});
        if (!run({u"mount"_s, m_undo.first().last(), mounted}))
            return u"the loop file system cannot be mounted"_s;
        m_undo.prepend({u"umount"_s, mounted});
        QFile file(mounted + u"/hosts"_s);
        if (!file.open(QIODevice::WriteOnly) || file.write(hosts) != hosts.size())
            return u"the hosts file cannot be written on the loop file system"_s;
        file.close();
        if (!run({u"mount"_s, u"--bind"_s, mounted, u"/etc"_s}))
            return u"the loop file system cannot be bound over /etc"_s;
        m_undo.prepend({u"umount"_s, u"/etc"_s});
        return {};
    }

private:
    QTemporaryDir m_dir;
    QList<QStringList> m_undo;
};

QList<QByteArray> linesWith(const QList<QByteArray> &lines, const QByteArray &part)
{
    QList<QByteArray> found;
    for (const QByteArray &line : lines) {
        if (line.contains(part))
            found.append(line);
    }
    return found;
}

const QString lockPath = u"/run/vandrell-hosts-helper.lock"_s;

// What a write must keep of the file it replaces, and its inode, which it must not keep.
struct Metadata {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    QMap<QByteArray, QByteArray> attributes;
    ino_t inode = 0;
    bool operator==(const Metadata &other) const
    {
        return mode == other.mode && owner == other.owner && group == other.group && attributes == other.attributes;
    }
};

Metadata metadataOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (lstat(name.constData(), &info) != 0)
        return {};
    Metadata metadata{info.st_mode & 07777, info.st_uid, info.st_gid, {}, info.st_ino};
    QByteArray names(65536, '\0');
    const ssize_t size = llistxattr(name.constData(), names.data(), size_t(names.size()));
    for (const QByteArray &attribute : names.left(std::max<ssize_t>(size, 0)).split('\0')) {
        QByteArray value(65536, '\0');
        const ssize_t length = lgetxattr(name.constData(), attribute.constData(), value.data(), size_t(value.size()));
        if (!attribute.isEmpty() && length >= 0)
            metadata.attributes.insert(attribute, value.left(length));
    }
    return metadata;
}

char *toString(const Metadata &metadata)
{
    QByteArray text = "mode " + QByteArray::number(metadata.mode, 8) + ", " + QByteArray::number(metadata.owner) + ':' +
                      QByteArray::number(metadata.group);
    for (auto it = metadata.attributes.begin(); it != metadata.attributes.end(); ++it)
        text += ", " + it.key() + '=' + it.value().toHex();
    return qstrdup(text.constData());
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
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
        QVERIFY(writeBytes(hostsPath, oldFile));
        QVERIFY(QFile::setPermissions(hostsPath,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }

    void cleanup()
    {
        for (const QString &name : leftovers())
            QFile::remove(u"/etc/"_s + name);
        QFile::remove(u"/etc/hosts.real"_s);
        for (const QString &made : {u"/etc/net"_s, u"/etc/net.old"_s, u"/etc/userdir"_s}) {
            if (QFileInfo(made).isSymLink())
                QFile::remove(made);
            else
                QDir(made).removeRecursively();
        }
    }

    // The answers to requests the helper refuses before it looks at any file, as the program reads them.
    void refusedRequests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        const QByteArray valid = HelperAnswer::buildRequest(QString::fromUtf8(oldFile), QString::fromUtf8(newFile));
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

    // The new file has the old one's mode, owner and group, its POSIX ACL (system.posix_acl_access) and every
    // other extended attribute: a restricted file stays restricted. It is a new file all the same, in place
    // of the old one.
    void keepsTheFilesOwnMetadata_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("acl");
        QTest::addColumn<QByteArrayList>("attributes");
        QTest::addColumn<bool>("onExt4");
        QTest::newRow("0644 root:root") << 0644 << 0 << 0 << QString() << QByteArrayList() << false;
        QTest::newRow("0640 root:adm") << 0640 << 0 << 4 << QString() << QByteArrayList() << false;
        QTest::newRow("0600 root:root") << 0600 << 0 << 0 << QString() << QByteArrayList() << false;
        QTest::newRow("0664 uid 1000") << 0664 << 1000 << 1000 << QString() << QByteArrayList() << false;
        QTest::newRow("0640 root:adm with an ACL")
            << 0640 << 0 << 4 << u"u:1000:r,g:50:rw"_s << QByteArrayList() << false;
        QTest::newRow("0600 with a trusted. attribute")
            << 0600 << 0 << 0 << QString() << QByteArrayList{"trusted.vandrell.mark=\x01\x02"} << false;
        // tmpfs keeps user.* attributes only from Linux 6.6 on: these rows run on ext4.
        QTest::newRow("0644 with user. attributes, on ext4")
            << 0644 << 0 << 0 << QString() << QByteArrayList{"user.vandrell.note=kept", "user.vandrell.empty="} << true;
        QTest::newRow("0664 uid 1000 with an ACL, user. and trusted. attributes, on ext4")
            << 0664 << 1000 << 1000 << u"u:1001:rw"_s
            << QByteArrayList{"user.vandrell.note=kept", "trusted.vandrell.mark=\x01\x02"} << true;
    }

    void keepsTheFilesOwnMetadata()
    {
        QFETCH(int, mode);
        QFETCH(int, owner);
        QFETCH(int, group);
        QFETCH(QString, acl);
        QFETCH(QByteArrayList, attributes);
        QFETCH(bool, onExt4);
        Ext4OverEtc ext4;
        if (onExt4) {
            if (const QString why = ext4.mount(oldFile); !why.isEmpty())
                QSKIP(qPrintable(why));
        }
        const QByteArray path = QFile::encodeName(hostsPath);
        QCOMPARE(chown(path.constData(), uid_t(owner), gid_t(group)), 0);
        QCOMPARE(chmod(path.constData(), mode_t(mode)), 0);
        if (!acl.isEmpty()) {
            if (!QFileInfo(u"/usr/bin/setfacl"_s).isExecutable())
                QSKIP("setfacl is not installed (package acl)");
            if (!run({u"/usr/bin/setfacl"_s, u"-m"_s, acl, hostsPath}))
                QSKIP("this file system keeps no POSIX ACL");
        }
        for (const QByteArray &attribute : attributes) {
            const QByteArray name = attribute.left(attribute.indexOf('='));
            const QByteArray value = attribute.mid(attribute.indexOf('=') + 1);
            if (setxattr(path.constData(), name.constData(), value.constData(), size_t(value.size()), 0) != 0)
                QSKIP(qPrintable(u"this file system keeps no %1 attribute: %2"_s.arg(
                    QString::fromLatin1(name.left(name.indexOf('.'))), qt_error_string(errno))));
        }
        const Metadata before = metadataOf(hostsPath);
        QCOMPARE(before.attributes.size(), attributes.size() + (acl.isEmpty() ? 0 : 1));

        const HelperRun done = runHelper(PrivilegedWriter::helperProgram(), oldFile, newFile);
        QCOMPARE(done.answer, "written\n"_ba);
        QCOMPARE(done.status, 0);
        QCOMPARE(readBytes(hostsPath), newFile);
        const Metadata after = metadataOf(hostsPath);
        QCOMPARE(after, before);
        QVERIFY2(after.inode != before.inode, "the file must have been replaced, not written in place");
        QVERIFY2(!QFileInfo(hostsPath).isSymLink(), "a plain file stays a plain file");
        QCOMPARE(leftovers(), QStringList());
    }

    // Like every replacement by rename, a write leaves another name of the old file (a hard link) with the
    // old text: that name is a file of its own from then on.
    void anotherNameOfTheFileKeepsTheOldText()
    {
        QVERIFY(run({u"ln"_s, hostsPath, u"/etc/hosts.other-name"_s}));
        const HelperRun done = runHelper(PrivilegedWriter::helperProgram(), oldFile, newFile);
        const QByteArray otherName = readBytes(u"/etc/hosts.other-name"_s);
        QFile::remove(u"/etc/hosts.other-name"_s);
        QCOMPARE(done.answer, "written\n"_ba);
        QCOMPARE(readBytes(hostsPath), newFile);
        QCOMPARE(otherName, oldFile);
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
        QVERIFY(writeBytes(target, oldFile));
        QVERIFY(QFile::remove(hostsPath));
        QVERIFY(QFile::link(target, hostsPath));
        const HelperRun done = runHelper(PrivilegedWriter::helperProgram(), oldFile, newFile);
        QCOMPARE(done.answer, "link-outside-etc\n"_ba);
        QCOMPARE(done.status, 7);
        QCOMPARE(readBytes(target), oldFile);
        QCOMPARE(QFileInfo(hostsPath).symLinkTarget(), target);
        QCOMPARE(leftovers(), QStringList());
    }

    // Ways to the file that someone other than root could change, so that a link would lead the write to
    // another file: refused before anything is opened for writing, and /etc/passwd, whose bytes the request
    // gives as the loaded ones, stays as it is. A way root alone controls is written through. `setup` runs
    // in /etc; kernels without openat2 (here made to fail with ENOSYS) take the same way.
    void refusesAWayOthersCanChange_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("loadedFrom");
        QTest::addColumn<bool>("withoutOpenat2");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("written");
        const QString userFolder = u"rm hosts && mkdir userdir && chown 1000:1000 userdir && "
                                   u"ln -s userdir/hosts hosts && ln -s ../passwd userdir/hosts"_s;
        QTest::newRow("a link chain through a folder a user owns")
            << userFolder << u"/etc/passwd"_s << false << "unsafe-path\n"_ba << QString();
        QTest::newRow("the same without openat2")
            << userFolder << u"/etc/passwd"_s << true << "unsafe-path\n"_ba << QString();
        QTest::newRow("a link through a folder its group can write to")
            << u"rm hosts && mkdir -m 775 net && ln -s ../passwd net/hosts && ln -s net/hosts hosts"_s
            << u"/etc/passwd"_s << false << "unsafe-path\n"_ba << QString();
        QTest::newRow("a link a user owns")
            << u"mv hosts hosts.real && ln -s hosts.real hosts && chown -h 1000:1000 hosts"_s << u"/etc/hosts"_s
            << false << "unsafe-path\n"_ba << QString();
        QTest::newRow("a link into a folder root alone can change")
            << u"mkdir -m 755 net && mv hosts net/hosts && ln -s net/hosts hosts"_s << u"/etc/hosts"_s << false
            << "written\n"_ba << u"/etc/net/hosts"_s;
        QTest::newRow("the same without openat2")
            << u"mkdir -m 755 net && mv hosts net/hosts && ln -s net/hosts hosts"_s << u"/etc/hosts"_s << true
            << "written\n"_ba << u"/etc/net/hosts"_s;
    }

    void refusesAWayOthersCanChange()
    {
        QFETCH(QString, setup);
        QFETCH(QString, loadedFrom);
        QFETCH(bool, withoutOpenat2);
        QFETCH(QByteArray, answer);
        QFETCH(QString, written);
        if (const QString missing = straceMissing(); withoutOpenat2 && !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QVERIFY(run({u"/bin/sh"_s, u"-c"_s, u"cd /etc && "_s + setup}));
        const QByteArray passwd = readBytes(u"/etc/passwd"_s);
        const QByteArray loaded = readBytes(loadedFrom);
        const QString linkBefore = QFileInfo(hostsPath).symLinkTarget();
        const QStringList command = withoutOpenat2
                                        ? traced({u"-o"_s, u"/dev/null"_s, u"-e"_s, u"inject=openat2:error=ENOSYS"_s})
                                        : QStringList{PrivilegedWriter::helperProgram()};
        const HelperRun done = runHelper(command, loaded, newFile);
        QCOMPARE(done.answer, answer);
        QCOMPARE(readBytes(u"/etc/passwd"_s), passwd);
        QCOMPARE(QFileInfo(hostsPath).symLinkTarget(), linkBefore);
        if (!written.isEmpty())
            QCOMPARE(readBytes(written), newFile);
        QCOMPARE(leftovers(), QStringList());
    }

    // The folder on the way swapped for a link to a folder outside /etc while the helper runs (held by
    // strace at one system call): before the way was followed, the link is seen and refused; once the
    // helper holds the folder, the write stays in that folder, wherever it was moved, and nothing is written
    // outside.
    void folderSwappedForALinkDuringTheRun_data()
    {
        QTest::addColumn<QString>("heldAt");
        QTest::addColumn<long>("call");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("written");
        QTest::newRow("while the lock is taken, before the way is followed")
            << u"flock"_s << long(SYS_flock) << "link-outside-etc\n"_ba << QString();
        QTest::newRow("while the new file is synced, after the way was followed")
            << u"fsync"_s << long(SYS_fsync) << "written\n"_ba << u"/etc/net.old/hosts"_s;
    }

    void folderSwappedForALinkDuringTheRun()
    {
        QFETCH(QString, heldAt);
        QFETCH(long, call);
        QFETCH(QByteArray, answer);
        QFETCH(QString, written);
        if (const QString missing = straceMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QTemporaryDir outside;
        QVERIFY(writeBytes(outside.filePath(u"hosts"_s), oldFile));
        QVERIFY(run(
            {u"/bin/sh"_s, u"-c"_s, u"cd /etc && mkdir -m 755 net && mv hosts net/hosts && ln -s net/hosts hosts"_s}));
        bool swapped = false;
        const HelperRun done =
            runHelper(traced({u"-o"_s, u"/dev/null"_s, u"-e"_s, u"inject=%1:delay_enter=2000000:when=1"_s.arg(heldAt)}),
                      oldFile, newFile, {}, [&](qint64 tracer) {
                          swapped = waitForSystemCall(tracer, {call}) &&
                                    run({u"/bin/sh"_s, u"-c"_s, u"mv /etc/net /etc/net.old && ln -s \"$0\" /etc/net"_s,
                                         outside.path()});
                      });
        QVERIFY2(swapped, "the folder must have been swapped while the helper was held");
        QCOMPARE(done.answer, answer);
        QCOMPARE(readBytes(outside.filePath(u"hosts"_s)), oldFile);
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"hosts"_s});
        if (!written.isEmpty())
            QCOMPARE(readBytes(written), newFile);
        QCOMPARE(leftovers(u"/etc/net.old"_s), QStringList());
    }

    // Another program changes the file at the last moment, after the helper's comparison, while strace holds
    // the helper at the system call that puts the new file in place: the helper sees it, undoes the exchange
    // and answers "conflict"; the other program's file is what is there.
    void changeJustBeforeTheRenameIsKept_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("replaced by another file")
            << u"printf '10.9.9.9 other.test\\n' > /etc/hosts.new && mv /etc/hosts.new /etc/hosts"_s;
        QTest::newRow("changed in place") << u"printf '10.9.9.9 other.test\\n' >> /etc/hosts"_s;
    }

    void changeJustBeforeTheRenameIsKept()
    {
        QFETCH(QString, change);
        if (const QString missing = straceMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        bool changed = false;
        const HelperRun done = runHelper(
            traced({u"-o"_s, u"/dev/null"_s, u"-e"_s, u"inject=renameat,renameat2:delay_enter=2000000:when=1"_s}),
            oldFile, newFile, {}, [&](qint64 tracer) {
                changed =
                    waitForSystemCall(tracer, {SYS_renameat, SYS_renameat2}) && run({u"/bin/sh"_s, u"-c"_s, change});
            });
        QVERIFY2(changed, "the file must have been changed while the helper was held");
        const QByteArray theirs = readBytes(hostsPath);
        QVERIFY(theirs.contains("other.test"));
        QCOMPARE(done.answer, "conflict\n"_ba);
        QCOMPARE(done.status, 6);
        QCOMPARE(leftovers(), QStringList());
    }

    // File systems that cannot exchange two names (renameat2 answers EINVAL, made so by strace here) get a
    // plain rename after one more comparison: the write still goes through, and a change made while the new
    // file was synced (held there by strace) is still refused.
    void withoutTheExchange_data()
    {
        QTest::addColumn<bool>("changeMeanwhile");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("unchanged file") << false << "written\n"_ba;
        QTest::newRow("changed while the new file was synced") << true << "conflict\n"_ba;
    }

    void withoutTheExchange()
    {
        QFETCH(bool, changeMeanwhile);
        QFETCH(QByteArray, answer);
        if (const QString missing = straceMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        const QByteArray theirs = oldFile + "10.9.9.9 other.test\n";
        bool changed = false;
        const HelperRun done =
            runHelper(traced({u"-o"_s, u"/dev/null"_s, u"-e"_s, u"inject=renameat2:error=EINVAL"_s, u"-e"_s,
                              u"inject=fsync:delay_enter=%1:when=1"_s.arg(changeMeanwhile ? 1000000 : 0)}),
                      oldFile, newFile, {}, [&](qint64 tracer) {
                          if (changeMeanwhile && waitForSystemCall(tracer, {SYS_fsync})) {
                              changed = writeBytes(hostsPath, theirs);
                          }
                      });
        QCOMPARE(changed, changeMeanwhile);
        QCOMPARE(done.answer, answer);
        QCOMPARE(readBytes(hostsPath), changeMeanwhile ? theirs : newFile);
        QCOMPARE(leftovers(), QStringList());
    }

    // A device node, a FIFO or a folder at /etc/hosts is refused on its type, seen without opening it:
    // strace's record shows no open of it other than one that only finds it (O_PATH).
    void refusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("make");
        QTest::newRow("a character device") << u"mknod /etc/hosts c 1 3"_s;
        QTest::newRow("a FIFO") << u"mkfifo /etc/hosts"_s;
        QTest::newRow("a folder") << u"mkdir /etc/hosts"_s;
    }

    void refusesWhatIsNotARegularFile()
    {
        QFETCH(QString, make);
        QVERIFY(QFile::remove(hostsPath));
        QVERIFY(run({u"/bin/sh"_s, u"-c"_s, make}));
        const auto removeIt = qScopeGuard([] {
            QDir(hostsPath).removeRecursively();
            QFile::remove(hostsPath);
        });
        struct stat before {};
        QCOMPARE(lstat("/etc/hosts", &before), 0);
        const bool tracing = straceMissing().isEmpty();
        QTemporaryDir dir;
        const QString record = dir.filePath(u"record"_s);
        const HelperRun done =
            tracing ? runHelper(traced({u"-o"_s, record, u"-e"_s, u"trace=open,openat,openat2"_s}), oldFile, newFile)
                    : runHelper(PrivilegedWriter::helperProgram(), oldFile, newFile);
        struct stat after {};
        QCOMPARE(lstat("/etc/hosts", &after), 0);
        QCOMPARE(done.answer, "not-a-file\n"_ba);
        QCOMPARE(done.status, 11);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(leftovers(), QStringList());
        if (!tracing)
            QSKIP(qPrintable(u"the answer is right; whether it was opened needs strace: "_s + straceMissing()));
        const QList<QByteArray> calls = readBytes(record).split('\n');
        QVERIFY2(!linesWith(calls, "\"hosts\"").isEmpty(), "the record must show the helper finding the file");
        for (const QByteArray &line : linesWith(calls, "\"hosts\""))
            QVERIFY2(line.contains("O_PATH"), line.constData());
    }

    // The lock is a root-owned file of mode 0600 that no other user can open: locks another user takes on
    // /etc or /etc/hosts hold no write up.
    void lockHeldByAnotherUserHoldsNothingUp()
    {
        if (!QFile::exists(u"/usr/bin/setpriv"_s) || !QFile::exists(u"/usr/bin/flock"_s))
            QSKIP("setpriv or flock is not installed");
        QProcess holder;
        holder.start(u"/usr/bin/setpriv"_s,
                     {u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s, u"/usr/bin/flock"_s, u"-o"_s,
                      u"/etc"_s, u"/usr/bin/flock"_s, u"-o"_s, hostsPath, u"sleep"_s, u"20"_s});
        const auto release = qScopeGuard([&] {
            holder.kill();
            holder.waitForFinished();
        });
        QVERIFY2(QTest::qWaitFor(
                     [] {
                         return !run({u"/usr/bin/flock"_s, u"-n"_s, u"/etc"_s, u"true"_s});
                     },
                     10000),
                 "nobody must hold a lock on /etc");
        QElapsedTimer timer;
        timer.start();
        const HelperRun done = runHelper(PrivilegedWriter::helperProgram(), oldFile, newFile);
        QCOMPARE(done.answer, "written\n"_ba);
        QVERIFY2(timer.elapsed() < 5000, qPrintable(u"the write took %1 ms"_s.arg(timer.elapsed())));

        const Metadata lock = metadataOf(lockPath);
        QCOMPARE(lock.mode, mode_t(0600));
        QCOMPARE(lock.owner, uid_t(0));
        QVERIFY2(!run({u"/usr/bin/setpriv"_s, u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s,
                       u"/usr/bin/flock"_s, u"-n"_s, lockPath, u"true"_s}),
                 "another user must not be able to take the helper's lock");
    }

    // A lock held by another write for longer than the helper waits ends in "busy" after the wait (shortened
    // in the test variant), with the file as it was.
    void lockHeldTooLongIsBusy()
    {
        if (!QFile::exists(u"/usr/bin/flock"_s))
            QSKIP("flock is not installed");
        const int made = open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(made >= 0);
        close(made);
        QProcess holder;
        holder.start(u"/usr/bin/flock"_s, {u"-o"_s, lockPath, u"sleep"_s, u"20"_s});
        const auto release = qScopeGuard([&] {
            holder.kill();
            holder.waitForFinished();
        });
        QVERIFY2(QTest::qWaitFor(
                     [] {
                         return !run({u"/usr/bin/flock"_s, u"-n"_s, lockPath, u"true"_s});
                     },
                     10000),
                 "the test must hold the helper's lock");
        QElapsedTimer timer;
        timer.start();
        const HelperRun done = runHelper(faultsHelper(), oldFile, newFile, {u"VANDRELL_HELPER_LOCK_WAIT_MS=300"_s});
        const qint64 waited = timer.elapsed();
        QCOMPARE(done.answer, "busy\n"_ba);
        QCOMPARE(done.status, 12);
        QVERIFY2(waited >= 300 && waited < 5000, qPrintable(u"the helper waited %1 ms"_s.arg(waited)));
        QCOMPARE(readBytes(hostsPath), oldFile);
        QCOMPARE(leftovers(), QStringList());
    }

    // The cache tool (here a script standing in for resolvectl) starts with every signal at its default,
    // none blocked and no descriptor beyond 0-2, though the helper ignores some signals and was started
    // with one blocked and a descriptor open.
    void cacheToolStartsClean()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString tool = dir.filePath(u"resolvectl"_s);
        QVERIFY(writeBytes(tool, "#!/bin/sh\ncat /proc/self/status > " + QFile::encodeName(dir.filePath(u"status"_s)) +
                                     "\nexec ls /proc/self/fd > " + QFile::encodeName(dir.filePath(u"descriptors"_s)) +
                                     "\n"));
        QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QStringList undo;
        const auto undoMounts = qScopeGuard([&] {
            for (const QString &mountPoint : undo)
                run({u"umount"_s, u"--lazy"_s, mountPoint});
        });
        if (QFileInfo::exists(u"/usr/bin/resolvectl"_s)) {
            QVERIFY(run({u"mount"_s, u"--bind"_s, tool, u"/usr/bin/resolvectl"_s}));
            undo.prepend(u"/usr/bin/resolvectl"_s);
        } else {
            // An overlay of /usr/bin that adds the tool.
            const QString folder = QFileInfo(u"/usr/bin"_s).canonicalFilePath();
            QVERIFY(QDir().mkpath(dir.filePath(u"upper"_s)) && QDir().mkpath(dir.filePath(u"work"_s)));
            QVERIFY(QFile::copy(tool, dir.filePath(u"upper/resolvectl"_s)));
            QVERIFY(run(
                {u"mount"_s, u"-t"_s, u"overlay"_s, u"overlay"_s, u"-o"_s,
                 u"lowerdir=%1,upperdir=%2,workdir=%3"_s.arg(folder, dir.filePath(u"upper"_s), dir.filePath(u"work"_s)),
                 folder}));
            undo.prepend(folder);
        }

        QProcess helper;
        helper.setChildProcessModifier([] {
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, SIGUSR1);
            sigprocmask(SIG_BLOCK, &blocked, nullptr);
            const int fd = open("/etc/passwd", O_RDONLY);
            if (fd >= 0 && fd != 7) {
                dup2(fd, 7);
                close(fd);
            }
        });
        helper.start(PrivilegedWriter::helperProgram(), {});
        helper.write(HelperAnswer::buildRequest(QString::fromUtf8(oldFile), QString::fromUtf8(newFile)));
        helper.closeWriteChannel();
        QVERIFY(helper.waitForFinished(20000));
        QCOMPARE(helper.readAllStandardOutput(), "written\n"_ba);

        const QList<QByteArray> status = readBytes(dir.filePath(u"status"_s)).split('\n');
        QVERIFY2(!linesWith(status, "SigIgn:").isEmpty(), "the tool must have run");
        QCOMPARE(linesWith(status, "SigIgn:").value(0).simplified(), "SigIgn: 0000000000000000"_ba);
        QCOMPARE(linesWith(status, "SigBlk:").value(0).simplified(), "SigBlk: 0000000000000000"_ba);
        // ls's own descriptor of the folder it lists is the only one beyond 0-2.
        QCOMPARE(readBytes(dir.filePath(u"descriptors"_s)), "0\n1\n2\n3\n"_ba);
    }

    // Container runtimes bind-mount a file over /etc/hosts: it cannot be renamed over.
    void refusesABindMountedFile()
    {
        QTemporaryDir dir;
        const QString mounted = dir.filePath(u"hosts"_s);
        QVERIFY(writeBytes(mounted, oldFile));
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
        QVERIFY(writeBytes(hostsPath, onDisk));
        const HelperRun done = runHelper(PrivilegedWriter::helperProgram(), oldFile, newFile);
        QCOMPARE(done.answer, "conflict\n"_ba);
        QCOMPARE(done.status, 6);
        QCOMPARE(readBytes(hostsPath), onDisk);
        QCOMPARE(leftovers(), QStringList());
    }

    // A failing step: the answer names it with its error. Before the rename the old file stays and so does
    // nothing else; a folder that cannot be synced after it is a failure too, with the new file in place.
    void failingStep_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("afterwards");
        for (const char *step : {"lock", "resolve", "read", "create", "write", "mode", "label", "sync", "rename"}) {
            QTest::addRow("%s fails", step)
                << u"VANDRELL_HELPER_FAIL="_s + QLatin1String(step) << "failed "_ba + step + " 5\n"
                << oldFile;
        }
        QTest::newRow("read-only /etc") << QString() << "failed create 30\n"_ba << oldFile;
        QTest::newRow("the folder's sync fails")
            << u"VANDRELL_HELPER_FAIL=sync-folder"_s << "failed sync-folder 5\n"_ba << newFile;
    }

    void failingStep()
    {
        QFETCH(QString, fault);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, afterwards);
        if (fault.isEmpty())
            QVERIFY(run({u"mount"_s, u"-o"_s, u"remount,bind,ro"_s, u"/etc"_s}));
        const HelperRun done = runHelper(faultsHelper(), oldFile, newFile, {fault});
        if (fault.isEmpty())
            QVERIFY(run({u"mount"_s, u"-o"_s, u"remount,bind,rw"_s, u"/etc"_s}));
        QCOMPARE(done.answer, answer);
        QCOMPARE(done.status, 9);
        QCOMPARE(readBytes(hostsPath), afterwards);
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
        QVERIFY(writeBytes(textFile, newFile));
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

        QVERIFY(writeBytes(mounted + u"/hosts"_s, oldFile));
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
        QVERIFY(writeBytes(rules, "polkit.addRule(function (action, subject) {\n    if (action.id == \"" +
                                      allowedAction.toUtf8() +
                                      "\" && subject.user == \"nobody\")\n        return polkit.Result.YES;\n});\n"));
        QVERIFY2(waitForRules(allowedAction), "polkitd must take up the test rule");

        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
        const QString textFile = dir.filePath(u"text"_s);
        QVERIFY(writeBytes(textFile, newFile));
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
            QVERIFY(writeBytes(rules, "polkit.addRule(function (action, subject) {\n    if (action.id == "
                                      "\"org.vandrell.vandrell.write-hosts\" && subject.user == \"nobody\")\n"
                                      "        return " +
                                          rule + ";\n});\n"));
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
            QVERIFY(writeBytes(real, {}));
            QVERIFY(writeBytes(wrapper, "#!/bin/sh\n" + QFile::encodeName(real) + " \"$@\" 2>/dev/null\n"));
            QVERIFY(QFile::setPermissions(wrapper,
                                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
            QVERIFY(run({u"mount"_s, u"--bind"_s, u"/usr/bin/pkexec"_s, real}));
            undo.prepend(real);
            QVERIFY(run({u"mount"_s, u"--bind"_s, wrapper, u"/usr/bin/pkexec"_s}));
            undo.prepend(u"/usr/bin/pkexec"_s);
        }
        const QString textFile = dir.filePath(u"text"_s);
        QVERIFY(writeBytes(textFile, newFile));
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
