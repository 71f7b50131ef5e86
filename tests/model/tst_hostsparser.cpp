// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsParser.h"
#include "model/TextRules.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks how hosts-file lines and typed input are parsed, along with the address and hostname
// rules they build on. Each table function fills rows, and Qt Test runs the slot of the same name
// once per row. File lines go through both the UTF-16 and the UTF-8 grammar and must give one and
// the same expected value, so a change to one grammar has to be made in the other. Typed input has
// stricter rules of its own and a default address. The metatype declarations let the optional
// results travel through the table columns.
Q_DECLARE_METATYPE(std::optional<ParsedEntry>)
Q_DECLARE_METATYPE(std::optional<ParsedInput>)

namespace {
// Builds an expected mapping. Leaving the comment out means that the line has none, while an empty
// string means a mark with nothing after it; the two compare as different.
std::optional<ParsedEntry> entry(const QString &ip, const QStringList &hosts, std::optional<QString> comment = {},
                                 bool enabled = true)
{
    return ParsedEntry{ip, hosts, std::move(comment), enabled};
}

std::optional<ParsedInput> input(const QString &ip, const QStringList &hosts)
{
    return ParsedInput{ip, hosts};
}

// The longest hostname accepted. Rows add a single character to it to reach 254 and be refused.
const QString name253 = QString(u'a').repeated(253);

// The mapping the UTF-8 grammar reads in the line's UTF-8 form, as the document reads its text.
std::optional<ParsedEntry> parsedAsUtf8(const QString &line)
{
    // The split fields are views into these bytes, so the array must stay alive until the strings
    // have been copied out of it.
    const QByteArray utf8 = line.toUtf8();
    const std::optional<Utf8EntryFields> fields = HostsParser::splitEntry(QUtf8StringView(utf8));
    if (!fields)
        return std::nullopt;
    QStringList hosts;
    // A Latin-1 view is enough for a hostname, since accepted names are ASCII; the address and the
    // comment may hold other characters and are converted separately.
    for (QLatin1StringView host : fields->hosts)
        hosts.append(host.toString());
    // Set only when the fields carry a comment, so that an empty comment does not turn into an
    // absent one on the way.
    std::optional<QString> comment;
    if (fields->comment)
        comment = stringOf(*fields->comment);
    return ParsedEntry{stringOf(fields->ip), hosts, comment, fields->enabled};
}
} // namespace

class TestHostsParser : public QObject {
    Q_OBJECT
private slots:
    void parseEntry_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<std::optional<ParsedEntry>>("expected");
        // A typed empty optional, because the value streamed into a row must have exactly the
        // column's type; a bare std::nullopt would not.
        const std::optional<ParsedEntry> none;

