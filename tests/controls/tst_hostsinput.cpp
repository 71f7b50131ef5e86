// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/HostsInput.h"
#include "controls/HostsInputPreview.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

// Checks how typed text becomes an address with hostnames, and how the preview's list model
// follows an edit of that text. The parser is compared with a table of expected results. The model
// is filled with one text, then given a second while signal spies count its row changes. The
// parser also serves as the reference for whether the preview holds a mapping. Each row makes its
// own objects, so rows do not depend on each other.
class TestHostsInput : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void previewKeepsTheChipsThatStay_data();
    void previewKeepsTheChipsThatStay();
};

void TestHostsInput::parse_data()
{
    // ip and hosts are compared where parses is true; the rows that do not parse leave them empty.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QStringList>("hosts");

    const QStringList myapp{QStringLiteral("myapp.test")};
    QTest::newRow("bare hostname") << "myapp.test" << true << "127.0.0.1" << myapp;
    QTest::newRow("address and two hostnames")
        << "10.0.0.5 myapp.test api.test" << true << "10.0.0.5" << QStringList{"myapp.test", "api.test"};
    QTest::newRow("spaces and tabs around") << " \t myapp.test\t " << true << "127.0.0.1" << myapp;
    QTest::newRow("no-break and ideographic spaces around")
        << QString::fromUtf8("\u00a0myapp.test\u3000") << true << "127.0.0.1" << myapp;
    // Line breaks at either end make the whole text no mapping, unlike the spaces and tabs above,
    // which are dropped.
    QTest::newRow("trailing line feed is not trimmed") << "myapp.test\n" << false << QString() << QStringList();
    QTest::newRow("leading carriage return is not trimmed") << "\rmyapp.test" << false << QString() << QStringList();
    QTest::newRow("address without hostname") << "10.0.0.5" << false << QString() << QStringList();
    // One bad name rejects the whole line; a.test is not kept on its own.
    QTest::newRow("one invalid hostname") << "10.0.0.5 a.test bad!name" << false << QString() << QStringList();
    QTest::newRow("only spaces and tabs") << " \t " << false << QString() << QStringList();
}

void TestHostsInput::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(QString, ip);
    QFETCH(QStringList, hosts);

    const QVariant result = HostsInput().parse(text);
    QCOMPARE(result.isValid(), parses);
    if (parses) {
        const QVariantMap map = result.toMap();
        QCOMPARE(map.value(QStringLiteral("ip")).toString(), ip);
        QCOMPARE(map.value(QStringLiteral("hosts")).toStringList(), hosts);
    }
}

// Each edit of the text changes only the chips whose hostname came, went or moved; the view animates
// exactly those. The counts are of the model's signals for the edit from `before` to `after`.
void TestHostsInput::previewKeepsTheChipsThatStay_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("moved");
    QTest::addColumn<int>("changed");

    // The chips expected after the edit, address first. Five of the six rows end with these,
    // reached by different changes.
    const QStringList ab{"10.0.0.5", "a.test", "b.test"};
    QTest::newRow("a hostname added") << "10.0.0.5 a.test"
                                      << "10.0.0.5 a.test b.test" << ab << 1 << 0 << 0 << 0;
    QTest::newRow("a hostname taken out") << "10.0.0.5 a.test c.test b.test"
                                          << "10.0.0.5 a.test b.test" << ab << 0 << 1 << 0 << 0;
    // A swap has to arrive as one move, not as a removal and an insertion.
    QTest::newRow("two hostnames swapped") << "10.0.0.5 b.test a.test"
                                           << "10.0.0.5 a.test b.test" << ab << 0 << 0 << 1 << 0;
    QTest::newRow("the address changed alone") << "10.0.0.6 a.test b.test"
                                               << "10.0.0.5 a.test b.test" << ab << 0 << 0 << 0 << 1;
    QTest::newRow("a hostname typed twice")
        << "10.0.0.5 a.test"
        << "10.0.0.5 a.test a.test" << QStringList{"10.0.0.5", "a.test", "a.test"} << 1 << 0 << 0 << 0;
    QTest::newRow("no mapping: the last chips stay to fade out") << "10.0.0.5 a.test b.test"
                                                                 << "10.0.0.5 a.test bad!" << ab << 0 << 0 << 0 << 0;
}

void TestHostsInput::previewKeepsTheChipsThatStay()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, chips);
    QFETCH(int, inserted);
    QFETCH(int, removed);
    QFETCH(int, moved);
    QFETCH(int, changed);

    HostsInputPreview preview;
    // Checks the model's consistency at each of its signals and reports a breach as a test
    // failure. It is attached before the first text so that it sees the filling as well.
    QAbstractItemModelTester tester(&preview, QAbstractItemModelTester::FailureReportingMode::QtTest);
    preview.setText(before);
    QVERIFY(preview.isMapping());
    // The spies start after the first text is in, so they count the edit alone.
    QSignalSpy insertedSpy(&preview, &QAbstractItemModel::rowsInserted);
    QSignalSpy removedSpy(&preview, &QAbstractItemModel::rowsRemoved);
    QSignalSpy movedSpy(&preview, &QAbstractItemModel::rowsMoved);
    QSignalSpy changedSpy(&preview, &QAbstractItemModel::dataChanged);
    QSignalSpy resetSpy(&preview, &QAbstractItemModel::modelReset);
    preview.setText(after);

    QStringList shown;
    for (int row = 0; row < preview.rowCount(); ++row)
        shown.append(preview.index(row).data(HostsInputPreview::LabelRole).toString());
    QCOMPARE(shown, chips);
    // These count signals, not rows: two neighbouring rows inserted in one step would count as
    // one.
    QCOMPARE(insertedSpy.size(), inserted);
    QCOMPARE(removedSpy.size(), removed);
    QCOMPARE(movedSpy.size(), moved);
    QCOMPARE(changedSpy.size(), changed);
    // A reset would make a view drop all its chips and build them anew, with nothing left to
    // animate.
    QCOMPARE(resetSpy.size(), 0);
    QCOMPARE(preview.isMapping(), HostsInput().parse(after).isValid());
}

QTEST_GUILESS_MAIN(TestHostsInput)
#include "tst_hostsinput.moc"
