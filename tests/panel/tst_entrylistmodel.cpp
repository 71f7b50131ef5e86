// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreFixture.h"

#include "model/HostsStore.h"
#include "panel/EntryListModel.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Checks that EntryListModel keeps its rows equal to a HostsStore list, and that it says so with
// the smallest fitting row signals. The store is filled from hosts-file text written through a
// StoreFixture; a test attaches a model, edits or reloads the store, then compares the model's ids
// with the store's own list. Where signals are counted, the spies are created after the model has
// been attached (and after any preparing edit), so the first fill is not recorded. A
// QAbstractItemModelTester watches each model under test and reports broken model rules as test
// failures.
const QByteArray smallFile = "127.0.0.1 localhost\n"
                             "::1 localhost\n"
                             "10.0.0.1 alpha.test\n"
                             "10.0.0.2 bravo.test\n"
                             "# 10.0.0.3 charlie.test\n"
                             "10.0.0.4 delta.test\n";

// The signals a model emits while it follows the store, recorded from the moment of creation.
struct Spies {
    // A QSignalSpy connects when it is constructed, so the place where a test creates this struct
    // decides which signals count.
    explicit Spies(EntryListModel &model)
        : inserted(&model, &QAbstractItemModel::rowsInserted)
        , removed(&model, &QAbstractItemModel::rowsRemoved)
        , moved(&model, &QAbstractItemModel::rowsMoved)
        , changed(&model, &QAbstractItemModel::dataChanged)
        , reset(&model, &QAbstractItemModel::modelReset)
    {}
    // A recorded signal is a list of its arguments. For inserted and removed, positions 1 and 2
    // are the first and last row; for moved, 1 and 2 are the source rows and 4 is the destination;
    // for changed, 0 and 1 are the corner indexes and 2 is the list of roles.
    QSignalSpy inserted, removed, moved, changed, reset;
};

} // namespace

class TestEntryListModel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void rowsFollowTheStoreLists_data();
    void rowsFollowTheStoreLists();
    void toggleMovesOneRowAndChangesItsData();
    void eachEditIsOneRowSignal_data();
    void eachEditIsOneRowSignal();
    void removeTakesOutOneRow();
    void addInsertsOneRowForTheSeveralStoreSignals();
    void reloadReplacesTheRows();
    void reloadKeepsRowsOfUnchangedMappings_data();
    void reloadKeepsRowsOfUnchangedMappings();
    void reloadOfReorderedLinesMovesRows();
    void randomEditsKeepRowsInStoreOrderWithFewestMoves();

private:
    QList<QUuid> rowIds(const EntryListModel &model) const;
    QList<QUuid> storeIds(EntryListModel::Kind kind) const;
    // Looks the name up in the store as it is at the time of the call. Take the id before removing
    // the entry, and again after a reload, which gives entries new ids.
    QUuid idNamed(const QString &name) const { return entryNamed(*m_store, name).id; }

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<HostsStore> m_store;
};

// QtTest calls this before each test function and again before each of its data rows, so no edit
// carries over into the next case.
void TestEntryListModel::init()
{
    m_fixture = std::make_unique<StoreFixture>(smallFile);
    m_store = m_fixture->makeStore();
}

// Reads the ids through the public model interface, as a view would, so that a wrong rowCount or a
// wrong role shows up in the comparison.
QList<QUuid> TestEntryListModel::rowIds(const EntryListModel &model) const
{
    QList<QUuid> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.data(model.index(row), EntryListModel::EntryIdRole).toUuid());
    return ids;
}

// The expected side of the order checks. It takes the order from the store itself, so the tests
// need not repeat the sorting rule.
QList<QUuid> TestEntryListModel::storeIds(EntryListModel::Kind kind) const
{
    QList<QUuid> ids;
    for (const HostEntry &entry :
         kind == EntryListModel::Kind::Custom ? m_store->customEntries() : m_store->systemEntries())
        ids.append(entry.id);
    return ids;
}

