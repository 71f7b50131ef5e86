// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreFixture.h"

#include "model/DisplayRows.h"
#include "model/RowChanges.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using List = DisplayRows::List;

QString label(bool isEnabled, QStringView ip, const QStringList &hostnames)
{
    return (isEnabled ? u"on "_s : u"off "_s) + ip.toString() + u' ' + hostnames.join(u' ');
}

// The changes told, as short phrases, played on a copy of the rows' labels as a view would play them, so
// that the copy shows whether the description was whole and right.
class RecordedChanges : public RowChanges {
public:
    // Only the reference is kept, so the rows have to outlive the recorder; the tests declare them
    // just before it.
    explicit RecordedChanges(const DisplayRows &rows)
        : m_rows(rows)
    {}

    // The tests clear the steps after show() but keep the mirror, since the changes told later are
    // played on the rows it already holds.
    QStringList steps;
    QStringList mirror;

    // The range includes both ends. Only the numbers are noted here, because the new labels are
    // read from the rows in endInsert().
    void beginInsert(int first, int last) override
    {
        steps << u"insert %1-%2"_s.arg(first).arg(last);
        m_pending = {first, last, 0};
    }
    // The rows must already hold the new entries when this is called. Going upwards puts each
    // label at its final index: for rows 1-2, the label for 2 can go in only once the one for 1 is
    // there.
    void endInsert() override
    {
        for (int row = m_pending.first; row <= m_pending.last; ++row)
            mirror.insert(row, labelAt(row));
    }
    void beginRemove(int first, int last) override
    {
        steps << u"remove %1-%2"_s.arg(first).arg(last);
        m_pending = {first, last, 0};
    }
    // Needs nothing from the rows, only the noted range: 1-1 gives a count of 1 - 1 + 1 = 1.
    void endRemove() override { mirror.remove(m_pending.first, m_pending.last - m_pending.first + 1); }
    // The destination is counted in the rows as they stand before the move, so it may be one past
    // the last row.
    void beginMove(int first, int last, int destination) override
    {
        steps << u"move %1-%2 before %3"_s.arg(first).arg(last).arg(destination);
        m_pending = {first, last, destination};
    }
    // The moved labels are carried over as they were, not read again. A row that also changed
    // state therefore needs a changed() of its own, or the mirror keeps the old state and the
    // comparison with the store fails.
    void endMove() override
    {
        const auto [first, last, destination] = m_pending;
        const QStringList moved = mirror.mid(first, last - first + 1);
        mirror.remove(first, moved.size());
        // Taking the rows out first shifts what lies behind them. For "move 0-0 before 3" among
        // three rows, the destination becomes 3 - 1 = 2, the last place; for "move 2-2 before 0"
        // it stays 0.
        const int at = destination > last ? destination - int(moved.size()) : destination;
        for (int i = 0; i < moved.size(); ++i)
            mirror.insert(at + i, moved[i]);
    }
    void beginReset() override { steps << u"reset"_s; }
    // The whole list is read afresh, so the rows must have their new content by now, whatever the
    // mirror held before.
    void endReset() override
    {
        mirror.clear();
        for (int row = 0; row < m_rows.size(); ++row)
            mirror << labelAt(row);
    }
    // There is no begin and end pair here: the rows must already show the new values, and the
    // numbers must be valid in the mirror as it stands at this point of the sequence.
    void changed(int first, int last, Change change) override
    {
        // No expected step in the tests reads "entry and state", so a row told that way makes the
        // comparison of steps fail.
        const QString what = change == Change::State   ? u"state"_s
                             : change == Change::Entry ? u"entry"_s
                                                       : u"entry and state"_s;
        steps << u"%1 %2-%3"_s.arg(what).arg(first).arg(last);
        for (int row = first; row <= last; ++row)
            mirror[row] = labelAt(row);
    }

private:
    QString labelAt(int row) const { return label(m_rows.isEnabled(row), m_rows.ip(row), m_rows.hostnames(row)); }

    // There is room for one change only, so each begin must be followed by its own end before
    // another begins. The destination is read for moves alone.
    struct Pending {
        int first = 0;
        int last = 0;
        int destination = 0;
    };
    const DisplayRows &m_rows;
    Pending m_pending;
};

// The expected mirror, taken from the store's own list and not through the rows, so that a mistake
// in the rows cannot hide in both sides of the comparison.
QStringList storeLabels(const HostsStore &store, List list)
{
    QStringList labels;
    for (const HostEntry &entry : list == List::Custom ? store.customEntries() : store.systemEntries())
        labels << label(entry.isEnabled, entry.ip, entry.hostnames);
    return labels;
}

// Labels alone would not show a row still holding an entry from before a reload, since an
// unchanged line gives the same label. Comparing ids does.
QList<QUuid> storeIds(const HostsStore &store, List list)
{
    QList<QUuid> ids;
    for (const HostEntry &entry : list == List::Custom ? store.customEntries() : store.systemEntries())
        ids << entry.id;
    return ids;
}

