// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignalLog.h"
#include "StoreFixture.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

// Drives toggle, remove and add on a store loaded from a small hosts text and checks the text
// serialized() gives back, without applying anything to disk. A test takes its store from a
// StoreFixture, finds entries by hostname and, where signals matter, attaches SignalLog and
// QSignalSpy after loading, so that only the edits are recorded. Edits are judged by their
// outcome: ones that cancel out must leave hasUnsavedChanges() false, and ignored ones must emit
// nothing.
const QByteArray sample = "127.0.0.1 localhost\n10.0.0.5 a.test\n# 10.0.0.6 myapp.test\n";
} // namespace

class TestStagedEdits : public QObject {
    Q_OBJECT
private slots:
    void toggleTwiceIsNoChange()
    {
        StoreFixture fixture(sample);
        const auto store = fixture.makeStore();
        const QUuid id = entryNamed(*store, u"a.test"_s).id;
        SignalLog log(*store);
        QSignalSpy derived(store.get(), &HostsStore::documentChanged);
        store->toggle(id);
        // A toggle leaves the order and the lines alone, so entries is the one name logged, and
        // documentChanged comes once per edit.
        QCOMPARE(log.names, QStringList{u"entries"_s});
        QCOMPARE(derived.count(), 1);
        QVERIFY(store->hasUnsavedChanges());
        QCOMPARE(store->serialized(), u"127.0.0.1 localhost\n# 10.0.0.5 a.test\n# 10.0.0.6 myapp.test\n"_s);
        // raw keeps the line as it was read and originalEnabled keeps its first state, which is
        // how the second toggle can restore the file byte for byte.
        const HostEntry toggled = store->entries().value(id);
        QVERIFY(!toggled.isEnabled);
        QVERIFY2(toggled.originalEnabled && toggled.raw == u"10.0.0.5 a.test"_s, "only isEnabled changes");
        store->toggle(id);
        QVERIFY(!store->hasUnsavedChanges());
        QCOMPARE(store->serialized().toUtf8(), sample);
    }

    void removeLeavesNoEmptyLine()
    {
        StoreFixture fixture(sample);
        const auto store = fixture.makeStore();
        const QUuid id = entryNamed(*store, u"a.test"_s).id;
        SignalLog log(*store);
        QSignalSpy derived(store.get(), &HostsStore::documentChanged);
        store->remove(id);
        QCOMPARE(log.names, (QStringList{u"entries"_s, u"order"_s}));
        QCOMPARE(derived.count(), 1);
        QVERIFY(!store->entries().contains(id));
        QVERIFY(!store->order().contains(id));
        // Three mappings and the empty piece after the last line feed make 4 lines. remove leaves
        // that list as it is, and the line whose entry is gone is skipped in the output.
        QCOMPARE(store->lines().size(), 4);
        QCOMPARE(store->serialized(), u"127.0.0.1 localhost\n# 10.0.0.6 myapp.test\n"_s);
    }

    // Lines after removed mappings still find their own entries, in every combination with other edits.
    void removalsBetweenOtherEdits()
    {
        StoreFixture fixture("10.0.0.1 a.test\n10.0.0.2 b.test\n# x\n10.0.0.3 c.test\n10.0.0.4 d.test\n");
        const auto store = fixture.makeStore();
        store->remove(entryNamed(*store, u"a.test"_s).id);
        store->remove(entryNamed(*store, u"c.test"_s).id);
        store->toggle(entryNamed(*store, u"d.test"_s).id);
        QVERIFY(store->add(u"10.0.0.5"_s, {u"e.test"_s}));
        // The blank line before e.test is the empty piece after the file's last line feed: it
        // shows once something follows it.
        QCOMPARE(store->serialized(), u"10.0.0.2 b.test\n# x\n# 10.0.0.4 d.test\n\n10.0.0.5\te.test\n"_s);
        // b, d and e remain. d is switched off at this point, so two of the three are active.
        QCOMPARE(store->customEntries().size(), 3);
        QCOMPARE(store->activeCustomCount(), 2);
        store->remove(entryNamed(*store, u"e.test"_s).id);
        store->toggle(entryNamed(*store, u"d.test"_s).id);
        // With e.test gone the blank line goes too, and d.test is back to its original text.
        QCOMPARE(store->serialized(), u"10.0.0.2 b.test\n# x\n10.0.0.4 d.test\n"_s);
    }

