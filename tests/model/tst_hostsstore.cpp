// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignalLog.h"
#include "StoreFixture.h"

#include <QDir>
#include <QSet>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {
// The exact message shown for any failed read, whether the file is missing, is a folder or holds
// invalid UTF-8.
const QString couldNotRead = u"Could not read /etc/hosts"_s;
} // namespace

// Exercises the store on temporary files: a fixture writes the bytes, and the store it makes has
// already loaded them. Tests then compare three texts, namely the lines held, the serialized text
// that would be written and the baseline that unsaved changes are measured against. Edits go
// through entry ids, which are valid for one load of one store, so a test that calls load() has to
// fetch them again.
class TestHostsStore : public QObject {
    Q_OBJECT
private slots:
    // The line count includes the empty piece after a final line feed, so three terminated lines
    // count as 4. The baseline is the text with its end brought to exactly one line feed:
    // "a\n\n\n\n" holds 5 lines but gives "a\n", and "a\nb" gains the one it lacks.
    void lineShapes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QString>("baseline");
        QTest::newRow("three lines and a final line feed")
            << QByteArray("a\n10.0.0.5 a.test\nc\n") << 4 << u"a\n10.0.0.5 a.test\nc\n"_s;
        QTest::newRow("no final line feed") << QByteArray("a\nb") << 2 << u"a\nb\n"_s;
        QTest::newRow("several blank lines at the end") << QByteArray("a\n\n\n\n") << 5 << u"a\n"_s;
        // An empty file is one empty line and is written as a single line feed, still without
        // counting as changed.
        QTest::newRow("empty file") << QByteArray() << 1 << u"\n"_s;
        QTest::newRow("carriage returns stay in their lines") << QByteArray("a\r\nb\r\n") << 3 << u"a\r\nb\r\n"_s;
        // The second line holds a carriage return and so is not empty, which keeps it from being
        // dropped with the blank lines at the end.
        QTest::newRow("blank lines ending in carriage returns are kept")
            << QByteArray("a\r\n\r\n") << 3 << u"a\r\n\r\n"_s;
    }

    void lineShapes()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, lineCount);
        QFETCH(QString, baseline);
        StoreFixture fixture(content);
        const auto store = fixture.makeStore();
        QCOMPARE(store->lines().size(), lineCount);
        QCOMPARE(store->baseline(), baseline);
        // Baseline and serialized text have their ends brought into the same form, so a file
        // without a final line feed does not show up as changed right after loading.
        QCOMPARE(store->serialized(), baseline);
        QVERIFY(!store->hasUnsavedChanges());
        QVERIFY(!store->lastError());
    }

    // A store with no apply workflow attached writes nothing and stages no backup: the model alone never
    // reaches the file beyond reading it.
    void withoutWorkflowNothingIsWrittenOrRestored()
    {
        StoreFixture fixture("10.0.0.5 a.test\n");
        // The backup is a readable file with a valid mapping, so the message expected below comes
        // from the missing workflow and not from the file.
        const StoreFixture backup("10.0.0.9 b.test\n");
        // Constructed directly with a path and nothing else, which leaves the store without an
        // apply workflow.
        HostsStore store(HostsStoreEnvironment{.hostsPath = fixture.path()});
        QVERIFY(store.add(u"10.0.0.6"_s, {u"c.test"_s}));
        const QString staged = store.serialized();
        QSignalSpy applying(&store, &HostsStore::isApplyingChanged);

        store.apply();
        // The state of applying must not even flicker: apply() returns with no signal, the staged
        // edit kept and the file untouched.
        QCOMPARE(applying.count(), 0);
        QVERIFY(store.hasUnsavedChanges());
        QFile file(fixture.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("10.0.0.5 a.test\n"));

        store.restoreBackup(backup.path());
        QCOMPARE(store.lastError(), std::optional<QString>(u"Could not read the backup."_s));
        // A refused restore leaves the staged text as it was, the added entry included.
        QCOMPARE(store.serialized(), staged);
    }

    // The text is held in UTF-8 as read: what the store hands out in UTF-16 keeps every character, a
    // byte-order mark at the start of the file or of a line and a comment included.
    void keepsTheCharactersOfTheFile()
    {
        // EF BB BF is the byte-order mark, U+FEFF. It stands at the start of the file, at the
        // start of a line and inside a comment, next to characters of two, three and four bytes.
        const QByteArray content = "\xEF\xBB\xBF# hosts \xE2\x80\x94 caf\xC3\xA9\n"
                                   "\xEF\xBB\xBF# a line of its own\n"
                                   "fe80::1%\xC3\xA9 a.test # \xEF\xBB\xBFnote \xF0\x9F\x98\x80\n";
        StoreFixture fixture(content);
        const auto store = fixture.makeStore();
        const QList<HostsStore::Line> &lines = store->lines();
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0].text(), u"\ufeff# hosts \u2014 caf\u00e9"_s);
        QCOMPARE(lines[1].text(), u"\ufeff# a line of its own"_s);
        const HostEntry entry = store->entries()[lines[2].entryId()];
        QCOMPARE(entry.ip, u"fe80::1%\u00e9"_s);
        QCOMPARE(entry.comment, std::optional<QString>(u"\ufeffnote \U0001F600"_s));
        QCOMPARE(entry.raw, std::optional<QString>(u"fe80::1%\u00e9 a.test # \ufeffnote \U0001F600"_s));
        // Comparing in UTF-8 against the original bytes would reveal any character dropped or
        // replaced in the conversion to UTF-16 and back.
        QCOMPARE(store->serialized().toUtf8(), content);
        QCOMPARE(store->baseline().toUtf8(), content);
        QCOMPARE(store->loadedDiskText().toUtf8(), content);
        QVERIFY(!store->hasUnsavedChanges());
        store->toggle(entry.id);
        // Switching the mapping off puts "# " in front of its line and nothing else changes, so
        // the expected bytes are the content with that text inserted before "fe80".
        QCOMPARE(store->serialized().toUtf8(),
                 content.first(content.indexOf("fe80")) + "# " + content.sliced(content.indexOf("fe80")));
    }

    void loadBuildsEntriesInFileOrder()
    {
        StoreFixture fixture("# hosts\n10.0.0.5 a.test\n\n# 10.0.0.6 b.test c.test # old\n");
        const auto store = fixture.makeStore();
        const QList<HostsStore::Line> &lines = store->lines();
        // Four lines, plus the empty one after the final line feed.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0].text(), u"# hosts"_s);
        QVERIFY(lines[1].isEntry());
        QCOMPARE(lines[2].text(), QString());
        QVERIFY(lines[3].isEntry());
        QVERIFY(!lines[4].isEntry());
        // The order lists the ids of mappings alone; the comment line and the blank lines have no
        // place in it.
        QCOMPARE(store->order(), (QList<QUuid>{lines[1].entryId(), lines[3].entryId()}));

        const HostEntry off = store->entries().value(lines[3].entryId());
        QCOMPARE(off.ip, u"10.0.0.6"_s);
        QCOMPARE(off.hostnames, (QStringList{u"b.test"_s, u"c.test"_s}));
        QCOMPARE(off.comment, u"old"_s);
        QVERIFY(!off.isEnabled);
        // Both flags are false because the line was already commented out when it was read. The
        // raw text keeps the mark that says so.
        QVERIFY(!off.originalEnabled);
        QCOMPARE(off.raw, u"# 10.0.0.6 b.test c.test # old"_s);
    }

    // Ids are made anew on each load, even for identical bytes, so an id kept across load() finds
    // nothing afterwards. The text itself gives the same baseline.
    void reloadGivesNewIds()
    {
        StoreFixture fixture("10.0.0.5 a.test\n10.0.0.5 a.test\n");
        const auto store = fixture.makeStore();
        const QList<QUuid> first = store->order();
        QCOMPARE(first.size(), 2);
        QVERIFY2(first[0] != first[1], "duplicate lines are separate entries");
        const QString baseline = store->baseline();
        store->load();
        QCOMPARE(store->order().size(), 2);
        QVERIFY(store->order()[0] != first[0] && store->order()[1] != first[1]);
        QCOMPARE(store->baseline(), baseline);
    }

    // Every entry has an id of its own, which finds it; an id that names no live entry of this load finds
    // nothing, and edits with it change nothing.
    void idsFindOnlyTheirOwnEntry_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("a removed entry's") << u"removed"_s;
        QTest::newRow("one from before the reload") << u"before reload"_s;
        QTest::newRow("one of another store on the same file") << u"other store"_s;
        QTest::newRow("an entry's with its first word changed") << u"first word"_s;
        QTest::newRow("an entry's with its last byte changed") << u"last byte"_s;
        QTest::newRow("the null id") << u"null"_s;
    }

    void idsFindOnlyTheirOwnEntry()
    {
        QFETCH(QString, which);
        QByteArray file;
        for (int i = 0; i < 300; ++i)
            file += "10.0.0." + QByteArray::number(i % 250) + " host-" + QByteArray::number(i) + ".test\n";
        StoreFixture fixture(file);
        const auto store = fixture.makeStore();
        QVERIFY(store->add(u"10.0.1.1"_s, {u"added.test"_s}));
        const QList<QUuid> ids = store->order();
        QCOMPARE(QSet<QUuid>(ids.begin(), ids.end()).size(), 301);
        for (const QUuid &id : ids)
            QCOMPARE(store->entries().value(id).id, id);
        // An added entry goes to the end of the order.
        QCOMPARE(store->entries().value(ids.back()).hostnames, QStringList{u"added.test"_s});

        QUuid id = entryNamed(*store, u"host-7.test"_s).id;
        if (which == u"removed") {
            store->remove(id);
        } else if (which == u"before reload") {
            store->load();
        } else if (which == u"other store") {
            // The second store reads the same bytes, yet its id for the same line must mean
            // nothing to the first store.
            id = entryNamed(*fixture.makeStore(), u"host-7.test"_s).id;
        } else if (which == u"first word") {
            // Flips a single bit of the first word and leaves the rest of a live id intact. With
            // the last-byte case below, this shows that a lookup has to compare the whole id and
            // not just the part that leads to an entry.
            id.data1 ^= 0x40000000;
        } else if (which == u"last byte") {
            id.data4[7] ^= 1;
        } else {
            id = QUuid();
        }
        // Taken after the branch above has removed an entry or reloaded, so the comparison at the
        // end covers only the two edits made with the dead id.
        const QString text = store->serialized();
        QVERIFY(!store->entries().contains(id));
        store->toggle(id);
        store->remove(id);
        QCOMPARE(store->serialized(), text);
    }

    void unreadableFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("missing") << u"missing"_s;
        QTest::newRow("a folder") << u"folder"_s;
        QTest::newRow("invalid UTF-8") << u"invalid"_s;
        QTest::newRow("overlong encoding") << u"overlong"_s;
        QTest::newRow("encoded surrogate") << u"surrogate"_s;
    }

    // A failed read changes nothing but the message: the model, staged edits and baseline stay.
    void unreadableFile()
    {
        QFETCH(QString, how);
        StoreFixture fixture("10.0.0.5 a.test\n10.0.0.6 b.test\n");
        const auto store = fixture.makeStore();
        // Leaves an edit staged before the file goes bad, so that a load which reset the model
        // would be noticed.
        store->toggle(entryNamed(*store, u"a.test"_s).id);
        const QString staged = store->serialized();
        const QString baseline = store->baseline();
        const QList<QUuid> order = store->order();

        if (how == u"missing") {
            QVERIFY(QFile::remove(fixture.path()));
        } else if (how == u"folder") {
            QVERIFY(QFile::remove(fixture.path()));
            // A folder in place of the file: the path exists but cannot be read as a file.
            QVERIFY(QDir().mkdir(fixture.path()));
        } else if (how == u"invalid") {
            QVERIFY(fixture.write(readFixture(u"invalid-utf8.hosts"_s)));
        } else if (how == u"overlong") {
            // C0 AE is the two-byte form of ".", which UTF-8 forbids because one byte is enough.
            // Decoding it leniently would turn the name into "a..test".
            QVERIFY(fixture.write("10.0.0.5 a\xc0\xae.test\n"));
        } else {
            // ED A0 80 would encode U+D800, half of a surrogate pair, which is not valid in UTF-8.
            QVERIFY(fixture.write("10.0.0.5 a\xed\xa0\x80.test\n"));
        }

        // Attached after the toggle, so the log holds nothing but the signals of the failing load.
        SignalLog log(*store);
        store->load();
        // A failed load announces the message alone. Any other name here would mean that part of
        // the model had been touched.
        QCOMPARE(log.names, QStringList{u"lastError"_s});
        QCOMPARE(store->lastError(), couldNotRead);
        QCOMPARE(store->serialized(), staged);
        QCOMPARE(store->baseline(), baseline);
        QCOMPARE(store->order(), order);
        QVERIFY(store->hasUnsavedChanges());

        // The folder has to go before a file can be written at the same path.
        if (how == u"folder")
            QVERIFY(QDir().rmdir(fixture.path()));
        QVERIFY(fixture.write("10.0.0.7 c.test\n"));
        store->load();
        QVERIFY2(!store->lastError(), "a successful load clears the message");
        QCOMPARE(store->serialized(), u"10.0.0.7 c.test\n"_s);
    }

    void unreadableAtStart()
    {
        StoreFixture fixture("");
        QVERIFY(QFile::remove(fixture.path()));
        const auto store = fixture.makeStore();
        QCOMPARE(store->lastError(), couldNotRead);
        QVERIFY(store->lines().isEmpty());
        QVERIFY(store->entries().isEmpty());
        QCOMPARE(store->baseline(), QString());
        QCOMPARE(store->serialized(), u"\n"_s);
        // The serialized text of an empty model is "\n" while the baseline is still empty, since
        // no load has succeeded. The two differ, and that counts as an unsaved change.
        QVERIFY2(store->hasUnsavedChanges(), "an empty model writes a line feed, which differs from no baseline");
    }

    void loadSignalOrder()
    {
        StoreFixture fixture("10.0.0.5 a.test\n");
        const auto store = fixture.makeStore();
        SignalLog log(*store);
        QSignalSpy derived(store.get(), &HostsStore::documentChanged);
        store->load();
        // The order is part of what listeners can count on: the lines come first and the message
        // last.
        QCOMPARE(log.names, (QStringList{u"lines"_s, u"entries"_s, u"order"_s, u"baseline"_s, u"lastError"_s}));
        // One load gives a single documentChanged, however many properties it sets.
        QCOMPARE(derived.count(), 1);
    }

    // Every fixture loads and writes back byte for byte, apart from the end of the text; switching every
    // custom mapping off and on again writes the same text again.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("fixture");
        // Each name serves both as the row's name and as the fixture to read.
        for (const char *name :
             {"macos-default.hosts", "debian-default.hosts", "developer.hosts", "crlf.hosts", "no-final-newline.hosts",
              "trailing-blank-lines.hosts", "empty.hosts", "byte-order-mark.hosts"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void roundTrip()
    {
        QFETCH(QString, fixture);
        const QByteArray bytes = readFixture(fixture);
        StoreFixture file(bytes);
        const auto store = file.makeStore();
        QVERIFY(!store->lastError());
        // The expected bytes pass through the same rule for the end of the text as the store
        // applies; everything before that must be identical.
        QCOMPARE(store->serialized().toUtf8(), withOneFinalLineFeed(bytes));
        QVERIFY(!store->hasUnsavedChanges());

        // A list taken before the edits, so switching entries does not disturb the loop. The ids
        // in it stay valid for the second pass because nothing reloads in between.
        const QList<HostEntry> custom = store->customEntries();
        for (const HostEntry &entry : custom)
            store->toggle(entry.id);
        // A fixture without custom mappings has nothing to switch, and its text then rightly stays
        // unchanged.
        if (!custom.isEmpty())
            QVERIFY(store->hasUnsavedChanges());
        for (const HostEntry &entry : custom)
            store->toggle(entry.id);
        QCOMPARE(store->serialized().toUtf8(), withOneFinalLineFeed(bytes));
        QVERIFY(!store->hasUnsavedChanges());
    }

    void developerFixtureEntries()
    {
        StoreFixture file(readFixture(u"developer.hosts"_s));
        const auto store = file.makeStore();
        QStringList firstNames;
        for (const HostEntry &entry : store->orderedEntries())
            firstNames << entry.hostnames.front();
        // "api.test" appears twice: lines that share a hostname remain separate entries, each at
        // its own place in the file.
        QCOMPARE(firstNames, (QStringList{u"localhost"_s, u"api.test"_s, u"db.test"_s, u"cache.test"_s, u"old.test"_s,
                                          u"legacy.test"_s, u"spaced.test"_s, u"tabbed.test"_s, u"link.test"_s,
                                          u"zone.test"_s, u"api.test"_s}));
        QCOMPARE(entryNamed(*store, u"db.test"_s).comment, u"no space before the mark"_s);
        // The line has a mark with nothing after it, so the comment is present and empty.
        QCOMPARE(entryNamed(*store, u"cache.test"_s).comment, u""_s);
        QCOMPARE(entryNamed(*store, u"zone.test"_s).ip, u"fe80::2%en0"_s);
    }

    // How a loaded line is written after it is switched.
    void switchedLineText_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("written");
        QTest::newRow("switched off") << u"10.0.0.5 a.test"_s << u"# 10.0.0.5 a.test"_s;
        // Switching off puts "# " before the line as it stands, so its two leading spaces end up
        // behind the mark, three spaces in all.
        QTest::newRow("switched off keeps leading spaces") << u"  10.0.0.5 a.test"_s << u"#   10.0.0.5 a.test"_s;
        // Switching on trims the line, takes off the mark and trims again. The run of spaces
        // between address and hostname is inside the line and survives.
        QTest::newRow("switched on loses the mark and outer whitespace")
            << u"  #  10.0.0.5   a.test # dev"_s << u"10.0.0.5   a.test # dev"_s;
        QTest::newRow("switched on without a space") << u"#10.0.0.5 a.test"_s << u"10.0.0.5 a.test"_s;
        QTest::newRow("switched on trims a trailing tab") << u"#\t10.0.0.5\ta.test\t"_s << u"10.0.0.5\ta.test"_s;
        // The carriage return belongs to the comment here, so the line is still a mapping.
        // Directly after the hostname it would have made the line invalid.
        QTest::newRow("switched off keeps a carriage return")
            << u"10.0.0.5 a.test # x\r"_s << u"# 10.0.0.5 a.test # x\r"_s;
    }

    void switchedLineText()
    {
        QFETCH(QString, line);
        QFETCH(QString, written);
        StoreFixture fixture(line.toUtf8() + "\n");
        const auto store = fixture.makeStore();
        QCOMPARE(store->order().size(), 1);
        const QUuid id = store->order().front();
        store->toggle(id);
        QCOMPARE(store->serialized(), written + u'\n');
        store->toggle(id);
        QCOMPARE(store->serialized(), line + u'\n');
    }

    // Large and hostile files load without crashing or hanging and keep every byte.
    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("entryCount");
        // The mapping after the long line shows that loading carries on behind it.
        QTest::newRow("a line of four megabytes") << QByteArray(4 << 20, 'x') + "\n10.0.0.5 a.test\n" << 1;
        QTest::newRow("only marks") << QByteArray(1 << 20, '#') << 0;
        QTest::newRow("NUL bytes") << QByteArray(1 << 16, '\0') + "\n10.0.0.5 a.test\n" << 1;
        QByteArray million;
        // Reserves 30 MiB up front so that the million appends do not keep moving the text.
        million.reserve(30 << 20);
        for (int i = 0; i < 1'000'000; ++i)
            million += (i % 50 == 0) ? QByteArray("# section\n") : "0.0.0.0 host-" + QByteArray::number(i) + ".test\n";
        // One line in 50 is a comment, 20,000 in all, which leaves 980,000 mappings.
        QTest::newRow("a million lines") << million << 980'000;
    }

    void hostileFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, entryCount);
        StoreFixture fixture(content);
        const auto store = fixture.makeStore();
        QVERIFY(!store->lastError());
        QCOMPARE(store->entries().size(), entryCount);
        // The count alone would miss damage to lines that are not mappings, so the whole text is
        // compared as well.
        QCOMPARE(store->serialized().toUtf8(), withOneFinalLineFeed(content));
    }
};

QTEST_GUILESS_MAIN(TestHostsStore)
#include "tst_hostsstore.moc"
