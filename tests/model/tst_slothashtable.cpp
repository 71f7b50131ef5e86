// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SlotHashTable.h"

#include <QElapsedTimer>
#include <QTest>

#include <set>

namespace {

std::set<quint32> slotsUnder(const SlotHashTable &table, quint32 key)
{
    std::set<quint32> found;
    table.anyOf(key, [&](quint32 slot) {
        found.insert(slot);
        return false;
    });
    return found;
}

} // namespace

// The table behind the id and hostname lookups: probe runs that collide, wrap around the end of the table and
// lose cells in the middle must still find every pair that is left.
class TestSlotHashTable : public QObject {
    Q_OBJECT
private slots:
    void removalKeepsEveryOtherPairReachable_data()
    {
        QTest::addColumn<quint32>("keyStep");
        QTest::addColumn<quint32>("keyBase");
        QTest::newRow("every key in one cell's run") << quint32(1u << 24) << quint32(0);
        QTest::newRow("runs that wrap past the last cell") << quint32(1u << 24) << quint32(0xFFFF);
        QTest::newRow("neighbouring homes") << quint32(1) << quint32(0);
        QTest::newRow("spread keys") << quint32(2654435761u) << quint32(7);
        QTest::newRow("one key for every pair") << quint32(0) << quint32(5);
        QTest::newRow("one key for every pair, in the last cell") << quint32(0) << quint32(0xFFFFFFFFu);
    }

    void removalKeepsEveryOtherPairReachable()
    {
        QFETCH(quint32, keyStep);
        QFETCH(quint32, keyBase);
        constexpr quint32 count = 300;
        SlotHashTable table;
        std::vector<SlotHashTable::Pair> pairs;
        for (quint32 i = 0; i < count; ++i)
            pairs.push_back({keyBase + i * keyStep, i});
        table.build(pairs);
        // Two more under the first key, inserted one by one.
        table.insert(keyBase, count);
        table.insert(keyBase, count + 1);

        for (quint32 i = 0; i < count; i += 3)
            table.remove(keyBase + i * keyStep, i);
        table.remove(keyBase, count + 1);
        table.remove(keyBase + keyStep, 999); // not there: nothing happens

        for (quint32 i = 0; i < count; ++i) {
            std::set<quint32> expected;
            for (quint32 k = 0; k < count; ++k) {
                if (keyBase + k * keyStep == keyBase + i * keyStep && k % 3 != 0)
                    expected.insert(k);
            }
            if (i == 0 || keyBase + i * keyStep == keyBase)
                expected.insert(count);
            QCOMPARE(slotsUnder(table, keyBase + i * keyStep), expected);
        }
        QCOMPARE(table.size(), qsizetype(count - count / 3 + 1));
    }

    // A table built again holds the new pairs and none of the old, whether it keeps its cells (the same
    // number of pairs) or takes new ones.
    void buildingAgainHoldsOnlyTheNewPairs_data()
    {
        QTest::addColumn<quint32>("firstCount");
        QTest::addColumn<quint32>("secondCount");
        QTest::newRow("as many pairs") << quint32(300) << quint32(300);
        QTest::newRow("fewer pairs") << quint32(300) << quint32(20);
        QTest::newRow("more pairs") << quint32(20) << quint32(300);
    }

    void buildingAgainHoldsOnlyTheNewPairs()
    {
        QFETCH(quint32, firstCount);
        QFETCH(quint32, secondCount);
        const auto pairs = [](quint32 count, quint32 firstSlot) {
            std::vector<SlotHashTable::Pair> made;
            for (quint32 i = 0; i < count; ++i)
                made.push_back({i % 37, firstSlot + i});
            return made;
        };
        SlotHashTable table;
        table.build(pairs(firstCount, 0));
        table.build(pairs(secondCount, 1000));
        QCOMPARE(table.size(), qsizetype(secondCount));
        for (quint32 key = 0; key < 37; ++key) {
            std::set<quint32> expected;
            for (quint32 i = key; i < secondCount; i += 37)
                expected.insert(1000 + i);
            QCOMPARE(slotsUnder(table, key), expected);
        }
    }

