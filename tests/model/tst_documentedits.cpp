// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreFixture.h"

#include "model/HostsParser.h"

#include <QCollator>
#include <QRandomGenerator>

#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;

namespace {
QStringList describe(const QList<HostEntry> &entries)
{
    QStringList out;
    for (const HostEntry &entry : entries)
        out << (entry.isEnabled ? u"on "_s : u"off "_s) + entry.ip + u' ' + entry.hostnames.join(u' ');
    return out;
}

// Each edit is a step: "toggle NAME", "remove NAME" or "add IP NAME". False, after the steps before it,
// at the first step that names no entry or whose add is refused.
[[nodiscard]] bool applySteps(HostsStore &store, const QStringList &steps)
{
    for (const QString &step : steps) {
        const QStringList words = step.split(u' ');
        if (words[0] == u"add") {
            if (!store.add(words[1], {words[2]}))
                return false;
            continue;
        }
        const QUuid id = entryNamed(store, words[1]).id;
        if (id.isNull())
            return false;
        if (words[0] == u"toggle")
            store.toggle(id);
        else
            store.remove(id);
    }
    return true;
}
} // namespace

// The store answers the unsaved-changes test from its count of edits where that decides it, and reloads an
// unchanged file by reusing what it parsed before; both must agree with the text it writes.
class TestDocumentEdits : public QObject {
    Q_OBJECT
private slots:
    void unsavedChangesFollowTheText_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("unsaved");
        const QByteArray two = "10.0.0.1 a.test\n# 10.0.0.2 b.test\n";
        QTest::newRow("switched") << two << QStringList{u"toggle a.test"_s} << true;
        QTest::newRow("switched twice") << two << QStringList{u"toggle b.test"_s, u"toggle b.test"_s} << false;
        QTest::newRow("removed") << two << QStringList{u"remove b.test"_s} << true;
        QTest::newRow("added") << two << QStringList{u"add 10.0.0.3 c.test"_s} << true;
        QTest::newRow("added and removed again")
            << two << QStringList{u"add 10.0.0.3 c.test"_s, u"remove c.test"_s} << false;
        QTest::newRow("removed and another added")
            << two << QStringList{u"remove a.test"_s, u"add 10.0.0.3 c.test"_s} << true;
        // The file's last line, without a line feed, is already in the form an added mapping is written in.
        QTest::newRow("the last line removed and written again as added")
            << QByteArray("# hosts\n10.0.0.1\ta.test") << QStringList{u"remove a.test"_s, u"add 10.0.0.1 a.test"_s}
            << false;
        QTest::newRow("removed, added again and switched")
            << QByteArray("10.0.0.1\ta.test")
            << QStringList{u"remove a.test"_s, u"add 10.0.0.1 a.test"_s, u"toggle a.test"_s} << true;
    }

    void unsavedChangesFollowTheText()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, steps);
        QFETCH(bool, unsaved);
        StoreFixture fixture(file);
        const auto store = fixture.makeStore();
        QVERIFY2(applySteps(*store, steps), qPrintable(steps.join(u", ")));
        QCOMPARE(store->serialized() != store->baseline(), unsaved);
        QCOMPARE(store->hasUnsavedChanges(), unsaved);
    }

    // The document finds an entry's address and first hostname in its line when asked; they must be what
    // the parser reads there, whatever surrounds them.
    void addressAndFirstHostnameFromTheLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << u"10.0.0.5 a.test"_s;
        QTest::newRow("tabs and runs of separators") << u"\t10.0.0.5\t \ta.test  b.test"_s;
        QTest::newRow("switched off without a space") << u"#10.0.0.5 a.test"_s;
        QTest::newRow("switched off with space around the mark") << u"  #\t 10.0.0.5 a.test"_s;
        QTest::newRow("comment right after the hostname") << u"10.0.0.5 a.test#note"_s;
        QTest::newRow("no-break spaces around the line") << u"\u00a010.0.0.5 a.test\u00a0"_s;
        QTest::newRow("zone with other characters") << u"fe80::1%\u00e9\u00a0x a.test"_s;
        QTest::newRow("one hostname of 253 characters") << u"10.0.0.5 "_s + QString(253, u'h');
        QTest::newRow("hostname ending in a hyphen and a dot") << u"::1 a-.b. c.test # x"_s;
    }

    void addressAndFirstHostnameFromTheLine()
    {
        QFETCH(QString, line);
        const std::optional<ParsedEntry> parsed = HostsParser::parseEntry(line);
        QVERIFY(parsed);
        const std::optional<HostsDocument> document = HostsDocument::parse(u"# before\n"_s + line + u"\n"_s);
        QVERIFY(document && document->entryCount() == 1);
        QCOMPARE(document->ip(0).toString(), parsed->ip);
        QCOMPARE(document->firstHostname(0).toString(), parsed->hosts.front());
        QCOMPARE(document->hostnames(0), parsed->hosts);
    }

    // After many edits of every kind, added names among them, the display order the store keeps up to date
    // is the order sorted afresh: enabled first, then by first hostname, then by address, then file order.
    void editsKeepTheDisplayOrder()
    {
        QRandomGenerator random(20261218);
        const auto name = [&] { return u"h"_s + QString::number(random.bounded(60)) + u".test"_s; };
        QByteArray file;
        for (int i = 0; i < 120; ++i)
            file += QByteArray(random.bounded(3) == 0 ? "# " : "") + "10.0.0." + QByteArray::number(random.bounded(4)) +
                    ' ' + name().toUtf8() + '\n';
        StoreFixture fixture(file);
        const auto store = fixture.makeStore();
        for (int step = 0; step < 300; ++step) {
            const QList<HostEntry> custom = store->customEntries();
            const int what = random.bounded(3);
            if (what == 0 && !custom.isEmpty())
                store->toggle(custom[random.bounded(int(custom.size()))].id);
            else if (what == 1 && !custom.isEmpty())
                store->remove(custom[random.bounded(int(custom.size()))].id);
            else
                store->add(u"10.0.1."_s + QString::number(random.bounded(4)),
                           {name().toUpper(), u"n"_s + QString::number(step) + u".test"_s});
        }

        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        QList<HostEntry> expected;
        for (const HostEntry &entry : store->orderedEntries()) {
            if (!entry.isSystem())
                expected << entry;
        }
        std::stable_sort(expected.begin(), expected.end(), [&](const HostEntry &a, const HostEntry &b) {
            if (a.isEnabled != b.isEnabled)
                return a.isEnabled;
            if (const int byName = collator.compare(a.hostnames.front(), b.hostnames.front()); byName != 0)
                return byName < 0;
            return a.ip < b.ip;
        });
        QCOMPARE(describe(store->customEntries()), describe(expected));
    }

    // A reload of the same text keeps the display order worked out before only where no edit changed it; in
    // every case the rows stand as in a fresh load, and an edit after the reload moves its row as there.
    void reloadOfTheSameTextSortsAsAFreshLoad_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("no edit") << QStringList{};
        QTest::newRow("switched off and on again") << QStringList{u"toggle a.test"_s, u"toggle a.test"_s};
        QTest::newRow("one switched off") << QStringList{u"toggle z.test"_s};
        QTest::newRow("one switched on") << QStringList{u"toggle k.test"_s};
        QTest::newRow("one removed") << QStringList{u"remove a.test"_s};
        QTest::newRow("one added") << QStringList{u"add 10.0.0.9 c.test"_s};
        QTest::newRow("added and removed again") << QStringList{u"add 10.0.0.9 c.test"_s, u"remove c.test"_s};
    }

    void reloadOfTheSameTextSortsAsAFreshLoad()
    {
        QFETCH(QStringList, steps);
        StoreFixture fixture("10.0.0.5 m.test\n# 10.0.0.1 b.test\n10.0.0.2 z.test\n10.0.0.3 a.test\n"
                             "# 10.0.0.4 k.test\n");
        const auto store = fixture.makeStore();
        // Worked out before the edits, as the panel does as soon as it shows the list.
        store->customEntries();
        QVERIFY2(applySteps(*store, steps), qPrintable(steps.join(u", ")));
        store->load();
        const auto fresh = fixture.makeStore();
        QCOMPARE(describe(store->customEntries()), describe(fresh->customEntries()));

        store->toggle(entryNamed(*store, u"m.test"_s).id);
        fresh->toggle(entryNamed(*fresh, u"m.test"_s).id);
        QCOMPARE(describe(store->customEntries()), describe(fresh->customEntries()));
    }

    // Reloading the same text after edits gives what a fresh load gives: every edit gone, new ids, the same
    // lists and text; and edits after it work on the reloaded model.
    void reloadOfTheSameTextDropsEveryEdit()
    {
        StoreFixture fixture("127.0.0.1 localhost\n10.0.0.1 a.test\n# 10.0.0.2 b.test\n10.0.0.3 c.test\n# end\n");
        const auto store = fixture.makeStore();
        const QList<QUuid> idsBefore = store->order();
        store->toggle(entryNamed(*store, u"a.test"_s).id);
        store->remove(entryNamed(*store, u"c.test"_s).id);
        QVERIFY(store->add(u"10.0.0.9"_s, {u"added.test"_s}));
        QVERIFY(store->hasUnsavedChanges());

        store->load();
        const auto fresh = fixture.makeStore();
        QVERIFY(!store->hasUnsavedChanges());
        QCOMPARE(store->serialized(), fresh->serialized());
        QCOMPARE(store->baseline(), fresh->baseline());
        QCOMPARE(store->lines().size(), fresh->lines().size());
        QCOMPARE(describe(store->customEntries()), describe(fresh->customEntries()));
        QCOMPARE(describe(store->systemEntries()), describe(fresh->systemEntries()));
        QCOMPARE(store->customCount(), 3);
        QCOMPARE(store->activeCustomCount(), 2);
        QCOMPARE(store->order().size(), idsBefore.size());
        for (const QUuid &id : idsBefore)
            QVERIFY2(!store->entries().contains(id), "every id is new after a reload");

        // The names of the dropped edits are free and taken again as the file has them.
        QVERIFY(store->add(u"10.0.0.9"_s, {u"added.test"_s}));
        QVERIFY(!store->add(u"10.0.0.9"_s, {u"C.TEST"_s}));
        store->remove(entryNamed(*store, u"b.test"_s).id);
        QCOMPARE(store->serialized(),
                 u"127.0.0.1 localhost\n10.0.0.1 a.test\n10.0.0.3 c.test\n# end\n\n10.0.0.9\tadded.test\n"_s);
    }

    // One name on many lines is known while any of its mappings is left, whatever the order they are
    // removed in, free once none is, and known again as the file has it after a reload.
    void nameOnManyLinesIsKnownWhileAnyIsLeft()
    {
        QByteArray file = "127.0.0.1 localhost\n";
        for (int i = 0; i < 300; ++i)
            file += (i % 3 == 0 ? "# " : "") + QByteArray("10.0.0.") + QByteArray::number(i % 250) + " Same.test\n";
        file += "10.0.0.1 other.test\n";
        StoreFixture fixture(file);
        const auto store = fixture.makeStore();
        QList<QUuid> ids;
        for (const HostEntry &entry : store->customEntries()) {
            if (entry.hostnames.first() == u"Same.test")
                ids << entry.id;
        }
        QCOMPARE(ids.size(), 300);
        std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
        for (const QUuid &id : std::as_const(ids)) {
            QVERIFY(!store->add(u"10.0.0.9"_s, {u"same.TEST"_s}));
            store->remove(id);
        }
        QVERIFY(!store->add(u"10.0.0.9"_s, {u"other.test"_s}));
        QVERIFY(store->add(u"10.0.0.9"_s, {u"same.test"_s}));
        QVERIFY(!store->add(u"10.0.0.8"_s, {u"SAME.test"_s}));

        store->load();
        QCOMPARE(store->customCount(), 301);
        QVERIFY(!store->add(u"10.0.0.9"_s, {u"same.test"_s}));
        QVERIFY(store->add(u"10.0.0.9"_s, {u"new.test"_s}));
    }
};

QTEST_GUILESS_MAIN(TestDocumentEdits)
#include "tst_documentedits.moc"
