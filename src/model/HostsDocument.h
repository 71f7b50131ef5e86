// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HostEntry.h"
#include "model/HostsParser.h"
#include "model/HugePages.h"
#include "model/SlotHashTable.h"
#include "model/SystemNames.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUtf8StringView>
#include <QUuid>

#include <optional>
#include <vector>

// The model of one hosts file: its lines in file order, the mappings they hold (entries), the staged edits
// on them, the display lists and the text they write. A value: a copy is a separate model that shares the
// text read from the file.
//
// Memory layout. The text read is kept once, as the UTF-8 bytes read from the file, shared with the store's
// baseline and loaded text, and nothing of it is copied or decoded: a line is a pair of offsets into it, an
// entry a fixed record of offsets and flags (EntryRecord), and an entry's fields are read from its line on
// demand, as views into the bytes; strings are made only of what is shown or written.
// An entry's id is not stored either: it is the document's own random id with the entry's slot mixed into
// its first 32 bits, and finding an entry by id is reading the slot back out. An entry costs its 16-byte
// record, 8 to 16 bytes per hostname in the hostname index, 4 in the list of lines and 4 in the display
// order, beside the text itself: far less than a table of HostEntry values with strings of their own took,
// or records holding their ids with an index of them. This relies only on QByteArray's implicit sharing:
// views into the text stay valid for as long as the document holds it, and the document never changes it.
// Offsets are 32 bits with one bit of a line's kind, so a text of 2^31 bytes (2 GiB) or more does not parse.
//
// Views. A line, a comment and an address are UTF-8 (QUtf8StringView; an address is ASCII but for its zone,
// which may hold any character); a hostname read from the file is ASCII by the grammar's alphabet and is
// viewed as Latin-1 (QLatin1StringView), which Qt converts and compares with UTF-16 without decoding. An
// entry's address and first hostname come as QAnyStringView, since an added entry's are the UTF-16 strings
// it was given: callers compare and convert them without knowing which.
class HostsDocument {
    Q_GADGET
public:
    // An entry's place in the document: entries read from the file take slots in the order of their
    // lines, added ones the slots after them. A removed entry keeps its slot, so that its line still
    // names it; only its id stops resolving.
    using Slot = quint32;

    enum class List { Custom, System };
    Q_ENUM(List)

    // How one edit changed one display list: the row the entry left (-1 for an insertion) and the row it
    // stands in afterwards (-1 for a removal). from == to: it changed where it stands.
    struct RowChange {
        List list = List::Custom;
        qsizetype from = -1;
        qsizetype to = -1;
    };

    // No lines at all.
    HostsDocument() = default;

    // The lines of `utf8`, valid UTF-8 text, and the mappings they hold, each entry with a new id (no id of
    // another document is found in it), the system's mappings told by `systemNames`. Nothing when the text is
    // too long to be referred to by 32-bit offsets.
    static std::optional<HostsDocument> parse(QByteArray utf8,
                                              const SystemNames &systemNames = SystemNames::ofThisMachine());
    // The same for a text in UTF-16, held as its UTF-8 encoding.
    static std::optional<HostsDocument> parse(const QString &text,
                                              const SystemNames &systemNames = SystemNames::ofThisMachine());
    // The same, taking over what `previous` already worked out: when `previous` was parsed from the same
    // text under the same rule of system names, its lines, entries and hostname index are reused (every edit
    // dropped, every id new), and its
    // display order where it had no edit; when its entries had the same first hostnames in the same order, their
    // collation ranks. Unless the text is too long, `previous` keeps all that reading it needs (lines,
    // entries, their fields, states and ids, the display lists, find()) and loses its index of hostnames,
    // which a document being replaced has no use for: its refusedByAdd() refuses nothing. The two documents
    // need not hold it twice: the new index is built in the previous one's room.
    static std::optional<HostsDocument> parse(QByteArray utf8, HostsDocument &previous,
                                              const SystemNames &systemNames = SystemNames::ofThisMachine());
    static std::optional<HostsDocument> parse(const QString &text, HostsDocument &previous,
                                              const SystemNames &systemNames = SystemNames::ofThisMachine());

    // The rule the system's mappings were told by, which add() keeps to.
    const SystemNames &systemNames() const { return m_systemNames; }

    // The text parsed, unchanged, in UTF-8.
    const QByteArray &text() const { return m_text; }

