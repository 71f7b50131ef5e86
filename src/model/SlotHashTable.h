// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HugePages.h"

#include <QtGlobal>

#include <vector>

// An open-addressing table of (32-bit key, entry slot) pairs, linear probing, at most half full. Both
// indexes of the document are made of it: entry ids and hostnames, each reduced to 32 bits of hash, with
// the entry itself as the final judge of a match. A cell takes 8 bytes, a fraction of a QHash node with its
// span.
//
// Each key has one cell. A key stored with one slot keeps it in its cell; a key stored with more holds the
// first of a chain of them instead, so that a file naming one host on every line costs no more per line
// to index than one naming a new host on each (with a cell for every pair, each insertion would walk the
// run of all the cells before it, and 1,000,000 such lines would take hours).
class SlotHashTable {
    static constexpr quint32 emptySlot = 0xFFFFFFFFu;
    // In a cell, this bit marks the rest as the index of a chain link instead of a slot.
    static constexpr quint32 chainBit = 0x80000000u;
    struct Cell {
        quint32 key = 0;
        quint32 slot = emptySlot;
    };
    struct Link {
        quint32 slot;
        quint32 next; // emptySlot ends the chain
    };

public:
    using Slot = quint32;
    // Slots must stay below this.
    static constexpr Slot slotLimit = chainBit;

    void clear();
    void reserve(qsizetype count);
    // Empties the table and makes room for `count` pairs, in the memory it holds where that is large enough
    // (and not many times larger): a table filled again costs no new pages.
    void resetForSize(qsizetype count);
    qsizetype size() const { return m_size; }

    void insert(quint32 key, Slot slot);

    // One (key, slot) pair, for building a table at once.
    struct Pair {
        quint32 key;
        Slot slot;
    };
    // Makes the table hold exactly `pairs`. A large table is far bigger than the caches and its pages than
    // the address cache, so inserting in the order given waits for memory at every pair; sorted first by the
    // cell each pair belongs in, the insertions walk the table from start to end, many times faster.
    void build(std::vector<Pair> pairs);
    // Inserts `pairAt(i)` for each i below `count`, asking for each pair's cell some pairs before it is
    // written, so that the waits for the memory of a table larger than the caches overlap instead of
    // following each other. Calls `pairAt` once for each i, in order.
    template<typename PairAt> void insertAll(qsizetype count, PairAt pairAt)
    {
        constexpr qsizetype ahead = 16;
        Pair pending[ahead];
        reserve(m_keys + count);
        for (qsizetype i = 0; i < count + ahead; ++i) {
            Pair &waiting = pending[i % ahead];
            if (i >= ahead)
                insert(waiting.key, waiting.slot);
            if (i < count) {
                waiting = pairAt(i);
                __builtin_prefetch(&m_cells[waiting.key & m_mask], 1);
            }
        }
    }
    // Calls `visit(slot)` for each slot stored under `key`, in no particular order, until it returns true;
    // true when one did.
    template<typename Visit> bool anyOf(quint32 key, Visit visit) const
    {
        const Cell *cell = find(key);
        if (!cell)
            return false;
        if (!(cell->slot & chainBit))
            return visit(cell->slot);
        for (quint32 link = cell->slot & ~chainBit; link != emptySlot; link = m_links[link].next) {
            if (visit(m_links[link].slot))
                return true;
        }
        return false;
    }
    // Takes out the pair (key, slot), if the table holds it.
    void remove(quint32 key, Slot slot);
    // Drops every pair whose slot is `end` or above.
    void keepSlotsBelow(Slot end);

private:
    const Cell *find(quint32 key) const;
    // The cell of `key`, or the empty cell where it would go.
    size_t cellFor(quint32 key) const;
    void grow(size_t capacity);
    quint32 newLink(Slot slot, quint32 next);
    void freeLink(quint32 link);
    void removeCell(size_t i);

    LargeArray<Cell> m_cells;
    size_t m_mask = 0;
    // Keys, that is cells in use.
    qsizetype m_keys = 0;
    // Pairs.
    qsizetype m_size = 0;
    // The chains of keys stored with more than one slot; links taken out wait in a list of their own.
    std::vector<Link> m_links;
    quint32 m_freeLinks = emptySlot;
};
