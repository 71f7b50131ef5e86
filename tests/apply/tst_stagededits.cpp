// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileBytes.h"
#include "SignalLog.h"
#include "StoreFixture.h"
#include "WriteRun.h"

#include <QSaveFile>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

const QByteArray sample = "127.0.0.1 localhost\n10.0.0.5 a.test\n# 10.0.0.6 myapp.test\n";

const QByteArray home = "127.0.0.1 localhost\n10.0.0.1 a.test\n10.0.0.2 nas.home\n# 10.0.0.3 c.test\n";

// The edits a row stages, one a line: "off NAME", "on NAME", "remove NAME" (the entry whose first hostname
// it is; "NAME#2" for the second of that name) and "add IP NAME...".
void stage(HostsStore &store, const QStringList &edits)
{
    for (const QString &edit : edits) {
        const QStringList words = edit.split(u' ');
        if (words[0] == u"add") {
            QVERIFY2(store.add(words[1], words.mid(2)), qPrintable(edit));
            continue;
        }
        const QStringList name = words[1].split(u'#');
        qsizetype skip = name.size() > 1 ? name[1].toInt() - 1 : 0;
        QUuid id;
        for (const HostEntry &entry : store.orderedEntries()) {
            if (entry.hostnames.front() == name[0] && skip-- == 0) {
                id = entry.id;
                break;
            }
        }
        QVERIFY2(!id.isNull(), qPrintable(edit));
        const bool enabled = store.entries().value(id).isEnabled;
        if (words[0] == u"remove")
            store.remove(id);
        else if ((words[0] == u"on") != enabled)
            store.toggle(id);
    }
}