    void addThenRemoveIsNoChange()
    {
        StoreFixture fixture(sample);
        const auto store = fixture.makeStore();
        SignalLog log(*store);
        QSignalSpy derived(store.get(), &HostsStore::documentChanged);
        QVERIFY(store->add(u"127.0.0.1"_s, {u"new.test"_s}));
        // Unlike remove, add also changes the lines, yet the three signals still make one
        // documentChanged.
        QCOMPARE(log.names, (QStringList{u"entries"_s, u"order"_s, u"lines"_s}));
        QCOMPARE(derived.count(), 1);
        QCOMPARE(store->serialized(), QString::fromUtf8(sample) + u"\n127.0.0.1\tnew.test\n"_s);
        // add puts the new mapping last in the order, so back() is the one just added.
        store->remove(store->order().back());
        QVERIFY2(!store->hasUnsavedChanges(), "the dangling line of a removed new mapping writes nothing");
    }

    // A removed hostname no longer counts as known, so add accepts it again. The mapping does not
    // return to its old place: it goes to the end, written with a tab in place of the file's
    // space.
    void removeThenAddAgain()
    {
        StoreFixture fixture(sample);
        const auto store = fixture.makeStore();
        store->remove(entryNamed(*store, u"a.test"_s).id);
        QVERIFY(store->add(u"10.0.0.5"_s, {u"a.test"_s}));
        QCOMPARE(store->serialized(), u"127.0.0.1 localhost\n# 10.0.0.6 myapp.test\n\n10.0.0.5\ta.test\n"_s);
    }

    // This text has no final line feed, so the first added mapping follows directly, with no blank
    // line between, and the output gains a line feed at its end. The address is set off by a tab
    // and the hostnames by single spaces.
    void addedMappingsFollowEachOther()
    {
        StoreFixture fixture("10.0.0.5 a.test");
        const auto store = fixture.makeStore();
        QVERIFY(store->add(u"10.0.0.6"_s, {u"b.test"_s, u"c.test"_s}));
        QVERIFY(store->add(u"10.0.0.7"_s, {u"d.test"_s}));
        QCOMPARE(store->serialized(), u"10.0.0.5 a.test\n10.0.0.6\tb.test c.test\n10.0.0.7\td.test\n"_s);
        // A mapping is switched as a whole: finding it by b.test comments out c.test as well.
        store->toggle(entryNamed(*store, u"b.test"_s).id);
        QCOMPARE(store->serialized(), u"10.0.0.5 a.test\n# 10.0.0.6\tb.test c.test\n10.0.0.7\td.test\n"_s);
        const HostEntry added = entryNamed(*store, u"d.test"_s);
        // A mapping from add has no line it was read from, so raw and comment are unset, and it
        // counts as enabled from the start.
        QVERIFY(!added.raw && !added.comment && added.isEnabled && added.originalEnabled);
    }

    void ignoredEdits_data()
    {
        QTest::addColumn<QString>("hostname");
        // The null string stands for an id the store has never seen; ignoredEdits tells it apart
        // with isNull().
        QTest::newRow("unknown id") << QString();
        QTest::newRow("localhost") << u"localhost"_s;
        QTest::newRow("broadcasthost in capitals") << u"BroadcastHost"_s;
    }

    void ignoredEdits()
    {
        QFETCH(QString, hostname);
        StoreFixture fixture("127.0.0.1 localhost\n255.255.255.255 BroadcastHost\n10.0.0.5 a.test\n");
        const auto store = fixture.makeStore();
        const QUuid id = hostname.isNull() ? QUuid::createUuid() : entryNamed(*store, hostname).id;
        // The log starts after the lookup, so it must stay empty through both the toggle and the
        // remove.
        SignalLog log(*store);
        store->toggle(id);
        store->remove(id);
        QVERIFY(log.names.isEmpty());
        QCOMPARE(store->order().size(), 3);
        QVERIFY(!store->hasUnsavedChanges());
    }

