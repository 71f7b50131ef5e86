// SPDX-License-Identifier: GPL-3.0-or-later
// The write limit said before Apply: the store's message at and over the limit, after edits that cross it,
// and the sizes it gives.
#include "StoreFixture.h"

#include "model/WriteLimit.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// These 16 bytes include the line feed; fileOf() and stagedEditsCrossTheLimit() both count with
// that size.
const QByteArray mapping = "10.0.0.1 a.test\n";

// A file of `bytes` UTF-8 bytes as the store writes it: a mapping and a comment line that fills the rest,
// written with `ending` after it.
QByteArray fileOf(qsizetype bytes, const QByteArray &ending = "\n")
{
    // The 3 stands for the "# " and a one-byte ending. For 200,000 bytes the filler is 199,981,
    // and 16 + 2 + 199,981 + 1 gives 200,000. With another ending the file differs from `bytes`:
    // an empty one makes it a byte shorter, four line feeds make it three bytes longer. `bytes`
    // must be at least 19, or the filler would be negative.
    const qsizetype filler = bytes - mapping.size() - 3;
    return mapping + "# " + QByteArray(filler, 'x') + ending;
}

} // namespace

class TestWriteLimit : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each data row. formattedSize() changes the default locale, and the
    // messages expected elsewhere, such as "3.0 MB", need the decimal point of the C locale.
    void init() { QLocale::setDefault(QLocale::c()); }

    void messageAtTheLimit_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // Both figures read 200 KB because the size is rounded; the message starts at exactly
        // 200,000 bytes, and 199,999 is still accepted.
        const QString over = u"This file is too large for Vandrell to write (200 KB; the limit is 200 KB)."_s;
        QTest::newRow("199,999 bytes") << fileOf(199'999) << QString();
        QTest::newRow("200,000 bytes") << fileOf(200'000) << over;
        // What is measured is what would be written, which ends in one line feed.
        QTest::newRow("199,999 bytes and more final line feeds") << fileOf(199'999, "\n\n\n\n") << QString();
        // The file has 199,998 bytes, and the line feed added on writing brings it to 199,999,
        // still under the limit.
        QTest::newRow("199,998 bytes without a final line feed") << fileOf(199'999, "") << QString();
        QTest::newRow("3,000,000 bytes")
            << fileOf(3'000'000) << u"This file is too large for Vandrell to write (3.0 MB; the limit is 200 KB)."_s;
        QTest::newRow("a few lines") << mapping << QString();
    }

    void messageAtTheLimit()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        StoreFixture fixture(content);
        const auto store = fixture.makeStore();
        QCOMPARE(store->writeLimitMessage(), message);
        QCOMPARE(store->document().serializedUtf8Size(), store->serialized().toUtf8().size());
    }

    // The size is worked out from the edits, without the text: it must be that of the text written.
    void sizeAfterEdits_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("edits");
        // The last line is a switched-off mapping with irregular spacing and a two-byte character
        // in its comment, so a size counted in characters, or from a normalised line, would not
        // match.
        const QByteArray sample = "127.0.0.1 localhost\n10.0.0.1 a.test\n  #  10.0.0.2   c.test # caf\xc3\xa9\n";
        QTest::newRow("nothing") << sample << QStringList{};
        QTest::newRow("switched off and on") << sample << QStringList{u"toggle a.test"_s, u"toggle c.test"_s};
        QTest::newRow("switched twice") << sample << QStringList{u"toggle a.test"_s, u"toggle a.test"_s};
        QTest::newRow("the first line removed")
            << QByteArray("10.0.0.1 a.test\n10.0.0.2 b.test") << QStringList{u"remove a.test"_s};
        QTest::newRow("the last line removed, no final line feed")
            << QByteArray("10.0.0.1 a.test\n10.0.0.2 b.test") << QStringList{u"remove b.test"_s};
        QTest::newRow("every line removed")
            << QByteArray("10.0.0.1 a.test\n10.0.0.2 b.test") << QStringList{u"remove a.test"_s, u"remove b.test"_s};
        QTest::newRow("the last line before empty ones removed")
            << QByteArray("# top\n10.0.0.1 a.test\n\n\n") << QStringList{u"remove a.test"_s};
        QTest::newRow("only empty lines left")
            << QByteArray("\n10.0.0.1 a.test\n\n") << QStringList{u"remove a.test"_s};
        QTest::newRow("added, switched off, one removed")
            << sample
            << QStringList{u"add caf\u00e9.test"_s, u"add b.test"_s, u"toggle caf\u00e9.test"_s, u"remove b.test"_s};
        QTest::newRow("added to an empty file") << QByteArray() << QStringList{u"add a.test"_s};
        QTest::newRow("added after empty lines, the line removed")
            << QByteArray("# top\n\n\n") << QStringList{u"add a.test"_s, u"remove a.test"_s};
    }

    void sizeAfterEdits()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, edits);
        StoreFixture fixture(content);
        const auto store = fixture.makeStore();
        for (const QString &edit : edits) {
            // Everything after the first space is the name: "toggle a.test" gives a.test.
            const QString name = edit.section(u' ', 1);
            // The id is looked up anew for each edit, because an entry added by an earlier edit
            // exists only from then on. For an add the id goes unused.
            const QUuid id = entryNamed(*store, name).id;
            if (edit.startsWith(u"add")) {
                QVERIFY(store->add(u"10.0.0.9"_s, {name}));
            } else {
                // A name mistyped in the table would otherwise edit nothing, and the size
                // comparison would still pass.
                QVERIFY2(!id.isNull(), qPrintable(edit));
                if (edit.startsWith(u"toggle"))
                    store->toggle(id);
                else
                    store->remove(id);
            }
            // Checked after every edit and not just at the end, so that an error which a later
            // edit cancels out is still caught.
            QCOMPARE(store->document().serializedUtf8Size(), store->serialized().toUtf8().size());
        }
    }

    // Staged edits move the text across the limit in both directions, and the message follows at once.
    void stagedEditsCrossTheLimit()
    {
        // The smallest size that brings up the message, so removing a single line is enough to
        // clear it.
        StoreFixture fixture(fileOf(200'000));
        const auto store = fixture.makeStore();
        QVERIFY(!store->writeLimitMessage().isEmpty());
        const QUuid id = entryNamed(*store, u"a.test"_s).id;
        store->remove(id);
        QCOMPARE(store->serialized().toUtf8().size(), 200'000 - mapping.size());
        QVERIFY2(store->writeLimitMessage().isEmpty(), "a removal brought the text under the limit");
        // The address and name alone take 45 bytes, more than the 16 freed by the removal, so the
        // 199,984 bytes left grow past 200,000 again.
        QVERIFY(store->add(u"10.0.0.2"_s, {u"a-rather-long-name-for-a-mapping.test"_s}));
        QVERIFY2(!store->writeLimitMessage().isEmpty(), "an added mapping took the text over the limit again");
        // Loading goes back to the file on disk, which still has its 200,000 bytes because the
        // edits were only staged.
        store->load();
        QVERIFY(!store->writeLimitMessage().isEmpty());
    }

    void utf8Size_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << u"10.0.0.1 a.test\n"_s;
        QTest::newRow("two-byte characters") << u"# \u00e9t\u00e9\n"_s;
        QTest::newRow("three-byte characters") << u"# \u20ac\u4e2d\n"_s;
        // Two UTF-16 units that become four bytes together, not three bytes each.
        QTest::newRow("a surrogate pair") << u"# \U0001F600\n"_s;
        // A high surrogate with no partner is replaced on encoding, and the space after it must
        // still be counted as a character of its own.
        QTest::newRow("a lone high surrogate") << QString(u"# \xd83d x"_s);
        // Here no unit follows the high surrogate, so the count must not look past the end of the
        // text.
        QTest::newRow("a lone high surrogate at the end") << QString(u"# \xd83d"_s);
        QTest::newRow("a lone low surrogate") << QString(u"# \xde00 x"_s);
        QTest::newRow("empty") << QString();
    }

    // The size counted is that of the bytes written.
    void utf8Size()
    {
        QFETCH(QString, text);
        QCOMPARE(WriteLimit::utf8Size(text), text.toUtf8().size());
    }

    void formattedSize_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("the limit") << u"C"_s << qsizetype(199'999) << u"200 KB"_s;
        QTest::newRow("kilobytes") << u"C"_s << qsizetype(451'400) << u"451 KB"_s;
        QTest::newRow("just under a megabyte") << u"C"_s << qsizetype(999'499) << u"999 KB"_s;
        // Rounded to whole kilobytes this would read 1000 KB, so the unit changes here, at 999,500
        // bytes, and not at 1,000,000.
        QTest::newRow("a megabyte") << u"C"_s << qsizetype(999'500) << u"1.0 MB"_s;
        QTest::newRow("megabytes") << u"C"_s << qsizetype(3'040'000) << u"3.0 MB"_s;
        QTest::newRow("German decimals") << u"de_DE"_s << qsizetype(3'040'000) << u"3,0 MB"_s;
        // Megabytes are the largest unit used: the number grows a thousands separator instead of
        // moving on to gigabytes.
        QTest::newRow("German thousands") << u"de_DE"_s << qsizetype(1'234'500'000) << u"1.234,5 MB"_s;
    }

    void formattedSize()
    {
        QFETCH(QString, locale);
        QFETCH(qsizetype, bytes);
        QFETCH(QString, text);
        // formattedSize() takes no locale and follows the default one, so the row's locale is set
        // here; init() puts the C locale back before the next row.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(WriteLimit::formattedSize(bytes), text);
    }
};

QTEST_GUILESS_MAIN(TestWriteLimit)
#include "tst_writelimit.moc"
