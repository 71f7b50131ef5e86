// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HostEntry.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QUuid>

// The store's mappings keyed by id, kept contiguous in the order they were stored. The store stores them
// in the order of their lines, so walking lines or order meets them in sequence (see Cursor); a lookup
// that does not meet the expected entry scans the table, which stays correct whatever the order.
//
// A table of QHash nodes costs more than twice the memory of the entries themselves and a cache miss on
// every lookup; a large block list of 100,000 mappings is read, written and sorted through this table many
// times per edit, so contiguity is what keeps those reads fast.
class EntryTable {
public:
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    const HostEntry *find(const QUuid &id) const;
    bool contains(const QUuid &id) const { return find(id) != nullptr; }
    // The entry with that id, or a default-constructed one.
    HostEntry value(const QUuid &id) const;
    HostEntry operator[](const QUuid &id) const { return value(id); }

    // Stores the entry under its id, after all others.
    void append(HostEntry entry);
    // Takes over the ranks of a table that held the same first hostnames in the same order, as a reload of an
    // unchanged file gives.
    void keepRanksOf(const EntryTable &previous);
    void reserve(qsizetype count) { m_entries.reserve(count); }
    // Gives back the room left over from reserve().
    void squeeze() { m_entries.squeeze(); }
    bool setEnabled(const QUuid &id, bool enabled);
    bool remove(const QUuid &id);

    // Where an entry of this table stands in it.
    qsizetype position(const HostEntry *entry) const { return entry - m_entries.constData(); }

    // For each entry, in table order, the rank of its first hostname under the locale's case-insensitive
    // collation: ranks compare exactly as the collator compares the names, equal names share a rank. They
    // depend on nothing but the names and the locale, so they are kept until an entry is added or the
    // locale changes; sorting a large list by them is many times cheaper than by collation keys.
    const QList<quint32> &firstNameRanks(const QLocale &locale) const;

    // For each entry, in table order, whether it is a system entry; kept like the ranks, since hostnames
    // never change after an entry is made.
    const QList<bool> &systemFlags() const;

    QList<HostEntry>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<HostEntry>::const_iterator end() const { return m_entries.cend(); }

    // Finds the entries for a sequence of ids given in the table's order in one pass.
    class Cursor {
    public:
        explicit Cursor(const EntryTable &table)
            : m_table(table)
        {}
        const HostEntry *find(const QUuid &id);

    private:
        const EntryTable &m_table;
        qsizetype m_next = 0;
    };

private:
    qsizetype indexOf(const QUuid &id) const;
    void rankLastEntry();
    // The same answer through an index of all ids, built when first needed after a change: walking the
    // lines of a file from which mappings were removed asks for every removed id once.
    qsizetype indexedPosition(const QUuid &id) const;

    QList<HostEntry> m_entries;
    mutable QList<quint32> m_ranks;
    mutable QLocale m_ranksLocale;
    mutable QList<bool> m_systemFlags;
    mutable QHash<QUuid, qsizetype> m_positions;
};
