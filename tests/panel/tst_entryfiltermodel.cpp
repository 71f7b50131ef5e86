// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreFixture.h"

#include "panel/EntryFilterModel.h"
#include "panel/EntryListModel.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray sample = "127.0.0.1 localhost\n"
                          "::1 localhost\n"
                          "10.0.0.1 Alpha.test www.alpha.test\n"
                          "10.0.0.2 bravo.test\n"
                          "# 192.168.1.3 charlie.lan\n"
                          "10.0.0.4 delta3.test\n";

// The first hostname of every row, with the address for the system rows, which share their names.
QStringList shownRows(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        rows << model.data(index, EntryListModel::HostnamesRole).toStringList().value(0);
        if (model.data(index, EntryListModel::IsSystemRole).toBool())
            rows.last() = model.data(index, EntryListModel::IpRole).toString() + u' ' + rows.last();
    }
    return rows;
}

QList<QUuid> rowIds(const QAbstractItemModel &model)
{
    QList<QUuid> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.data(model.index(row, 0), EntryListModel::EntryIdRole).toUuid();
    return ids;
}

// An entry list of the store with a filter over it, checked by Qt's model tester throughout.
struct FilteredList {
    FilteredList(HostsStore &store, EntryListModel::Kind kind, const QString &text)
    {
        source.setKind(kind);
        source.setStore(&store);
        filter.setSourceModel(&source);
        filter.setFilterText(text);
    }
    EntryListModel source;
    EntryFilterModel filter;
    QAbstractItemModelTester tester{&filter, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

} // namespace

class TestEntryFilterModel : public QObject {
    Q_OBJECT
private slots:
    void filter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("custom");
        QTest::addColumn<QStringList>("system");
        const QStringList bothSystem{u"127.0.0.1 localhost"_s, u"::1 localhost"_s};
        QTest::newRow("no text: every row")
            << QString() << QStringList{u"Alpha.test"_s, u"bravo.test"_s, u"delta3.test"_s, u"charlie.lan"_s}
            << bothSystem;
        QTest::newRow("part of a first hostname") << u"lph"_s << QStringList{u"Alpha.test"_s} << QStringList();
        QTest::newRow("part of a later hostname") << u"www."_s << QStringList{u"Alpha.test"_s} << QStringList();
        QTest::newRow("part of an address") << u"168.1"_s << QStringList{u"charlie.lan"_s} << QStringList();
        QTest::newRow("letter case ignored") << u"ALPHA.T"_s << QStringList{u"Alpha.test"_s} << QStringList();
        QTest::newRow("in an address of one row and a hostname of another")
            << u"3"_s << QStringList{u"delta3.test"_s, u"charlie.lan"_s} << QStringList();
        QTest::newRow("switched-off rows match too") << u"lan"_s << QStringList{u"charlie.lan"_s} << QStringList();
        QTest::newRow("no match") << u"zulu"_s << QStringList() << QStringList();
        QTest::newRow("system rows follow the filter") << u"localhost"_s << QStringList() << bothSystem;
        QTest::newRow("a system row by its address") << u"::"_s << QStringList() << QStringList{u"::1 localhost"_s};
        QTest::newRow("spaces around the text ignored")
            << u"  bravo\t"_s << QStringList{u"bravo.test"_s} << QStringList();
        QTest::newRow("only spaces: every row")
            << u"   "_s << QStringList{u"Alpha.test"_s, u"bravo.test"_s, u"delta3.test"_s, u"charlie.lan"_s}
            << bothSystem;
    }

