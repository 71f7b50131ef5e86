// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <vector>

class EntryListModel;

// The address and hostnames of every row of an entry list, case-folded into one text, so that a search
// runs through contiguous memory rather than through each entry's strings. Rows are kept apart by line
// feeds, which no search text holds.
class FoldedRowText {
public:
    bool isEmpty() const { return m_offsets.empty(); }
    void build(const EntryListModel &rows);
    void clear();

    // The rows whose text contains `needle` (case-folded, without line feeds), ascending: among all rows,
    // or among `candidates` (ascending) alone.
    std::vector<int> rowsContaining(QStringView needle, const std::vector<int> *candidates) const;

private:
    QString m_text;
    // Where each row's text starts, and after the last one where the text ends.
    std::vector<qsizetype> m_offsets;
};
