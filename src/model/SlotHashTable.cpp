// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SlotHashTable.h"

#include <algorithm>
#include <bit>
#include <utility>

void SlotHashTable::clear()
{
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_links.clear();
    m_links.shrink_to_fit();
    m_freeLinks = emptySlot;
    m_mask = 0;
    m_keys = 0;
    m_size = 0;
}

void SlotHashTable::reserve(qsizetype count)
{
    const size_t wanted = std::bit_ceil(size_t(std::max<qsizetype>(count, 4)) * 2);
    if (wanted > m_cells.size())
        grow(wanted);
}

void SlotHashTable::resetForSize(qsizetype count)
{
    const size_t wanted = std::bit_ceil(size_t(std::max<qsizetype>(count, 4)) * 2);
    if (m_cells.capacity() < wanted || m_cells.capacity() > wanted * 4)
        clear();
    m_cells.assign(wanted, Cell{});
    m_mask = wanted - 1;
    m_links.clear();
    m_freeLinks = emptySlot;
    m_keys = 0;
    m_size = 0;
}

void SlotHashTable::grow(size_t capacity)
{
    LargeArray<Cell> old = std::move(m_cells);
    m_cells.assign(capacity, Cell{});
    m_mask = capacity - 1;
    for (const Cell &cell : old) {
        if (cell.slot != emptySlot)
            m_cells[cellFor(cell.key)] = cell;
    }
}

size_t SlotHashTable::cellFor(quint32 key) const
{
    size_t i = key & m_mask;
    while (m_cells[i].slot != emptySlot && m_cells[i].key != key)
        i = (i + 1) & m_mask;
    return i;
}

const SlotHashTable::Cell *SlotHashTable::find(quint32 key) const
{
    if (m_cells.empty())
        return nullptr;
    const Cell &cell = m_cells[cellFor(key)];
    return cell.slot == emptySlot ? nullptr : &cell;
}

quint32 SlotHashTable::newLink(Slot slot, quint32 next)
{
    if (m_freeLinks != emptySlot) {
        const quint32 link = m_freeLinks;
        m_freeLinks = m_links[link].next;
        m_links[link] = Link{slot, next};
        return link;
    }
    Q_ASSERT(m_links.size() < chainBit);
    m_links.push_back(Link{slot, next});
    return quint32(m_links.size() - 1);
}

void SlotHashTable::freeLink(quint32 link)
{
    m_links[link].next = m_freeLinks;
    m_freeLinks = link;
}

void SlotHashTable::insert(quint32 key, Slot slot)
{
    Q_ASSERT(slot < slotLimit);
    if (size_t(m_keys + 1) * 2 > m_cells.size())
        grow(std::max<size_t>(16, m_cells.size() * 2));
    Cell &cell = m_cells[cellFor(key)];
    if (cell.slot == emptySlot) {
        cell = Cell{key, slot};
        ++m_keys;
    } else if (!(cell.slot & chainBit)) {
        cell.slot = chainBit | newLink(slot, newLink(cell.slot, emptySlot));
    } else {
        cell.slot = chainBit | newLink(slot, cell.slot & ~chainBit);
    }
    ++m_size;
}

void SlotHashTable::remove(quint32 key, Slot slot)
{
    if (m_cells.empty())
        return;
    const size_t i = cellFor(key);
    Cell &cell = m_cells[i];
    if (cell.slot == emptySlot)
        return;
    if (!(cell.slot & chainBit)) {
        if (cell.slot == slot) {
            removeCell(i);
            --m_size;
        }
        return;
    }
    quint32 previous = emptySlot;
    quint32 link = cell.slot & ~chainBit;
    while (link != emptySlot && m_links[link].slot != slot) {
        previous = link;
        link = m_links[link].next;
    }
    if (link == emptySlot)
        return;
    const quint32 next = m_links[link].next;
    if (previous == emptySlot)
        cell.slot = chainBit | next;
    else
        m_links[previous].next = next;
    freeLink(link);
    --m_size;
    // A chain of one is a slot again.
    const quint32 head = cell.slot & ~chainBit;
    if (m_links[head].next == emptySlot) {
        cell.slot = m_links[head].slot;
        freeLink(head);
    }
}

void SlotHashTable::removeCell(size_t i)
{
    // Backward-shift deletion: later cells of the same probe run move up so that no lookup stops early.
    for (size_t hole = i, next = (i + 1) & m_mask; m_cells[next].slot != emptySlot; next = (next + 1) & m_mask) {
        const size_t home = m_cells[next].key & m_mask;
        // The cell may fill the hole when its home is not in the cyclic range (hole, next].
        const bool homeBetween = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!homeBetween) {
            m_cells[hole] = m_cells[next];
            hole = next;
        }
        i = hole;
    }
    m_cells[i] = Cell{};
    --m_keys;
}

// In place: the pairs to drop are few (the entries added since the last load), and a second table of the
// same size would cost the table's memory again.
void SlotHashTable::keepSlotsBelow(Slot end)
{
    std::vector<Pair> dropped;
    for (const Cell &cell : m_cells) {
        if (cell.slot == emptySlot)
            continue;
        if (!(cell.slot & chainBit)) {
            if (cell.slot >= end)
                dropped.push_back({cell.key, cell.slot});
            continue;
        }
        for (quint32 link = cell.slot & ~chainBit; link != emptySlot; link = m_links[link].next) {
            if (m_links[link].slot >= end)
                dropped.push_back({cell.key, m_links[link].slot});
        }
    }
    for (const Pair &pair : dropped)
        remove(pair.key, pair.slot);
}

void SlotHashTable::build(std::vector<Pair> pairs)
{
    clear();
    reserve(qsizetype(pairs.size()));
    // One pass of a radix sort by the top 11 bits of the home cell: the insertions then walk the table from
    // start to end, each group of them within a stretch of 1/2048 of it, which the caches hold. Sorting by
    // every bit of the home cell, in two passes, made the load slower and the probes no faster. The pairs are
    // sorted in place (each one swapped into the next free place of its group), which needs no second array
    // of them.
    const int bits = std::countr_zero(m_cells.size());
    const int shift = std::max(0, bits - 11);
    const quint32 digits = 1u << (bits - shift);
    const auto digitOf = [&](const Pair &pair) { return quint32((pair.key & m_mask) >> shift); };
    std::vector<size_t> starts(digits + 1, 0);
    for (const Pair &pair : pairs)
        ++starts[digitOf(pair) + 1];
    for (size_t i = 1; i < starts.size(); ++i)
        starts[i] += starts[i - 1];
    std::vector<size_t> next(starts.begin(), starts.end() - 1);
    for (quint32 digit = 0; digit < digits; ++digit) {
        while (next[digit] < starts[digit + 1]) {
            Pair pair = pairs[next[digit]];
            for (quint32 home = digitOf(pair); home != digit; home = digitOf(pair))
                std::swap(pair, pairs[next[home]++]);
            pairs[next[digit]++] = pair;
        }
    }
    for (const Pair &pair : pairs)
        insert(pair.key, pair.slot);
}
