// SPDX-License-Identifier: GPL-3.0-or-later
#include "WriteRun.h"

#include "apply/PrivilegedWriter.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace PrivilegedWriter;

namespace {

const QString delimiter = u"VANDRELL_EOF_0123456789ABCDEF0123456789ABCDEF"_s;
const QString tooLarge = u"The hosts file is unexpectedly large. Refusing to write."_s;
const QString hasNul = u"The hosts file contains a NUL character. Refusing to write."_s;
const QString genericFailure = u"Writing the hosts file failed."_s;

QString expectedLinuxScript(const QString &text)
{
    return QStringList{u"set -e"_s,
                       u"T=$(/bin/mktemp /etc/hosts.vandrell.XXXXXX)"_s,
                       u"/bin/cat > \"$T\" <<'"_s + delimiter + u"'"_s,
                       text + delimiter,
                       u"/bin/chmod 644 \"$T\""_s,
                       u"/bin/chown root:root \"$T\""_s,
                       u"/bin/mv \"$T\" /etc/hosts"_s,
                       u"/usr/bin/resolvectl flush-caches 2>/dev/null || /bin/true"_s,
                       u"/usr/sbin/nscd -i hosts 2>/dev/null || /bin/true"_s}
        .join(u'\n');
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How QProcess describes a failure to start `program`, in the system's own words.
QString launchErrorOf(const QString &program)
{
    QProcess process;
    process.start(program, {});
    process.waitForFinished();
    return process.errorString();
}

} // namespace

class TestPrivilegedWriter : public QObject {
    Q_OBJECT
private slots:
    void scripts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        const QString mapping = u"127.0.0.1\tlocalhost\n10.0.0.5 a.test # dev\n"_s;
        QTest::newRow("Linux, two mappings") << linuxScript(mapping, delimiter) << expectedLinuxScript(mapping);
        QTest::newRow("Linux, a single line feed") << linuxScript(u"\n"_s, delimiter) << expectedLinuxScript(u"\n"_s);
    }

