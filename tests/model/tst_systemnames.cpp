// SPDX-License-Identifier: GPL-3.0-or-later
// Which mappings are the system's: the default files of the distributions, the machine's own name, and
// add() refusing to make a mapping that would be locked.
#include "StoreFixture.h"

#include "model/SystemNames.h"

using namespace Qt::StringLiterals;

namespace {

// The host name is passed in rather than taken from the computer, so a case gives the same result
// whatever machine runs it.
std::unique_ptr<HostsStore> storeOn(const StoreFixture &fixture, const QString &hostName)
{
    return std::make_unique<HostsStore>(HostsStoreEnvironment{.hostsPath = fixture.path(), .hostName = hostName});
}

QStringList rawLines(const QList<HostEntry> &entries)
{
    QStringList lines;
    // An entry without raw text still adds an empty string, so it shows up as a mismatch in the
    // comparison instead of vanishing from the list.
    for (const HostEntry &entry : entries)
        lines.append(entry.raw.value_or(QString()));
    return lines;
}

} // namespace

class TestSystemNames : public QObject {
    Q_OBJECT
private slots:
    // Every line a distribution writes into its default file is locked; only its commented-out examples
    // are the person's.
    void distributionDefaults_data()
    {
        // The system entries are listed as whole raw lines, tabs and runs of spaces included,
        // while the custom ones are listed by their first host name only.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QStringList>("custom");
        QTest::newRow("Debian") << u"debian-default.hosts"_s
                                << QStringList{u"127.0.0.1\tlocalhost"_s, u"127.0.1.1\tdevbox.example.org\tdevbox"_s,
                                               u"::1     localhost ip6-localhost ip6-loopback"_s,
                                               u"ff02::1 ip6-allnodes"_s, u"ff02::2 ip6-allrouters"_s}
                                << QStringList{};
        QTest::newRow("Ubuntu") << u"ubuntu-default.hosts"_s << QStringList{u"127.0.0.1\tlocalhost"_s,
                                                                            u"127.0.1.1\tdevbox"_s,
                                                                            u"::1     ip6-localhost ip6-loopback"_s,
                                                                            u"fe00::0 ip6-localnet"_s,
                                                                            u"ff00::0 ip6-mcastprefix"_s,
                                                                            u"ff02::1 ip6-allnodes"_s,
                                                                            u"ff02::2 ip6-allrouters"_s,
                                                                            u"ff02::3 ip6-allhosts"_s}
                                << QStringList{};
        QTest::newRow("Fedora")
            << u"fedora-default.hosts"_s
            << QStringList{u"127.0.0.1   localhost localhost.localdomain localhost4 localhost4.localdomain4"_s,
                           u"::1         localhost localhost.localdomain localhost6 localhost6.localdomain6"_s}
            << QStringList{u"bar.example.org"_s, u"foo.example.org"_s};
        QTest::newRow("Arch") << u"arch-default.hosts"_s
                              << QStringList{u"127.0.0.1        localhost"_s, u"::1              localhost"_s,
                                             u"127.0.1.1        devbox.localdomain devbox"_s}
                              << QStringList{};
    }

