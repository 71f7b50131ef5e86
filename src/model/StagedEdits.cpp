// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/StagedEdits.h"

#include "model/TextRules.h"

#include <QHashFunctions>

#include <optional>
#include <unordered_map>
#include <vector>

namespace {

using Slot = HostsDocument::Slot;

// Lets the maps below be keyed by views. Keys compare by content, so a line of the document finds
// an edit holding the same bytes, but a key owns nothing: the buffer behind it must outlive the
// map.
struct ViewHash {
    size_t operator()(QByteArrayView text) const noexcept { return qHash(text); }
};

QByteArrayView bytesOf(QUtf8StringView text)
{
    return QByteArrayView(text.data(), text.size());
}

// The line an entry was read from, or nothing for an added entry.
std::optional<QByteArrayView> lineOf(const HostsDocument &document, Slot slot)
{
    const std::optional<QUtf8StringView> line = document.raw(slot);
    return line ? std::optional(bytesOf(*line)) : std::nullopt;
}

// The lengths of the lines looked for, so that most other lines are passed over without being hashed.
class Lengths {
public:
    void add(qsizetype length)
    {
        // The length itself is the index, so adding 12 to an empty table makes 13 flags, 0 to 12.
        // Flags already set survive the growth.
        if (length >= qsizetype(m_lengths.size()))
            m_lengths.resize(size_t(length) + 1, false);
        m_lengths[size_t(length)] = true;
    }
    // A length beyond the table was never added. A true answer says only that some line looked for
    // has this length, so the text must still be looked up.
    bool contains(qsizetype length) const { return length < qsizetype(m_lengths.size()) && m_lengths[size_t(length)]; }

private:
    std::vector<bool> m_lengths;
};

// Gives each edit on a line its place among the lines of the same text. `baseLine(slot, scratch)` is the text
// the slot's line had where the edits were made from, or nothing when that text held no such line; it may
// build the text in `scratch`. Lines of other texts cost one lookup each.
template<typename BaseLine>
void numberOccurrences(const HostsDocument &document, QList<StagedEdit> &edits,
                       const std::unordered_map<Slot, qsizetype> &editOfSlot, BaseLine baseLine)
{
    if (editOfSlot.empty())
        return;
    // The keys view the bytes of the edits' own lines. Nothing below appends to `edits` or changes
    // a `line`, which keeps them valid through the walk.
    std::unordered_map<QByteArrayView, qsizetype, ViewHash> seen;
    Lengths lengths;
    for (const StagedEdit &edit : edits) {
        if (edit.kind != StagedEdit::Kind::Add) {
            // A text that is already there is left alone, so several edits on identical lines
            // share one counter.
            seen.emplace(QByteArrayView(edit.line), 0);
            lengths.add(edit.line.size());
        }
    }
    QByteArray scratch;
    // Counts in line order from the top, not in slot order, because replay() counts the same way;
    // the two must agree for an occurrence to name the same line.
    for (qsizetype line = 0; line < document.lineCount(); ++line) {
        if (!document.isEntryLine(line))
            continue;
        const Slot slot = document.entryOfLine(line);
        const std::optional<QByteArrayView> text = baseLine(slot, scratch);
        if (!text || !lengths.contains(text->size()))
            continue;
        const auto found = seen.find(*text);
        if (found == seen.end())
            continue;
        // The counter moves for each line with the text, edited or not. With three identical lines
        // and an edit on the last, it passes 0 and 1 and the edit gets 2.
        const qsizetype occurrence = found->second++;
        if (const auto edit = editOfSlot.find(slot); edit != editOfSlot.end())
            edits[edit->second].occurrence = occurrence;
    }
}

// Leaves `occurrence` at 0; numberOccurrences() sets it once all the edits on lines have been
// collected.
StagedEdit lineEdit(StagedEdit::Kind kind, QByteArray line, bool enabled, const HostsDocument &document, Slot slot)
{
    StagedEdit edit;
    edit.kind = kind;
    edit.line = std::move(line);
    edit.enabled = enabled;
    edit.name = document.firstHostname(slot).toString();
    return edit;
}

StagedEdit addition(const HostsDocument &document, Slot slot)
{
    StagedEdit edit;
    edit.kind = StagedEdit::Kind::Add;
    edit.enabled = document.isEnabled(slot);
    edit.ip = stringOf(document.ip(slot));
    edit.hostnames = document.hostnames(slot);
    // Gives an empty name for an empty list, where indexing would be out of range.
    edit.name = edit.hostnames.value(0);
    return edit;
}

} // namespace

