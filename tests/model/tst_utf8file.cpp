// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file again against the text it held: the known text itself when the bytes are exactly its UTF-8,
// the file's own text (or nothing, when it is not UTF-8) in every other case.
#include "StoreFixture.h"

#include "model/Utf8File.h"

using namespace Qt::StringLiterals;

namespace {

// The text is compared in pieces of 65,536 UTF-16 units; these put a piece's end where the text makes it hard.
QString longText(qsizetype units, const QString &end)
{
    return QString(units, u'a') + end;
}

} // namespace

class TestUtf8File : public QObject {
    Q_OBJECT
private slots:
    void readAgainstKnownText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("known");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isKnown");

        const QString accented = u"10.0.0.5 caf\u00e9.test \U0001F600\n"_s;
        const QString acrossPieces = longText(65535, u"\U0001F600\n"_s);
        QTest::newRow("the same bytes") << accented.toUtf8() << accented << true << accented << true;
        QTest::newRow("an empty file") << QByteArray() << accented << true << QString() << false;
        QTest::newRow("a byte more at the end")
            << accented.toUtf8() + "x" << accented << true << accented + u"x"_s << false;
        QTest::newRow("a byte less at the end")
            << accented.toUtf8().chopped(1) << accented << true << accented.chopped(1) << false;
        QTest::newRow("one letter changed")
            << u"10.0.0.5 cafe.test"_s.toUtf8() << u"10.0.0.5 cafa.test"_s << true << u"10.0.0.5 cafe.test"_s << false;
        QTest::newRow("a byte-order mark, kept as a character")
            << "\xEF\xBB\xBF" + accented.toUtf8() << u"\uFEFF"_s + accented << true << u"\uFEFF"_s + accented << true;
        QTest::newRow("a byte-order mark more")
            << "\xEF\xBB\xBF" + accented.toUtf8() << accented << true << u"\uFEFF"_s + accented << false;
        QTest::newRow("a character of two units across two pieces")
            << acrossPieces.toUtf8() << acrossPieces << true << acrossPieces << true;
        QTest::newRow("a difference after the first piece")
            << longText(70000, u"b"_s).toUtf8() << longText(70000, u"c"_s) << true << longText(70000, u"b"_s) << false;
        QTest::newRow("not UTF-8 where the text was")
            << QByteArray("10.0.0.5 caf\xE9") << u"10.0.0.5 caf\u00e9"_s << false << QString() << false;
        // No file decodes to a lone surrogate, so no file holds such a text, not even the bytes of the
        // replacement character its encoder writes for it.
        QTest::newRow("a lone surrogate in the text")
            << QByteArray("a\xEF\xBF\xBD"
                          "b")
            << u"a"_s + QChar(0xD800) + u"b"_s << true << u"a\uFFFDb"_s << false;
        QTest::newRow("a lone surrogate at the end of the text")
            << QByteArray("\xC3\xA9") << u"\u00e9"_s + QChar(0xD800) << true << u"\u00e9"_s << false;
    }

    void readAgainstKnownText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, known);
        QFETCH(bool, readable);
        QFETCH(QString, text);
        QFETCH(bool, isKnown);
        StoreFixture fixture(bytes);
        // A text of its own, as a decoded file is: the literals of the table share no data with anything.
        const QString held(known.constData(), known.size());

        const std::optional<QString> read = readUtf8File(fixture.path(), held);
        QCOMPARE(read.has_value(), readable);
        if (!read)
            return;
        QCOMPARE(*read, text);
        QCOMPARE(read->isSharedWith(held), isKnown);
        const std::optional<QString> alone = readUtf8File(fixture.path());
        QVERIFY2(alone && *alone == *read, "read against a text or alone, a file gives the same text");

        // The bytes the document holds: those of the file, the known ones themselves where they are equal.
        const QByteArray heldBytes(known.toUtf8().constData(), known.toUtf8().size());
        const std::optional<QByteArray> readBytes = readUtf8Bytes(fixture.path(), heldBytes);
        QVERIFY(readBytes);
        QCOMPARE(*readBytes, bytes);
        QCOMPARE(readBytes->isSharedWith(heldBytes), bytes == heldBytes);
        QCOMPARE(readUtf8Bytes(fixture.path()), std::optional<QByteArray>(bytes));
    }

    // Bytes that are not strict UTF-8 are refused as the decoder refuses them: overlong forms, surrogates,
    // code points above U+10FFFF, sequences cut short.
    void refusesWhatIsNotUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("overlong NUL") << QByteArray("a \xC0\x80");
        QTest::newRow("overlong slash of three bytes") << QByteArray("\xE0\x80\xAF");
        QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80");
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
        QTest::newRow("cut short at the end") << QByteArray("10.0.0.5 a.test\n\xE2\x80");
        QTest::newRow("a continuation byte alone") << QByteArray("\x80");
        QTest::newRow("a byte never in UTF-8") << QByteArray("\xFF");
    }

    void refusesWhatIsNotUtf8()
    {
        QFETCH(QByteArray, bytes);
        StoreFixture fixture(bytes);
        QCOMPARE(readUtf8File(fixture.path()), std::nullopt);
        QCOMPARE(readUtf8Bytes(fixture.path()), std::nullopt);
        QCOMPARE(readUtf8Bytes(fixture.path(), bytes + "x"), std::nullopt);
    }

    void missingFile()
    {
        StoreFixture fixture("10.0.0.5 a.test\n");
        QVERIFY(QFile::remove(fixture.path()));
        QCOMPARE(readUtf8File(fixture.path(), u"10.0.0.5 a.test\n"_s), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestUtf8File)
#include "tst_utf8file.moc"
