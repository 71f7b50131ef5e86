// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QUtf8StringView>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DisplayRows;

// The address and hostnames of every row of an entry list, case-folded into one UTF-8 text as the entry
// search compares them (EntrySearch), so that a search runs through contiguous memory rather than through
// each entry's strings. A row's text is its line from the address to the last hostname, with the separators
// between them, which no search text holds; rows are kept apart by line feeds, in the order of the document
// (DisplayRows::visitLinesInDocumentOrder), the order its text is read in fastest. Hostnames and nearly every
// address are ASCII: half the memory of UTF-16.
class FoldedRowText {
    struct Part;

public:
    // What a build reads, taken from the rows where they live: each row's line in document order, with the
    // document's text held so that the views into it stay valid whatever the store does meanwhile, and the
    // fields of the rows whose line is not in that text (added entries) copied. A build from it may run on
    // another thread; it is a few milliseconds of the rows' own thread at 1,000,000 rows, the build itself
    // some tens.
    class Source {
    public:
        explicit Source(const DisplayRows &rows);

    private:
        friend class FoldedRowText;
        QByteArray m_text;
        std::vector<int> m_rows;
        // The line of each row; empty for the rows in m_fields.
        std::vector<QUtf8StringView> m_lines;
        // The index of a row without a line in m_text and its fields, ascending.
        std::vector<std::pair<std::size_t, QString>> m_fields;
        // The parts the text is built in, their room taken.
        std::vector<FoldedRowText::Part> m_parts;
    };

    bool isEmpty() const { return m_parts.empty(); }
    // Builds the text of `source`, on any thread. Asks `cancelled` now and then, and gives up when it
    // answers true, leaving the text empty and returning false.
    bool build(Source source, const std::function<bool()> &cancelled);
    // Builds the text of `rows` here and now.
    void build(const DisplayRows &rows);
    void clear();
    // Follows rows of the list moving (as QAbstractItemModel::beginMoveRows counts `destination`) or going:
    // the texts stay, those of rows gone are no longer found.
    void rowsMoved(int first, int last, int destination);
    void rowsRemoved(int first, int last);

    // The rows that match `needle` (EntrySearch::needle), ascending; none (nullptr) when every row does. They
    // stay valid until the next search or change. The texts that matched the latest searches since the build
    // are kept: a needle searched for again (a key taken back) is answered from them, and one that holds an
    // earlier needle tests only the texts that matched that one.
    const std::vector<int> *rowsContaining(std::string_view needle);

private:
    // The texts of consecutive rows, built and searched on a thread of their own beside the other parts'.
    struct Part {
        std::string text;
        // Where each of its texts starts, and after the last one where the text ends.
        std::vector<qsizetype> offsets;
        // The index of its first text among all.
        std::size_t first = 0;
        std::size_t size() const { return offsets.empty() ? 0 : offsets.size() - 1; }
        std::string_view textOf(std::size_t index) const;
    };

    // The texts a search found, ascending, and their rows, ascending, while the rows stay where they were;
    // neither when it found every text.
    struct Search {
        std::string needle;
        bool every = false;
        std::vector<int> matched;
        std::vector<int> rows;
        bool rowsKnown = false;
    };

    // Finds the texts that match `needle`, of those in `among` if given, and returns how many: they are the
    // first of m_found, ascending.
    std::size_t textsContaining(std::string_view needle, const std::vector<int> *among);
    // The rows of `texts`, ascending.
    std::vector<int> rowsOf(const std::vector<int> &texts);
    // Keeps `search` as the latest, dropping the oldest beyond what is kept.
    void remember(Search search);
    void noteRowOrder();
    void forgetSearchRows();

    std::vector<Part> m_parts;
    // The row of each text, -1 for a row gone, and how many are gone.
    std::vector<int> m_rowOf;
    std::size_t m_gone = 0;
    // Whether the rows of the texts ascend as the texts do (the gone ones aside), as when the list shows the
    // entries in the order of their lines: the rows of the texts found are then read out in order as they are.
    bool m_inRowOrder = false;
    // The latest searches, the latest first; the texts of rows gone since may be among theirs. A move or a
    // removal of rows forgets their rows.
    std::vector<Search> m_searches;
    // Room kept from one search to the next: the texts it finds, and a mark for each row.
    std::vector<int> m_found;
    std::vector<char> m_marks;
};
