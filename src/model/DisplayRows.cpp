// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DisplayRows.h"

#include "model/HostsStore.h"
#include "model/RowChanges.h"
#include "model/SlotHashTable.h"
#include "model/TextRules.h"

#include <QHashFunctions>

#include <algorithm>
#include <type_traits>

namespace {

// Marks the elements of `sequence` that form one longest strictly increasing subsequence, in O(n log n); every
// element when the whole sequence increases, as it mostly does, without the work. Rows on it keep their places;
// every other surviving row moves.
std::vector<bool> longestIncreasingRun(const std::vector<int> &sequence)
{
    const std::size_t n = sequence.size();
    if (std::adjacent_find(sequence.begin(), sequence.end(), std::greater_equal<int>()) == sequence.end())
        return std::vector<bool>(n, true);
    std::vector<int> tails; // tails[k]: index of the smallest last element of a run of length k+1
    std::vector<int> previous(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        const auto place = std::lower_bound(tails.begin(), tails.end(), sequence[i],
                                            [&](int tail, int value) { return sequence[std::size_t(tail)] < value; });
        if (place != tails.begin())
            previous[i] = *(place - 1);
        if (place == tails.end())
            tails.push_back(int(i));
        else
            *place = int(i);
    }
    std::vector<bool> onRun(n, false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[std::size_t(i)])
        onRun[std::size_t(i)] = true;
    return onRun;
}

quint32 lineKey(QUtf8StringView line)
{
    return quint32(qHash(QByteArrayView(line.data(), line.size())));
}

// For each slot of a document with `slotCount` slots, its place in `list`, or -1.
std::vector<int> positionsOf(const std::vector<HostsDocument::Slot> &list, qsizetype slotCount)
{
    std::vector<int> position(size_t(slotCount), -1);
    for (size_t i = 0; i < list.size(); ++i)
        position[list[i]] = int(i);
    return position;
}

} // namespace

void DisplayRows::show(const HostsStore *store, List list, RowChanges &changes)
{
    // The rows refer to the previous store's document: they go before the new store's come.
    if (store != m_store)
        replaceAll({}, changes);
    m_store = store;
    m_list = list;
    replaceAll(storeRows(), changes);
}

void DisplayRows::clear(RowChanges &changes)
{
    changes.beginReset();
    m_rows.clear();
    m_store = nullptr;
    m_previous = nullptr;
    changes.endReset();
}

const HostsDocument &DisplayRows::document() const
{
    return m_store->document();
}

std::vector<DisplayRows::Slot> DisplayRows::storeRows() const
{
    if (!m_store)
        return {};
    return m_list == List::Custom ? document().customOrder() : document().systemSlots();
}

DisplayRows::RowSource DisplayRows::sourceOf(int row) const
{
    const Slot slot = m_rows[size_t(row)];
    if (slot & previousBit)
        return {m_previous, slot & ~previousBit};
    return {&document(), slot};
}

bool DisplayRows::hasEntry(int row) const
{
    if (!m_store || row < 0 || row >= size())
        return false;
    const auto [document, slot] = sourceOf(row);
    return document && slot < Slot(document->slotCount());
}

QUuid DisplayRows::id(int row) const
{
    const auto [document, slot] = sourceOf(row);
    return document->id(slot);
}

QAnyStringView DisplayRows::firstHostname(int row) const
{
    const auto [document, slot] = sourceOf(row);
    return document->firstHostname(slot);
}

QString DisplayRows::ip(int row) const
{
    const auto [document, slot] = sourceOf(row);
    return stringOf(document->ip(slot));
}

QStringList DisplayRows::hostnames(int row) const
{
    const auto [document, slot] = sourceOf(row);
    return document->hostnames(slot);
}

bool DisplayRows::isEnabled(int row) const
{
    const auto [document, slot] = sourceOf(row);
    return document->isEnabled(slot);
}

bool DisplayRows::isSystem(int row) const
{
    const auto [document, slot] = sourceOf(row);
    return document->isSystem(slot);
}

