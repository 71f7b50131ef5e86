// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileBytes.h"
#include "WriteRun.h"

#include "apply/PrivilegedWriter.h"
#include "apply/PrivilegedWriterLinux.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <chrono>

#include <signal.h>

using namespace Qt::StringLiterals;
using namespace PrivilegedWriter;
using namespace std::chrono_literals;

namespace {

// The message expected when neither a matching answer nor readable error output says more.
const QString genericFailure = u"Writing the hosts file failed."_s;
// The expected outcome of a dismissed dialog, which is a failure of its own with no message.
const QString dismissed = u"(dismissed)"_s;
const QString noAgent = u"No authentication agent is running, so Vandrell cannot ask for your password."_s;
const QString conflictMessage = u"The hosts file was changed by another app. Choose Refresh from the menu to load the "
                                u"latest version, then apply again."_s;

// Stand-ins for the helper under its own file name, which is how the runner tells that pkexec has started it:
// one that never answers (sleep under that name), one that answers after `$1` seconds.
struct HelperStandIns {
    QTemporaryDir dir;
    QString silent = dir.filePath(u"silent/vandrell-hosts-helper"_s);
    QString answering = dir.filePath(u"answering/vandrell-hosts-helper"_s);

    HelperStandIns()
    {
        QDir().mkpath(dir.filePath(u"silent"_s));
        QDir().mkpath(dir.filePath(u"answering"_s));
        // QFile::copy carries the permissions over, so the copy can be executed at once; the
        // script below has to be given that right.
        QFile::copy(u"/bin/sleep"_s, silent);
        QFile script(answering);
        // Reads the whole request before sleeping, so the sender can finish writing it, and then
        // gives the helper's answer for success with status 0.
        if (script.open(QIODevice::WriteOnly))
            script.write("#!/bin/sh\ncat > /dev/null\nsleep \"$1\"\necho written\n");
        // Closing writes the buffered text out, and Linux can refuse to execute a file that is
        // still open for writing.
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
};

} // namespace

// The Linux runner: the helper through pkexec, its answers and pkexec's own statuses.
class TestPrivilegedWriterLinux : public QObject {
    Q_OBJECT
private slots:
    // The runner, with a stand-in for the authentication step that never runs the helper itself: it answers
    // as the helper would, or as pkexec does when it does not run it.
    void runOutcome_data()
    {
        // `step` is shell code that stands in for pkexec; its output and exit status are what the
        // runner has to interpret.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: success
        const QString text = u"127.0.0.1 localhost\n"_s;
        QTest::newRow("written") << u"cat > /dev/null; echo written"_s << text << QString();
        QTest::newRow("dialog dismissed") << u"exit 126"_s << text << dismissed;
        // 190,000 characters are below the size limit but more than a Linux pipe holds by default
        // (64 KiB). The step exits with part of the request unsent, and that broken write must not
        // hide the dismissal.
        QTest::newRow("dialog dismissed before a large request was read")
            << u"exit 126"_s << QString(190'000, u'x') << dismissed;
        // Status 127 carries no answer from the helper, so pkexec's own error output becomes the
        // message.
        QTest::newRow("not authorized")
            << u"echo 'Error executing command as another user: Not authorized' >&2; exit 127"_s << text
            << u"Error executing command as another user: Not authorized"_s;
        // This wording and the one in the next row both mean that nobody can ask for the password,
        // so they share one message instead of being shown as they are.
        QTest::newRow("no agent, and no terminal for pkexec's own")
            << u"echo 'Error creating textual authentication agent: no /dev/tty' >&2; exit 127"_s << text << noAgent;
        QTest::newRow("no agent found")
            << u"echo 'Error executing command as another user: No authentication agent found.' >&2; exit 127"_s << text
            << noAgent;
        // Each refusal of the helper is a word on standard output with an exit status that belongs
        // to it, here conflict with 6.
        QTest::newRow("the helper's conflict") << u"echo conflict; exit 6"_s << text << conflictMessage;
        QTest::newRow("a mount point") << u"echo mount-point; exit 8"_s << text
                                       << u"/etc/hosts is a mount point and cannot be replaced"_s;
        QTest::newRow("a link outside /etc") << u"echo link-outside-etc; exit 7"_s << text
                                             << u"/etc/hosts is a link to a file outside /etc. Refusing to write."_s;
        QTest::newRow("the helper's size refusal")
            << u"echo too-large; exit 3"_s << text << u"The hosts file is unexpectedly large. Refusing to write."_s;
        // The answer names the step that failed and its errno. EIO is 5 on Linux, and
        // qt_error_string supplies the expected words, so the row does not depend on the system's
        // wording.
        QTest::newRow("a failed step, with the system's words for its errno")
            << u"echo 'failed rename 5'; exit 9"_s << text
            << u"Writing the hosts file failed: the new file could not be put in place (%1)."_s.arg(
                   qt_error_string(EIO));
        QTest::newRow("a way others can change")
            << u"echo unsafe-path; exit 10"_s << text
            << u"/etc/hosts leads through a link or folder that a user other than root can change. Refusing to write."_s;
        QTest::newRow("not a regular file")
            << u"echo not-a-file; exit 11"_s << text << u"/etc/hosts is not a regular file. Refusing to write."_s;
        QTest::newRow("the lock held too long")
            << u"echo busy; exit 12"_s << text
            << u"Another write of the hosts file is still running. Try again later."_s;
        // Unlike the failed rename above, this happens after the new file is in place, and the
        // message has to say so.
        QTest::newRow("the folder's sync failed after the rename")
            << u"echo 'failed sync-folder 5'; exit 9"_s << text
            << u"Writing the hosts file failed: the new file is in place, but its folder could not be saved to disk (%1)."_s
                   .arg(qt_error_string(EIO));
        // Only the answer and its status together count: nothing else passes for success or a cancellation.
        QTest::newRow("status 0 without an answer") << u"exit 0"_s << text << genericFailure;
        // Status 3 goes with too-large, so this pair contradicts itself and "written" is not
        // believed.
        QTest::newRow("an answer whose status does not match") << u"echo written; exit 3"_s << text << genericFailure;
        // Status 126 alone means a dismissed dialog. Once the helper has answered it evidently
        // ran, so neither the conflict nor the dismissal may be reported.
        QTest::newRow("126 after an answer is no cancellation")
            << u"echo conflict; exit 126"_s << text << genericFailure;
        QTest::newRow("a failed step the program does not know")
            << u"echo 'failed defrost 5'; exit 9"_s << text << genericFailure;
        // Status 0 would fit "written", but the output has to be exactly one answer.
        QTest::newRow("two answers") << u"printf 'written\\nwritten\\n'"_s << text << genericFailure;
        QTest::newRow("error output trimmed")
            << u"printf '\\n  cannot run \\t\\n\\n' >&2; exit 1"_s << text << u"cannot run"_s;
        QTest::newRow("blank error output") << u"printf ' \\n\\t \\n' >&2; exit 1"_s << text << genericFailure;
        // \377 is the byte FF, which UTF-8 never contains. The readable words around it are
        // dropped as well, and the general message is used.
        QTest::newRow("error output not UTF-8") << u"printf 'bad \\377 bytes' >&2; exit 1"_s << text << genericFailure;
        // $$ is the shell's own process number. A killed process leaves no exit status to
        // interpret, but what it had written to its error output still serves as the message.
        QTest::newRow("killed by a signal") << u"echo going >&2; kill -KILL $$"_s << text << u"going"_s;
    }

    void runOutcome()
    {
        QFETCH(QString, step);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const WriteRun run = runWrite(text, fakePrivilegeStep(step));
        // The completion must arrive exactly once, whichever of exit, error or time limit ends the
        // run.
        QCOMPARE(run.completions, 1);
        QVERIFY2(!run.completedSynchronously, "the caller is resumed from the event loop");
        // The order of the branches follows the coding of the column: empty is success, the
        // dismissed marker is compared before anything else because it is no real message, and the
        // rest is text to match literally.
        if (expected.isEmpty()) {
            QVERIFY2(!run.failure, qPrintable(run.message()));
        } else if (expected == dismissed) {
            QVERIFY2(run.isDismissed(), qPrintable(run.message()));
        } else {
            QVERIFY(run.isWriteError());
            QCOMPARE(run.message(), expected);
        }
    }

    // A run that takes too long ends with a message instead of never: the authentication and the helper's
    // write after it have limits of their own, the write's counted from the moment pkexec runs the helper.
    void timeLimits_data()
    {
        QTest::addColumn<QString>("step"); // SILENT and ANSWERING: the stand-ins; PID: a file for $$
        QTest::addColumn<int>("authenticationMs");
        QTest::addColumn<int>("writeMs");
        QTest::addColumn<QString>("expected"); // empty: success
        // The helper's name never appears, so only the authentication limit counts; the other one
        // is set to 60 s to stay out of the way. exec keeps the process number, so the one written
        // to the file is that of the sleep itself.
        QTest::newRow("no answer to the authentication")
            << u"echo $$ > PID; exec sleep 60"_s << 1000 << 60'000
            << u"The authentication was not completed within 1\u00a0s. Nothing was written; apply again to try once "
               u"more."_s;
        // exec turns the step into a process with the helper's file name, which starts the write's
        // clock. With 60 s allowed for the authentication, only the 2 s limit can end this run.
        QTest::newRow("a helper that never answers")
            << u"echo $$ > PID; exec SILENT 60"_s << 60'000 << 2000
            << u"Writing the hosts file did not finish within 2\u00a0s. Choose Refresh from the menu to see whether "
               u"the file was changed."_s;
        // About 3.2 s in all, more than the write's 2 s. It succeeds only if the 3 s before the
        // helper starts are not charged to the write.
        QTest::newRow("a slow authentication, then a quick write")
            << u"sleep 3; exec ANSWERING 0.2"_s << 8000 << 2000 << QString();
        QTest::newRow("a write just within its limit") << u"exec ANSWERING 1"_s << 8000 << 3000 << QString();
    }

    void timeLimits()
    {
        QFETCH(QString, step);
        QFETCH(int, authenticationMs);
        QFETCH(int, writeMs);
        QFETCH(QString, expected);
        const HelperStandIns standIns;
        const QString pidFile = standIns.dir.filePath(u"pid"_s);
        const TimeLimits limits{std::chrono::milliseconds(authenticationMs), std::chrono::milliseconds(writeMs)};

        QElapsedTimer timer;
        timer.start();
        const WriteRun run = runWrite(u"a\n"_s,
                                      fakePrivilegeStep(step.replace(u"SILENT"_s, standIns.silent)
                                                            .replace(u"ANSWERING"_s, standIns.answering)
                                                            .replace(u"PID"_s, pidFile)),
                                      {}, limits);
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(run.completions, 1);
        // The rows that succeed write no process number, so they have to leave before the checks
        // on the pid file.
        if (expected.isEmpty()) {
            QVERIFY2(!run.failure, qPrintable(run.message()));
            return;
        }
        QVERIFY(run.isWriteError());
        QCOMPARE(run.message(), expected);
        // The message tells which limit was hit. The run may not end before it, and 3 s are
        // allowed on top for starting and stopping processes.
        const int limit = expected.startsWith(u"The authentication"_s) ? authenticationMs : writeMs;
        QVERIFY2(elapsed >= limit && elapsed < limit + 3000, qPrintable(QString::number(elapsed)));
        // Given up means stopped, where this program may still signal it (here, every time).
        const pid_t pid = readBytes(pidFile).trimmed().toInt();
        // toInt gives 0 for a missing or unreadable file, and kill with 0 addresses the caller's
        // whole process group, so the probe below would say nothing about the step.
        QVERIFY(pid > 0);
        // Signal 0 delivers nothing and only asks whether the process exists. It is asked
        // repeatedly because an ended process keeps its number until its parent has collected it.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0, 3000);
    }

    void launchFailureKeepsTheSystemsDescription()
    {
        // A program that cannot be started at all is a failure of another kind than a write that
        // went wrong, and it too completes once.
        const WriteRun run = runWrite(u"a\n"_s, {u"/nonexistent/vandrell-pkexec"_s});
        QCOMPARE(run.completions, 1);
        QVERIFY(run.isLaunchError());
        // The expected text is obtained on the same system for the same missing program, so no
        // wording is fixed here.
        QCOMPARE(run.message(), launchErrorOf(u"/nonexistent/vandrell-pkexec"_s));
    }

    // The request on the helper's standard input, byte for byte, and the helper as the step's last argument.
    void requestArrivesOnStandardInput_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("request");
        // The text goes out as it is, with its length of 199,999: the final line feed is left for
        // the helper to add.
        QTest::newRow("largest text, no final line feed")
            << u"127.0.0.1 localhost\n"_s << QString(199'999, u'a')
            << "20 199999\n127.0.0.1 localhost\n"_ba + QByteArray(199'999, 'a');
        QTest::newRow("empty text, empty file") << QString() << QString() << "0 0\n"_ba;
        // "# café\n" is 7 characters but 8 bytes, and "# 日本\n" is 5 characters but 9 bytes.
        // Counting characters would make the helper split the bodies in the wrong place.
        QTest::newRow("lengths in bytes, not characters")
            << u"# café\n"_s << u"# 日本\n"_s << "8 9\n# caf\xC3\xA9\n# \xE6\x97\xA5\xE6\x9C\xAC\n"_ba;
        // The content travels as data on standard input and never becomes part of a command line,
        // so the shell has no chance to expand $HOME or run the backquotes.
        QTest::newRow("quotes, dollars and line feeds pass untouched")
            << u"a\n\nb"_s << u"# it's \"$HOME\" `id`\n"_s << "4 20\na\n\nb# it's \"$HOME\" `id`\n"_ba;
    }

    void requestArrivesOnStandardInput()
    {
        QFETCH(QString, loaded);
        QFETCH(QString, text);
        QFETCH(QByteArray, request);
        QTemporaryDir dir;
        const QString captured = dir.filePath(u"request"_s);
        const QString helper = dir.filePath(u"helper"_s);
        // The step saves its input in one file and its arguments in the other. "$*" joins all
        // arguments, so equality with helperProgram() below also shows that the helper's path is
        // the only one.
        const WriteRun run = runWrite(
            text, fakePrivilegeStep(u"cat > '%1'; printf %s \"$*\" > '%2'; echo written"_s.arg(captured, helper)),
            loaded);
        QVERIFY2(!run.failure, qPrintable(run.message()));
        QCOMPARE(readBytes(captured), request);
        QCOMPARE(QString::fromUtf8(readBytes(helper)), helperProgram());
        // The runner recognizes the started helper by this file name, and HelperStandIns uses the
        // same one; a rename has to reach them all.
        QVERIFY2(helperProgram().endsWith(u"/vandrell-hosts-helper"_s), qPrintable(helperProgram()));
    }
};

QTEST_GUILESS_MAIN(TestPrivilegedWriterLinux)
#include "tst_privilegedwriterlinux.moc"
