// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/HostsInput.h"

#include <QTest>
#include <QVariantMap>

// Checks how HostsInput::parse turns one line of typed text into an address and hostnames. Each
// data row gives the text, whether it parses and the expected parts; a rejected text has to come
// back as an invalid QVariant, an accepted one as a map with "ip" and "hosts".
class TestHostsInput : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
};

void TestHostsInput::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QStringList>("hosts");

    const QStringList myapp{QStringLiteral("myapp.test")};
    // A hostname alone gets the loopback address 127.0.0.1.
    QTest::newRow("bare hostname") << "myapp.test" << true << "127.0.0.1" << myapp;
    QTest::newRow("address and two hostnames")
        << "10.0.0.5 myapp.test api.test" << true << "10.0.0.5" << QStringList{"myapp.test", "api.test"};
    QTest::newRow("spaces and tabs around") << " \t myapp.test\t " << true << "127.0.0.1" << myapp;
    QTest::newRow("no-break and ideographic spaces around")
        << QString::fromUtf8("\u00a0myapp.test\u3000") << true << "127.0.0.1" << myapp;
    // Blanks around the text are dropped, line breaks are not: they make the whole input invalid.
    QTest::newRow("trailing line feed is not trimmed") << "myapp.test\n" << false << QString() << QStringList();
    QTest::newRow("leading carriage return is not trimmed") << "\rmyapp.test" << false << QString() << QStringList();
    QTest::newRow("address without hostname") << "10.0.0.5" << false << QString() << QStringList();
    // One bad name rejects the whole input, including the valid a.test before it.
    QTest::newRow("one invalid hostname") << "10.0.0.5 a.test bad!name" << false << QString() << QStringList();
    QTest::newRow("only spaces and tabs") << " \t " << false << QString() << QStringList();
}

void TestHostsInput::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(QString, ip);
    QFETCH(QStringList, hosts);

    const QVariant result = HostsInput().parse(text);
    QCOMPARE(result.isValid(), parses);
    // For rejected texts the ip and hosts columns are only placeholders and are not compared.
    if (parses) {
        const QVariantMap map = result.toMap();
        QCOMPARE(map.value(QStringLiteral("ip")).toString(), ip);
        QCOMPARE(map.value(QStringLiteral("hosts")).toStringList(), hosts);
    }
}

QTEST_GUILESS_MAIN(TestHostsInput)
#include "tst_hostsinput.moc"