    void addKnownHostnames_data()
    {
        QTest::addColumn<QStringList>("hostnames");
        QTest::addColumn<bool>("added");
        // kept is compared only when added is true, so the refused rows leave it empty.
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("empty list") << QStringList{} << false << QStringList{};
        // The sample has myapp.test only in a commented-out mapping, and that is enough to make
        // the name known.
        QTest::newRow("known in another case, switched off") << QStringList{u"MyApp.Test"_s} << false << QStringList{};
        QTest::newRow("known and new") << QStringList{u"MyApp.Test"_s, u"other.test"_s} << true
                                       << QStringList{u"other.test"_s};
        QTest::newRow("system hostname") << QStringList{u"LOCALHOST"_s} << false << QStringList{};
        // Names are compared with those in the store, not with each other, so both spellings stay.
        QTest::newRow("two spellings of one new name")
            << QStringList{u"a.new"_s, u"A.new"_s} << true << QStringList{u"a.new"_s, u"A.new"_s};
        QTest::newRow("non-ASCII name known in capitals")
            << QStringList{u"\u00e9t\u00e9.test"_s} << false << QStringList{};
        // A mapping of built-in names only would be locked once applied: refused even where the file has none.
        QTest::newRow("built-in name not in the file") << QStringList{u"broadcasthost"_s} << false << QStringList{};
        QTest::newRow("built-in names in capitals")
            << QStringList{u"BROADCASTHOST"_s, u"LocalHost"_s} << false << QStringList{};
        // a.test is dropped as known, which leaves broadcasthost alone, and a list of built-in
        // names only is refused.
        QTest::newRow("built-in name left after the known ones are dropped")
            << QStringList{u"a.test"_s, u"broadcasthost"_s} << false << QStringList{};
        QTest::newRow("built-in name beside a new one")
            << QStringList{u"broadcasthost"_s, u"new.test"_s} << true << QStringList{u"broadcasthost"_s, u"new.test"_s};
    }

    // refused holds one value per hostname, in the order of the list.
    void refusedByAddNamesWhatAddLeavesOut_data()
    {
        QTest::addColumn<QStringList>("hostnames");
        QTest::addColumn<QList<bool>>("refused");
        QTest::newRow("new name") << QStringList{u"new.test"_s} << QList<bool>{false};
        QTest::newRow("known and new") << QStringList{u"A.TEST"_s, u"new.test"_s} << QList<bool>{true, false};
        QTest::newRow("built-in names only")
            << QStringList{u"broadcasthost"_s, u"localhost"_s} << QList<bool>{true, true};
        QTest::newRow("built-in beside new")
            << QStringList{u"broadcasthost"_s, u"new.test"_s} << QList<bool>{false, false};
    }

    void refusedByAddNamesWhatAddLeavesOut()
    {
        QFETCH(QStringList, hostnames);
        QFETCH(QList<bool>, refused);
        StoreFixture fixture(sample);
        const auto store = fixture.makeStore();
        QCOMPARE(store->refusedByAdd(hostnames), refused);
        // add succeeds exactly when at least one name is not refused. refusedByAdd has to be asked
        // first, because a successful add makes the names known.
        QCOMPARE(store->add(u"10.0.0.1"_s, hostnames), refused.contains(false));
    }

    void addKnownHostnames()
    {
        QFETCH(QStringList, hostnames);
        QFETCH(bool, added);
        QFETCH(QStringList, kept);
        StoreFixture fixture(sample);
        const auto store = fixture.makeStore();
        // The line grammar takes only ASCII hostnames, so a non-ASCII mapping can only come from add.
        QVERIFY(store->add(u"10.0.0.9"_s, {u"\u00c9T\u00c9.test"_s}));
        // Taken after the setup mapping went in, so a refused add is compared with the state just
        // before it.
        const QString before = store->serialized();
        const qsizetype count = store->order().size();

        QCOMPARE(store->add(u"10.0.0.1"_s, hostnames), added);
        if (!added) {
            QCOMPARE(store->serialized(), before);
            QCOMPARE(store->order().size(), count);
            return;
        }
        const HostEntry entry = store->entries().value(store->order().back());
        QCOMPARE(entry.hostnames, kept);
        QCOMPARE(entry.ip, u"10.0.0.1"_s);
    }
};

QTEST_GUILESS_MAIN(TestStagedEdits)
#include "tst_stagededits.moc"
