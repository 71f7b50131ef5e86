// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileBytes.h"
#include "WriteRun.h"

#include "apply/PrivilegedWriter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace PrivilegedWriter;

namespace {

// A fixed value in the shape newDelimiter() produces. The golden files contain it, so they can
// match byte for byte; a fresh delimiter would change the script on every run.
const QString delimiter = u"VANDRELL_EOF_0123456789ABCDEF0123456789ABCDEF"_s;
// The two refusal messages are compared word for word, both where the check is called directly and
// where a whole write is attempted.
const QString tooLarge = u"The hosts file is unexpectedly large. Refusing to write."_s;
const QString hasNul = u"The hosts file contains a NUL character. Refusing to write."_s;

} // namespace

// The texts and checks are tested as plain functions, strings in and strings out. The last test
// alone goes through a complete write, to show that a refusal comes before the privileged step.
class TestPrivilegedWriter : public QObject {
    Q_OBJECT
private slots:
    // The macOS texts byte for byte against files kept beside the other fixtures.
    void macTextsMatchTheirGoldenFiles_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("golden");
        // The tab and the comment at the end of a line are there to show that the text reaches the
        // script as it is.
        const QString mapping = u"127.0.0.1\tlocalhost\n10.0.0.5 a.test # dev\n"_s;
        // Holds the characters that a shell or AppleScript would treat specially: both kinds of
        // quote, a backslash, a backslash before n, a dollar and backquotes.
        const QString quoting = u"# it's \"quoted\" \\ and \\n $HOME `id`\n"_s;
        QTest::newRow("script, two mappings") << macScript(mapping, delimiter) << u"two-mappings.script"_s;
        QTest::newRow("script, a single line feed") << macScript(u"\n"_s, delimiter) << u"single-line-feed.script"_s;
        QTest::newRow("script, quotes, backslashes and dollars")
            << macScript(quoting, delimiter) << u"quoting.script"_s;
        // Wraps the same script as the first row, so a difference here that is absent there points
        // to the AppleScript escaping.
        QTest::newRow("AppleScript, two mappings")
            << appleScript(macScript(mapping, delimiter)) << u"two-mappings.applescript"_s;
        QTest::newRow("AppleScript, quotes, backslashes and dollars")
            << appleScript(macScript(quoting, delimiter)) << u"quoting.applescript"_s;
    }

    void macTextsMatchTheirGoldenFiles()
    {
        QFETCH(QString, built);
        QFETCH(QString, golden);
        const QByteArray expected = readBytes(QStringLiteral(VANDRELL_TEST_DATA "/mac-writer/") + golden);
        // An empty golden file would make the comparison meaningless, so the test stops here and
        // names the file.
        QVERIFY2(!expected.isEmpty(), qPrintable(golden));
        QCOMPARE(built.toUtf8(), expected);
    }

    void scriptsHaveNineLinesAroundTheText()
    {
        const QString text = u"a\nb\nc\n"_s;
        // Splitting gives one piece more than there are line feeds. The text has 3 of them, so 12
        // pieces are expected, nine of them around the text. A line feed at the very end would add
        // an empty thirteenth.
        QCOMPARE(macScript(text, delimiter).split(u'\n').size(), 9 + text.count(u'\n'));
        QVERIFY2(!macScript(text, delimiter).endsWith(u'\n'), "no line feed after the last line");
    }

    void appleScriptEscaping_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslash doubled") << u"a\\b"_s << u"a\\\\b"_s;
        QTest::newRow("double quote escaped") << u"say \"hi\""_s << u"say \\\"hi\\\""_s;
        QTest::newRow("line feed written as backslash n") << u"a\nb"_s << u"a\\nb"_s;
        // The input is two characters and the result four. The order of replacement matters:
        // escaping the quote first and then doubling backslashes would also double the backslash
        // just added, giving five.
        QTest::newRow("backslash before a quote, each escaped once") << u"\\\""_s << u"\\\\\\\""_s;
        // A backslash followed by n becomes three characters, while a real line feed becomes two.
        // AppleScript can therefore tell them apart when it reads the literal back.
        QTest::newRow("backslash and n kept apart from a line feed") << u"\\n"_s << u"\\\\n"_s;
        QTest::newRow("tab untouched") << u"a\tb"_s << u"a\tb"_s;
        // The carriage return stays a raw character, and just the line feed after it is written as
        // an escape.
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
        // One statement holds every kind of escape at once: the quotes around $T, the line feeds
        // of the here-document and the backslash in its body. The single quotes around X stay as
        // they are.
        QCOMPARE(
            appleScript(u"/bin/cat > \"$T\" <<'X'\na\\b\nX"_s),
            u"do shell script \"/bin/cat > \\\"$T\\\" <<'X'\\na\\\\b\\nX\" with administrator privileges with prompt \"Vandrell wants to update your hosts file.\""_s);
        QVERIFY2(!appleScript(macScript(u"a\n"_s, delimiter)).contains(u'\n'), "the statement is one line");
    }

    void delimiterIsFreshEachTime()
    {
        const QString first = newDelimiter();
        const QString second = newDelimiter();
        // Exactly 32 upper-case hexadecimal digits after the fixed prefix.
        static const QRegularExpression form(u"^VANDRELL_EOF_[0-9A-F]{32}$"_s);
        QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
        QVERIFY2(form.match(second).hasMatch(), qPrintable(second));
        // 13 characters of prefix and 32 digits. The length is checked as well because $ in the
        // pattern also matches before a final line feed.
        QCOMPARE(first.size(), 45);
        QVERIFY(first != second);
    }

    void refusal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("199,999 bytes") << QString(199'999, u'a') << QString();
        QTest::newRow("200,000 bytes") << QString(200'000, u'a') << tooLarge;
        // The string has half as many characters as the limit, but é takes two bytes in UTF-8, so
        // the text reaches 200,000 bytes.
        QTest::newRow("100,000 two-byte characters") << QString(100'000, u'é') << tooLarge;
        // 99,999 × 2 + 1 = 199,999 bytes, one below the limit.
        QTest::newRow("199,999 bytes of mostly two-byte characters") << QString(99'999, u'é') + u'a' << QString();
        QTest::newRow("empty text") << QString() << QString();
        // The _s literal carries its length, so the NUL and the words after it stay part of the
        // text.
        QTest::newRow("a NUL character") << u"127.0.0.1 a.test\n# \0 left by a tool\n"_s << hasNul;
        QTest::newRow("a NUL character at the end") << u"127.0.0.1 a.test\n\0"_s << hasNul;
    }

    void refusal()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The qualified name is required: inside the class, plain refusal means this test slot,
        // which hides the function brought in by the using directive.
        const std::optional<WriteError> refused = PrivilegedWriter::refusal(text);
        // An empty string stands for "no refusal" on both sides, which lets one column serve the
        // accepted and the refused rows.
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
        // A lone carriage return does not count as the end of the last line, so a line feed is
        // added after it.
        QTest::newRow("final carriage return") << u"a\r"_s << u"a\r\n"_s;
        QTest::newRow("empty text") << QString() << u"\n"_s;
    }

    void finalLineFeed()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(withFinalLineFeed(text), expected);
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
        // The shell line would create the marker file as soon as it ran, which makes its absence
        // proof that the step was not started.
        const WriteRun run = runWrite(text, fakePrivilegeStep(u": > '%1'"_s.arg(marker)));
        // A refusal has to reach the caller exactly once, like the result of a real write.
        QCOMPARE(run.completions, 1);
        QVERIFY2(!run.completedSynchronously, "the caller is resumed from the event loop");
        QVERIFY(run.isWriteError());
        QCOMPARE(run.message(), expected);
        QVERIFY2(!QFile::exists(marker), "no process may be started for a refused text");
    }
};

QTEST_GUILESS_MAIN(TestPrivilegedWriter)
#include "tst_privilegedwriter.moc"
