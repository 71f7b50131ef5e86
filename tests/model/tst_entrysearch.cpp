// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EntrySearch.h"

#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

// The one rule by which the panel's search picks entries, for the list's filter and its folded text alike.
class TestEntrySearch : public QObject {
    Q_OBJECT
private slots:
    // Rows pair one typed search with one address and a list of hostnames. The expected value
    // holds only for that combination, so a new row must give all four columns in this order.
    void matches_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QStringList>("hostnames");
        QTest::addColumn<bool>("expected");
        // The second name sits behind a first one with capitals, so a search for "db." succeeds
        // only if matching goes past the first name.
        const QStringList names{u"Api.Example.test"_s, u"db.test"_s};
        QTest::newRow("no text matches every entry") << QString() << u"10.0.0.5"_s << names << true;
        QTest::newRow("blank text matches every entry") << u" \t "_s << u"10.0.0.5"_s << names << true;
        QTest::newRow("part of the address") << u"0.0.5"_s << u"10.0.0.5"_s << names << true;
        QTest::newRow("part of a later hostname") << u"db."_s << u"10.0.0.5"_s << names << true;
        QTest::newRow("regardless of case") << u"API.example"_s << u"10.0.0.5"_s << names << true;
        QTest::newRow("an IPv6 address regardless of case") << u"FE80::A"_s << u"fe80::a1"_s << names << true;
        QTest::newRow("surrounding whitespace trimmed") << u"  db  "_s << u"10.0.0.5"_s << names << true;
        QTest::newRow("text in no field") << u"mail"_s << u"10.0.0.5"_s << names << false;
        QTest::newRow("not across address and hostname") << u"5 api"_s << u"10.0.0.5"_s << names << false;
        QTest::newRow("not across two hostnames") << u"test db"_s << u"10.0.0.5"_s << names << false;
        QTest::newRow("not across a tab") << u"test\tdb"_s << u"10.0.0.5"_s << names << false;
        QTest::newRow("beyond ASCII, folded") << u"ÄRZTE"_s << u"10.0.0.5"_s << QStringList{u"ärzte.test"_s} << true;
        QTest::newRow("an entry without hostnames, by its address")
            << u"10.0"_s << u"10.0.0.8"_s << QStringList() << true;
    }

    void matches()
    {
        QFETCH(QString, search);
        QFETCH(QString, ip);
        QFETCH(QStringList, hostnames);
        QFETCH(bool, expected);
        // The views point into the strings of the local list, which therefore has to outlive them.
        const std::vector<QStringView> views(hostnames.cbegin(), hostnames.cend());
        // The raw search passes through needle first, so the rows on trimming and case test the
        // two functions as a pair.
        QCOMPARE(EntrySearch::matches(EntrySearch::needle(search), ip, views), expected);
    }
};

QTEST_GUILESS_MAIN(TestEntrySearch)
#include "tst_entrysearch.moc"