void TestEntryListModel::rowsFollowTheStoreLists_data()
{
    QTest::addColumn<EntryListModel::Kind>("kind");
    QTest::addColumn<QStringList>("names");
    // charlie comes last although it stands before delta in the file, because its line is
    // commented out and switched-off entries follow the switched-on ones.
    QTest::newRow("custom entries in display order")
        << EntryListModel::Kind::Custom << QStringList{"alpha.test", "bravo.test", "delta.test", "charlie.test"};
    QTest::newRow("system entries in file order")
        << EntryListModel::Kind::System << QStringList{"localhost", "localhost"};
}

void TestEntryListModel::rowsFollowTheStoreLists()
{
    QFETCH(EntryListModel::Kind, kind);
    QFETCH(QStringList, names);
    EntryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The kind is set before the store, so the first fill is already of the right list. Tests that
    // leave this call out compare against the custom list, which is the default kind.
    model.setKind(kind);
    model.setStore(m_store.get());

    QStringList shown;
    // value(0) gives an empty string when a row has no host names, so such a row fails the
    // comparison below instead of stopping the program.
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.data(model.index(row), EntryListModel::HostnamesRole).toStringList().value(0));
    QCOMPARE(shown, names);
    QCOMPARE(model.count(), names.size());
    // Names cannot tell the two localhost rows apart; the ids can, so this is what proves their
    // order.
    QCOMPARE(rowIds(model), storeIds(kind));
    QCOMPARE(model.data(model.index(0), EntryListModel::IsSystemRole).toBool(), kind == EntryListModel::Kind::System);
}

void TestEntryListModel::toggleMovesOneRowAndChangesItsData()
{
    EntryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setStore(m_store.get());
    // Created after setStore, so the four rows of the first fill are not counted as insertions.
    Spies spies(model);

    const QUuid bravo = idNamed("bravo.test");
    m_store->toggle(bravo);
    QCOMPARE(spies.moved.count(), 1);

    // Switched off, bravo sorts after delta and before the switched-off charlie.
    QCOMPARE(spies.moved.at(0).at(1).toInt(), 1);
    // rowsMoved gives the destination in the numbering from before the move. The order goes from
    // alpha, bravo, delta, charlie to alpha, delta, bravo, charlie: bravo ends in row 2 but is
    // reported as 3, the row it is put in front of.
    QCOMPARE(spies.moved.at(0).at(4).toInt(), 3);
    QCOMPARE(rowIds(model), storeIds(EntryListModel::Kind::Custom));
    QCOMPARE(spies.changed.count(), 1);
    // The recorded index is read now, after the edit, so it must name bravo's new row. An index
    // for the old row 1 would read delta here and fail the id check.
    const QModelIndex changed = spies.changed.at(0).at(0).toModelIndex();
    QCOMPARE(changed.data(EntryListModel::EntryIdRole).toUuid(), bravo);
    QCOMPARE(changed.data(EntryListModel::IsEnabledRole).toBool(), false);
    // Reset, insertion and removal would also lead to the right rows, so their absence has to be
    // checked separately.
    QCOMPARE(spies.reset.count(), 0);
    QCOMPARE(spies.inserted.count(), 0);
    QCOMPARE(spies.removed.count(), 0);
}

