// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HostsDocument.h"

#include <QAnyStringView>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>
#include <QUuid>
#include <QVarLengthArray>

#include <functional>
#include <optional>
#include <vector>

class HostsStore;
class RowChanges;

// The rows of one of a store's display lists, as a view shows them, with their texts, and how they follow
// the store: each edit as the store reports it, one move (with the row's new state), removal or insertion;
// a replaced document, where nothing else is known, by the fewest removals, insertions and moves, keeping
// the rows whose line reads as before, so that rows keep their items. Every change is told to the view as it
// is made (RowChanges). Rows refer to the store's entries and copy none of them.
class DisplayRows {
public:
    using List = HostsDocument::List;

    // The address and the hostnames of a row in UTF-16, as views into `utf16`, which holds them (the document
    // holds the file's text in UTF-8).
    struct Texts {
        QStringView ip;
        QVarLengthArray<QStringView, 4> hostnames;
        QString utf16;
    };

    // Shows `list` of `store` (nothing without one) instead of the rows shown so far.
    void show(const HostsStore *store, List list, RowChanges &changes);
    // Drops every row, as for a store being destroyed.
    void clear(RowChanges &changes);

    int size() const { return int(m_rows.size()); }

    // Whether `row` shows an entry, which the accessors below then read.
    bool hasEntry(int row) const;
    // What a row shows (`row` must be valid).
    QUuid id(int row) const;
    QAnyStringView firstHostname(int row) const;
    QString ip(int row) const;
    QStringList hostnames(int row) const;
    bool isEnabled(int row) const;
    bool isSystem(int row) const;
    Texts texts(int row) const;
    // Hands every row once to `visit` with its line as read, nothing for an entry added since the load
    // (texts() has its fields), in the order its entry stands in its document: for the entries read, the
    // order of their lines, so that the rows' texts are read from the document front to back instead of
    // jumping about it as the display order does. Rows still of a document being replaced come last.
    void
    visitLinesInDocumentOrder(const std::function<void(int row, std::optional<QUtf8StringView> line)> &visit) const;
    // The UTF-8 text of the store's document, which the views of the rows' lines point into, shared: holding it
    // keeps those views valid after the store has changed, on any thread. Empty without a store.
    QByteArray documentText() const;

    // The store's reports of one edit of `list`, applied as reported; out of step with the rows, by comparing
    // them with the store's list. Reports of the other list change nothing.
    void entryMoved(List list, const QUuid &id, int from, int to, RowChanges &changes);
    void entryRemoved(List list, const QUuid &id, int row, RowChanges &changes);
    void entryInserted(List list, const QUuid &id, int row, RowChanges &changes);
    // Brings the rows, which show `previous`, in line with the store's document (which may be `previous`
    // itself). Within one document rows are followed by their entries; into a replaced one by their lines,
    // since ids are new on every load: a row whose mapping reads as before keeps its place under the new id.
    void follow(const HostsDocument &previous, RowChanges &changes);
    // Brings the rows in line with the store's list, for a list changed without the store saying how.
    void update(RowChanges &changes);

private:
    using Slot = HostsDocument::Slot;
    // Marks a row that still refers to the document being replaced.
    static constexpr Slot previousBit = 0x80000000u;
    // The document a row's slot belongs to (the one being replaced, for a marked row) and the slot in it.
    struct RowSource {
        const HostsDocument *document;
        Slot slot;
    };
    RowSource sourceOf(int row) const;

    const HostsDocument &document() const;
    std::vector<Slot> storeRows() const;
    bool showsEntry(int row, const QUuid &id) const;

    // For each row, the row of the new list it becomes, or -1.
    std::vector<int> targetsBySlot(const std::vector<Slot> &next) const;
    std::vector<int> targetsByLine(const HostsDocument &from, const std::vector<Slot> &next) const;
    void takeOver(const HostsDocument &from, const std::vector<Slot> &next, const std::vector<int> &targets,
                  RowChanges &changes);
    void replaceAll(std::vector<Slot> next, RowChanges &changes);
    void removeVanished(std::vector<int> &targets, RowChanges &changes);
    void arrange(const std::vector<Slot> &next, const std::vector<int> &targets, RowChanges &changes);

    // Cleared by clear() when the store goes.
    const HostsStore *m_store = nullptr;
    List m_list = List::Custom;
    std::vector<Slot> m_rows;
    // The document being replaced, while its rows are taken over.
    const HostsDocument *m_previous = nullptr;
};