namespace StagedEdits {

// Compares each slot's present state with its parsed one, which yields at most one edit per slot
// however often it was changed, then has numberOccurrences() place the edits on lines.
QList<StagedEdit> sinceParsed(const HostsDocument &document)
{
    QList<StagedEdit> edits;
    std::unordered_map<Slot, qsizetype> editOfSlot;
    QList<StagedEdit> additions;
    for (Slot slot = 0; slot < Slot(document.slotCount()); ++slot) {
        if (document.isAdded(slot)) {
            if (document.isLive(slot))
                additions.append(addition(document, slot));
            continue;
        }
        // Liveness is tested before the switch state, so an entry switched and then removed is a
        // removal only.
        if (!document.isLive(slot)) {
            // The size before the append is the index the new edit will have, so this must come
            // first.
            editOfSlot.emplace(slot, edits.size());
            edits.append(
                lineEdit(StagedEdit::Kind::Remove, bytesOf(*document.raw(slot)).toByteArray(), false, document, slot));
        } else if (document.isEnabled(slot) != document.wasEnabled(slot)) {
            editOfSlot.emplace(slot, edits.size());
            edits.append(lineEdit(StagedEdit::Kind::Switch, bytesOf(*document.raw(slot)).toByteArray(),
                                  document.isEnabled(slot), document, slot));
        }
    }
    // The base is the text as parsed, which needs no scratch buffer. Added entries have no such
    // line and are not counted.
    numberOccurrences(document, edits, editOfSlot,
                      [&document](Slot slot, QByteArray &) { return lineOf(document, slot); });
    return edits + additions;
}

// Works in passes: find all the targets while the document is unchanged, make the switches and
// removals, then the additions. `kept` has a flag for each edit, so the outcome can be told in the
// order of the edits whatever pass made them.
Outcome replay(const QList<StagedEdit> &edits, HostsDocument &document)
{
    // Where each switch and removal lands: the line with its text, at the same place among those lines.
    std::vector<std::optional<Slot>> targets(size_t(edits.size()));
    // One for each distinct text: how many of its lines have passed so far, and the indexes of the
    // edits that want one of them.
    struct Wanted {
        qsizetype seen = 0;
        std::vector<qsizetype> edits;
    };
    std::unordered_map<QByteArrayView, Wanted, ViewHash> wanted;
    Lengths lengths;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        if (edits[i].kind != StagedEdit::Kind::Add) {
            wanted[QByteArrayView(edits[i].line)].edits.push_back(i);
            lengths.add(edits[i].line.size());
        }
    }
    if (!wanted.empty()) {
        for (qsizetype line = 0; line < document.lineCount(); ++line) {
            if (!document.isEntryLine(line))
                continue;
            const Slot slot = document.entryOfLine(line);
            // Read without a check, which relies on the document holding no added entries yet.
            const QByteArrayView text = bytesOf(*document.raw(slot));
            if (!lengths.contains(text.size()))
                continue;
            const auto found = wanted.find(text);
            if (found == wanted.end())
                continue;
            const qsizetype occurrence = found->second.seen++;
            for (qsizetype i : found->second.edits) {
                // An edit whose occurrence is never reached keeps an empty target and is dropped:
                // occurrence 2 finds nothing when only two such lines, 0 and 1, are left.
                if (edits[i].occurrence == occurrence)
                    targets[size_t(i)] = slot;
            }
        }
    }