QList<QUuid> rowIds(const DisplayRows &rows)
{
    QList<QUuid> ids;
    for (int row = 0; row < rows.size(); ++row)
        ids << rows.id(row);
    return ids;
}

// The custom list shows three of these four lines, as localhost belongs to the system list: alpha
// is row 0, bravo row 1 and charlie row 2.
const QByteArray threeMappings = "127.0.0.1 localhost\n"
                                 "10.0.0.1 alpha.test\n"
                                 "10.0.0.2 bravo.test\n"
                                 "10.0.0.3 charlie.test\n";

} // namespace

// The rows of a display list and how the model describes their changes to a view.
class TestDisplayRows : public QObject {
    Q_OBJECT
private slots:
    // A reload matches the rows to the new document by their lines: rows whose line reads as before take
    // over its new entry where they stand; the rest go, the new ones come, and rows move only where the
    // new list has them in another order.
    void describesAReload_data()
    {
        QTest::addColumn<List>("list");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("unchanged file") << List::Custom << threeMappings << threeMappings
                                        << QStringList{u"entry 0-2"_s};
        QTest::newRow("a comment added: every mapping reads as before")
            << List::Custom << threeMappings << "# blocked\n" + threeMappings << QStringList{u"entry 0-2"_s};
        // Kept entries are told first, in the old row numbers. The new line is last in the file,
        // but its name sorts between bravo and charlie, hence row 2.
        QTest::newRow("a line added") << List::Custom << threeMappings << threeMappings + "10.0.0.4 bravo2.test\n"
                                      << QStringList{u"entry 0-2"_s, u"insert 2-2"_s};
        QTest::newRow("a line added at the top")
            << List::Custom << threeMappings << "10.0.0.9 zulu.test\n" + threeMappings
            << QStringList{u"entry 0-2"_s, u"insert 3-3"_s};
        QTest::newRow("a line removed") << List::Custom << threeMappings
                                        << QByteArray("127.0.0.1 localhost\n10.0.0.1 alpha.test\n"
                                                      "10.0.0.3 charlie.test\n")
                                        << QStringList{u"entry 0-0"_s, u"entry 2-2"_s, u"remove 1-1"_s};
        // With another address the line matches nothing from before, so bravo is removed and
        // inserted at the same row instead of being told as changed.
        QTest::newRow("a line changed") << List::Custom << threeMappings
                                        << QByteArray("127.0.0.1 localhost\n10.0.0.1 alpha.test\n"
                                                      "10.0.0.7 bravo.test\n10.0.0.3 charlie.test\n")
                                        << QStringList{u"entry 0-0"_s, u"entry 2-2"_s, u"remove 1-1"_s,
                                                       u"insert 1-1"_s};
        // The added mark makes it a different line. Alpha leaves row 0 and comes back at row 2,
        // because switched-off mappings stand after the switched-on ones.
        QTest::newRow("a mapping switched off by another program")
            << List::Custom << threeMappings
            << QByteArray("127.0.0.1 localhost\n# 10.0.0.1 alpha.test\n"
                          "10.0.0.2 bravo.test\n10.0.0.3 charlie.test\n")
            << QStringList{u"entry 1-2"_s, u"remove 0-0"_s, u"insert 2-2"_s};
        QTest::newRow("a repeated name: the line that stays keeps its row")
            << List::Custom << QByteArray("10.0.0.1 same.test\n10.0.0.2 same.test\n10.0.0.3 other.test\n")
            << QByteArray("10.0.0.2 same.test\n10.0.0.3 other.test\n")
            << QStringList{u"entry 0-0"_s, u"entry 2-2"_s, u"remove 1-1"_s};
        QTest::newRow("a repeated line: the first of them stays")
            << List::Custom << QByteArray("10.0.0.1 same.test\n10.0.0.1 same.test\n")
            << QByteArray("10.0.0.1 same.test\n") << QStringList{u"entry 0-0"_s, u"remove 1-1"_s};
        QTest::newRow("system lines reordered: rows move")
            << List::System << QByteArray("127.0.0.1 localhost\n::1 localhost\n255.255.255.255 broadcasthost\n")
            << QByteArray("255.255.255.255 broadcasthost\n127.0.0.1 localhost\n::1 localhost\n")
            << QStringList{u"entry 0-2"_s, u"move 2-2 before 0"_s};
        // With no line in common, one reset replaces a removal and an insertion. A list that only
        // empties or only fills is still told as one removal or one insertion.
        QTest::newRow("every line new") << List::Custom << threeMappings
                                        << QByteArray("10.0.0.8 x.test\n10.0.0.9 y.test\n") << QStringList{u"reset"_s};
        QTest::newRow("emptied") << List::Custom << threeMappings << QByteArray() << QStringList{u"remove 0-2"_s};
        QTest::newRow("from empty") << List::Custom << QByteArray() << threeMappings << QStringList{u"insert 0-2"_s};
    }

