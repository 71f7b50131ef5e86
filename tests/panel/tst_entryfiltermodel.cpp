// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreFixture.h"

#include "panel/EntryFilterModel.h"
#include "panel/EntryListModel.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Lays a filter over an entry list of a real store and compares the rows it lets through with the
// rows that should match. Edits go into the store, the list follows them on update(), and the
// filter passes on what concerns its own rows, which signal spies count. This sample gives two
// system rows and four custom ones; the custom ones show as Alpha, bravo, delta3 and then charlie,
// because switched-off rows come after the switched-on ones.
const QByteArray sample = "127.0.0.1 localhost\n"
                          "::1 localhost\n"
                          "10.0.0.1 Alpha.test www.alpha.test\n"
                          "10.0.0.2 bravo.test\n"
                          "# 192.168.1.3 charlie.lan\n"
                          "10.0.0.4 delta3.test\n";

// The first hostname of every row, with the address for the system rows, which share their names.
QStringList shownRows(const QAbstractItemModel &model)
{
    // Reads through the model's roles alone, so the same helper serves the list and the filter
    // over it. value(0) gives an empty string for a row without hostnames instead of failing.
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        rows << model.data(index, EntryListModel::HostnamesRole).toStringList().value(0);
        if (model.data(index, EntryListModel::IsSystemRole).toBool())
            rows.last() = model.data(index, EntryListModel::IpRole).toString() + u' ' + rows.last();
    }
    return rows;
}

// Ids tell rows apart even where hostnames repeat, so comparing two such lists checks both which
// rows are there and their order.
QList<QUuid> rowIds(const QAbstractItemModel &model)
{
    QList<QUuid> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.data(model.index(row, 0), EntryListModel::EntryIdRole).toUuid();
    return ids;
}

// The ids of the rows of `source` whose address or one of whose hostnames contains `text`, ignoring case.
QList<QUuid> matchingIds(const QAbstractItemModel &source, const QString &text)
{
    QList<QUuid> ids;
    for (int row = 0; row < source.rowCount(); ++row) {
        const QModelIndex index = source.index(row, 0);
        const QStringList fields = source.data(index, EntryListModel::HostnamesRole).toStringList()
                                   << source.data(index, EntryListModel::IpRole).toString();
        if (std::any_of(fields.begin(), fields.end(),
                        [&](const QString &field) { return field.contains(text, Qt::CaseInsensitive); }))
            ids << source.data(index, EntryListModel::EntryIdRole).toUuid();
    }
    return ids;
}

// An entry list of the store with a filter over it, checked by Qt's model tester throughout.
struct FilteredList {
    FilteredList(HostsStore &store, EntryListModel::Kind kind, const QString &text)
    {
        // Kind and store are set before the filter gets its source, so the filter starts on a
        // filled list and the text is then applied to existing rows.
        source.setKind(kind);
        source.setStore(&store);
        filter.setSourceModel(&source);
        filter.setFilterText(text);
    }
    EntryListModel source;
    EntryFilterModel filter;
    // Members are built in the order they are declared, so the tester is already attached to the
    // still empty filter when the constructor's body runs, and it watches the source and the text
    // being set. It must stay below the filter: it takes the filter's address and is destroyed
    // before it.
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
        // A null text and one of spaces must both let everything through, so this row and the last
        // one expect the same lists.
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
        // Both system rows are named localhost, so only the address can tell them apart here.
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
        // Two filters stand over one store at the same time, one for each kind, and must not
        // disturb each other.
        FilteredList customList(*store, EntryListModel::Kind::Custom, text);
        FilteredList systemList(*store, EntryListModel::Kind::System, text);
        QCOMPARE(shownRows(customList.filter), custom);
        // The count is a property of its own beside rowCount(), so it is checked against the rows
        // separately.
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
        // Bravo stands in the comment of the first line and as a hostname in the second, so a
        // search that looked at whole lines would return both rows.
        const QByteArray commented = "10.0.0.1 alpha.test # Reported by Bravo\n#\t10.0.0.2 bravo.test\n";
        QTest::newRow("not the comment") << commented << u"report"_s << QStringList();
        QTest::newRow("a hostname named in another line's comment")
            << commented << u"BRAVO"_s << QStringList{u"bravo.test"_s};
        QTest::newRow("not the mark of a switched-off line") << commented << u"#"_s << QStringList();
        QTest::newRow("not across two fields") << commented << u"1 alpha"_s << QStringList();
        QTest::newRow("the end of the last hostname")
            << commented << u"test"_s << QStringList{u"alpha.test"_s, u"bravo.test"_s};
        // The bytes c3 89 are the UTF-8 form of a capital E with an acute accent. The search text
        // has the small letter, so folding the case of ASCII letters alone would miss the row.
        const QByteArray zoned = "fe80::1%\xc3\x89th0 alpha.test\nfe80::2%eth1 bravo.test\n";
        QTest::newRow("a zone beyond ASCII, letter case ignored")
            << zoned << u"%\u00e9TH"_s << QStringList{u"alpha.test"_s};
        // The accented letter is not a plain E, so the zone of the first row must not match and
        // eth1 is the one hit.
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
        // All four custom rows contain an "a", so the filter starts out full and "al" then cuts it
        // down to one row.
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
        // The count goes 4, 1, 1, 4. Changing "al" to "AL" finds the same row and must stay
        // silent, which leaves two notifications for three changes of the text.
        QCOMPARE(counts.size(), 2);
        QCOMPARE(reset.size(), 0);
        // Alpha was shown throughout, so it must still be the same entry and not one made anew.
        QCOMPARE(rowIds(list.filter).first(), alpha);
        // Filtering is a matter of display: the text the store would write is byte for byte the
        // sample.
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