DisplayRows::Texts DisplayRows::texts(int row) const
{
    const auto [document, slot] = sourceOf(row);
    const HostsDocument::Fields fields = document->fields(slot);
    Texts texts;
    // Every field in UTF-16 first, the views into them once `utf16` is written whole.
    QVarLengthArray<qsizetype, 5> ends;
    const auto widen = [&](QAnyStringView field) {
        field.visit([&](auto view) {
            if constexpr (std::is_same_v<decltype(view), QStringView>)
                texts.utf16.append(view);
            else
                texts.utf16.append(stringOf(view));
        });
        ends.append(texts.utf16.size());
    };
    widen(fields.ip);
    for (QAnyStringView name : fields.hosts)
        widen(name);
    const QStringView all(texts.utf16);
    texts.ip = all.first(ends[0]);
    for (qsizetype i = 1; i < ends.size(); ++i)
        texts.hostnames.append(all.sliced(ends[i - 1], ends[i] - ends[i - 1]));
    return texts;
}

void DisplayRows::visitLinesInDocumentOrder(
    const std::function<void(int row, std::optional<QUtf8StringView> line)> &visit) const
{
    if (!m_store)
        return;
    // Slots number a document's entries in the order of their lines, those added after them: placed by
    // slot, the rows come out in that order without a sort.
    const HostsDocument &current = document();
    std::vector<int> rowOfSlot(std::size_t(current.slotCount()), -1);
    std::vector<int> previous;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row] & previousBit)
            previous.push_back(int(row));
        else
            rowOfSlot[m_rows[row]] = int(row);
    }
    for (Slot slot = 0; slot < rowOfSlot.size(); ++slot) {
        if (const int row = rowOfSlot[slot]; row >= 0)
            visit(row, current.raw(slot));
    }
    for (const int row : previous) {
        const auto [document, slot] = sourceOf(row);
        visit(row, document->raw(slot));
    }
}

QByteArray DisplayRows::documentText() const
{
    return m_store ? document().text() : QByteArray();
}

bool DisplayRows::showsEntry(int row, const QUuid &id) const
{
    return row >= 0 && size_t(row) < m_rows.size() && !(m_rows[size_t(row)] & previousBit) &&
           document().id(m_rows[size_t(row)]) == id;
}

void DisplayRows::entryMoved(List list, const QUuid &id, int from, int to, RowChanges &changes)
{
    if (!m_store || list != m_list)
        return;
    if (!showsEntry(from, id) || to < 0 || size_t(to) >= m_rows.size()) {
        follow(document(), changes); // out of step: fall back to comparing
        return;
    }
    if (from != to) {
        changes.beginMove(from, from, to > from ? to + 1 : to);
        const Slot slot = m_rows[size_t(from)];
        m_rows.erase(m_rows.begin() + from);
        m_rows.insert(m_rows.begin() + to, slot);
        changes.endMove();
    }
    changes.changed(to, to, RowChanges::Change::State);
}

void DisplayRows::entryRemoved(List list, const QUuid &id, int row, RowChanges &changes)
{
    if (!m_store || list != m_list)
        return;
    if (!showsEntry(row, id)) {
        follow(document(), changes);
        return;
    }
    changes.beginRemove(row, row);
    m_rows.erase(m_rows.begin() + row);
    changes.endRemove();
}

void DisplayRows::entryInserted(List list, const QUuid &id, int row, RowChanges &changes)
{
    if (!m_store || list != m_list)
        return;
    const std::optional<Slot> slot = document().find(id);
    if (!slot || row < 0 || size_t(row) > m_rows.size()) {
        follow(document(), changes);
        return;
    }
    changes.beginInsert(row, row);
    m_rows.insert(m_rows.begin() + row, *slot);
    changes.endInsert();
}

void DisplayRows::follow(const HostsDocument &previous, RowChanges &changes)
{
    if (!m_store) {
        replaceAll({}, changes);
        return;
    }
    std::vector<Slot> next = storeRows();
    const bool sameDocument = &previous == &document();
    std::vector<int> targets = sameDocument ? targetsBySlot(next) : targetsByLine(previous, next);
    if (std::none_of(targets.begin(), targets.end(), [](int t) { return t >= 0; })) {
        replaceAll(std::move(next), changes);
        return;
    }
    if (!sameDocument)
        takeOver(previous, next, targets, changes);
    removeVanished(targets, changes);
    arrange(next, targets, changes);
    m_previous = nullptr;
}

