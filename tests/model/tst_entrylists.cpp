// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreFixture.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Checks which mappings a store loaded from a small hosts file lists, and in what order. Each test
// writes the file through StoreFixture, makes a store and compares its lists with expected ones,
// flattened by describe() to address and hostnames. That text leaves out whether an entry is
// enabled, which shows only in its position and in the counts. The sorted list follows the default
// QLocale, which is state of the whole process, so tests that change it set American English again
// as their last step.
QStringList describe(const QList<HostEntry> &entries)
{
    QStringList out;
    for (const HostEntry &entry : entries)
        out << entry.ip + u' ' + entry.hostnames.join(u' ');
    return out;
}
} // namespace

class TestEntryLists : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test. Without it the expected orders would depend on
    // the locale of the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void displayOrder_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");
        // Were case to count, 'B' (0x42) would come before 'a' (0x61) and Beta.test would stand
        // ahead of alpha.test.
        QTest::newRow("enabled first, then by name ignoring case")
            << QByteArray("# 10.0.0.1 zeta.test\n10.0.0.2 Beta.test\n10.0.0.3 alpha.test\n")
            << QStringList{u"10.0.0.3 alpha.test"_s, u"10.0.0.2 Beta.test"_s, u"10.0.0.1 zeta.test"_s};
        QTest::newRow("same name: by address as text")
            << QByteArray("10.0.0.9 same.test\n10.0.0.10 same.test\n")
            << QStringList{u"10.0.0.10 same.test"_s, u"10.0.0.9 same.test"_s};
        // c.test is last by name but leads as the only enabled entry. The two behind it sort among
        // themselves, a.test ahead of b.test though it stands later in the file.
        QTest::newRow("disabled block sorted by name")
            << QByteArray("# 10.0.0.1 b.test\n# 10.0.0.2 a.test\n10.0.0.3 c.test\n")
            << QStringList{u"10.0.0.3 c.test"_s, u"10.0.0.2 a.test"_s, u"10.0.0.1 b.test"_s};
        // Only the first hostname is a sort key. y.test plays no part, so these two tie on state,
        // name and address, and the earlier line stays first.
        QTest::newRow("equal in every key: file order")
            << QByteArray("127.0.0.1 x.test y.test\n127.0.0.1 x.test\n")
            << QStringList{u"127.0.0.1 x.test y.test"_s, u"127.0.0.1 x.test"_s};
        QTest::newRow("names differing only in case sort by address")
            << QByteArray("10.0.0.2 App.test\n10.0.0.1 app.test\n")
            << QStringList{u"10.0.0.1 app.test"_s, u"10.0.0.2 App.test"_s};
        // This is the text comparison again: '1' (0x31) is lower than ':' (0x3A).
        QTest::newRow("IPv4 address before IPv6 for the same name")
            << QByteArray("::1 dual.test\n127.0.0.1 dual.test\n")
            << QStringList{u"127.0.0.1 dual.test"_s, u"::1 dual.test"_s};
        // One name besides localhost makes the entry custom, so it is in this list. It sorts by
        // "localhost", ahead of m.test; by myapp.test it would come second.
        QTest::newRow("localhost with a custom name sorts by localhost")
            << QByteArray("10.0.0.1 m.test\n127.0.0.1 localhost myapp.test\n")
            << QStringList{u"127.0.0.1 localhost myapp.test"_s, u"10.0.0.1 m.test"_s};
    }

    void displayOrder()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        StoreFixture fixture(file);
        const auto store = fixture.makeStore();
        QCOMPARE(describe(store->customEntries()), expected);
    }

    // Under the C locale Qt's collation keys keep letter case; the order must ignore it all the same.
    void displayOrderIgnoresCaseInEveryLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("American English") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden);
    }

    void displayOrderIgnoresCaseInEveryLocale()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        StoreFixture fixture("10.0.0.1 zeta.test\n10.0.0.2 Beta.test\n10.0.0.3 alpha.test\n10.0.0.4 BETA.test\n");
        const auto store = fixture.makeStore();
        QCOMPARE(describe(store->customEntries()), (QStringList{u"10.0.0.3 alpha.test"_s, u"10.0.0.2 Beta.test"_s,
                                                                u"10.0.0.4 BETA.test"_s, u"10.0.0.1 zeta.test"_s}));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The order is the collator's for every character hostnames may hold, also where it differs from the
    // order of the characters' codes (the underscore, "aa" in Danish).
    void displayOrderIsTheCollators_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("American English") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("Danish") << QLocale(QLocale::Danish, QLocale::Denmark);
    }

    void displayOrderIsTheCollators()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        // Several names differ only in a punctuation mark or digit at the same place, such as a_b,
        // a-b, a.b and ab. No two are equal when case is ignored.
        const QStringList names{u"a_b.test"_s, u"a-b.test"_s, u"a.b.test"_s, u"ab.test"_s, u"a0.test"_s,
                                u"A1.test"_s,  u"_x.test"_s,  u"9.test"_s,   u"z-.test"_s, u"aa.test"_s,
                                u"Zz.test"_s,  u"b--.test"_s, u"b-.test"_s,  u"b.test"_s};
        QByteArray file;
        // Name i gets address 10.0.0.i, and no line is commented out, so all entries are enabled
        // and the name decides the order.
        for (qsizetype i = 0; i < names.size(); ++i)
            file += "10.0.0." + QByteArray::number(i) + ' ' + names[i].toUtf8() + '\n';
        StoreFixture fixture(file);
        const auto store = fixture.makeStore();

        // The expected order comes from a collator built here for the row's locale, not from the
        // store. It has to ignore case as the store does, or A1.test and Zz.test could land
        // elsewhere.
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        QStringList expected = names;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        QStringList shown;
        for (const HostEntry &entry : store->customEntries())
            shown << entry.hostnames.front();
        QCOMPARE(shown, expected);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Swedish sorts "aa" after "z"; the same store must follow a change of locale.
    void displayOrderFollowsTheLocale()
    {
        StoreFixture fixture("10.0.0.1 aa.test\n10.0.0.2 z.test\n");
        const auto store = fixture.makeStore();
        // Danish treats "aa" as the letter å, the last of its alphabet, so aa.test moves behind
        // z.test. The store itself was made under American English.
        QLocale::setDefault(QLocale(QLocale::Danish, QLocale::Denmark));
        QCOMPARE(describe(store->customEntries()), (QStringList{u"10.0.0.2 z.test"_s, u"10.0.0.1 aa.test"_s}));
        // No edit or reload happens between the reads. An order kept from the Danish read without
        // regard to the locale would still show z.test first.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(describe(store->customEntries()), (QStringList{u"10.0.0.1 aa.test"_s, u"10.0.0.2 z.test"_s}));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(describe(store->customEntries()), (QStringList{u"10.0.0.1 aa.test"_s, u"10.0.0.2 z.test"_s}));
    }

    // Added mappings take their place by name among the loaded ones, also after the order was read once.
    void addedMappingsSortByName()
    {
        StoreFixture fixture("10.0.0.1 a.test\n10.0.0.3 c.test\n");
        const auto store = fixture.makeStore();
        // Reading the list here makes the store work out its order before the additions, which
        // must then fit into it.
        QCOMPARE(store->customEntries().size(), 2);
        // The three additions cover the middle, the front and the end: b.test between a.test and
        // c.test, 0.test before a.test, z.test after c.test.
        QVERIFY(store->add(u"10.0.0.2"_s, {u"b.test"_s}));
        QVERIFY(store->add(u"10.0.0.0"_s, {u"0.test"_s}));
        QVERIFY(store->add(u"10.0.0.9"_s, {u"z.test"_s}));
        QCOMPARE(describe(store->customEntries()),
                 (QStringList{u"10.0.0.0 0.test"_s, u"10.0.0.1 a.test"_s, u"10.0.0.2 b.test"_s, u"10.0.0.3 c.test"_s,
                              u"10.0.0.9 z.test"_s}));
        // A removal followed by an addition checks that places are still right once an entry has
        // gone: bb.test lands where b.test was.
        store->remove(entryNamed(*store, u"b.test"_s).id);
        QVERIFY(store->add(u"10.0.0.5"_s, {u"bb.test"_s}));
        QCOMPARE(describe(store->customEntries()),
                 (QStringList{u"10.0.0.0 0.test"_s, u"10.0.0.1 a.test"_s, u"10.0.0.5 bb.test"_s, u"10.0.0.3 c.test"_s,
                              u"10.0.0.9 z.test"_s}));
    }

    // The split goes by hostnames, not by state: the commented-out ::1 localhost is still a system
    // entry, and system entries keep file order. The active count takes in only b.test, as a.test
    // is disabled, and 3 system plus 2 custom entries make the 5 ordered ones.
    void systemAndCustomSplit()
    {
        StoreFixture fixture("127.0.0.1 localhost\n10.0.0.5 b.test\n# ::1 localhost\n255.255.255.255 broadcasthost\n"
                             "# 10.0.0.6 a.test\n");
        const auto store = fixture.makeStore();
        QCOMPARE(describe(store->systemEntries()),
                 (QStringList{u"127.0.0.1 localhost"_s, u"::1 localhost"_s, u"255.255.255.255 broadcasthost"_s}));
        QCOMPARE(describe(store->customEntries()), (QStringList{u"10.0.0.5 b.test"_s, u"10.0.0.6 a.test"_s}));
        QCOMPARE(store->orderedEntries().size(), 5);
        QCOMPARE(store->activeCustomCount(), 1);
        QCOMPARE(store->customCount(), 2);
        QCOMPARE(store->systemCount(), 3);
    }

    void onlySystemEntries()
    {
        StoreFixture fixture(readFixture(u"macos-default.hosts"_s));
        const auto store = fixture.makeStore();
        QVERIFY(store->customEntries().isEmpty());
        QCOMPARE(store->activeCustomCount(), 0);
        QCOMPARE(store->systemEntries().size(), 3);
    }

    // The list starts as a.test, c.test, b.test. Switching a.test off leaves c.test alone in the
    // enabled block, and a.test then sorts ahead of b.test in the disabled one.
    void toggleMovesBetweenBlocks()
    {
        StoreFixture fixture("10.0.0.1 c.test\n10.0.0.2 a.test\n# 10.0.0.3 b.test\n");
        const auto store = fixture.makeStore();
        QCOMPARE(store->activeCustomCount(), 2);
        store->toggle(entryNamed(*store, u"a.test"_s).id);
        QCOMPARE(store->activeCustomCount(), 1);
        QCOMPARE(describe(store->customEntries()),
                 (QStringList{u"10.0.0.1 c.test"_s, u"10.0.0.2 a.test"_s, u"10.0.0.3 b.test"_s}));
    }

    // orderedEntries() is not sorted by name: the added a.test goes after x.test, where
    // customEntries() would put it first.
    void addedMappingsFollowFileOrder()
    {
        StoreFixture fixture("127.0.0.1 x.test\n");
        const auto store = fixture.makeStore();
        QVERIFY(store->add(u"10.0.0.9"_s, {u"a.test"_s}));
        QCOMPARE(describe(store->orderedEntries()), (QStringList{u"127.0.0.1 x.test"_s, u"10.0.0.9 a.test"_s}));
    }
};

QTEST_GUILESS_MAIN(TestEntryLists)
#include "tst_entrylists.moc"
