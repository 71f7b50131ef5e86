// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsDocument.h"

#include "model/EntryId.h"
#include "model/HostnameKey.h"
#include "model/HostsParser.h"
#include "model/TextRules.h"

#include <algorithm>

namespace {

// The address and the first hostname of a line that parses as a mapping, found without checking it again:
// the address starts the line once the whitespace around it and a leading mark are trimmed, and ends at the
// first field separator (it can hold no mark, or the line would have no hostname); the first hostname
// starts after the separators that follow and ends at the first character a hostname cannot hold (a
// separator, a mark, trailing whitespace). Storing both as offsets instead made every record larger.
struct MappingFields {
    QStringView ip;
    QStringView firstHost;
};

MappingFields locateFields(QStringView line)
{
    QStringView t = trimmedView(line);
    if (t.startsWith(u'#'))
        t = trimmedView(t.sliced(1));
    qsizetype ipEnd = 0;
    while (ipEnd < t.size() && !isFieldSeparator(t[ipEnd]))
        ++ipEnd;
    qsizetype hostStart = ipEnd;
    while (hostStart < t.size() && isFieldSeparator(t[hostStart]))
        ++hostStart;
    qsizetype hostEnd = hostStart;
    while (hostEnd < t.size() && isHostnameCharacter(t[hostEnd]))
        ++hostEnd;
    return {t.first(ipEnd), t.sliced(hostStart, hostEnd - hostStart)};
}

} // namespace

std::optional<HostsDocument> HostsDocument::parse(QString text, const SystemNames &systemNames)
{
    if (text.size() >= qsizetype(rawLineBit))
        return std::nullopt;

    HostsDocument document;
    document.m_text = std::move(text);
    document.m_systemNames = systemNames;
    const QStringView all(document.m_text);
    const qsizetype lineCount = std::count(all.utf16(), all.utf16() + all.size(), u'\n') + 1;
    document.m_lines.reserve(size_t(lineCount));
    // Room for every line to be a mapping; what a file of mostly comments leaves unused is given back below.
    document.m_records.reserve(size_t(lineCount));
    document.m_idBase = makeEntryId();
    std::vector<SlotHashTable::Pair> hostnames;
    hostnames.reserve(size_t(lineCount));

    for (qsizetype start = 0;;) {
        const qsizetype feed = all.indexOf(u'\n', start);
        const qsizetype end = feed < 0 ? all.size() : feed;
        const QStringView piece = all.sliced(start, end - start);
        if (const std::optional<EntryFields> fields = HostsParser::splitEntry(piece)) {
            const Slot slot = Slot(document.m_records.size());
            EntryRecord record;
            record.lineStart = quint32(start);
            record.lineLength = quint32(piece.size());
            Q_ASSERT(locateFields(piece).ip == fields->ip && locateFields(piece).firstHost == fields->hosts.front());
            for (QStringView host : fields->hosts)
                hostnames.push_back({HostnameKey::of(host), slot});
            const bool system = systemNames.isSystemMapping(fields->hosts);
            record.flags = quint8((fields->enabled ? Enabled | OriginalEnabled : 0) | (system ? System : 0));
            document.m_records.push_back(record);
            document.m_lines.push_back(slot);
            if (system)
                document.m_systemSlots.push_back(slot);
        } else {
            document.m_lines.push_back(rawLineBit | quint32(document.m_rawLines.size()));
            document.m_rawLines.push_back(RawLine{quint32(start), quint32(piece.size())});
        }
        if (feed < 0)
            break;
        start = feed + 1;
    }
    document.m_hostnames.build(std::move(hostnames));

    if (document.m_records.capacity() > document.m_records.size() + document.m_records.size() / 8)
        document.m_records.shrink_to_fit();
    document.reserveForAdding();
    document.m_rawLines.shrink_to_fit();
    document.m_parsedSlots = qsizetype(document.m_records.size());
    document.m_parsedLines = qsizetype(document.m_lines.size());
    for (const EntryRecord &record : document.m_records)
        document.countEntry(record, 1);
    return document;
}

