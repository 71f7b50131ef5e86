// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsDocument.h"

#include "model/EntryId.h"
#include "model/HostnameKey.h"
#include "model/HostsParser.h"
#include "model/TextRules.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The address and the first hostname of a line that parses as a mapping, found without checking it again:
// the address starts the line once the whitespace around it and a leading mark are trimmed, and ends at the
// first field separator (it can hold no mark, or the line would have no hostname); the first hostname
// starts after the separators that follow and ends at the first character a hostname cannot hold (a
// separator, a mark, trailing whitespace). Storing both as offsets instead made every record larger.
struct LocatedFields {
    QUtf8StringView ip;
    QLatin1StringView firstHost;
};

LocatedFields locateFields(QUtf8StringView line)
{
    QByteArrayView t = trimmedView(QByteArrayView(line.data(), line.size()));
    if (t.startsWith('#'))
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
    return {QUtf8StringView(t.data(), ipEnd), QLatin1StringView(t.data() + hostStart, hostEnd - hostStart)};
}

// Lines are counted before the parse, so that the arrays of lines and records are made once at a size no
// file of that many lines outgrows, with room for the first few added entries.
qsizetype countLines(QByteArrayView text)
{
    qsizetype lines = 1;
    if (text.isEmpty())
        return lines;
    for (const char *at = text.data(), *end = at + text.size();
         (at = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)))) != nullptr; ++at)
        ++lines;
    return lines;
}

constexpr size_t roomForAdding = 256;

} // namespace

std::optional<HostsDocument> HostsDocument::parse(QByteArray utf8, const SystemNames &systemNames)
{
    return parseText(std::move(utf8), systemNames, SlotHashTable());
}

std::optional<HostsDocument> HostsDocument::parse(const QString &text, const SystemNames &systemNames)
{
    return parse(text.toUtf8(), systemNames);
}

std::optional<HostsDocument> HostsDocument::parse(const QString &text, HostsDocument &previous,
                                                  const SystemNames &systemNames)
{
    return parse(text.toUtf8(), previous, systemNames);
}