        // Switched off, Alpha leaves the top and sorts behind delta3, and ahead of charlie, which
        // is hidden.
        store->toggle(entryNamed(*store, u"Alpha.test"_s).id);
        // The rows are compared right after this call with no turn of the event loop between, so
        // the list has to catch up with the store here.
        list.source.update();
        QCOMPARE(shownRows(list.filter), (QStringList{u"bravo.test"_s, u"delta3.test"_s, u"Alpha.test"_s}));
        QCOMPARE(moved.size(), 1);
        QVERIFY(!changed.isEmpty());
        // Row 2 is where Alpha now stands; its new state must be readable through the filter as
        // well.
        QVERIFY(!list.filter.data(list.filter.index(2, 0), EntryListModel::IsEnabledRole).toBool());

        store->remove(entryNamed(*store, u"delta3.test"_s).id);
        list.source.update();
        QCOMPARE(shownRows(list.filter), (QStringList{u"bravo.test"_s, u"Alpha.test"_s}));
        QCOMPARE(removed.size(), 1);
        // The first row number of the signal is in the filter's own numbering: delta3 stood at 1,
        // between bravo and Alpha.
        QCOMPARE(removed.first().at(1).toInt(), 1);

        // Rows switched outside the filter move nothing that is shown.
        store->toggle(entryNamed(*store, u"charlie.lan"_s).id);
        list.source.update();
        // Switched on, charlie changes places with Alpha in the list below, but "charlie.lan" does
        // not contain "test", so the count stays at the one move made earlier.
        QCOMPARE(moved.size(), 1);

        QVERIFY(store->add(u"127.0.0.1"_s, {u"echo.test"_s}));
        // One of the two new entries matches and the other does not, so two insertions in the list
        // must come out as one from the filter.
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
        // A reset or a removal with an insertion would also end in the right order, so the single
        // move is what is checked.
        QCOMPARE(moved.size(), 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(rowIds(list.filter), rowIds(list.source));
    }