    Outcome outcome;
    std::vector<bool> kept(size_t(edits.size()), false);
    for (qsizetype i = 0; i < edits.size(); ++i) {
        const StagedEdit &edit = edits[i];
        if (edit.kind == StagedEdit::Kind::Add || !targets[size_t(i)])
            continue;
        const QUuid id = document.id(*targets[size_t(i)]);
        if (edit.kind == StagedEdit::Kind::Remove)
            kept[size_t(i)] = document.remove(id).has_value();
        else
            kept[size_t(i)] = document.isEnabled(*targets[size_t(i)]) != edit.enabled && document.toggle(id);
    }
    for (qsizetype i = 0; i < edits.size(); ++i) {
        const StagedEdit &edit = edits[i];
        // Asked only after the removals, and again for each addition, so that earlier additions
        // count too. One refused hostname drops the whole mapping.
        if (edit.kind != StagedEdit::Kind::Add || document.refusedByAdd(edit.hostnames).contains(true) ||
            !document.add(edit.ip, edit.hostnames))
            continue;
        kept[size_t(i)] = true;
        // The new mapping sits in the last slot and starts enabled, so a single toggle gives the
        // disabled state.
        if (!edit.enabled)
            document.toggle(document.id(Slot(document.slotCount() - 1)));
    }
    // Two dropped edits with the same first hostname leave one name, so `kept` and the number of
    // names need not add up to the number of edits.
    for (qsizetype i = 0; i < edits.size(); ++i) {
        if (kept[size_t(i)])
            ++outcome.kept;
        else if (!outcome.dropped.contains(edits[i].name))
            outcome.dropped.append(edits[i].name);
    }
    return outcome;
}

} // namespace StagedEdits

void EditsSinceWrite::beforeEdit(const HostsDocument &document, HostsDocument::Slot slot)
{
    // Slots from m_slotCount on were added after the write began, and edits() reads those from the
    // document. For the others the first snapshot stands: a later one would hold a state already
    // edited.
    if (qsizetype(slot) >= m_slotCount || m_taken.count(slot))
        return;
    m_taken.emplace(slot, Taken{document.isLive(slot), document.isEnabled(slot), document.lineUtf8(slot)});
}

QList<StagedEdit> EditsSinceWrite::edits(const HostsDocument &document) const
{
    QList<StagedEdit> edits;
    std::unordered_map<Slot, qsizetype> editOfSlot;
    // The map is ordered by slot, so the edits come out in slot order.
    for (const auto &[slot, taken] : m_taken) {
        // Already removed when the write began, so the written file has no line to make an edit
        // on.
        if (!taken.live)
            continue;
        if (!document.isLive(slot)) {
            editOfSlot.emplace(slot, edits.size());
            // Uses the line as taken, not the parsed one: an entry added or switched before the
            // write has a different text in the written file, or had none at all when parsed.
            edits.append(lineEdit(StagedEdit::Kind::Remove, taken.line, false, document, slot));
        } else if (document.isEnabled(slot) != taken.enabled) {
            editOfSlot.emplace(slot, edits.size());
            edits.append(lineEdit(StagedEdit::Kind::Switch, taken.line, document.isEnabled(slot), document, slot));
        }
    }
    // The lines as the write wrote them: those of entries edited since as they were taken, the others as they
    // are still written; entries removed before it wrote nothing.
    numberOccurrences(document, edits, editOfSlot,
                      [&](Slot slot, QByteArray &scratch) -> std::optional<QByteArrayView> {
                          // Added after the write began, so its line is not in the written file
                          // and must not move the count.
                          if (qsizetype(slot) >= m_slotCount)
                              return std::nullopt;
                          if (const auto found = m_taken.find(slot); found != m_taken.end()) {
                              if (!found->second.live)
                                  return std::nullopt;
                              return QByteArrayView(found->second.line);
                          }
                          if (!document.isLive(slot))
                              return std::nullopt;
                          // The state is as parsed, so the parsed line can be viewed without
                          // building a text.
                          if (!document.isAdded(slot) && document.isEnabled(slot) == document.wasEnabled(slot))
                              return lineOf(document, slot);
                          // The view lasts until the next call overwrites `scratch`. That is
                          // enough, as numberOccurrences() looks the text up at once and keeps no
                          // view of it.
                          scratch = document.lineUtf8(slot);
                          return QByteArrayView(scratch);
                      });
    // beforeEdit() never takes these slots, so none is reported twice. One added and removed again
    // is not live and leaves no edit.
    for (Slot slot = Slot(m_slotCount); slot < Slot(document.slotCount()); ++slot) {
        if (document.isLive(slot))
            edits.append(addition(document, slot));
    }
    return edits;
}