std::optional<HostsDocument> HostsDocument::parse(QString text, HostsDocument &previous, const SystemNames &systemNames)
{
    if (text.size() >= qsizetype(rawLineBit))
        return std::nullopt;
    if (previous.m_parsedLines > 0 && previous.m_systemNames == systemNames &&
        (text.isSharedWith(previous.m_text) || text == previous.m_text))
        return reuse(previous);
    // Dropped before parsing, so that the new document's index is built in the room it leaves.
    previous.m_hostnames.clear();
    std::optional<HostsDocument> document = parse(std::move(text), systemNames);
    if (document)
        document->takeRanksIfSameNames(previous);
    return document;
}

// The lines and entries of a document parsed from the same text, as they were parsed, under a new id. The
// hostname index is taken from `previous` as it is, less the names of added entries.
std::optional<HostsDocument> HostsDocument::reuse(HostsDocument &previous)
{
    HostsDocument document;
    document.m_text = previous.m_text;
    document.m_systemNames = previous.m_systemNames;
    document.m_lines.assign(previous.m_lines.begin(), previous.m_lines.begin() + previous.m_parsedLines);
    document.m_rawLines = previous.m_rawLines;
    document.m_records.assign(previous.m_records.begin(), previous.m_records.begin() + previous.m_parsedSlots);
    document.m_parsedSlots = previous.m_parsedSlots;
    document.m_parsedLines = previous.m_parsedLines;
    document.reserveForAdding();
    document.m_hostnames = std::move(previous.m_hostnames);
    previous.m_hostnames.clear();
    if (!previous.m_added.empty())
        document.m_hostnames.keepSlotsBelow(Slot(previous.m_parsedSlots));
    for (Slot slot : previous.m_systemSlots) {
        if (slot < Slot(previous.m_parsedSlots))
            document.m_systemSlots.push_back(slot);
    }

    document.m_idBase = makeEntryId();
    document.m_textUtf8Size = previous.m_textUtf8Size;
    for (EntryRecord &record : document.m_records) {
        record.flags &= quint8(~(Removed | Enabled));
        if (record.flags & OriginalEnabled)
            record.flags |= Enabled;
        document.countEntry(record, 1);
    }
    // Ranks depend on the names alone; those of added entries, now gone, leave gaps that order nothing.
    document.m_ranked = previous.m_ranked;
    document.m_ranksLocale = previous.m_ranksLocale;
    // Without edits every entry is in the state it was read in, and the display order is the one sorted
    // from those states and ranks: each edit put its entry back at its sorted place.
    if (previous.m_ordered && !previous.hasEdits()) {
        document.m_customOrder = previous.m_customOrder;
        document.m_ordered = true;
    }
    return document;
}

void HostsDocument::takeRanksIfSameNames(const HostsDocument &previous)
{
    if (!previous.m_ranked || previous.m_parsedSlots != m_parsedSlots)
        return;
    for (Slot slot = 0; slot < Slot(m_parsedSlots); ++slot) {
        if (firstHostname(slot) != previous.firstHostname(slot))
            return;
    }
    for (Slot slot = 0; slot < Slot(m_parsedSlots); ++slot)
        m_records[slot].rank = previous.m_records[slot].rank;
    m_ranked = true;
    m_ranksLocale = previous.m_ranksLocale;
}

// Room for a few added entries, so that the first add does not copy every record and line.
void HostsDocument::reserveForAdding()
{
    constexpr size_t room = 256;
    if (m_records.capacity() < m_records.size() + room / 4)
        m_records.reserve(m_records.size() + room);
    if (m_lines.capacity() < m_lines.size() + room / 4)
        m_lines.reserve(m_lines.size() + room);
}

void HostsDocument::countEntry(const EntryRecord &record, int sign)
{
    m_liveCount += sign;
    if (record.flags & System)
        m_systemCount += sign;
    else if (record.flags & Enabled)
        m_activeCustomCount += sign;
}

QStringView HostsDocument::rawLineText(qsizetype line) const
{
    const quint32 value = m_lines[size_t(line)];
    if (!(value & rawLineBit))
        return {};
    const RawLine &raw = m_rawLines[value & ~rawLineBit];
    return QStringView(m_text).sliced(raw.start, raw.length);
}

// The slot goes into the id's first 32 bits, which leaves its version and variant bits as they are; the other
// 96 bits, 90 of them random, tell the document's ids from any other's.
QUuid HostsDocument::id(Slot slot) const
{
    QUuid id = m_idBase;
    id.data1 ^= slot;
    return id;
}