void DisplayRows::update(RowChanges &changes)
{
    if (m_store)
        follow(document(), changes);
    else
        replaceAll({}, changes);
}

std::vector<int> DisplayRows::targetsBySlot(const std::vector<Slot> &next) const
{
    const std::vector<int> position = positionsOf(next, document().slotCount());
    std::vector<int> targets(m_rows.size(), -1);
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row] < position.size())
            targets[row] = position[m_rows[row]];
    }
    return targets;
}

// For each row the entry of the new list whose line reads the same, each taken once; -1 where none does.
// The two documents' lines are matched in file order, as two versions of a file are compared: from the
// start and from the end as far as they agree, those between at the same places, and only what is left
// through a table of their lines. Most reloads read the file as it was, or with a few lines changed in place
// (an apply), added or taken away (another program), and then the walks go through both texts from start
// to end once. Matched in display order, each comparison waited for memory at four places.
std::vector<int> DisplayRows::targetsByLine(const HostsDocument &from, const std::vector<Slot> &next) const
{
    const HostsDocument &to = document();
    // Entries read from the file come first, in the order of their lines; added ones have no line.
    const auto linesEnd = [](const HostsDocument &document) {
        Slot end = Slot(document.slotCount());
        while (end > 0 && !document.raw(end - 1))
            --end;
        return end;
    };
    const Slot fromEnd = linesEnd(from);
    const Slot toEnd = linesEnd(to);
    const std::vector<int> position = positionsOf(next, to.slotCount());
    std::vector<int> targets(m_rows.size(), -1);
    // Parsed from one text, as on a reload of an unchanged file, every entry read from it has the same slot
    // and line in both.
    if (from.text().isSharedWith(to.text())) {
        for (size_t row = 0; row < m_rows.size(); ++row) {
            if (m_rows[row] < std::min(fromEnd, toEnd))
                targets[row] = position[m_rows[row]];
        }
        return targets;
    }

    std::vector<int> matched(size_t(from.slotCount()), -1); // a slot of `from` -> the slot of `to` reading the same
    std::vector<bool> taken(size_t(to.slotCount()), false);
    const auto match = [&](Slot a, Slot b) {
        if (matched[a] >= 0 || taken[b] || from.raw(a) != to.raw(b))
            return false;
        matched[a] = int(b);
        taken[b] = true;
        return true;
    };
    Slot head = 0;
    while (head < fromEnd && head < toEnd && match(head, head))
        ++head;
    Slot a = fromEnd;
    Slot b = toEnd;
    while (a > head && b > head && match(a - 1, b - 1))
        --a, --b;
    for (Slot i = head; i < a && i < b; ++i)
        match(i, i);

    // The rest by their lines, in a table of 8-byte cells, far smaller and faster than a QMultiHash of views.
    std::vector<SlotHashTable::Pair> unmatched;
    for (Slot slot = head; slot < b; ++slot) {
        if (!taken[slot])
            unmatched.push_back({lineKey(*to.raw(slot)), slot});
    }
    if (!unmatched.empty()) {
        SlotHashTable byLine;
        byLine.build(std::move(unmatched));
        for (Slot slot = head; slot < a && byLine.size() > 0; ++slot) {
            if (matched[slot] >= 0)
                continue;
            const QUtf8StringView line = *from.raw(slot);
            const quint32 key = lineKey(line);
            // Of equal lines, the first in the file, which keeps the order of repeated lines.
            int first = -1;
            byLine.anyOf(key, [&](Slot other) {
                if ((first < 0 || int(other) < first) && to.raw(other) == line)
                    first = int(other);
                return false;
            });
            if (first >= 0) {
                matched[slot] = first;
                byLine.remove(key, Slot(first));
            }
        }
    }

    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (const int slot = matched[m_rows[row]]; slot >= 0)
            targets[row] = position[size_t(slot)];
    }
    return targets;
}