void TestEntryListModel::eachEditIsOneRowSignal_data()
{
    // Display order of the first file: alpha, bravo, charlie, then the switched-off delta and echo.
    const QByteArray mixed = "127.0.0.1 localhost\n10.0.0.1 alpha.test\n10.0.0.2 bravo.test\n10.0.0.3 charlie.test\n"
                             "# 10.0.0.4 delta.test\n# 10.0.0.5 echo.test\n";
    const QByteArray allOn = "10.0.0.1 alpha.test\n10.0.0.2 bravo.test\n10.0.0.3 charlie.test\n";
    // `from` is the row before the edit and `to` the row after it, with -1 where the row did not
    // exist before or does not exist afterwards. "in place" stands for a toggle that changes data
    // without moving the row.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The list becomes bravo, charlie, alpha, delta, echo: alpha is sorted by name among the
    // switched-off rows and so stands first of them, in row 2.
    QTest::newRow("switching off the first row moves it among the switched-off ones") << mixed << "toggle"
                                                                                      << "alpha.test"
                                                                                      << "moved" << 0 << 2;
    // The list becomes alpha, bravo, charlie, echo, delta: echo is last of the switched-on rows
    // and passes only delta.
    QTest::newRow("switching on the last row moves it up") << mixed << "toggle"
                                                           << "echo.test"
                                                           << "moved" << 4 << 3;
    // charlie is already at the border between the two groups. Switched off, it sorts before
    // delta, so its row stays 2.
    QTest::newRow("switching off the last switched-on row leaves it in place") << mixed << "toggle"
                                                                               << "charlie.test"
                                                                               << "in place" << 2 << 2;
    QTest::newRow("switching off the only row of a list of one") << QByteArray("10.0.0.1 alpha.test\n") << "toggle"
                                                                 << "alpha.test"
                                                                 << "in place" << 0 << 0;
    QTest::newRow("removing the first row") << mixed << "remove"
                                            << "alpha.test"
                                            << "removed" << 0 << -1;
    QTest::newRow("removing the last row") << mixed << "remove"
                                           << "echo.test"
                                           << "removed" << 4 << -1;
    QTest::newRow("removing a middle row") << mixed << "remove"
                                           << "charlie.test"
                                           << "removed" << 2 << -1;
    QTest::newRow("adding before the first row") << mixed << "add"
                                                 << "aardvark.test"
                                                 << "inserted" << -1 << 0;
    // A new entry is switched on, so zulu goes behind charlie in row 3, ahead of the switched-off
    // delta and echo despite its name.
    QTest::newRow("adding after the switched-on rows") << mixed << "add"
                                                       << "zulu.test"
                                                       << "inserted" << -1 << 3;
    // With no switched-off rows the same name is put at the end, where the insertion row equals
    // the old row count of 3.
    QTest::newRow("adding after the last row") << allOn << "add"
                                               << "zulu.test"
                                               << "inserted" << -1 << 3;
    QTest::newRow("adding to an empty list") << QByteArray("# only a comment\n") << "add"
                                             << "alpha.test"
                                             << "inserted" << -1 << 0;
}

// Each edit reaches the model as exactly the one row signal the store reports, at once, and the rows then
// match the store's list; the system list hears nothing of edits to custom entries.
void TestEntryListModel::eachEditIsOneRowSignal()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, edit);
    QFETCH(QString, name);
    QFETCH(QString, signal);
    QFETCH(int, from);
    QFETCH(int, to);
    QVERIFY(m_fixture->write(file));
    // Replaces the entries that init loaded. It runs before the models are attached, so they see
    // only this case's file.
    m_store->load();
    EntryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setStore(m_store.get());
    // A second model on the same store, showing the other list, to find out whether edits to
    // custom entries leak into it.
    EntryListModel system;
    system.setKind(EntryListModel::Kind::System);
    system.setStore(m_store.get());
    Spies spies(model);
    Spies systemSpies(system);

    // The id is looked up by name before the edit is made, since a removed entry could not be
    // found afterwards.
    if (edit == u"toggle")
        m_store->toggle(idNamed(name));
    else if (edit == u"remove")
        m_store->remove(idNamed(name));
    else
        QVERIFY(m_store->add("10.0.0.9", {name}));

    // The next three checks need no waiting, so a model that put its signals off until the event
    // loop runs would fail here. For "in place" all three counts must be zero.
    QCOMPARE(spies.moved.count(), signal == u"moved" ? 1 : 0);
    QCOMPARE(spies.removed.count(), signal == u"removed" ? 1 : 0);
    QCOMPARE(spies.inserted.count(), signal == u"inserted" ? 1 : 0);
    QCOMPARE(spies.reset.count(), 0);
    if (signal == u"moved") {
        QCOMPARE(spies.moved.at(0).at(1).toInt(), from);
        QCOMPARE(spies.moved.at(0).at(2).toInt(), from);
        // `to` is the final row, while the signal counts rows as they stood before the move. Going
        // down adds one for the row itself: alpha from 0 to 2 is reported as 3. Going up needs no
        // correction: echo from 4 to 3 is reported as 3.
        QCOMPARE(spies.moved.at(0).at(4).toInt(), to > from ? to + 1 : to);
    } else if (signal == u"removed") {
        QCOMPARE(spies.removed.at(0).at(1).toInt(), from);
        QCOMPARE(spies.removed.at(0).at(2).toInt(), from);
    } else if (signal == u"inserted") {
        QCOMPARE(spies.inserted.at(0).at(1).toInt(), to);
        QCOMPARE(spies.inserted.at(0).at(2).toInt(), to);
    }
    // A switched row announces its new state where it now stands, and nothing else changes.
    const bool toggled = edit == u"toggle";
    QCOMPARE(spies.changed.count(), toggled ? 1 : 0);
    if (toggled) {
        // The index must point at the row's final place, so the data signal has to fit the order
        // after the move.
        const QModelIndex changed = spies.changed.at(0).at(0).toModelIndex();
        QCOMPARE(changed.row(), to);
        QCOMPARE(spies.changed.at(0).at(1).toModelIndex().row(), to);
        QCOMPARE(changed.data(EntryListModel::EntryIdRole).toUuid(), idNamed(name));
        QCOMPARE(changed.data(EntryListModel::IsEnabledRole).toBool(),
                 m_store->entries().value(idNamed(name)).isEnabled);
    }
    QCOMPARE(rowIds(model), storeIds(EntryListModel::Kind::Custom));
    // Counts cannot be negative, so a sum of zero means that every one of them is zero.
    QCOMPARE(systemSpies.moved.count() + systemSpies.removed.count() + systemSpies.inserted.count() +
                 systemSpies.changed.count() + systemSpies.reset.count(),
             0);
    QCOMPARE(rowIds(system), storeIds(EntryListModel::Kind::System));

    // Nothing is left over for a later turn of the event loop.
    QCoreApplication::processEvents();
    // The same total as before the events were processed: a delayed second update would raise it.
    QCOMPARE(spies.moved.count() + spies.removed.count() + spies.inserted.count(), signal == u"in place" ? 0 : 1);
}

