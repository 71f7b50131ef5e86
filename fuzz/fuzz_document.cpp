// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as the hosts file. What loads is written back unchanged (only its end normalised), every
// mapping reads back from its own line, edits that are undone leave no trace and removed mappings leave no
// line behind, and staged edits carry over a line another program adds. What does not load changes nothing.
#include "FuzzCheck.h"

#include "model/HostsParser.h"
#include "model/HostsStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// The fuzzer's entry point writes each input to one temporary hosts file, loads it into a new
// store and branches on this file's own UTF-8 check. Bad UTF-8 must leave both the new store and a
// long-lived witness store as they were. Good UTF-8 goes through the mapping, switching, adding
// and removing checks on the same store. Switching and adding must end at the loaded text, since
// the next check starts from it; removing comes last because it does not restore anything.
const QString couldNotRead = QStringLiteral("Could not read /etc/hosts");
const QString newHostname = QStringLiteral("vandrell-fuzz.invalid");

// RFC 3629 UTF-8, checked apart from Qt's decoder: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(const uint8_t *data, size_t size)
{
    // i stands on the first byte of a sequence at the start of each pass, so a continuation byte
    // met here is an error.
    for (size_t i = 0; i < size;) {
        const uint8_t lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // `smallest` is the lowest scalar that needs this many bytes. C0 80 decodes to 0, below
        // 0x80, so it is refused as overlong.
        size_t length = 0;
        char32_t smallest = 0;
        char32_t scalar = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, smallest = 0x80, scalar = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, smallest = 0x800, scalar = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, smallest = 0x10000, scalar = lead & 0x07;
        } else {
            // Reached by 0x80 to 0xBF, which can only continue a sequence, and by 0xF8 to 0xFF,
            // which start none.
            return false;
        }
        // i is below size here, so the subtraction cannot wrap, and the loop below never reads
        // past the end of a sequence cut short.
        if (size - i < length)
            return false;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        for (size_t k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return false;
            scalar = (scalar << 6) | (data[i + k] & 0x3F);
        }
        // ED A0 80 gives 0xD800, a surrogate, and F4 90 80 80 gives 0x110000, one past the last
        // scalar. Both have well-formed bytes, so only the value tells.
        if (scalar < smallest || scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// The expected form of a saved file: "a" and "a\n\n\n" both become "a\n", and an empty file
// becomes a single line feed. Other blanks at the end, such as spaces or carriage returns, are
// kept.
QByteArray withOneFinalLineFeed(QByteArray bytes)
{
    while (bytes.endsWith("\n\n"))
        bytes.chop(1);
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    return bytes;
}

// The state is passed in, not taken from the entry, so that one entry can be compared with its
// line both as loaded and as switched.
ParsedEntry asRead(const HostEntry &entry, bool enabled)
{
    return ParsedEntry{entry.ip, entry.hostnames, entry.comment, enabled};
}

// Rewriting a file on a disk file system costs a block write per run; tmpfs keeps it in memory.
QString memoryBackedFolder()
{
    const QString shm = QStringLiteral("/dev/shm");
    // isWritable() is also false where the folder does not exist, so such systems use the ordinary
    // temporary folder.
    const QString base = QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
    return base + QStringLiteral("/vandrell-fuzz-XXXXXX");
}

// One temporary hosts file for the whole run, and a store with a staged edit that must survive every load
// that fails.
struct Fixture {
    QTemporaryDir folder{memoryBackedFolder()};
    // Initialised from `folder`, so it must stay declared after it.
    QString path = folder.filePath(QStringLiteral("hosts"));
    // A pointer because the store can only be made once the file is there, and because it lets a
    // const Fixture hand out a store that can be reloaded.
    std::unique_ptr<HostsStore> witness;
    QString witnessText;
    QString witnessBaseline;
    qsizetype witnessLines = 0;

    Fixture()
    {
        require(folder.isValid(), "a temporary folder can be made");
        writeHostsFile(QByteArrayLiteral("127.0.0.1\tlocalhost\n10.0.0.5 witness.test\n"));
        witness = std::make_unique<HostsStore>(HostsStoreEnvironment{.hostsPath = path});
        witness->toggle(witness->customEntries().constFirst().id);
        // Recorded after the toggle, so this text holds the staged edit while the baseline does
        // not. A reload that dropped the edit would show as a difference between them.
        witnessText = witness->serialized();
        witnessBaseline = witness->baseline();
        witnessLines = witness->lines().size();
    }

    // The file is closed when this returns, which flushes it before a store reads it.
    void writeHostsFile(const QByteArray &bytes) const
    {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the temporary hosts file opens");
        require(file.write(bytes) == bytes.size(), "the temporary hosts file is written");
    }
};

// Call this only while the file on disk is invalid UTF-8. The witness is shared by all runs, and a
// load that succeeded would replace the staged edit that later runs compare against.
void checkNothingChanged(const Fixture &fixture, const HostsStore &store)
{
    require(store.lastError() == couldNotRead, "a failed load reports that the file could not be read");
    require(store.lines().isEmpty() && store.entries().isEmpty() && store.order().isEmpty(),
            "a failed first load leaves the model empty");
    require(store.baseline().isEmpty(), "a failed first load leaves the baseline empty");

    HostsStore &witness = *fixture.witness;
    witness.load();
    require(witness.lastError() == couldNotRead, "a failed reload reports that the file could not be read");
    require(witness.serialized() == fixture.witnessText, "a failed reload keeps the staged edit");
    require(witness.baseline() == fixture.witnessBaseline, "a failed reload keeps the baseline");
    require(witness.lines().size() == fixture.witnessLines, "a failed reload keeps the lines");
}

void checkMappingsReadBack(const HostsStore &store)
{
    QList<QUuid> entryLines;
    for (const HostsStore::Line &line : store.lines()) {
        if (line.isEntry())
            entryLines.append(line.entryId());
    }
    require(entryLines == store.order(), "the order lists the mapping lines in file order");
    // The check above ties the order to the lines; this one catches a mapping that is held but has
    // no line.
    require(store.entries().size() == store.order().size(), "every mapping is in the order once");

    for (const QUuid &id : store.order()) {
        const HostEntry &entry = store.entries()[id];
        require(entry.raw.has_value(), "a loaded mapping keeps its line");
        require(entry.isEnabled == entry.originalEnabled, "a loaded mapping is in its state from the file");
        require(HostsParser::parseEntry(*entry.raw) == asRead(entry, entry.originalEnabled),
                "a loaded mapping's line reads back as that mapping");
        // The document finds these fields in the line by itself, so its answer is held against the
        // parser's.
        const std::optional<HostsDocument::Slot> slot = store.document().find(id);
        require(slot && store.document().ip(*slot) == entry.ip &&
                    store.document().firstHostname(*slot) == entry.hostnames.constFirst(),
                "the address and first hostname found in a mapping's line are the parser's");
    }
}

// Each custom mapping switched once must still read as the same mapping in the other state while every other
// line stays as read; switched back, the file is the loaded text again.
void checkSwitching(HostsStore &store, const QString &text)
{
    // The ids are collected once, so both passes switch the same mappings whatever state they are
    // in by then.
    QList<QUuid> custom;
    for (const HostEntry &entry : store.customEntries())
        custom.append(entry.id);
    if (custom.isEmpty())
        return;

    for (const QUuid &id : custom)
        store.toggle(id);
    const QStringList written = store.serialized().split(u'\n');
    const QStringList read = text.split(u'\n');
    for (qsizetype i = 0; i < store.lines().size(); ++i) {
        const HostsStore::Line &line = store.lines()[i];
        // The written text ends in a line feed, so its split has one empty string too many: "a\n"
        // gives two parts but one line. Loaded lines from that index on were cut as blank.
        if (i >= written.size() - 1) {
            require(!line.isEntry() && line.text().isEmpty(), "only empty lines are cut from the end");
            continue;
        }
        if (!line.isEntry() || store.entries()[line.entryId()].isSystem()) {
            require(written[i] == read[i], "a line that was not switched is written as read");
            continue;
        }
        const HostEntry &entry = store.entries()[line.entryId()];
        require(entry.isEnabled != entry.originalEnabled, "a switched mapping is in the other state");
        // Compared as parsed and not as text, since switching has to change the line.
        require(HostsParser::parseEntry(written[i]) == asRead(entry, entry.isEnabled),
                "a switched mapping's line reads as the same mapping in its new state");
    }

    for (const QUuid &id : custom)
        store.toggle(id);
    require(store.serialized() == store.baseline(), "switching every mapping twice gives the loaded text");
}

void checkAddingAndRemoving(HostsStore &store, const QString &text)
{
    // A refusal is accepted if the name occurs anywhere in the text, even within a comment or a
    // longer name. This is looser than a real duplicate, so an add may also succeed then.
    if (!store.add(QStringLiteral("127.0.0.1"), {newHostname})) {
        require(text.contains(newHostname, Qt::CaseInsensitive), "a hostname not in the file can be added");
        require(store.serialized() == store.baseline(), "a refused add changes nothing");
        return;
    }
    // Built from the text and not the baseline, because blank lines at the end are no longer last
    // and must stay: "a\n" becomes "a", an empty line, then the mapping.
    require(store.serialized() == text + u'\n' + QStringLiteral("127.0.0.1\t") + newHostname + u'\n',
            "a new mapping is written after every line as read");
    store.remove(store.order().constLast());
    require(store.serialized() == store.baseline(), "adding then removing a mapping gives the loaded text");
}

// Removed mappings leave no line behind: the file is the loaded text without their lines.
void checkRemovingEveryCustomMapping(HostsStore &store, const QString &text)
{
    const QStringList read = text.split(u'\n');
    // Collected before anything is removed, while lines and entries can still be matched to the
    // text by index.
    QStringList kept;
    // The loaded lines; any after them belong to mappings added and removed again.
    for (qsizetype i = 0; i < read.size(); ++i) {
        const HostsStore::Line &line = store.lines()[i];
        if (!line.isEntry() || store.entries()[line.entryId()].isSystem())
            kept.append(read[i]);
    }
    for (const HostEntry &entry : store.customEntries())
        store.remove(entry.id);
    require(store.customEntries().isEmpty(), "every custom mapping can be removed");
    require(store.serialized().toUtf8() == withOneFinalLineFeed(kept.join(u'\n').toUtf8()),
            "removing mappings drops exactly their lines");
}

// The staged removals carried over a line another program put at the top: every one is kept, and the text
// is the staged one under that line. Nothing is written.
void checkCarryingOver(HostsStore &store, const Fixture &fixture, const QByteArray &bytes)
{
    const QByteArray line = "# put here by another program\n";
    const QString staged = store.serialized();
    require(store.document().serializedUtf8Size() == staged.toUtf8().size(),
            "the size worked out from the edits is that of the text written");
    fixture.writeHostsFile(line + bytes);
    store.reloadKeepingEdits();
    require(!store.lastError().has_value(), "every edit is kept over a line added at the top");
    // A staged text of no lines but its final line feed leaves the added line alone.
    QString expected = QString::fromUtf8(line) + staged;
    if (expected.endsWith(u"\n\n"))
        expected.chop(1);
    require(store.serialized() == expected, "the edits land on the lines they were made on");
    require(store.baseline().toUtf8() == withOneFinalLineFeed(line + bytes), "the new file is the baseline");
    require(store.document().serializedUtf8Size() == expected.toUtf8().size(),
            "the size of edits carried over is that of the text written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const Fixture fixture;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    fixture.writeHostsFile(bytes);

    HostsStore store(HostsStoreEnvironment{.hostsPath = fixture.path});
    if (!isUtf8(data, size)) {
        checkNothingChanged(fixture, store);
        return 0;
    }

    require(!store.lastError().has_value(), "valid UTF-8 loads");
    require(store.baseline().toUtf8() == withOneFinalLineFeed(bytes),
            "the loaded text is written back with only its end normalised");
    require(store.serialized() == store.baseline(), "a fresh load has no unsaved changes");
    checkMappingsReadBack(store);

    // Decoded as the store reads it: a byte-order mark stays part of the first line.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    checkSwitching(store, text);
    checkAddingAndRemoving(store, text);
    checkRemovingEveryCustomMapping(store, text);
    checkCarryingOver(store, fixture, bytes);
    return 0;
}