    void scripts()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QCOMPARE(script, expected);
        QCOMPARE(script.count(u'\n'), expected.count(u'\n'));
    }

    // The macOS texts byte for byte against files kept beside the other fixtures.
    void macTextsMatchTheirGoldenFiles_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("golden");
        const QString mapping = u"127.0.0.1\tlocalhost\n10.0.0.5 a.test # dev\n"_s;
        const QString quoting = u"# it's \"quoted\" \\ and \\n $HOME `id`\n"_s;
        QTest::newRow("script, two mappings") << macScript(mapping, delimiter) << u"two-mappings.script"_s;
        QTest::newRow("script, a single line feed") << macScript(u"\n"_s, delimiter) << u"single-line-feed.script"_s;
        QTest::newRow("script, quotes, backslashes and dollars")
            << macScript(quoting, delimiter) << u"quoting.script"_s;
        QTest::newRow("AppleScript, two mappings")
            << appleScript(macScript(mapping, delimiter)) << u"two-mappings.applescript"_s;
        QTest::newRow("AppleScript, quotes, backslashes and dollars")
            << appleScript(macScript(quoting, delimiter)) << u"quoting.applescript"_s;
    }

    void macTextsMatchTheirGoldenFiles()
    {
        QFETCH(QString, built);
        QFETCH(QString, golden);
        const QByteArray expected = readAll(QStringLiteral(VANDRELL_TEST_DATA "/mac-writer/") + golden);
        QVERIFY2(!expected.isEmpty(), qPrintable(golden));
        QCOMPARE(built.toUtf8(), expected);
    }

    void scriptsHaveNineLinesAroundTheText()
    {
        const QString text = u"a\nb\nc\n"_s;
        QCOMPARE(macScript(text, delimiter).split(u'\n').size(), 9 + text.count(u'\n'));
        QCOMPARE(linuxScript(text, delimiter).split(u'\n').size(), 9 + text.count(u'\n'));
        QVERIFY2(!linuxScript(text, delimiter).endsWith(u'\n'), "no line feed after the last line");
    }

    void appleScriptEscaping_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslash doubled") << u"a\\b"_s << u"a\\\\b"_s;
        QTest::newRow("double quote escaped") << u"say \"hi\""_s << u"say \\\"hi\\\""_s;
        QTest::newRow("line feed written as backslash n") << u"a\nb"_s << u"a\\nb"_s;
        QTest::newRow("backslash before a quote, each escaped once") << u"\\\""_s << u"\\\\\\\""_s;
        QTest::newRow("backslash and n kept apart from a line feed") << u"\\n"_s << u"\\\\n"_s;
        QTest::newRow("tab untouched") << u"a\tb"_s << u"a\tb"_s;
        QTest::newRow("carriage return untouched") << u"a\r\nb"_s << u"a\r\\nb"_s;
        QTest::newRow("single quote and dollar untouched") << u"'$T'"_s << u"'$T'"_s;
    }

    void appleScriptEscaping()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QCOMPARE(appleScriptEscaped(script), expected);
    }

    void appleScriptStatement()
    {
        QCOMPARE(
            appleScript(u"/bin/cat > \"$T\" <<'X'\na\\b\nX"_s),
            u"do shell script \"/bin/cat > \\\"$T\\\" <<'X'\\na\\\\b\\nX\" with administrator privileges with prompt \"Vandrell wants to update your hosts file.\""_s);
        QVERIFY2(!appleScript(macScript(u"a\n"_s, delimiter)).contains(u'\n'), "the statement is one line");
    }

    void delimiterIsFreshEachTime()
    {
        const QString first = newDelimiter();
        const QString second = newDelimiter();
        static const QRegularExpression form(u"^VANDRELL_EOF_[0-9A-F]{32}$"_s);
        QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
        QVERIFY2(form.match(second).hasMatch(), qPrintable(second));
        QCOMPARE(first.size(), 45);
        QVERIFY(first != second);
    }

    void refusal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("199,999 bytes") << QString(199'999, u'a') << QString();
        QTest::newRow("200,000 bytes") << QString(200'000, u'a') << tooLarge;
        QTest::newRow("100,000 two-byte characters") << QString(100'000, u'é') << tooLarge;
        QTest::newRow("199,999 bytes of mostly two-byte characters") << QString(99'999, u'é') + u'a' << QString();
        QTest::newRow("empty text") << QString() << QString();
        QTest::newRow("a NUL character") << u"127.0.0.1 a.test\n# \0 left by a tool\n"_s << hasNul;
        QTest::newRow("a NUL character at the end") << u"127.0.0.1 a.test\n\0"_s << hasNul;
    }

    void refusal()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<WriteError> refused = PrivilegedWriter::refusal(text);
        QCOMPARE(refused ? refused->message : QString(), expected);
    }

    void finalLineFeed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("without a final line feed") << u"a\nb"_s << u"a\nb\n"_s;
        QTest::newRow("with a final line feed") << u"a\nb\n"_s << u"a\nb\n"_s;
        QTest::newRow("several final line feeds kept") << u"a\n\n"_s << u"a\n\n"_s;
        QTest::newRow("carriage return and line feed") << u"a\r\n"_s << u"a\r\n"_s;
        QTest::newRow("final carriage return") << u"a\r"_s << u"a\r\n"_s;
        QTest::newRow("empty text") << QString() << u"\n"_s;
    }

    void finalLineFeed()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(withFinalLineFeed(text), expected);
    }

    // The runner, with a stand-in for the authentication step that never runs the write script itself.
    void runOutcome_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: success
        const QString text = u"127.0.0.1 localhost\n"_s;
        QTest::newRow("script run") << u"cat > /dev/null"_s << text << QString();
        QTest::newRow("dialog dismissed") << u"exit 126"_s << text << u"The authentication was dismissed (-128)."_s;
        QTest::newRow("dialog dismissed before a large script was read")
            << u"exit 126"_s << QString(190'000, u'x') << u"The authentication was dismissed (-128)."_s;
        QTest::newRow("not authorized")
            << u"echo 'Error executing command as another user: Not authorized' >&2; exit 127"_s << text
            << u"Error executing command as another user: Not authorized"_s;
        QTest::newRow("error output trimmed")
            << u"printf '\\n  mv: cannot move \\t\\n\\n' >&2; exit 1"_s << text << u"mv: cannot move"_s;
        QTest::newRow("blank error output") << u"printf ' \\n\\t \\n' >&2; exit 1"_s << text << genericFailure;
        QTest::newRow("no error output") << u"exit 3"_s << text << genericFailure;
        QTest::newRow("error output not UTF-8") << u"printf 'bad \\377 bytes' >&2; exit 1"_s << text << genericFailure;
        QTest::newRow("killed by a signal") << u"echo going >&2; kill -KILL $$"_s << text << u"going"_s;
        // The real shell wrapper, handed a script whose own status would look like the privilege step's.
        QTest::newRow("a script step failing with 126 is no cancellation")
            << u"printf 'echo cannot execute >&2; exit 126' | \"$@\""_s << text << u"cannot execute"_s;
        // The shell's own wording of "not found" differs between shells; the tool's name is the stable part.
        QTest::newRow("a script step failing with 127 is no cancellation")
            << u"printf '/nonexistent/vandrell-tool' | \"$@\""_s << text << u"~/nonexistent/vandrell-tool: "_s;
    }

    void runOutcome()
    {
        QFETCH(QString, step);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const WriteRun run = runWrite(text, fakePrivilegeStep(step));
        QCOMPARE(run.completions, 1);
        QVERIFY2(!run.completedSynchronously, "the caller is resumed from the event loop");
        if (expected.isEmpty()) {
            QVERIFY2(!run.failure, qPrintable(run.message()));
        } else if (expected.startsWith(u'~')) {
            // "~": the message holds the rest, and more around it.
            QVERIFY(run.isWriteError());
            QVERIFY2(run.message().contains(expected.mid(1)), qPrintable(run.message()));
        } else {
            QVERIFY(run.isWriteError());
            QCOMPARE(run.message(), expected);
        }
    }

    void launchFailureKeepsTheSystemsDescription()
    {
        const WriteRun run = runWrite(u"a\n"_s, {u"/nonexistent/vandrell-pkexec"_s});
        QCOMPARE(run.completions, 1);
        QVERIFY(run.isLaunchError());
        QCOMPARE(run.message(), launchErrorOf(u"/nonexistent/vandrell-pkexec"_s));
    }

    void scriptArrivesOnStandardInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body");
        QTest::newRow("largest text, no final line feed") << QString(199'999, u'a') << QString(199'999, u'a') + u'\n';
        QTest::newRow("empty text") << QString() << u"\n"_s;
        QTest::newRow("quotes, dollars and the delimiter's prefix")
            << u"# it's \"$HOME\" `id`\nVANDRELL_EOF_0123\n"_s << u"# it's \"$HOME\" `id`\nVANDRELL_EOF_0123\n"_s;
    }

    void scriptArrivesOnStandardInput()
    {
        QFETCH(QString, text);
        QFETCH(QString, body);
        QTemporaryDir dir;
        const QString captured = dir.filePath(u"script"_s);
        const WriteRun run = runWrite(text, fakePrivilegeStep(u"cat > '%1'"_s.arg(captured)));
        QVERIFY2(!run.failure, qPrintable(run.message()));

        const QString script = QString::fromUtf8(readAll(captured));
        const QString drawn = script.section(u'\n', 2, 2).section(u'\'', 1, 1);
        QVERIFY2(drawn.startsWith(u"VANDRELL_EOF_"_s) && drawn.size() == 45, qPrintable(drawn));
        QCOMPARE(script, linuxScript(body, drawn));
    }

    void eachWriteDrawsItsOwnDelimiter()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(u"scripts"_s);
        const QStringList step = fakePrivilegeStep(u"sed -n 3p >> '%1'"_s.arg(log));
        QVERIFY(!runWrite(u"a\n"_s, step).failure);
        QVERIFY(!runWrite(u"a\n"_s, step).failure);
        const QList<QByteArray> heads = readAll(log).split('\n');
        QCOMPARE(heads.size(), 3);
        QVERIFY2(heads[0].startsWith("/bin/cat > \"$T\" <<'VANDRELL_EOF_"), heads[0].constData());
        QVERIFY(heads[0] != heads[1]);
    }

    void refusedTextStartsNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("too large") << QString(200'000, u'a') << tooLarge;
        QTest::newRow("a NUL character") << u"a\0b\n"_s << hasNul;
    }

    void refusedTextStartsNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString marker = dir.filePath(u"started"_s);
        const WriteRun run = runWrite(text, fakePrivilegeStep(u": > '%1'"_s.arg(marker)));
        QCOMPARE(run.completions, 1);
        QVERIFY2(!run.completedSynchronously, "the caller is resumed from the event loop");
        QVERIFY(run.isWriteError());
        QCOMPARE(run.message(), expected);
        QVERIFY2(!QFile::exists(marker), "no process may be started for a refused text");
    }
};

QTEST_GUILESS_MAIN(TestPrivilegedWriter)
#include "tst_privilegedwriter.moc"