void TestEntryListModel::removeTakesOutOneRow()
{
    EntryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setStore(m_store.get());
    Spies spies(model);

    m_store->remove(idNamed("bravo.test"));
    // Passes at once if the signal has already come, and otherwise runs the event loop until it
    // does or the time is up.
    QTRY_COMPARE(spies.removed.count(), 1);
    QCOMPARE(spies.removed.at(0).at(1).toInt(), 1);
    QCOMPARE(spies.removed.at(0).at(2).toInt(), 1);
    QCOMPARE(rowIds(model), storeIds(EntryListModel::Kind::Custom));
    QCOMPARE(spies.reset.count(), 0);
    QCOMPARE(spies.moved.count(), 0);
    // The rows below the removed one only move up; their data is the same, so no dataChanged may
    // be sent for them.
    QCOMPARE(spies.changed.count(), 0);
}

void TestEntryListModel::addInsertsOneRowForTheSeveralStoreSignals()
{
    EntryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setStore(m_store.get());
    Spies spies(model);

    // The loopback address alone does not make an entry a system one: bee.test appears in the
    // custom list.
    QVERIFY(m_store->add("127.0.0.1", {"bee.test"}));
    QTRY_COMPARE(spies.inserted.count(), 1);
    // The wait above ends at the first insertion. Handling the remaining events and counting again
    // catches a second one that arrives late.
    QCoreApplication::processEvents();
    QCOMPARE(spies.inserted.count(), 1);
    // bee sorts between alpha and bravo.
    QCOMPARE(spies.inserted.at(0).at(1).toInt(), 1);
    QCOMPARE(rowIds(model), storeIds(EntryListModel::Kind::Custom));
    QCOMPARE(spies.reset.count(), 0);
    QCOMPARE(spies.moved.count(), 0);
}

void TestEntryListModel::reloadReplacesTheRows()
{
    EntryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setStore(m_store.get());

    // Neither mapping was in the first file, so none of the four old custom rows can be kept.
    QVERIFY(m_fixture->write("10.0.0.9 zulu.test\n10.0.0.8 yankee.test\n"));
    m_store->load();
    QTRY_COMPARE(model.count(), 2);
    QCOMPARE(rowIds(model), storeIds(EntryListModel::Kind::Custom));

    // An empty file must leave an empty list, which covers taking away the last rows without
    // putting others in.
    QVERIFY(m_fixture->write(""));
    m_store->load();
    QTRY_COMPARE(model.count(), 0);
}