    // Lines. A line is raw text or the line of one entry, which it names by slot.
    qsizetype lineCount() const { return qsizetype(m_lines.size()); }
    bool isEntryLine(qsizetype line) const { return (m_lines[size_t(line)] & rawLineBit) == 0; }
    Slot entryOfLine(qsizetype line) const { return m_lines[size_t(line)]; }
    // The exact text of a raw line.
    QUtf8StringView rawLineText(qsizetype line) const;

    // Entries. Constant-time lookups by id; the other members take a slot of this document.
    qsizetype slotCount() const { return qsizetype(m_records.size()); }
    qsizetype entryCount() const { return m_liveCount; }
    std::optional<Slot> find(const QUuid &id) const;
    bool isLive(Slot slot) const { return !(record(slot).flags & Removed); }
    QUuid id(Slot slot) const;
    bool isEnabled(Slot slot) const { return record(slot).flags & Enabled; }
    // The state its line was read in; true for an added entry.
    bool wasEnabled(Slot slot) const { return record(slot).flags & OriginalEnabled; }
    bool isAdded(Slot slot) const { return record(slot).flags & Added; }
    bool isSystem(Slot slot) const { return record(slot).flags & System; }
    QAnyStringView ip(Slot slot) const;
    QAnyStringView firstHostname(Slot slot) const;
    QStringList hostnames(Slot slot) const;
    // The line as read, for an entry read from the file.
    std::optional<QUtf8StringView> raw(Slot slot) const;
    // The entry as a value.
    HostEntry entry(Slot slot) const;
    // Its address, hostnames, comment and state as views into the document, valid until it changes.
    using Fields = MappingFields<QAnyStringView, QAnyStringView>;
    Fields fields(Slot slot) const;

    // The live entries keyed by id, handed out as values.
    class Entries {
    public:
        Entries() = default;
        explicit Entries(const HostsDocument &document)
            : m_document(&document)
        {}
        qsizetype size() const { return m_document ? m_document->entryCount() : 0; }
        bool isEmpty() const { return size() == 0; }
        bool contains(const QUuid &id) const { return m_document && m_document->find(id).has_value(); }
        // The entry with that id, or a default-constructed one.
        HostEntry value(const QUuid &id) const;
        HostEntry operator[](const QUuid &id) const { return value(id); }

    private:
        const HostsDocument *m_document = nullptr;
    };
    Entries entries() const { return Entries(*this); }

    // The display lists. Custom entries: enabled before disabled, then by first hostname under the
    // locale's case-insensitive collation, then by address in scalar order, then in file order (added
    // entries last). Worked out on first use under QLocale() and then kept up to date by every edit; read
    // under another locale, the list is sorted anew. System entries: in file order.
    const std::vector<Slot> &customOrder() const;
    // Whether the custom list was worked out under a locale other than QLocale(), so that customOrder()
    // sorts it anew.
    bool customOrderIsStale() const;
    const std::vector<Slot> &systemSlots() const { return m_systemSlots; }
    int customCount() const { return int(m_liveCount - m_systemCount); }
    int activeCustomCount() const { return m_activeCustomCount; }
    int systemCount() const { return int(m_systemCount); }

    // Staged edits. toggle and remove ignore unknown ids and system entries; add drops the hostnames
    // refusedByAdd names and refuses when none is left. Each gives where its entry moved, left or arrived
    // in its display list, or nothing when it changed nothing.
    std::optional<RowChange> toggle(const QUuid &id);
    std::optional<RowChange> remove(const QUuid &id);
    std::optional<RowChange> add(const QString &ip, const QStringList &hostnames);
    // For each of `hostnames`, whether add leaves it out: a name mapped already (ignoring case), or any
    // name of a mapping that would hold built-in names only, which would be locked once applied.
    QList<bool> refusedByAdd(const QStringList &hostnames) const;