        QTest::newRow("plain mapping") << u"127.0.0.1 localhost"_s << entry(u"127.0.0.1"_s, {u"localhost"_s});
        QTest::newRow("tab and a run of spaces between fields")
            << u"10.0.0.5\ta.test   b.test"_s << entry(u"10.0.0.5"_s, {u"a.test"_s, u"b.test"_s});
        QTest::newRow("surrounding whitespace ignored")
            << u"  10.0.0.5 a.test  "_s << entry(u"10.0.0.5"_s, {u"a.test"_s});
        QTest::newRow("commented out with a space")
            << u"# 10.0.0.5 myapp.test"_s << entry(u"10.0.0.5"_s, {u"myapp.test"_s}, {}, false);
        QTest::newRow("commented out without a space")
            << u"#10.0.0.5 myapp.test"_s << entry(u"10.0.0.5"_s, {u"myapp.test"_s}, {}, false);
        QTest::newRow("indented, commented out, with a comment")
            << u"   #   10.0.0.5 myapp.test # dev box"_s
            << entry(u"10.0.0.5"_s, {u"myapp.test"_s}, u"dev box"_s, false);
        QTest::newRow("comment straight after a hostname")
            << u"10.0.0.5 a.test#note"_s << entry(u"10.0.0.5"_s, {u"a.test"_s}, u"note"_s);
        // A mark with nothing behind it still yields a comment, the empty string, which differs
        // from the default of no comment.
        QTest::newRow("empty comment is present")
            << u"10.0.0.5 a.test #"_s << entry(u"10.0.0.5"_s, {u"a.test"_s}, u""_s);
        QTest::newRow("zone suffix kept") << u"fe80::1%lo0 localhost"_s << entry(u"fe80::1%lo0"_s, {u"localhost"_s});
        // "is", "the" and "gateway" all pass the hostname rule, so this sentence cannot be told
        // from a mapping that is switched off.
        QTest::newRow("commented prose that looks like a mapping")
            << u"# 10.0.0.1 is the gateway"_s << entry(u"10.0.0.1"_s, {u"is"_s, u"the"_s, u"gateway"_s}, {}, false);
        QTest::newRow("two marks is a comment") << u"## 10.0.0.5 a.test"_s << none;
        QTest::newRow("two marks with a space between") << u"# # 10.0.0.5 a.test"_s << none;
        QTest::newRow("prose comment") << u"# Host Database"_s << none;
        QTest::newRow("lone mark") << u"#"_s << none;
        QTest::newRow("address without hostname") << u"10.0.0.5"_s << none;
        // The mark ends the fields, so the address is left without any hostname.
        QTest::newRow("hostname inside the comment") << u"10.0.0.5 # a.test"_s << none;
        QTest::newRow("address out of range") << u"999.1.1.1 a.test"_s << none;
        QTest::newRow("one invalid hostname rejects the line") << u"10.0.0.5 good.test bad!name"_s << none;
        QTest::newRow("hostname starting with a hyphen") << u"10.0.0.5 -a.test"_s << none;
        QTest::newRow("hostname starting with a dot") << u"10.0.0.5 .a.test"_s << none;
        QTest::newRow("empty line") << u""_s << none;
        QTest::newRow("only spaces and tabs") << u"  \t \t"_s << none;
        // Unlike the spaces trimmed in the rows below, a carriage return at the end stays in the
        // last field and makes "a.test\r" an invalid hostname.
        QTest::newRow("trailing carriage return") << u"10.0.0.5 a.test\r"_s << none;
        QTest::newRow("non-breaking spaces at the ends are trimmed")
            << u"\u00a010.0.0.5 a.test\u00a0"_s << entry(u"10.0.0.5"_s, {u"a.test"_s});
        // Wider Unicode spaces are trimmed at the ends but do not separate fields. The whole text
        // is thus one field, which is no address.
        QTest::newRow("non-breaking space between fields") << u"10.0.0.5\u00a0a.test"_s << none;
        QTest::newRow("ideographic space trimmed") << u"\u300010.0.0.5 a.test"_s << entry(u"10.0.0.5"_s, {u"a.test"_s});
        QTest::newRow("hostname of 253 characters") << u"10.0.0.5 "_s + name253 << entry(u"10.0.0.5"_s, {name253});
        // One "a" in front of the 253 makes 254 characters, one past the limit.
        QTest::newRow("hostname of 254 characters") << u"10.0.0.5 a"_s + name253 << none;
        QTest::newRow("underscore and trailing hyphen")
            << u"10.0.0.5 _ a-"_s << entry(u"10.0.0.5"_s, {u"_"_s, u"a-"_s});
        // The _s literal takes its length from the compiler, so the text goes on after the NUL
        // instead of stopping there.
        QTest::newRow("address with NUL inside") << u"10.0.0.5\0x a.test"_s << none;
        QTest::newRow("several marks in the comment")
            << u"10.0.0.5 a.test # one # two"_s << entry(u"10.0.0.5"_s, {u"a.test"_s}, u"one # two"_s);
        // U+2003, U+3000 and U+202F take one unit each in UTF-16 but three bytes in UTF-8. The
        // byte grammar must recognise them whole, from either end, to trim what the other one
        // trims.
        QTest::newRow("spaces of three bytes in UTF-8 around a switched-off line")
            << u"\u2003#\u3000 10.0.0.5 a.test\u202f"_s << entry(u"10.0.0.5"_s, {u"a.test"_s}, {}, false);
        // The emoji is a surrogate pair in UTF-16 and four bytes in UTF-8, and the accented letter
        // is two bytes. Trimming must stop at them without cutting into either.
        QTest::newRow("comment of other scripts, trimmed of their spaces")
            << u"10.0.0.5 a.test #\u3000caf\u00e9 \U0001F600\u00a0"_s
            << entry(u"10.0.0.5"_s, {u"a.test"_s}, u"caf\u00e9 \U0001F600"_s);
        // U+FEFF does not count as whitespace, so trimming the comment stops in front of it.
        QTest::newRow("comment starting with a byte-order mark keeps it")
            << u"10.0.0.5 a.test # \ufeffnote"_s << entry(u"10.0.0.5"_s, {u"a.test"_s}, u"\ufeffnote"_s);
        QTest::newRow("zone of other scripts")
            << u"fe80::1%\u00e9th0 a.test"_s << entry(u"fe80::1%\u00e9th0"_s, {u"a.test"_s});
        // For the same reason the mark stays attached to the address here, and the field is no
        // longer a valid address.
        QTest::newRow("byte-order mark before the address") << u"\ufeff10.0.0.5 a.test"_s << none;
        QTest::newRow("letter of another script in a hostname") << u"10.0.0.5 caf\u00e9.test"_s << none;
        QTest::newRow("ideographic space between fields") << u"10.0.0.5\u3000a.test"_s << none;
    }

    // The UTF-8 grammar, which the document reads its text with, reads every line as this one does.
    void parseEntry()
    {
        QFETCH(QString, line);
        QFETCH(std::optional<ParsedEntry>, expected);
        // The two comparisons share one expected value, so a row added to the table covers both
        // grammars at once.
        QCOMPARE(HostsParser::parseEntry(line), expected);
        QCOMPARE(parsedAsUtf8(line), expected);
    }

    void isValidIP_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("IPv4") << u"10.0.0.5"_s << true;
        QTest::newRow("IPv6 loopback") << u"::1"_s << true;
        QTest::newRow("IPv4 with zone") << u"10.0.0.1%en0"_s << true;
        QTest::newRow("IPv6 with zone") << u"fe80::1%en0"_s << true;
        // Together with the trailing percent below, this pins down how loosely a zone is read: a
        // percent sign at either end does not spoil an otherwise valid address, while text made of
        // percent signs alone is refused.
        QTest::newRow("leading percent") << u"%10.0.0.1"_s << true;
        QTest::newRow("trailing percent") << u"fe80::1%"_s << true;
        QTest::newRow("IPv4-mapped IPv6") << u"::ffff:10.0.0.1"_s << true;
        QTest::newRow("octet above 255") << u"10.0.0.256"_s << false;
        QTest::newRow("shortened IPv4") << u"10.1"_s << false;
        QTest::newRow("CIDR suffix") << u"10.0.0.0/8"_s << false;
        QTest::newRow("hostname") << u"localhost"_s << false;
        QTest::newRow("empty") << u""_s << false;
        QTest::newRow("only percent signs") << u"%%"_s << false;
        // U+FF11 is a digit to Unicode, but an address takes ASCII digits only.
        QTest::newRow("full-width digits") << u"\uff11.0.0.1"_s << false;
        QTest::newRow("very long text") << QString(u'1').repeated(5000) << false;
    }

    void isValidIP()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(HostsParser::isValidIP(text), valid);
    }

    void isValidHostname_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ordinary") << u"myapp.test"_s << true;
        QTest::newRow("upper case") << u"MyApp.Test"_s << true;
        QTest::newRow("single underscore") << u"_"_s << true;
        QTest::newRow("ends in a hyphen") << u"a-"_s << true;
        // Only the first character has a rule of its own, against a hyphen or a dot. The rows from
        // here on show that a dot at the end, two dots in a row and labels over 63 characters
        // pass, so the total length is the one limit on size.
        QTest::newRow("ends in a dot") << u"a.test."_s << true;
        QTest::newRow("consecutive dots") << u"a..test"_s << true;
        // An address with an octet out of range still passes as a hostname. parseInput depends on
        // this for its row "out-of-range address is a hostname".
        QTest::newRow("only digits and dots") << u"10.0.0.256"_s << true;
        QTest::newRow("label over 63 characters") << QString(u'b').repeated(100) << true;
        QTest::newRow("253 characters") << name253 << true;
        // 253 plus 1 characters, the first length refused.
        QTest::newRow("254 characters") << name253 + u'a' << false;
        QTest::newRow("empty") << u""_s << false;
        QTest::newRow("leading hyphen") << u"-a"_s << false;
        QTest::newRow("leading dot") << u".a"_s << false;
        QTest::newRow("non-ASCII letter") << u"caf\u00e9.test"_s << false;
        QTest::newRow("mark") << u"a#b"_s << false;
        QTest::newRow("line feed") << u"a\nb"_s << false;
    }

    void isValidHostname()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(HostsParser::isValidHostname(text), valid);
    }

    void parseInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<ParsedInput>>("expected");
        const std::optional<ParsedInput> none;

        QTest::newRow("bare hostname") << u"myapp.test"_s << input(u"127.0.0.1"_s, {u"myapp.test"_s});
        QTest::newRow("address and hostname") << u"10.0.0.5 myapp.test"_s << input(u"10.0.0.5"_s, {u"myapp.test"_s});
        QTest::newRow("address and two hostnames")
            << u"10.0.0.5 a.test b.test"_s << input(u"10.0.0.5"_s, {u"a.test"_s, u"b.test"_s});
        QTest::newRow("two bare hostnames") << u"a.test b.test"_s << input(u"127.0.0.1"_s, {u"a.test"_s, u"b.test"_s});
        QTest::newRow("IPv6 loopback") << u"::1 loop.test"_s << input(u"::1"_s, {u"loop.test"_s});
        QTest::newRow("IPv6 with zone") << u"fe80::1%en0 lan.test"_s << input(u"fe80::1%en0"_s, {u"lan.test"_s});
        // Nothing is folded or merged at this stage, so both spellings come back in the order
        // typed.
        QTest::newRow("letter case and duplicates kept")
            << u"MyApp.Test myapp.test"_s << input(u"127.0.0.1"_s, {u"MyApp.Test"_s, u"myapp.test"_s});
        QTest::newRow("tabs and runs of spaces") << u"\t10.0.0.5  \t a.test "_s << input(u"10.0.0.5"_s, {u"a.test"_s});
        QTest::newRow("out-of-range address is a hostname")
            << u"10.0.0.256 myapp.test"_s << input(u"127.0.0.1"_s, {u"10.0.0.256"_s, u"myapp.test"_s});
        // A valid address is always taken as the address. It does not fall back to being a
        // hostname, although digits and dots would pass that rule.
        QTest::newRow("address without hostname") << u"10.0.0.5"_s << none;
        QTest::newRow("address with an invalid hostname") << u"10.0.0.5 bad!name"_s << none;
        // One bad name rejects the whole input; the valid "a.test" is not returned by itself.
        QTest::newRow("hostnames with one invalid") << u"a.test b!test"_s << none;
        QTest::newRow("leading hyphen") << u"-a.test"_s << none;
        QTest::newRow("empty") << u""_s << none;
        QTest::newRow("only spaces and tabs") << u" \t "_s << none;
        QTest::newRow("line break inside") << u"a.test\nb.test"_s << none;
        // Typed text has no place for a comment, whereas parseEntry accepts the same text as a
        // line of the file.
        QTest::newRow("typed comment") << u"10.0.0.5 a.test # note"_s << none;
        // A zone may hold almost anything, so characters with a meaning in the file are refused
        // apart from the address rule. Written out, this mark would start a comment and cut off
        // the hostname.
        QTest::newRow("mark in the zone") << u"::%# a.test"_s << none;
        QTest::newRow("line feed in the zone") << u"fe80::1%\n10.6.6.6 evil.test"_s << none;
        QTest::newRow("NUL in the zone") << u"fe80::1%\0 a.test"_s << none;
        // A carriage return does not end a line here, so it stays part of the address.
        QTest::newRow("carriage return in the zone is kept")
            << u"fe80::1%\r a.test"_s << input(u"fe80::1%\r"_s, {u"a.test"_s});
    }

    void parseInput()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<ParsedInput>, expected);
        QCOMPARE(HostsParser::parseInput(text), expected);
    }

    // Lines of megabytes, NUL bytes and long runs of marks must come back quickly with an answer.
    void hostileLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("isEntry");
        // 4 << 20 is 4,194,304 characters.
        QTest::newRow("four megabytes of marks") << QString(u'#').repeated(4 << 20) << false;
        // 2 << 20 repeats of " a" give 2,097,152 valid one-letter hostnames, so this line has to
        // be parsed to its very end and accepted.
        QTest::newRow("a mapping with two million hostnames") << u"10.0.0.5"_s + u" a"_s.repeated(2 << 20) << true;
        QTest::newRow("NUL bytes") << QString(u'\0').repeated(1 << 20) << false;
        // The hostname after the long field is valid, so the refusal rests on the address alone.
        QTest::newRow("one field of four megabytes") << QString(u'1').repeated(4 << 20) + u" a.test"_s << false;
    }

    void hostileLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, isEntry);
        // Comparing only whether there is a result spares the table an expected list of two
        // million names.
        QCOMPARE(HostsParser::parseEntry(line).has_value(), isEntry);
    }
};