void TestEntryListModel::reloadKeepsRowsOfUnchangedMappings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("changedFile");
    QTest::addColumn<QString>("addedHere");
    // `removed` and `inserted` count signals, not rows. In these cases the changed rows are
    // expected to be announced one by one.
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("inserted");
    // Rows that sort after the one added or taken away stand one place further on or back; those between two
    // changes at their own places.
    QByteArray many;
    // Starting at 10 gives all thirty names two digits, so order by name is the same as order in
    // the file: host-10 is row 0 and host-39 is row 29.
    for (int i = 10; i < 40; ++i)
        many += "10.0.1." + QByteArray::number(i) + " host-" + QByteArray::number(i) + ".test\n";
    // Three equal lines with a different one among them: the lines can be told apart only by how
    // many there are, not by their content.
    const QByteArray repeated = "10.0.0.1 alpha.test\n10.0.0.1 alpha.test\n10.0.0.2 bravo.test\n10.0.0.1 alpha.test\n";
    QTest::newRow("file unchanged") << smallFile << smallFile << QString() << 0 << 0;
    // Being switched on or off is part of what makes a mapping the same across a reload. The
    // changed line therefore counts as one row gone and one new, unlike toggle in the panel, which
    // moves the row.
    QTest::newRow("another program switched one mapping off")
        << smallFile << QByteArray(smallFile).replace("10.0.0.2 bravo.test", "# 10.0.0.2 bravo.test") << QString() << 1
        << 1;
    QTest::newRow("another program added a mapping") << smallFile << smallFile + "10.0.0.5 echo.test\n"
                                                     << QString() << 0 << 1;
    QTest::newRow("a mapping added that sorts first") << many << many + "10.0.0.5 a.test\n" << QString() << 0 << 1;
    QTest::newRow("a mapping added in the middle") << many << many + "10.0.0.5 host-25a.test\n" << QString() << 0 << 1;
    QTest::newRow("the first mapping taken away")
        << many << QByteArray(many).replace("10.0.1.10 host-10.test\n", "") << QString() << 1 << 0;
    QTest::newRow("mappings added at both ends") << many << "10.0.0.5 a.test\n" + many + "10.0.0.6 zulu.test\n"
                                                 << QString() << 0 << 2;
    // host-12 is row 2 and host-37 is row 27. Each new address costs one removal and one
    // insertion, and rows 3 to 26 between them must keep their places.
    QTest::newRow("two mappings changed far apart") << many
                                                    << QByteArray(many)
                                                           .replace("10.0.1.12 host-12", "10.0.2.12 host-12")
                                                           .replace("10.0.1.37 host-37", "10.0.2.37 host-37")
                                                    << QString() << 2 << 2;
    // The changed host-30 gives one removal and one insertion, and a.test at the top gives the
    // second insertion.
    QTest::newRow("a mapping added and one changed")
        << many << QByteArray(many).replace("10.0.1.30 host-30", "10.0.2.30 host-30") + "10.0.0.5 a.test\n"
        << QString() << 1 << 2;
    // The line taken away is bravo; the three equal alpha lines must each be paired with one old
    // row, so that none is removed or inserted.
    QTest::newRow("repeated lines, one taken away")
        << repeated << QByteArray(repeated).replace("10.0.0.2 bravo.test\n", "") << QString() << 1 << 0;
    // A mapping added in the panel has no line: the reload takes its row away.
    QTest::newRow("a mapping added here, the file unchanged") << many << many << u"new.test"_s << 1 << 0;
    QTest::newRow("a mapping added here, another added to the file") << many << many + "10.0.0.5 a.test\n"
                                                                     << u"new.test"_s << 1 << 1;
    // Three old alpha rows meet four lines: three are paired and the fourth is inserted, so equal
    // mappings must not be merged into one.
    QTest::newRow("repeated lines, one more") << repeated << repeated + "10.0.0.1 alpha.test\n" << QString() << 0 << 1;
}

