// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <string>
#include <string_view>
#include <vector>

class DisplayRows;

// The address and hostnames of every row of an entry list, case-folded into one UTF-8 text as the entry
// search compares them (EntrySearch), so that a search runs through contiguous memory rather than through
// each entry's strings. A row's text is its line from the address to the last hostname, with the separators
// between them, which no search text holds; rows are kept apart by line feeds, in the order of the document
// (DisplayRows::visitInDocumentOrder), the order its text is read in fastest. Hostnames and nearly every
// address are ASCII: half the memory of UTF-16.
class FoldedRowText {
public:
    bool isEmpty() const { return m_offsets.empty(); }
    void build(const DisplayRows &rows);
    void clear();

    // The rows that match `needle` (EntrySearch::needle), ascending. When `narrowing`, the needle holds the
    // one of the previous search since the build, and only the texts that matched that one are tested.
    std::vector<int> rowsContaining(std::string_view needle, bool narrowing);

private:
    std::string m_text;
    // Where each text starts, and after the last one where the text ends; the row of each text.
    std::vector<qsizetype> m_offsets;
    std::vector<int> m_rowOf;
    // The texts the previous search found, ascending, and whether there was one.
    std::vector<int> m_matched;
    bool m_searched = false;
};