    // The complete text the model writes, ending in exactly one line feed.
    QString serialized() const;
    // The same in UTF-8; unchanged, the text parsed itself where it ends in one line feed.
    QByteArray serializedUtf8() const;
    // The UTF-8 text the entry's line is written as, without a line feed.
    QByteArray lineUtf8(Slot slot) const;
    // Whether serializedUtf8() equals `utf8`, found without building it.
    bool writes(const QByteArray &utf8) const;
    // The UTF-8 size of serialized(), found without building it: the size of the text parsed (counted on
    // the first call), what each edit changed it by, and the empty lines at the end.
    qsizetype serializedUtf8Size() const;
    // Whether the model still writes the text it was parsed from (end normalised), as far as the counts of
    // its edits tell.
    enum class Difference { None, Some, Unknown };
    Difference differenceFromParsedText() const;

private:
    enum Flag : quint8 { Enabled = 1, OriginalEnabled = 2, System = 4, Removed = 8, Added = 16 };
    static constexpr quint32 rawLineBit = 0x80000000u;
    static constexpr quint32 noRank = 0xFFFFFFFFu;

    // One entry in 16 bytes. For an entry read from the file the offsets point into m_text, and its address
    // and hostnames are found in its line when asked for; for an added one lineStart is its index in m_added.
    struct EntryRecord {
        quint32 lineStart = 0;
        quint32 lineLength = 0;
        // The first hostname's place among all first hostnames under the collation of m_ranksLocale; worked
        // out when the display order is first read. While the text is parsed, the first hostname's key, so
        // that the hostname index is built from the records without an array of its own.
        mutable quint32 rank = noRank;
        quint8 flags = 0;
    };
    static_assert(sizeof(EntryRecord) == 16);
    struct RawLine {
        quint32 start;
        quint32 length;
    };
    struct Written; // how one line is written, see HostsDocumentText.cpp

    const EntryRecord &record(Slot slot) const { return m_records[slot]; }
    bool hasHostname(Slot slot, QStringView lowered) const;
    void indexHostnames(Slot slot);
    void countEntry(const EntryRecord &record, int sign);
    void reserveArrays(size_t lines, size_t records);
    void reserveForAdding();
    void takeRanksIfSameNames(const HostsDocument &previous);
    static std::optional<HostsDocument> reuse(HostsDocument &previous);
    static std::optional<HostsDocument> parseText(QByteArray utf8, const SystemNames &systemNames, SlotHashTable room);
    void buildHostnameIndex(const std::vector<SlotHashTable::Pair> &laterNames);
    bool hasEdits() const { return m_switchedParsed > 0 || m_removedParsed > 0 || !m_added.empty(); }
    qsizetype writtenUtf8Size(Slot slot) const;

    // Display order.
    void rankAll(const QLocale &locale) const;
    void rankSlot(Slot slot) const;
    void sortCustomOrder() const;
    bool displaysBefore(Slot a, Slot b) const;
    qsizetype displayRow(Slot slot) const;

    // An entry the person may edit, taken out of the custom list, and the row it stood at.
    struct EditedRow {
        Slot slot;
        qsizetype row;
    };
    std::optional<EditedRow> takeEditableRow(const QUuid &id);
    // Puts `slot` at its place in the custom list and returns its row there.
    qsizetype insertInCustomOrder(Slot slot);

    template<typename Write> void writeLines(Write &write) const;
    template<typename Write> void writeEntry(Slot slot, Write &write) const;

    QByteArray m_text;
    SystemNames m_systemNames = SystemNames::ofThisMachine();
    LargeArray<quint32> m_lines; // an entry's slot, or rawLineBit | index into m_rawLines
    std::vector<RawLine> m_rawLines;
    LargeArray<EntryRecord> m_records;
    std::vector<HostEntry> m_added;
    qsizetype m_parsedSlots = 0;
    qsizetype m_parsedLines = 0;
    // Random for each document; every entry's id is made from it (see id()).
    QUuid m_idBase;
    // Every hostname of every entry, lower-cased, for the known-name test of add(); removed entries'
    // names stay until the next parse and are skipped.
    SlotHashTable m_hostnames;
    std::vector<Slot> m_systemSlots;

    qsizetype m_liveCount = 0;
    qsizetype m_systemCount = 0;
    int m_activeCustomCount = 0;
    // Edits that change what the parsed text's lines write: entries read from the file now in the other
    // state, entries read from the file removed, and added entries not removed again.
    qsizetype m_switchedParsed = 0;
    qsizetype m_removedParsed = 0;
    qsizetype m_liveAdded = 0;
    // UTF-8 bytes the edits added to the lines written, the line feeds between them included.
    qsizetype m_editedUtf8Size = 0;

    mutable bool m_ranked = false;
    mutable QLocale m_ranksLocale;
    mutable bool m_ordered = false;
    mutable std::vector<Slot> m_customOrder;
};