std::optional<HostsDocument> HostsDocument::parseText(QByteArray utf8, const SystemNames &systemNames,
                                                      SlotHashTable room)
{
    if (utf8.size() >= qsizetype(rawLineBit))
        return std::nullopt;

    HostsDocument document;
    document.m_text = std::move(utf8);
    document.m_systemNames = systemNames;
    document.m_hostnames = std::move(room);
    const QByteArrayView all(document.m_text);
    const qsizetype lineCount = countLines(all);
    // Room for every line to be a mapping; what a file of mostly comments leaves unused is given back below.
    document.reserveArrays(size_t(lineCount), size_t(lineCount));
    document.m_idBase = makeEntryId();
    // The keys of every hostname after a line's first; the first is kept in its record until the index is
    // built.
    std::vector<SlotHashTable::Pair> laterNames;

    for (qsizetype start = 0;;) {
        const qsizetype feed = all.indexOf('\n', start);
        const qsizetype end = feed < 0 ? all.size() : feed;
        const QUtf8StringView piece(all.data() + start, end - start);
        if (const std::optional<Utf8EntryFields> fields = HostsParser::splitEntry(piece)) {
            const Slot slot = Slot(document.m_records.size());
            EntryRecord record;
            record.lineStart = quint32(start);
            record.lineLength = quint32(piece.size());
            Q_ASSERT(locateFields(piece).ip == fields->ip && locateFields(piece).firstHost == fields->hosts.front());
            record.rank = HostnameKey::of(fields->hosts.front());
            for (qsizetype i = 1; i < fields->hosts.size(); ++i)
                laterNames.push_back({HostnameKey::of(fields->hosts[i]), slot});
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
    document.buildHostnameIndex(laterNames);

    if (document.m_records.capacity() > document.m_records.size() + document.m_records.size() / 8 + roomForAdding) {
        // Copied once into an array of their size and the room for adding, not cut to size and grown again.
        LargeArray<EntryRecord> fitted;
        fitted.reserve(document.m_records.size() + roomForAdding);
        fitted.assign(document.m_records.begin(), document.m_records.end());
        document.m_records.swap(fitted);
    }
    document.reserveForAdding();
    document.m_rawLines.shrink_to_fit();
    document.m_parsedSlots = qsizetype(document.m_records.size());
    document.m_parsedLines = qsizetype(document.m_lines.size());
    for (const EntryRecord &record : document.m_records)
        document.countEntry(record, 1);
    return document;
}

// Every record holds its first hostname's key in place of its rank, which goes back to unranked here.
void HostsDocument::buildHostnameIndex(const std::vector<SlotHashTable::Pair> &laterNames)
{
    m_hostnames.resetForSize(qsizetype(m_records.size() + laterNames.size()));
    m_hostnames.insertAll(qsizetype(m_records.size()), [this](qsizetype i) {
        EntryRecord &record = m_records[size_t(i)];
        return SlotHashTable::Pair{std::exchange(record.rank, noRank), Slot(i)};
    });
    m_hostnames.insertAll(qsizetype(laterNames.size()), [&laterNames](qsizetype i) { return laterNames[size_t(i)]; });
}

std::optional<HostsDocument> HostsDocument::parse(QByteArray utf8, HostsDocument &previous,
                                                  const SystemNames &systemNames)
{
    if (utf8.size() >= qsizetype(rawLineBit))
        return std::nullopt;
    if (previous.m_parsedLines > 0 && previous.m_systemNames == systemNames &&
        (utf8.isSharedWith(previous.m_text) || utf8 == previous.m_text))
        return reuse(previous);
    // The previous index is given up before parsing, so that the new one is built in its room.
    std::optional<HostsDocument> document =
        parseText(std::move(utf8), systemNames, std::exchange(previous.m_hostnames, SlotHashTable()));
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
    document.reserveArrays(size_t(previous.m_parsedLines), size_t(previous.m_parsedSlots));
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
        if (locateFields(*raw(slot)).firstHost != locateFields(*previous.raw(slot)).firstHost)
            return;
    }
    for (Slot slot = 0; slot < Slot(m_parsedSlots); ++slot)
        m_records[slot].rank = previous.m_records[slot].rank;
    m_ranked = true;
    m_ranksLocale = previous.m_ranksLocale;
}

// The arrays of lines and records at their final size, with room for the first few added entries.
void HostsDocument::reserveArrays(size_t lines, size_t records)
{
    m_lines.reserve(lines + roomForAdding);
    m_records.reserve(records + roomForAdding);
}

// Room for a few added entries, so that the first add does not copy every record and line.
void HostsDocument::reserveForAdding()
{
    if (m_records.capacity() < m_records.size() + roomForAdding / 4)
        m_records.reserve(m_records.size() + roomForAdding);
    if (m_lines.capacity() < m_lines.size() + roomForAdding / 4)
        m_lines.reserve(m_lines.size() + roomForAdding);
}

void HostsDocument::countEntry(const EntryRecord &record, int sign)
{
    m_liveCount += sign;
    if (record.flags & System)
        m_systemCount += sign;
    else if (record.flags & Enabled)
        m_activeCustomCount += sign;
}

QUtf8StringView HostsDocument::rawLineText(qsizetype line) const
{
    const quint32 value = m_lines[size_t(line)];
    if (!(value & rawLineBit))
        return {};
    const RawLine &raw = m_rawLines[value & ~rawLineBit];
    return QUtf8StringView(m_text.constData() + raw.start, raw.length);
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

QAnyStringView HostsDocument::ip(Slot slot) const
{
    const EntryRecord &r = record(slot);
    if (r.flags & Added)
        return m_added[r.lineStart].ip;
    return locateFields(*raw(slot)).ip;
}

QAnyStringView HostsDocument::firstHostname(Slot slot) const
{
    const EntryRecord &r = record(slot);
    if (r.flags & Added)
        return m_added[r.lineStart].hostnames.front();
    return locateFields(*raw(slot)).firstHost;
}

std::optional<QUtf8StringView> HostsDocument::raw(Slot slot) const
{
    const EntryRecord &r = record(slot);
    if (r.flags & Added)
        return std::nullopt;
    return QUtf8StringView(m_text.constData() + r.lineStart, r.lineLength);
}

QStringList HostsDocument::hostnames(Slot slot) const
{
    const EntryRecord &r = record(slot);
    if (r.flags & Added)
        return m_added[r.lineStart].hostnames;
    QStringList names;
    if (const std::optional<Utf8EntryFields> fields = HostsParser::splitEntry(*raw(slot))) {
        names.reserve(fields->hosts.size());
        for (QLatin1StringView host : fields->hosts)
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
    const QUtf8StringView line = *raw(slot);
    const std::optional<Utf8EntryFields> fields = HostsParser::splitEntry(line);
    Q_ASSERT(fields);
    QStringList names;
    names.reserve(fields->hosts.size());
    for (QLatin1StringView host : fields->hosts)
        names.append(host.toString());
    std::optional<QString> comment;
    if (fields->comment)
        comment = stringOf(*fields->comment);
    return HostEntry{
        id(slot),       stringOf(fields->ip),           std::move(names), std::move(comment), bool(r.flags & Enabled),
        stringOf(line), bool(r.flags & OriginalEnabled)};
}

HostsDocument::Fields HostsDocument::fields(Slot slot) const
{
    const EntryRecord &r = record(slot);
    Fields fields;
    if (r.flags & Added) {
        const HostEntry &added = m_added[r.lineStart];
        fields.ip = added.ip;
        for (const QString &name : added.hostnames)
            fields.hosts.append(name);
        if (added.comment)
            fields.comment = *added.comment;
    } else {
        const Utf8EntryFields read = *HostsParser::splitEntry(*raw(slot));
        fields.ip = read.ip;
        for (QLatin1StringView name : read.hosts)
            fields.hosts.append(name);
        if (read.comment)
            fields.comment = *read.comment;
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
    const std::optional<Utf8EntryFields> fields = HostsParser::splitEntry(*raw(slot));
    for (QLatin1StringView host : fields->hosts) {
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