// Rows with a target take over its entry, told as a change of entry (and of state where that differs);
// the others keep referring to `from` until they are removed.
void DisplayRows::takeOver(const HostsDocument &from, const std::vector<Slot> &next, const std::vector<int> &targets,
                           RowChanges &changes)
{
    const HostsDocument &to = document();
    m_previous = &from;
    std::vector<bool> stateChanged(m_rows.size(), false);
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (targets[row] < 0) {
            m_rows[row] |= previousBit;
            continue;
        }
        const Slot slot = next[size_t(targets[row])];
        stateChanged[row] = from.isEnabled(m_rows[row]) != to.isEnabled(slot);
        m_rows[row] = slot;
    }
    for (size_t first = 0; first < m_rows.size(); ++first) {
        if (targets[first] < 0)
            continue;
        size_t last = first;
        bool anyStateChanged = stateChanged[first];
        while (last + 1 < m_rows.size() && targets[last + 1] >= 0) {
            ++last;
            anyStateChanged = anyStateChanged || stateChanged[last];
        }
        changes.changed(int(first), int(last),
                        anyStateChanged ? RowChanges::Change::EntryAndState : RowChanges::Change::Entry);
        first = last;
    }
}

void DisplayRows::replaceAll(std::vector<Slot> next, RowChanges &changes)
{
    m_previous = nullptr;
    if (m_rows.empty() && next.empty())
        return;
    if (m_rows.empty()) {
        changes.beginInsert(0, int(next.size()) - 1);
        m_rows = std::move(next);
        changes.endInsert();
    } else if (next.empty()) {
        changes.beginRemove(0, int(m_rows.size()) - 1);
        m_rows.clear();
        changes.endRemove();
    } else {
        changes.beginReset();
        m_rows = std::move(next);
        changes.endReset();
    }
}

// Removes the rows without a target, one contiguous run at a time, from the end.
void DisplayRows::removeVanished(std::vector<int> &targets, RowChanges &changes)
{
    for (qsizetype last = qsizetype(m_rows.size()) - 1; last >= 0;) {
        if (targets[size_t(last)] >= 0) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && targets[size_t(first - 1)] < 0)
            --first;
        changes.beginRemove(int(first), int(last));
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        targets.erase(targets.begin() + first, targets.begin() + last + 1);
        changes.endRemove();
        last = first - 1;
    }
}

// Puts the surviving rows into the new order and inserts the new ones. The surviving rows on a longest run
// already in new order stay; each other survivor moves once, right behind the row that precedes it in the
// new list, and each run of new entries is inserted there in one go.
void DisplayRows::arrange(const std::vector<Slot> &next, const std::vector<int> &targets, RowChanges &changes)
{
    const std::vector<bool> onRun = longestIncreasingRun(targets);

    // For each position of the new list: -1 for a new entry, 0 for a survivor that moves, 1 for one that stays.
    std::vector<signed char> kind(next.size(), -1);
    for (size_t row = 0; row < targets.size(); ++row)
        kind[size_t(targets[row])] = onRun[row] ? 1 : 0;

    qsizetype cursor = -1; // the current row of the entry placed last
    for (qsizetype t = 0; t < qsizetype(next.size()); ++t) {
        const signed char what = kind[size_t(t)];
        const Slot slot = next[size_t(t)];
        if (what == 1) {
            qsizetype row = cursor + 1;
            while (m_rows[size_t(row)] != slot)
                ++row;
            cursor = row;
        } else if (what == 0) {
            const qsizetype from = std::find(m_rows.begin(), m_rows.end(), slot) - m_rows.begin();
            const qsizetype to = cursor + 1;
            if (from == to) {
                cursor = to;
            } else {
                changes.beginMove(int(from), int(from), int(to));
                m_rows.erase(m_rows.begin() + from);
                m_rows.insert(m_rows.begin() + (from > to ? to : to - 1), slot);
                changes.endMove();
                cursor = from > to ? to : cursor;
            }
        } else {
            qsizetype end = t + 1;
            while (end < qsizetype(next.size()) && kind[size_t(end)] == -1)
                ++end;
            const qsizetype at = cursor + 1;
            changes.beginInsert(int(at), int(at + end - t - 1));
            m_rows.insert(m_rows.begin() + at, next.begin() + t, next.begin() + end);
            changes.endInsert();
            cursor = at + (end - t) - 1;
            t = end - 1;
        }
    }
}