std::optional<HostsDocument::Slot> HostsDocument::find(const QUuid &id) const
{
    const Slot slot = id.data1 ^ m_idBase.data1;
    if (id.data2 != m_idBase.data2 || id.data3 != m_idBase.data3 ||
        !std::equal(std::begin(id.data4), std::end(id.data4), std::begin(m_idBase.data4)) ||
        qsizetype(slot) >= slotCount() || !isLive(slot))
        return std::nullopt;
    return slot;
}

QStringView HostsDocument::ip(Slot slot) const
{
    const EntryRecord &r = record(slot);
    if (r.flags & Added)
        return m_added[r.lineStart].ip;
    return locateFields(*raw(slot)).ip;
}

QStringView HostsDocument::firstHostname(Slot slot) const
{
    const EntryRecord &r = record(slot);
    if (r.flags & Added)
        return m_added[r.lineStart].hostnames.front();
    return locateFields(*raw(slot)).firstHost;
}

std::optional<QStringView> HostsDocument::raw(Slot slot) const
{
    const EntryRecord &r = record(slot);
    if (r.flags & Added)
        return std::nullopt;
    return QStringView(m_text).sliced(r.lineStart, r.lineLength);
}

QStringList HostsDocument::hostnames(Slot slot) const
{
    const EntryRecord &r = record(slot);
    if (r.flags & Added)
        return m_added[r.lineStart].hostnames;
    QStringList names;
    if (const std::optional<EntryFields> fields = HostsParser::splitEntry(*raw(slot))) {
        names.reserve(fields->hosts.size());
        for (QStringView host : fields->hosts)
            names.append(host.toString());
    }
    return names;
}

HostEntry HostsDocument::entry(Slot slot) const
{
    const EntryRecord &r = record(slot);
    if (r.flags & Added) {
        // Added entries have no line; only their state changes.
        const HostEntry &added = m_added[r.lineStart];
        return HostEntry{id(slot),     added.ip, added.hostnames, added.comment, bool(r.flags & Enabled),
                         std::nullopt, true};
    }
    const QStringView line = *raw(slot);
    const std::optional<EntryFields> fields = HostsParser::splitEntry(line);
    Q_ASSERT(fields);
    QStringList names;
    names.reserve(fields->hosts.size());
    for (QStringView host : fields->hosts)
        names.append(host.toString());
    std::optional<QString> comment;
    if (fields->comment)
        comment = fields->comment->toString();
    return HostEntry{
        id(slot),        fields->ip.toString(),          std::move(names), std::move(comment), bool(r.flags & Enabled),
        line.toString(), bool(r.flags & OriginalEnabled)};
}

EntryFields HostsDocument::fields(Slot slot) const
{
    const EntryRecord &r = record(slot);
    EntryFields fields;
    if (r.flags & Added) {
        const HostEntry &added = m_added[r.lineStart];
        fields.ip = added.ip;
        for (const QString &name : added.hostnames)
            fields.hosts.append(name);
        if (added.comment)
            fields.comment = *added.comment;
    } else {
        fields = *HostsParser::splitEntry(*raw(slot));
    }
    fields.enabled = r.flags & Enabled;
    return fields;
}

HostEntry HostsDocument::Entries::value(const QUuid &id) const
{
    if (!m_document)
        return {};
    const std::optional<Slot> slot = m_document->find(id);
    return slot ? m_document->entry(*slot) : HostEntry{};
}

bool HostsDocument::hasHostname(Slot slot, QStringView lowered) const
{
    const EntryRecord &r = record(slot);
    if (r.flags & Added) {
        for (const QString &name : m_added[r.lineStart].hostnames) {
            if (HostnameKey::equalsLowered(name, lowered))
                return true;
        }
        return false;
    }
    const std::optional<EntryFields> fields = HostsParser::splitEntry(*raw(slot));
    for (QStringView host : fields->hosts) {
        if (HostnameKey::equalsLowered(host, lowered))
            return true;
    }
    return false;
}

void HostsDocument::indexHostnames(Slot slot)
{
    for (const QString &name : m_added[record(slot).lineStart].hostnames)
        m_hostnames.insert(HostnameKey::of(name), slot);
}
