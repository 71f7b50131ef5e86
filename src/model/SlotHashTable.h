// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <vector>

// An open-addressing table of (32-bit key, entry slot) pairs, linear probing, at most half full. Both
// indexes of the document are made of it: entry ids and hostnames, each reduced to 32 bits of hash, with
// the entry itself as the final judge of a match. A cell takes 8 bytes; a QHash<QUuid, qsizetype> node
// with its span takes about 40, which at 1,000,000 mappings is 32 MB more.
class SlotHashTable {
    static constexpr quint32 emptySlot = 0xFFFFFFFFu;
    struct Cell {
        quint32 key = 0;
        quint32 slot = emptySlot;
    };

public:
    using Slot = quint32;

    void clear();
    void reserve(qsizetype count);
    qsizetype size() const { return m_size; }

    void insert(quint32 key, Slot slot);

    // One (key, slot) pair, for building a table at once.
    struct Pair {
        quint32 key;
        Slot slot;
    };
    // Makes the table hold exactly `pairs`. A large table is far bigger than the caches and its pages than
    // the address cache, so inserting in the order given waits for memory at every pair; sorted first by the
    // cell each pair belongs in, the insertions walk the table from start to end. At 1,000,000 mappings
    // this takes building both tables from about 240 ms to about 30.
    void build(std::vector<Pair> pairs);
    // Calls `visit(slot)` for each slot stored under `key` until it returns true; true when one did.
    template<typename Visit> bool anyOf(quint32 key, Visit visit) const
    {
        if (m_cells.empty())
            return false;
        for (size_t i = key & m_mask; m_cells[i].slot != emptySlot; i = (i + 1) & m_mask) {
            if (m_cells[i].key == key && visit(m_cells[i].slot))
                return true;
        }
        return false;
    }
    // Takes out the one cell holding `slot` under `key`, if there is one.
    void remove(quint32 key, Slot slot);
    // Drops every cell whose slot is `end` or above.
    void keepSlotsBelow(Slot end);

private:
    void grow(size_t capacity);

    std::vector<Cell> m_cells;
    size_t m_mask = 0;
    qsizetype m_size = 0;
};