    void filter()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, custom);
        QFETCH(QStringList, system);
        StoreFixture fixture(sample);
        const auto store = fixture.makeStore();
        FilteredList customList(*store, EntryListModel::Kind::Custom, text);
        FilteredList systemList(*store, EntryListModel::Kind::System, text);
        QCOMPARE(shownRows(customList.filter), custom);
        QCOMPARE(customList.filter.count(), custom.size());
        QCOMPARE(shownRows(systemList.filter), system);
    }

    // The text searched is a line's address and hostnames: never its comment, the mark of a switched-off
    // line or the separators between fields; beyond ASCII the letter case is ignored too.
    void matchesOnlyTheFields_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("custom");
        const QByteArray commented = "10.0.0.1 alpha.test # Reported by Bravo\n#\t10.0.0.2 bravo.test\n";
        QTest::newRow("not the comment") << commented << u"report"_s << QStringList();
        QTest::newRow("a hostname named in another line's comment")
            << commented << u"BRAVO"_s << QStringList{u"bravo.test"_s};
        QTest::newRow("not the mark of a switched-off line") << commented << u"#"_s << QStringList();
        QTest::newRow("not across two fields") << commented << u"1 alpha"_s << QStringList();
        QTest::newRow("the end of the last hostname")
            << commented << u"test"_s << QStringList{u"alpha.test"_s, u"bravo.test"_s};
        const QByteArray zoned = "fe80::1%\xc3\x89th0 alpha.test\nfe80::2%eth1 bravo.test\n";
        QTest::newRow("a zone beyond ASCII, letter case ignored")
            << zoned << u"%\u00e9TH"_s << QStringList{u"alpha.test"_s};
        QTest::newRow("an ASCII text beside a zone beyond ASCII") << zoned << u"ETH"_s << QStringList{u"bravo.test"_s};
    }

    void matchesOnlyTheFields()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QFETCH(QStringList, custom);
        StoreFixture fixture(file);
        const auto store = fixture.makeStore();
        FilteredList list(*store, EntryListModel::Kind::Custom, text);
        QCOMPARE(shownRows(list.filter), custom);
    }

    void textChangesRefilter()
    {
        StoreFixture fixture(sample);
        const auto store = fixture.makeStore();
        FilteredList list(*store, EntryListModel::Kind::Custom, u"a"_s);
        QSignalSpy counts(&list.filter, &EntryFilterModel::countChanged);
        QSignalSpy reset(&list.filter, &QAbstractItemModel::modelReset);
        const QUuid alpha = rowIds(list.filter).first();
        list.filter.setFilterText(u"al"_s);
        QCOMPARE(shownRows(list.filter), QStringList{u"Alpha.test"_s});
        list.filter.setFilterText(u"AL"_s);
        QCOMPARE(shownRows(list.filter), QStringList{u"Alpha.test"_s});
        list.filter.setFilterText(QString());
        QCOMPARE(list.filter.count(), 4);
        QCOMPARE(counts.size(), 2);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(rowIds(list.filter).first(), alpha);
        QCOMPARE(store->serialized().toUtf8(), sample);
    }

    // A switched row moves where it sorts among the rows shown and stays shown; a removed one goes.
    void editsWhileFiltered()
    {
        StoreFixture fixture(sample);
        const auto store = fixture.makeStore();
        FilteredList list(*store, EntryListModel::Kind::Custom, u"test"_s);
        QSignalSpy moved(&list.filter, &QAbstractItemModel::rowsMoved);
        QSignalSpy removed(&list.filter, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&list.filter, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&list.filter, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&list.filter, &QAbstractItemModel::modelReset);

        store->toggle(entryNamed(*store, u"Alpha.test"_s).id);
        list.source.update();
        QCOMPARE(shownRows(list.filter), (QStringList{u"bravo.test"_s, u"delta3.test"_s, u"Alpha.test"_s}));
        QCOMPARE(moved.size(), 1);
        QVERIFY(!changed.isEmpty());
        QVERIFY(!list.filter.data(list.filter.index(2, 0), EntryListModel::IsEnabledRole).toBool());

        store->remove(entryNamed(*store, u"delta3.test"_s).id);
        list.source.update();
        QCOMPARE(shownRows(list.filter), (QStringList{u"bravo.test"_s, u"Alpha.test"_s}));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 1);

        // Rows switched outside the filter move nothing that is shown.
        store->toggle(entryNamed(*store, u"charlie.lan"_s).id);
        list.source.update();
        QCOMPARE(moved.size(), 1);

        QVERIFY(store->add(u"127.0.0.1"_s, {u"echo.test"_s}));
        QVERIFY(store->add(u"127.0.0.1"_s, {u"foxtrot.lan"_s}));
        list.source.update();
        QCOMPARE(shownRows(list.filter), (QStringList{u"bravo.test"_s, u"echo.test"_s, u"Alpha.test"_s}));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(reset.size(), 0);
        QVERIFY2(store->serialized().contains(u"foxtrot.lan"_s), "the filter hides rows, it never drops them");
    }

    // Without a text the rows and their changes pass through as they are, so transitions still play.
    void noTextPassesChangesThrough()
    {
        StoreFixture fixture(sample);
        const auto store = fixture.makeStore();
        FilteredList list(*store, EntryListModel::Kind::Custom, QString());
        QSignalSpy moved(&list.filter, &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(&list.filter, &QAbstractItemModel::modelReset);
        store->toggle(entryNamed(*store, u"Alpha.test"_s).id);
        list.source.update();
        QCOMPARE(moved.size(), 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(rowIds(list.filter), rowIds(list.source));
    }

    // Whatever the store and the user do, the rows shown are the matching rows of the list, in its order.
    void randomEditsKeepTheMatchingRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a few rows") << u"7"_s;
        QTest::newRow("most rows") << u"host"_s;
        QTest::newRow("every row") << QString();
    }

    void randomEditsKeepTheMatchingRows()
    {
        QFETCH(QString, text);
        QByteArray content;
        for (int i = 0; i < 300; ++i)
            content += QByteArray(i % 3 ? "" : "# ") + "10.1." + QByteArray::number(i / 256) + "." +
                       QByteArray::number(i % 256) + " host" + QByteArray::number((i * 7919) % 300) + ".test\n";
        StoreFixture fixture(content);
        const auto store = fixture.makeStore();
        FilteredList list(*store, EntryListModel::Kind::Custom, text);
        QRandomGenerator random(20261218);

        const auto expected = [&] {
            QList<QUuid> ids;
            for (int row = 0; row < list.source.rowCount(); ++row) {
                const QModelIndex index = list.source.index(row, 0);
                const QString hostname =
                    list.source.data(index, EntryListModel::HostnamesRole).toStringList().join(u' ');
                const QString ip = list.source.data(index, EntryListModel::IpRole).toString();
                if (hostname.contains(text.trimmed(), Qt::CaseInsensitive) ||
                    ip.contains(text.trimmed(), Qt::CaseInsensitive))
                    ids << list.source.data(index, EntryListModel::EntryIdRole).toUuid();
            }
            return ids;
        };
        for (int step = 0; step < 300; ++step) {
            const QList<HostEntry> entries = store->customEntries();
            const QUuid target = entries.at(random.bounded(int(entries.size()))).id;
            switch (random.bounded(6)) {
            case 0:
            case 1:
                store->toggle(target);
                break;
            case 2:
                store->remove(target);
                break;
            case 3:
                store->add(u"10.9.9."_s + QString::number(step % 256), {u"new"_s + QString::number(step) + u".test"_s});
                break;
            case 4: {
                // The user types, takes back or replaces a part of the text.
                const QStringList texts{QString(), u"7"_s, u"17"_s, u"HOST1"_s, u"host"_s, u" 2 "_s, u"new"_s};
                text = texts.at(random.bounded(int(texts.size())));
                list.filter.setFilterText(text);
                break;
            }
            default:
                // A reload of a changed file: rows of unchanged lines stay, the others come and go.
                QVERIFY(fixture.write(content + "10.2.0." + QByteArray::number(step % 256) + " extra" +
                                      QByteArray::number(step) + ".test\n"));
                store->load();
                break;
            }
            list.source.update();
            QVERIFY2(rowIds(list.filter) == expected(), qPrintable(u"step %1, text \"%2\""_s.arg(step).arg(text)));
        }
    }
};

QTEST_GUILESS_MAIN(TestEntryFilterModel)
#include "tst_entryfiltermodel.moc"