    void distributionDefaults()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, system);
        QFETCH(QStringList, custom);
        StoreFixture file(readFixture(fixture));
        const auto store = storeOn(file, u"devbox"_s);
        // Comparing lists checks the order as well as the content, so the rows have to name the
        // lines in the order of the fixture.
        QCOMPARE(rawLines(store->systemEntries()), system);
        QStringList customNames;
        for (const HostEntry &entry : store->customEntries())
            customNames.append(entry.hostnames.front());
        QCOMPARE(customNames, custom);
        // Locked: neither switched off nor removed.
        for (const HostEntry &entry : store->systemEntries()) {
            // Both calls go by id and nothing is checked inside the loop; the single check after
            // it covers all of them, since one edit that took effect would leave an unsaved
            // change.
            store->toggle(entry.id);
            store->remove(entry.id);
        }
        QVERIFY2(!store->hasUnsavedChanges(), "the system's lines cannot be edited");
    }

    // The line Debian writes for the machine's own name, under different host names.
    void machineNameLine_data()
    {
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("system");
        QTest::newRow("the host name") << u"devbox"_s << u"127.0.1.1 devbox"_s << true;
        // The qualified name is accepted here because the bare host name stands on the same line.
        // Without it, a name that only begins with "devbox." stays custom, as in the
        // devbox.staging.test row below.
        QTest::newRow("its fully qualified form beside it")
            << u"devbox"_s << u"127.0.1.1 devbox.example.org devbox"_s << true;
        QTest::newRow("in capitals") << u"DevBox"_s << u"127.0.1.1 DEVBOX.example.org devbox"_s << true;
        QTest::newRow("a fully qualified host name")
            << u"devbox.example.org"_s << u"127.0.1.1 devbox.example.org devbox"_s << true;
        // When the host name is itself qualified, the full name is an exact match and needs no
        // short form beside it.
        QTest::newRow("a fully qualified host name alone")
            << u"devbox.example.org"_s << u"127.0.1.1 devbox.example.org"_s << true;
        QTest::newRow("with the IPv6 loopback names") << u"devbox"_s << u"::1 devbox ip6-localhost"_s << true;
        QTest::newRow("another machine's name") << u"other"_s << u"127.0.1.1 devbox.example.org devbox"_s << false;
        QTest::newRow("a name in a domain alone is the person's")
            << u"devbox"_s << u"10.0.0.5 devbox.staging.test"_s << false;
        // The name dev matches, but devbox is neither dev nor dev followed by a dot and a domain.
        // One name that is not the system's is enough to make the whole line custom.
        QTest::newRow("a longer name that starts with it") << u"dev"_s << u"10.0.0.5 devbox dev"_s << false;
        QTest::newRow("the host name beside a mapping of the person's")
            << u"devbox"_s << u"127.0.1.1 devbox myapp.test"_s << false;
    }

    void machineNameLine()
    {
        QFETCH(QString, hostName);
        QFETCH(QString, line);
        QFETCH(bool, system);
        StoreFixture file(line.toUtf8() + '\n');
        const auto store = storeOn(file, hostName);
        // Both counts are checked, so the line must be parsed as exactly one mapping and land on
        // exactly one side.
        QCOMPARE(store->systemCount(), system ? 1 : 0);
        QCOMPARE(store->customCount(), system ? 0 : 1);
    }

    // add() makes no mapping that would be locked, whether or not the file holds the name.
    void addRefusesSystemNames_data()
    {
        QTest::addColumn<QStringList>("hostnames");
        QTest::addColumn<bool>("added");
        // These rows come from the built-in list itself, so a name added to the Linux profile is
        // tested without a change here.
        for (const QString &name : SystemNames::builtInNames(SystemNames::Profile::Linux))
            QTest::addRow("%s", qPrintable(name)) << QStringList{name} << false;
        QTest::newRow("ip6-localhost in capitals") << QStringList{u"IP6-LocalHost"_s} << false;
        QTest::newRow("the host name") << QStringList{u"devbox"_s} << false;
        // The verdict on a name depends on the names given with it: devbox.example.org is refused
        // beside devbox but accepted alone, in line with how machineNameLine() classifies such
        // lines.
        QTest::newRow("the host name and its fully qualified form")
            << QStringList{u"devbox.example.org"_s, u"devbox"_s} << false;
        QTest::newRow("the fully qualified form alone") << QStringList{u"devbox.example.org"_s} << true;
        // One name that is not the system's is enough for the whole request to go through, and the
        // resulting mapping is custom.
        QTest::newRow("a built-in name beside a new one") << QStringList{u"ip6-allnodes"_s, u"new.test"_s} << true;
    }

    void addRefusesSystemNames()
    {
        QFETCH(QStringList, hostnames);
        QFETCH(bool, added);
        // The file holds one unrelated custom mapping, so the system count starts at zero and must
        // still be zero after add(), whether it succeeded or not.
        StoreFixture file("10.0.0.5 a.test\n");
        const auto store = storeOn(file, u"devbox"_s);
        // contains(false) means that at least one name is not refused. This forecast has to agree
        // with what add() then does: for ip6-allnodes with new.test both say yes, for devbox alone
        // both say no.
        QCOMPARE(store->refusedByAdd(hostnames).contains(false), added);
        QCOMPARE(store->add(u"127.0.0.1"_s, hostnames), added);
        QCOMPARE(store->systemCount(), 0);
    }

    // macOS keeps its two built-in names: the Linux names and the machine's name are the person's there.
    void macOSKeepsItsTwoNames_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("system");
        QTest::newRow("localhost") << u"127.0.0.1 localhost"_s << true;
        QTest::newRow("broadcasthost") << u"255.255.255.255 broadcasthost"_s << true;
        // localhost is built in on macOS too, but ip6-localhost is not, and that one name makes
        // the line custom.
        QTest::newRow("ip6-localhost") << u"::1 localhost ip6-localhost"_s << false;
        QTest::newRow("localhost.localdomain") << u"127.0.0.1 localhost.localdomain"_s << false;
        QTest::newRow("the host name") << u"127.0.1.1 devbox"_s << false;
    }

    void macOSKeepsItsTwoNames()
    {
        QFETCH(QString, line);
        QFETCH(bool, system);
        // The profile is given explicitly and the document is parsed without a store, so the macOS
        // rules are tested on any platform. The host name is supplied as well, to show that this
        // profile does not lock it.
        const SystemNames mac(SystemNames::Profile::MacOS, u"devbox"_s);
        const std::optional<HostsDocument> document = HostsDocument::parse(line + u'\n', mac);
        QVERIFY(document);
        QCOMPARE(document->systemCount(), system ? 1 : 0);
        const std::optional<HostsDocument> empty = HostsDocument::parse(QString(), mac);
        // mid(1) drops the address and leaves the names, so "::1 localhost ip6-localhost" asks
        // about localhost and ip6-localhost. The split is on single spaces, so the lines of the
        // table must not use tabs or runs of spaces. Asking a document parsed from no text shows
        // that the refusal does not depend on the name being present.
        QCOMPARE(empty->refusedByAdd(line.split(u' ').mid(1)).contains(false), !system);
    }
};

QTEST_GUILESS_MAIN(TestSystemNames)
#include "tst_systemnames.moc"