    void keepSlotsBelowDropsTheRest()
    {
        SlotHashTable table;
        for (quint32 i = 0; i < 100; ++i)
            table.insert(i % 7, i);
        table.keepSlotsBelow(50);
        QCOMPARE(table.size(), qsizetype(50));
        for (quint32 key = 0; key < 7; ++key) {
            std::set<quint32> expected;
            for (quint32 i = key; i < 50; i += 7)
                expected.insert(i);
            QCOMPARE(slotsUnder(table, key), expected);
        }
    }

    // A file that names one host on every line: each pair under that key costs what one under a new key
    // does. With a cell per pair, each insertion walked past all the cells before it, so that the time grew
    // with the square of the pairs.
    void oneRepeatedKeyStaysLinear_data()
    {
        QTest::addColumn<bool>("builtAtOnce");
        QTest::newRow("inserted one by one") << false;
        QTest::newRow("built at once") << true;
    }

    void oneRepeatedKeyStaysLinear()
    {
        QFETCH(bool, builtAtOnce);
        constexpr quint32 count = 200'000;
        constexpr quint32 repeated = 42;
        SlotHashTable table;
        QElapsedTimer timer;
        timer.start();
        if (builtAtOnce) {
            std::vector<SlotHashTable::Pair> pairs;
            for (quint32 i = 0; i < count; ++i)
                pairs.push_back({i % 10 == 0 ? i : repeated, i});
            table.build(std::move(pairs));
        } else {
            for (quint32 i = 0; i < count; ++i)
                table.insert(i % 10 == 0 ? i : repeated, i);
        }
        // Far above the milliseconds it takes, far below the seconds of a table that walks every pair.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(table.size(), qsizetype(count));
        QCOMPARE(slotsUnder(table, repeated).size(), size_t(count - count / 10));
        QCOMPARE(slotsUnder(table, 10), std::set<quint32>{10});
        // A visit that is satisfied at once stops at once, however many pairs share the key.
        int visits = 0;
        QVERIFY(table.anyOf(repeated, [&](quint32) { return ++visits > 0; }));
        QCOMPARE(visits, 1);

        table.remove(repeated, 40); // under another key: nothing happens
        table.remove(repeated, 55'555);
        QCOMPARE(slotsUnder(table, repeated).size(), size_t(count - count / 10 - 1));
        QCOMPARE(slotsUnder(table, repeated).count(55'555), size_t(0));
        QCOMPARE(slotsUnder(table, 40), std::set<quint32>{40});
        QCOMPARE(table.size(), qsizetype(count - 1));
    }

    // The chain of a repeated key, cut below a slot: what is left is found, what is cut is not, and a key
    // left with no pair is gone.
    void keepSlotsBelowCutsChains()
    {
        SlotHashTable table;
        for (quint32 i = 0; i < 60; ++i)
            table.insert(i < 30 ? 1 : 2, i);
        table.insert(3, 70);
        table.insert(3, 71);
        table.keepSlotsBelow(31);
        QCOMPARE(table.size(), qsizetype(31));
        std::set<quint32> first;
        for (quint32 i = 0; i < 30; ++i)
            first.insert(i);
        QCOMPARE(slotsUnder(table, 1), first);
        QCOMPARE(slotsUnder(table, 2), std::set<quint32>{30});
        QCOMPARE(slotsUnder(table, 3), std::set<quint32>{});
        // The links freed are taken again.
        table.insert(2, 80);
        table.insert(3, 81);
        QCOMPARE(slotsUnder(table, 2), (std::set<quint32>{30, 80}));
        QCOMPARE(slotsUnder(table, 3), std::set<quint32>{81});
    }
};

QTEST_GUILESS_MAIN(TestSlotHashTable)
#include "tst_slothashtable.moc"