    // Whatever the store and the user do, the rows shown are the matching rows of the list, in its order.
    void randomEditsKeepTheMatchingRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("prepared");
        for (const bool prepared : {false, true}) {
            const char *const how = prepared ? ", the rows' text gathered in the background" : "";
            QTest::addRow("a few rows%s", how) << u"7"_s << prepared;
            QTest::addRow("most rows%s", how) << u"host"_s << prepared;
            QTest::addRow("every row%s", how) << QString() << prepared;
        }
    }

    // Prepared, the rows' text is gathered in the background as the rows change, and the steps come while a
    // gathering is under way or after it has come, as the thread pool goes: the rows shown are always those
    // of the list and the text (on a short list a key is answered at once).
    void randomEditsKeepTheMatchingRows()
    {
        QFETCH(QString, text);
        QFETCH(bool, prepared);
        QByteArray content;
        for (int i = 0; i < 300; ++i)
            content += QByteArray(i % 3 ? "" : "# ") + "10.1." + QByteArray::number(i / 256) + "." +
                       QByteArray::number(i % 256) + " host" + QByteArray::number((i * 7919) % 300) + ".test\n";
        StoreFixture fixture(content);
        const auto store = fixture.makeStore();
        FilteredList list(*store, EntryListModel::Kind::Custom, text);
        list.filter.setPrepared(prepared);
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
            if (prepared && random.bounded(2))
                QTest::qWait(int(random.bounded(3)));
            QVERIFY(!list.filter.isSearching());
            QVERIFY2(rowIds(list.filter) == expected(), qPrintable(u"step %1, text \"%2\""_s.arg(step).arg(text)));
        }
    }

    // The rows' text gathered in the background finds what the rule finds: lines with comments, switched off,
    // beyond ASCII, of another letter case, and added entries, which have no line.
    void gatheredTextFindsTheSameRows_data()
    {
        QTest::addColumn<QString>("text");
        const QStringList texts{u"h"_s,   u"HOST-1"_s, u"st-2"_s, u"10.0."_s, u"%\u00e9"_s,
                                u"eth"_s, u"added"_s,  u"#"_s,    u"zulu"_s,  QString()};
        for (const QString &text : texts)
            QTest::newRow(text.isEmpty() ? "(empty)" : text.toUtf8().constData()) << text;
    }

    void gatheredTextFindsTheSameRows()
    {
        QFETCH(QString, text);
        QByteArray content;
        for (int i = 0; i < 50000; ++i) {
            content += (i % 7 ? "" : "# ") + QByteArray("10.0.") + QByteArray::number(i / 256) + '.' +
                       QByteArray::number(i % 256) + (i % 11 ? "" : "%\xc3\x89th0") + (i % 2 ? "\tHost-" : " host-") +
                       QByteArray::number(i) + ".test" + (i % 5 ? "" : " # a comment: host") + '\n';
        }
        StoreFixture fixture(content);
        const auto store = fixture.makeStore();
        QVERIFY(store->add(u"10.9.0.1"_s, {u"Added.test"_s, u"ADDED-too.test"_s}));
        FilteredList gathered(*store, EntryListModel::Kind::Custom, QString());
        gathered.filter.setPrepared(true);
        // A first key waits for the gathering; the text it leaves ready answers the next one at once.
        gathered.filter.setFilterText(u"x"_s);
        QTRY_VERIFY(!gathered.filter.isSearching());
        gathered.filter.setFilterText(text);
        QVERIFY(!gathered.filter.isSearching());
        const QList<QUuid> expected = text.isEmpty() ? rowIds(gathered.source) : matchingIds(gathered.source, text);
        QCOMPARE(rowIds(gathered.filter), expected);
        QVERIFY(text.isEmpty() || expected.size() < gathered.source.count());
    }

    // On a long list a key that comes while the rows' text is gathered leaves the rows shown as they are, and
    // then shows those of the text typed by then; without a gathering under way the key starts one.
    void keysWhileTheTextIsGathered_data()
    {
        QTest::addColumn<int>("mappings");
        QTest::addColumn<bool>("prepared");
        QTest::newRow("prepared") << 60000 << true;
        QTest::newRow("on the key") << 60000 << false;
    }

    void keysWhileTheTextIsGathered()
    {
        QFETCH(int, mappings);
        QFETCH(bool, prepared);
        QByteArray content;
        for (int i = 0; i < mappings; ++i)
            content += "10.3." + QByteArray::number(i / 256 % 256) + '.' + QByteArray::number(i % 256) + " host-" +
                       QByteArray::number(i) + ".test\n";
        StoreFixture fixture(content);
        const auto store = fixture.makeStore();
        FilteredList list(*store, EntryListModel::Kind::Custom, QString());
        list.filter.setPrepared(prepared);
        QSignalSpy searching(&list.filter, &EntryFilterModel::searchingChanged);
        list.filter.setFilterText(u"host-1"_s);
        QVERIFY(list.filter.isSearching());
        QCOMPARE(list.filter.count(), mappings);
        list.filter.setFilterText(u"host-12"_s);
        QVERIFY(list.filter.isSearching());
        QTRY_VERIFY(!list.filter.isSearching());
        QCOMPARE(searching.size(), 2);
        QCOMPARE(rowIds(list.filter), matchingIds(list.source, u"host-12"_s));
        QVERIFY(list.filter.count() > 0 && list.filter.count() < mappings);
    }

    // A long list is searched in parts at once: narrowing, widening, every row and about half of them, after
    // rows were switched (moved) and removed, and texts searched for again after that. The rows are listed by
    // name: apart from the order of their lines, or (with the numbers padded) in it, until a row is switched.
    void longListSearchedInParts_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("listed apart from the lines") << 0;
        QTest::newRow("listed in the order of the lines") << 6;
    }

    void longListSearchedInParts()
    {
        QFETCH(int, width);
        const auto name = [&](int i) { return u"host-%1.test"_s.arg(i, width, 10, QChar(u'0')); };
        QByteArray content;
        for (int i = 0; i < 150000; ++i)
            content += "10.5." + QByteArray::number(i / 256 % 256) + '.' + QByteArray::number(i % 256) + ' ' +
                       name(i).toLatin1() + '\n';
        StoreFixture fixture(content);
        const auto store = fixture.makeStore();
        FilteredList list(*store, EntryListModel::Kind::Custom, QString());
        list.filter.setPrepared(true);
        QTRY_VERIFY(!list.filter.isSearching());
        const auto type = [&](const QString &text) {
            list.filter.setFilterText(text);
            QTRY_VERIFY(!list.filter.isSearching());
            QCOMPARE(rowIds(list.filter), matchingIds(list.source, text));
        };
        type(u"host-"_s);
        QCOMPARE(list.filter.count(), 150000);
        type(u"host-1"_s);
        type(u"7"_s);
        type(u"host-1"_s);
        store->toggle(entryNamed(*store, name(1)).id);
        list.source.update();
        type(u"7"_s);
        type(u"host-1"_s);
        store->remove(entryNamed(*store, name(10)).id);
        list.source.update();
        type(u"host-12"_s);
        type(u"host-1"_s);
        type(u"host-"_s);
        QCOMPARE(list.filter.count(), 149999);
        type(u"7"_s);
        QVERIFY(list.filter.count() > 30000 && list.filter.count() < 120000);
        // An added entry has no line: its fields are copied into the part that holds it.
        QVERIFY(store->add(u"10.9.0.1"_s, {u"Added-host-7.test"_s}));
        list.source.update();
        type(u"ADDED-h"_s);
        QCOMPARE(list.filter.count(), 1);
        type(u"host-7"_s);
    }

    // A reload that changes the rows while their text is gathered drops that gathering: what shows is found
    // in the new rows, and nothing of the old ones comes later.
    void reloadWhileTheTextIsGathered()
    {
        const auto file = [](const char *name, int count) {
            QByteArray content;
            for (int i = 0; i < count; ++i)
                content += "10.4.0." + QByteArray::number(i % 256) + ' ' + name + QByteArray::number(i) + ".test\n";
            return content;
        };
        StoreFixture fixture(file("old-", 60000));
        const auto store = fixture.makeStore();
        FilteredList list(*store, EntryListModel::Kind::Custom, QString());
        list.filter.setPrepared(true);
        list.filter.setFilterText(u"-1"_s);
        QVERIFY(list.filter.isSearching());
        QVERIFY(fixture.write(file("new-", 55000)));
        store->load();
        QTRY_VERIFY(!list.filter.isSearching());
        const QList<QUuid> expected = matchingIds(list.source, u"-1"_s);
        QCOMPARE(rowIds(list.filter), expected);
        QTest::qWait(100);
        QCOMPARE(rowIds(list.filter), expected);
        QVERIFY(shownRows(list.filter).first().startsWith(u"new-"_s));
    }
};

// The models need no window, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TestEntryFilterModel)
#include "tst_entryfiltermodel.moc"