// Printing optional results makes a failed comparison readable.
namespace QTest {
// Qt Test frees the returned text with delete[], so every path has to return a copy made by
// qstrdup, even for a fixed string.
template<> char *toString(const std::optional<ParsedEntry> &value)
{
    if (!value)
        return qstrdup("no entry");
    // The call with several arguments replaces all placeholders in one pass. Chained calls would
    // look for placeholders again in text already inserted, and a zone such as "%1" could be
    // mistaken for one. Quotes around a present comment keep an empty one apart from "absent".
    const QString text = u"ip %1, hosts [%2], comment %3, %4"_s.arg(
        value->ip, value->hosts.join(u", "), value->comment ? u'"' + *value->comment + u'"' : u"absent"_s,
        value->enabled ? u"enabled"_s : u"disabled"_s);
    return qstrdup(text.toUtf8().constData());
}

template<> char *toString(const std::optional<ParsedInput> &value)
{
    if (!value)
        return qstrdup("nothing");
    // The temporary byte array lives until the end of this statement, long enough for qstrdup to
    // copy it.
    return qstrdup(u"ip %1, hosts [%2]"_s.arg(value->ip, value->hosts.join(u", ")).toUtf8().constData());
}
} // namespace QTest

// Runs the slots without a GUI application. The moc output is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestHostsParser)
#include "tst_hostsparser.moc"