// Only the rows whose line changed or went are removed, only the new ones inserted; every other row keeps
// its place and its item (nothing moves), under its new id.
void TestEntryListModel::reloadKeepsRowsOfUnchangedMappings()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, changedFile);
    QFETCH(QString, addedHere);
    QFETCH(int, removed);
    QFETCH(int, inserted);
    QVERIFY(m_fixture->write(file));
    m_store->load();
    EntryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setStore(m_store.get());
    // Added before the spies are created, so its own insertion is not counted, only the removal by
    // the reload.
    if (!addedHere.isEmpty())
        QVERIFY(m_store->add(u"10.0.9.9"_s, {addedHere}));
    Spies spies(model);

    QVERIFY(m_fixture->write(changedFile));
    m_store->load();
    // The checks below do not wait for the event loop, so the model is brought up to date with the
    // store here.
    model.update();
    QCOMPARE(rowIds(model), storeIds(EntryListModel::Kind::Custom));
    QCOMPARE(spies.reset.count(), 0);
    QCOMPARE(spies.moved.count(), 0);
    QCOMPARE(spies.removed.count(), removed);
    QCOMPARE(spies.inserted.count(), inserted);
    // Even an unchanged file gives the entries new ids, so a view that keeps its rows must be told
    // to read the id again.
    QVERIFY2(!spies.changed.isEmpty(), "the kept rows must announce their new ids");
    // Only the id role is named, since nothing else about a kept row is different. The list is
    // read from the first dataChanged signal.
    QCOMPARE(spies.changed.at(0).at(2).value<QList<int>>(), QList<int>{EntryListModel::EntryIdRole});
}

void TestEntryListModel::reloadOfReorderedLinesMovesRows()
{
    QVERIFY(
        m_fixture->write("127.0.0.1 localhost\n::1 localhost\n255.255.255.255 broadcasthost\n127.0.0.2 localhost\n"));
    m_store->load();
    EntryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // System entries stand in file order, so reordering lines reorders rows. Custom entries are
    // sorted, and the order of their lines would not show.
    model.setKind(EntryListModel::Kind::System);
    model.setStore(m_store.get());
    Spies spies(model);

    // The last line moves to the top and the second to the end: two rows move, two stay.
    QVERIFY(
        m_fixture->write("127.0.0.2 localhost\n127.0.0.1 localhost\n255.255.255.255 broadcasthost\n::1 localhost\n"));
    m_store->load();
    model.update();
    QCOMPARE(rowIds(model), storeIds(EntryListModel::Kind::System));
    QCOMPARE(spies.moved.count(), 2);
    QCOMPARE(spies.reset.count(), 0);
    QCOMPARE(spies.removed.count(), 0);
    QCOMPARE(spies.inserted.count(), 0);
}

void TestEntryListModel::randomEditsKeepRowsInStoreOrderWithFewestMoves()
{
    QByteArray content;
    for (int i = 0; i < 300; ++i)
        content += QByteArray(i % 3 ? "" : "# ") + "10.1." + QByteArray::number(i / 256) + "." +
                   QByteArray::number(i % 256) + " host" + QByteArray::number((i * 7919) % 300) + ".test\n";
    QVERIFY(m_fixture->write(content));
    m_store->load();

    EntryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setStore(m_store.get());
    Spies spies(model);
    // The fixed seed gives the same run of edits each time, so a failure can be repeated.
    QRandomGenerator random(20261218);

    for (int step = 0; step < 200; ++step) {
        const QList<QUuid> ids = storeIds(EntryListModel::Kind::Custom);
        // The list cannot run empty, which bounded() and at() rely on: it starts with 300 entries
        // and 200 steps remove at most one each.
        const QUuid target = ids.at(random.bounded(int(ids.size())));
        const int movesBefore = int(spies.moved.count());
        switch (random.bounded(3)) {
        case 0:
            m_store->toggle(target);
            break;
        case 1:
            m_store->remove(target);
            break;
        default:
            // The step number makes each added name new, so an addition never repeats an earlier
            // mapping.
            m_store->add("10.9.9." + QString::number(step % 256), {"new" + QString::number(step) + ".test"});
            break;
        }
        model.update();
        QCOMPARE(rowIds(model), storeIds(EntryListModel::Kind::Custom));
        // The limit is one and not exactly one, because additions, removals and toggles at the
        // border between the groups move nothing.
        QVERIFY2(spies.moved.count() - movesBefore <= 1, "one edit moves at most one row");
    }
    QCOMPARE(spies.reset.count(), 0);
}

// The model needs no window, so an application object without a GUI is enough. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestEntryListModel)

#include "tst_entrylistmodel.moc"
