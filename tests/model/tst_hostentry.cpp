// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EntryId.h"
#include "model/HostEntry.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks how an entry is classed as system or custom, what makes two entries equal, and that
// makeEntryId() gives distinct random ids. Entries are built directly from their fields, with no
// file, parser or store involved.
class TestHostEntry : public QObject {
    Q_OBJECT
private slots:
    void isSystem_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QStringList>("hostnames");
        QTest::addColumn<bool>("system");
        QTest::newRow("IPv4 localhost") << u"127.0.0.1"_s << QStringList{u"localhost"_s} << true;
        QTest::newRow("IPv6 localhost") << u"::1"_s << QStringList{u"localhost"_s} << true;
        QTest::newRow("broadcasthost") << u"255.255.255.255"_s << QStringList{u"broadcasthost"_s} << true;
        QTest::newRow("zoned localhost") << u"fe80::1%lo0"_s << QStringList{u"localhost"_s} << true;
        QTest::newRow("mixed case") << u"127.0.0.1"_s << QStringList{u"LocalHost"_s} << true;
        QTest::newRow("capitals") << u"127.0.0.1"_s << QStringList{u"LOCALHOST"_s, u"BroadcastHost"_s} << true;
        QTest::newRow("both system names") << u"127.0.0.1"_s << QStringList{u"localhost"_s, u"broadcasthost"_s} << true;
        QTest::newRow("address plays no part") << u"10.0.0.5"_s << QStringList{u"localhost"_s} << true;
        // A single hostname other than localhost and broadcasthost makes the whole entry custom.
        QTest::newRow("localhost and a custom name")
            << u"127.0.0.1"_s << QStringList{u"localhost"_s, u"myapp.test"_s} << false;
        QTest::newRow("custom") << u"10.0.0.5"_s << QStringList{u"myapp.test"_s} << false;
        // A plain "every hostname is a system name" test would hold for an empty list, so this row
        // pins the empty case to custom.
        QTest::newRow("no hostnames") << u"10.0.0.5"_s << QStringList{} << false;
        // Case folding would take the long s for an s; lower-casing does not.
        QTest::newRow("long s is not s") << u"127.0.0.1"_s << QStringList{u"localho\u017Ft"_s} << false;
    }

    void isSystem()
    {
        QFETCH(QString, ip);
        QFETCH(QStringList, hostnames);
        QFETCH(bool, system);
        const HostEntry entry{makeEntryId(), ip, hostnames, std::nullopt, true, std::nullopt, true};
        QCOMPARE(entry.isSystem(), system);
    }

    void equality()
    {
        const HostEntry a{makeEntryId(), u"10.0.0.5"_s, {u"a.test"_s}, std::nullopt, true, u"10.0.0.5 a.test"_s, true};
        // The copy keeps every field, and only the id is then replaced, so the id alone must make
        // the two unequal.
        HostEntry sameLine = a;
        sameLine.id = makeEntryId();
        QVERIFY2(a != sameLine, "entries made from identical lines differ by id");
        QCOMPARE(HostEntry(a), a);
        HostEntry toggled = a;
        toggled.isEnabled = false;
        QVERIFY(toggled != a);
        HostEntry emptyComment = a;
        // An optional holding a null QString still has a value, so it must not compare equal to
        // one holding nothing.
        emptyComment.comment = QString();
        QVERIFY2(emptyComment != a, "an empty comment is not an absent one");
    }

    void idsAreVersion4AndUnique()
    {
        QSet<QUuid> seen;
        for (int i = 0; i < 10000; ++i) {
            const QUuid id = makeEntryId();
            // Version and variant are fixed bits inside the UUID, checked on each id because
            // uniqueness alone would not show them.
            QCOMPARE(id.version(), QUuid::Random);
            QCOMPARE(id.variant(), QUuid::DCE);
            seen.insert(id);
        }
        // The set drops duplicates, so it reaches 10000 only if no id came up twice.
        QCOMPARE(seen.size(), 10000);
    }
};

QTEST_GUILESS_MAIN(TestHostEntry)
#include "tst_hostentry.moc"