    void describesAReload()
    {
        QFETCH(List, list);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, steps);
        StoreFixture fixture(before);
        const auto store = fixture.makeStore();
        DisplayRows rows;
        RecordedChanges changes(rows);
        rows.show(store.get(), list, changes);
        changes.steps.clear();
        // Connected after show(), so that only the reload below reaches follow(), which gets the
        // previous document to match lines against.
        connect(store.get(), &HostsStore::documentReplaced, this,
                [&](const HostsDocument &previous) { rows.follow(previous, changes); });

        QVERIFY(fixture.write(after));
        store->load();
        QCOMPARE(changes.steps, steps);
        QCOMPARE(changes.mirror, storeLabels(*store, list));
        QCOMPARE(rowIds(rows), storeIds(*store, list));
    }

    // An edit is described as the store reports it: one move with the row's new state, one removal or one
    // insertion.
    void describesAnEdit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("steps");
        // Display order: switched-on mappings by name, then switched-off ones.
        QTest::newRow("switched off, to the end")
            << u"toggle alpha.test"_s << QStringList{u"move 0-0 before 3"_s, u"state 2-2"_s};
        // Charlie is the last switched-on mapping and becomes the first switched-off one, which is
        // the same row, so no move may be told.
        QTest::newRow("switched off in the last place") << u"toggle charlie.test"_s << QStringList{u"state 2-2"_s};
        QTest::newRow("removed") << u"remove bravo.test"_s << QStringList{u"remove 1-1"_s};
        // The edit carries no name; the test adds alpha2.test, which sorts between alpha and
        // bravo.
        QTest::newRow("added") << u"add"_s << QStringList{u"insert 1-1"_s};
    }

    void describesAnEdit()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, steps);
        StoreFixture fixture(threeMappings);
        const auto store = fixture.makeStore();
        DisplayRows rows;
        RecordedChanges changes(rows);
        rows.show(store.get(), List::Custom, changes);
        changes.steps.clear();
        // The three signals are all that reaches the rows here, so a toggle that leaves its row in
        // place has to arrive through them as well.
        connect(store.get(), &HostsStore::entryMoved, this,
                [&](List list, const QUuid &id, int from, int to) { rows.entryMoved(list, id, from, to, changes); });
        connect(store.get(), &HostsStore::entryRemoved, this,
                [&](List list, const QUuid &id, int row) { rows.entryRemoved(list, id, row, changes); });
        connect(store.get(), &HostsStore::entryInserted, this,
                [&](List list, const QUuid &id, int row) { rows.entryInserted(list, id, row, changes); });

        const QStringList words = edit.split(u' ');
        if (words[0] == u"toggle")
            store->toggle(entryNamed(*store, words[1]).id);
        else if (words[0] == u"remove")
            store->remove(entryNamed(*store, words[1]).id);
        else
            QVERIFY(store->add(u"10.0.0.9"_s, {u"alpha2.test"_s}));
        QCOMPARE(changes.steps, steps);
        QCOMPARE(changes.mirror, storeLabels(*store, List::Custom));
        QCOMPARE(rowIds(rows), storeIds(*store, List::Custom));
    }

    // The texts a search reads: each row's fields, and its line's text in the order of the document.
    void readsTheRowsTexts()
    {
        // The file has b before a, while the display has a at row 0 and b at row 1. The double
        // space and the tab are there to show that a line's text comes back unaltered.
        StoreFixture fixture("10.0.0.2 b.test  b2.test\n10.0.0.1\ta.test\n");
        const auto store = fixture.makeStore();
        QVERIFY(store->add(u"10.0.0.3"_s, {u"c.test"_s}));
        DisplayRows rows;
        RecordedChanges changes(rows);
        rows.show(store.get(), List::Custom, changes);
        QCOMPARE(rows.size(), 3);
        const DisplayRows::Texts b = rows.texts(1);
        QCOMPARE(b.ip, u"10.0.0.2");
        QCOMPARE(b.hostnames.size(), 2);
        QCOMPARE(b.hostnames[1], u"b2.test");
        QStringList visited;
        rows.visitLinesInDocumentOrder([&](int row, std::optional<QUtf8StringView> line) {
            visited << QString::number(row) + u' ' + (line ? line->toString() : u"(added)"_s);
        });
        // Row numbers are those of the display, the sequence is that of the file: 1 before 0. The
        // added mapping has no line in the document yet, so it comes last and without text.
        QCOMPARE(visited, (QStringList{u"1 10.0.0.2 b.test  b2.test"_s, u"0 10.0.0.1\ta.test"_s, u"2 (added)"_s}));
        // The lines are views into the document's text, which the rows hand out to be held.
        QVERIFY(rows.documentText().isSharedWith(store->document().text()));
    }
};

// Runs with a core application only, so the test needs no display. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDisplayRows)
#include "tst_displayrows.moc"