// Replaces the file as editors and tools do: a new file renamed over it.
void replaceByRename(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    QVERIFY(file.commit());
}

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

    // Staged edits carried over a change another program made: each is made again where its line is still
    // there unchanged, and said to be dropped otherwise. Nothing is written.
    void carriedOverAnotherProgramsChange_data()
    {
        QTest::addColumn<QByteArray>("loaded");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QByteArray>("changed");
        QTest::addColumn<bool>("byRename");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");

        const QStringList three{u"off nas.home"_s, u"remove a.test"_s, u"add 10.0.0.9 new.test"_s};
        QTest::newRow("the file unchanged")
            << home << three << home << false
            << u"127.0.0.1 localhost\n# 10.0.0.2 nas.home\n# 10.0.0.3 c.test\n\n10.0.0.9\tnew.test\n"_s << QString();
        QTest::newRow("lines added before the edited ones")
            << home << three << "# added by a VPN client\n10.8.0.1 vpn.corp\n" + home << false
            << u"# added by a VPN client\n10.8.0.1 vpn.corp\n127.0.0.1 localhost\n# 10.0.0.2 nas.home\n"
               u"# 10.0.0.3 c.test\n\n10.0.0.9\tnew.test\n"_s
            << QString();
        QTest::newRow("lines added before, the file replaced by rename")
            << home << three << "# added by a VPN client\n10.8.0.1 vpn.corp\n" + home << true
            << u"# added by a VPN client\n10.8.0.1 vpn.corp\n127.0.0.1 localhost\n# 10.0.0.2 nas.home\n"
               u"# 10.0.0.3 c.test\n\n10.0.0.9\tnew.test\n"_s
            << QString();
        QTest::newRow("the edited line moved")
            << home << three
            << QByteArray("127.0.0.1 localhost\n10.0.0.1 a.test\n# 10.0.0.3 c.test\n10.0.0.2 nas.home\n") << false
            << u"127.0.0.1 localhost\n# 10.0.0.3 c.test\n# 10.0.0.2 nas.home\n\n10.0.0.9\tnew.test\n"_s << QString();
        QTest::newRow("the edited line changed")
            << home << three
            << QByteArray("127.0.0.1 localhost\n10.0.0.1 a.test\n10.0.0.20 nas.home\n# 10.0.0.3 c.test\n") << false
            << u"127.0.0.1 localhost\n10.0.0.20 nas.home\n# 10.0.0.3 c.test\n\n10.0.0.9\tnew.test\n"_s
            << u"2 of 3 changes kept; nas.home was changed by another program."_s;
        QTest::newRow("the edited line removed, by rename")
            << home << three << QByteArray("127.0.0.1 localhost\n10.0.0.1 a.test\n# 10.0.0.3 c.test\n") << true
            << u"127.0.0.1 localhost\n# 10.0.0.3 c.test\n\n10.0.0.9\tnew.test\n"_s
            << u"2 of 3 changes kept; nas.home was changed by another program."_s;
        QTest::newRow("the removed line changed and the added name mapped meanwhile")
            << home << three
            << QByteArray("127.0.0.1 localhost\n10.0.0.1 a.test # kept\n10.0.0.2 nas.home\n# 10.0.0.3 c.test\n"
                          "10.0.0.7 new.test\n")
            << false
            << u"127.0.0.1 localhost\n10.0.0.1 a.test # kept\n# 10.0.0.2 nas.home\n# 10.0.0.3 c.test\n10.0.0.7 new.test\n"_s
            << u"1 of 3 changes kept; a.test and 1 other were changed by another program."_s;
        QTest::newRow("a switch on, a removal and an addition switched off")
            << home << QStringList{u"on c.test"_s, u"remove nas.home"_s, u"add 10.0.0.9 new.test"_s, u"off new.test"_s}
            << "10.8.0.1 vpn.corp\n" + home << false
            << u"10.8.0.1 vpn.corp\n127.0.0.1 localhost\n10.0.0.1 a.test\n10.0.0.3 c.test\n\n# 10.0.0.9\tnew.test\n"_s
            << QString();
        QTest::newRow("a name removed and added again")
            << home << QStringList{u"remove a.test"_s, u"add 10.0.0.11 a.test"_s} << home + "# trailing note\n"
            << false
            << u"127.0.0.1 localhost\n10.0.0.2 nas.home\n# 10.0.0.3 c.test\n# trailing note\n\n10.0.0.11\ta.test\n"_s
            << QString();
        // Of two equal lines, the edit stays on the one it was made on, counted from the top among them.
        QTest::newRow("the second of two equal lines")
            << QByteArray("10.0.0.5 dup.test\n# between\n10.0.0.5 dup.test\n") << QStringList{u"off dup.test#2"_s}
            << QByteArray("# new first line\n10.0.0.5 dup.test\n# between\n10.0.0.5 dup.test\n") << false
            << u"# new first line\n10.0.0.5 dup.test\n# between\n# 10.0.0.5 dup.test\n"_s << QString();
        QTest::newRow("the second of two equal lines gone")
            << QByteArray("10.0.0.5 dup.test\n# between\n10.0.0.5 dup.test\n") << QStringList{u"off dup.test#2"_s}
            << QByteArray("10.0.0.5 dup.test\n# between\n") << false << u"10.0.0.5 dup.test\n# between\n"_s
            << u"0 of 1 change kept; dup.test was changed by another program."_s;
    }

    void carriedOverAnotherProgramsChange()
    {
        QFETCH(QByteArray, loaded);
        QFETCH(QStringList, edits);
        QFETCH(QByteArray, changed);
        QFETCH(bool, byRename);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        StoreFixture fixture(loaded);
        const auto store = fixture.makeStore();
        stage(*store, edits);
        if (byRename)
            replaceByRename(fixture.path(), changed);
        else
            QVERIFY(fixture.write(changed));
        if (loaded != changed) {
            store->apply();
            QVERIFY2(store->hasConflict(), "apply finds the change and offers to keep the edits");
        }

        store->reloadKeepingEdits();
        QCOMPARE(store->serialized(), kept);
        QCOMPARE(store->lastError().value_or(QString()), message);
        QVERIFY(!store->hasConflict());
        QCOMPARE(store->baseline().toUtf8(), withOneFinalLineFeed(changed));
        QCOMPARE(readBytes(fixture.path()), changed);
        QVERIFY2(!store->isApplying(), "nothing is written");
    }

    // What the store does on hearing that the file may have changed: nothing while it holds what was
    // loaded, a load with nothing staged, the conflict with edits staged.
    void noticedFileChange()
    {
        StoreFixture fixture(home);
        const auto store = fixture.makeStore();
        SignalLog log(*store);
        store->noticeFileChange();
        QVERIFY2(log.names.isEmpty(), "the file unchanged, nothing happens");

        QVERIFY(fixture.write("10.8.0.1 vpn.corp\n" + home));
        store->noticeFileChange();
        QCOMPARE(store->serialized().toUtf8(), "10.8.0.1 vpn.corp\n" + home);
        QVERIFY(!store->hasConflict());

        stage(*store, {u"off nas.home"_s});
        const QString staged = store->serialized();
        QVERIFY(fixture.write(home));
        store->noticeFileChange();
        QVERIFY(store->hasConflict());
        QCOMPARE(store->serialized(), staged);
        QCOMPARE(store->lastError().value_or(QString()),
                 u"The hosts file was changed by another app. Choose Refresh from the menu to load the latest "
                 u"version, then apply again."_s);
    }

    void noticedFileAfterAFailedFirstLoad()
    {
        StoreFixture fixture("");
        QFile::remove(fixture.path());
        const auto store = fixture.makeStore();
        QVERIFY(store->lastError());
        QVERIFY(fixture.write(home));
        store->noticeFileChange();
        QVERIFY(!store->hasConflict());
        QCOMPARE(store->lastError(), std::nullopt);
        QCOMPARE(store->serialized().toUtf8(), home);
    }

    // A change another program made while the authentication dialog was open is reported once the dialog
    // is dismissed, with the edits still staged.
    void changeDuringADismissedApplyIsReported()
    {
        StoreFixture fixture(home);
        const QString release = fixture.path() + u".release"_s;
        const QString started = fixture.path() + u".started"_s;
        const QStringList step = fakePrivilegeStep(
            u"touch '%1'; while [ ! -e '%2' ]; do sleep 0.02; done; exit 126"_s.arg(started, release));
        HostsStore store(HostsStoreEnvironment{
            .hostsPath = fixture.path(), .backupsFolder = fixture.path() + u".backups"_s, .writeCommand = step});
        ApplyWorkflow::attachTo(store);
        stage(store, {u"off nas.home"_s});
        store.apply();
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(started); }, 5000));
        QVERIFY(fixture.write("10.8.0.1 vpn.corp\n" + home));
        store.noticeFileChange();
        QVERIFY2(!store.hasConflict(), "nothing is said while the write runs");
        QFile(release).open(QIODevice::WriteOnly);
        QVERIFY(QTest::qWaitFor([&] { return !store.isApplying(); }, 10000));
        QVERIFY(store.hasConflict());
        QVERIFY(store.hasUnsavedChanges());
    }

    // A staged backup replaces the whole file, whatever another program made of it: it stays as it is.
    void stagedBackupCarriedOverWhole()
    {
        StoreFixture fixture(home);
        const auto store = fixture.makeStore();
        const QString backup = fixture.path() + u".backup"_s;
        QVERIFY(writeBytes(backup, "10.0.0.5 restored.test\n"));
        store->restoreBackup(backup);
        stage(*store, {u"off restored.test"_s});
        QVERIFY(fixture.write("10.8.0.1 vpn.corp\n" + home));
        store->reloadKeepingEdits();
        QCOMPARE(store->serialized(), u"# 10.0.0.5 restored.test\n"_s);
        QCOMPARE(store->baseline().toUtf8(), "10.8.0.1 vpn.corp\n" + home);
        QCOMPARE(store->lastError(), std::nullopt);
        store->toggle(entryNamed(*store, u"restored.test"_s).id);
        QVERIFY(store->hasUnsavedChanges());
    }

    // Edits made while a write runs are made again on the file it wrote, those on lines it changed
    // included: none is dropped, none is lost.
    void editsDuringAnApplyAreKept()
    {
        StoreFixture fixture(home);
        const QString release = fixture.path() + u".release"_s;
        const QString started = fixture.path() + u".started"_s;
        // The authentication step waits for the test, which writes the file as the helper would.
        const QStringList step = fakePrivilegeStep(
            u"touch '%1'; while [ ! -e '%2' ]; do sleep 0.02; done; echo written"_s.arg(started, release));
        HostsStore store(HostsStoreEnvironment{
            .hostsPath = fixture.path(), .backupsFolder = fixture.path() + u".backups"_s, .writeCommand = step});
        ApplyWorkflow::attachTo(store);
        stage(store, {u"off nas.home"_s, u"add 10.0.0.8 early.test"_s});
        const QString written = store.serialized();
        store.apply();
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(started); }, 5000));
        QVERIFY(store.isApplying());
        stage(store, {u"on nas.home"_s, u"off a.test"_s, u"remove early.test"_s, u"add 10.0.0.9 late.test"_s});

        QVERIFY(fixture.write(written.toUtf8()));
        QFile(release).open(QIODevice::WriteOnly);
        QVERIFY(QTest::qWaitFor([&] { return !store.isApplying(); }, 10000));
        QCOMPARE(store.lastError(), std::nullopt);
        QCOMPARE(store.baseline(), written);
        QCOMPARE(
            store.serialized(),
            u"127.0.0.1 localhost\n# 10.0.0.1 a.test\n10.0.0.2 nas.home\n# 10.0.0.3 c.test\n\n\n10.0.0.9\tlate.test\n"_s);
        QCOMPARE(readBytes(fixture.path()), written.toUtf8());
    }
};

QTEST_GUILESS_MAIN(TestStagedEdits)
#include "tst_stagededits.moc"
