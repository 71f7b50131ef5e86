// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TextArena.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Checks that the strings TextArena hands out behave like ordinary QStrings: they hold their text,
// end in a NUL, outlive the arena, and can be changed without touching the strings added around
// them or the line they were cut from.
class TestTextArena : public QObject {
    Q_OBJECT
private slots:
    void stringsKeepTheirTextAndEndInNul_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("a line") << u"0.0.0.0 host-1.example"_s;
        QTest::newRow("non-ASCII") << u"10.0.0.5 caf\u00e9.test # \U0001F600"_s;
        QTest::newRow("longer than a buffer") << u"x"_s.repeated(100'000);
    }

    void stringsKeepTheirTextAndEndInNul()
    {
        QFETCH(QString, text);
        TextArena arena;
        const QString before = arena.add(u"before"_s);
        const QString stored = arena.add(text);
        const QString after = arena.add(u"after"_s);
        QCOMPARE(stored, text);
        // Reads one unit past the text, where code that takes the string as NUL-terminated would
        // stop.
        QCOMPARE(stored.utf16()[stored.size()], u'\0');
        QCOMPARE(before, u"before"_s);
        QCOMPARE(after, u"after"_s);
    }

    void stringsOutliveTheArena()
    {
        QStringList kept;
        {
            // The arena is destroyed at the end of this block, so the strings must keep their
            // memory alive themselves.
            TextArena arena;
            for (int i = 0; i < 5000; ++i)
                kept << arena.add(u"line %1"_s.arg(i));
        }
        QCOMPARE(kept.size(), 5000);
        QCOMPARE(kept.front(), u"line 0"_s);
        QCOMPARE(kept.back(), u"line 4999"_s);
    }

    void changingAStringLeavesItsNeighbours()
    {
        TextArena arena;
        QString first = arena.add(u"first"_s);
        const QString second = arena.add(u"second"_s);
        // Growing the string must not run into the text of the one added after it.
        first += u" and more"_s;
        first[0] = u'F';
        QCOMPARE(first, u"First and more"_s);
        QCOMPARE(second, u"second"_s);
    }

    void tailSharesTheEnd()
    {
        TextArena arena;
        const QString line = arena.add(u"0.0.0.0 host.example"_s);
        const QString next = arena.add(u"next"_s);
        QString host = TextArena::tail(line, 8);
        QCOMPARE(host, u"host.example"_s);
        QCOMPARE(host.utf16()[host.size()], u'\0');
        host.append(u".more"_s);
        QCOMPARE(line, u"0.0.0.0 host.example"_s);
        QCOMPARE(next, u"next"_s);
        // A string that no arena made can be cut too.
        QCOMPARE(TextArena::tail(u"plain text"_s, 6), u"text"_s);
    }
};

QTEST_GUILESS_MAIN(TestTextArena)
#include "tst_textarena.moc"
