// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/FoldedRowText.h"

#include "model/DisplayRows.h"
#include "model/EntrySearch.h"
#include "model/HostsParser.h"
#include "model/RowMoves.h"

#include <algorithm>

namespace {
// A block list's row takes about this many bytes: "0.0.0.0 " and a hostname of some 18 characters.
constexpr std::size_t typicalRowBytes = 28;
} // namespace

FoldedRowText::Source::Source(const DisplayRows &rows)
    : m_text(rows.documentText())
{
    const std::size_t count = std::size_t(rows.size());
    m_rows.reserve(count);
    m_lines.reserve(count);
    const QStringView text(m_text);
    const auto inText = [&](QStringView line) {
        const std::less<const QChar *> before;
        return !line.isEmpty() && !before(line.data(), text.data()) && !before(text.data() + text.size(), line.data());
    };
    rows.visitLinesInDocumentOrder([&](int row, std::optional<QStringView> line) {
        if (line && inText(*line)) {
            m_lines.push_back(*line);
        } else {
            // An added entry, or one of a document being replaced, whose text is not held.
            const DisplayRows::Texts texts = rows.texts(row);
            QString fields = texts.ip.toString();
            for (QStringView hostname : texts.hostnames) {
                fields += u' ';
                fields += hostname;
            }
            m_fields.emplace_back(m_rows.size(), std::move(fields));
            m_lines.emplace_back();
        }
        m_rows.push_back(row);
    });
}

bool FoldedRowText::build(Source source, const std::function<bool()> &cancelled)
{
    // How many rows are folded between two questions whether to go on: about a millisecond's worth.
    constexpr std::size_t rowsBetweenChecks = 16384;
    clear();
    const std::size_t count = source.m_rows.size();
    m_offsets.reserve(count + 1);
    m_text.reserve(count * typicalRowBytes);
    auto own = source.m_fields.cbegin();
    for (std::size_t i = 0; i < count; ++i) {
        if (i % rowsBetweenChecks == 0 && cancelled()) {
            clear();
            return false;
        }
        m_offsets.push_back(qsizetype(m_text.size()));
        if (own != source.m_fields.cend() && own->first == i) {
            EntrySearch::appendFolded(m_text, own->second);
            ++own;
        } else {
            EntrySearch::appendFolded(m_text, HostsParser::fieldsText(source.m_lines[i]));
        }
        m_text += '\n';
    }
    m_offsets.push_back(qsizetype(m_text.size()));
    m_rowOf = std::move(source.m_rows);
    // What a guess too large left unused goes back, as long as the text is kept.
    if (m_text.capacity() > m_text.size() + m_text.size() / 4)
        m_text.shrink_to_fit();
    return true;
}

void FoldedRowText::build(const DisplayRows &rows)
{
    build(Source(rows), [] { return false; });
}

void FoldedRowText::clear()
{
    // Assigned an empty one (or `{}`, an empty list), a string or vector keeps its buffer: swapped, it goes.
    std::string().swap(m_text);
    std::vector<qsizetype>().swap(m_offsets);
    std::vector<int>().swap(m_rowOf);
    std::vector<int>().swap(m_matched);
    m_searched = false;
}

void FoldedRowText::rowsMoved(int first, int last, int destination)
{
    for (int &row : m_rowOf) {
        if (row >= 0)
            row = RowMoves::movedTo(row, first, last, destination);
    }
}

void FoldedRowText::rowsRemoved(int first, int last)
{
    const int removed = last - first + 1;
    for (int &row : m_rowOf) {
        if (row > last)
            row -= removed;
        else if (row >= first)
            row = -1;
    }
}

std::vector<int> FoldedRowText::rowsContaining(std::string_view folded, bool narrowing)
{
    std::vector<int> matched;
    const std::string_view text(m_text);
    const auto textOf = [&](std::size_t index) {
        const auto start = std::size_t(m_offsets[index]);
        return text.substr(start, std::size_t(m_offsets[index + 1]) - start);
    };
    if (EntrySearch::spansFields(folded)) {
        // No row matches, and a find would run across the fields.
    } else if (narrowing && m_searched) {
        for (const int index : m_matched) {
            if (m_rowOf[std::size_t(index)] >= 0 && textOf(std::size_t(index)).find(folded) != std::string_view::npos)
                matched.push_back(index);
        }
    } else {
        // One pass through the whole text; each match names its text, found by walking the offsets
        // forward, and the search goes on after that text.
        std::size_t index = 0;
        for (std::size_t at = text.find(folded); at != std::string_view::npos;) {
            while (std::size_t(m_offsets[index + 1]) <= at)
                ++index;
            if (m_rowOf[index] >= 0)
                matched.push_back(int(index));
            at = text.find(folded, std::size_t(m_offsets[++index]));
        }
    }
    m_matched = std::move(matched);
    m_searched = true;

    // The texts are in document order, the answer in row order: a few rows are sorted, many are marked
    // and read out in order.
    std::vector<int> rows;
    rows.reserve(m_matched.size());
    if (m_matched.size() < m_rowOf.size() / 16) {
        for (const int index : m_matched)
            rows.push_back(m_rowOf[std::size_t(index)]);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::vector<bool> marked(m_rowOf.size());
    for (const int index : m_matched)
        marked[std::size_t(m_rowOf[std::size_t(index)])] = true;
    for (std::size_t row = 0; row < marked.size(); ++row) {
        if (marked[row])
            rows.push_back(int(row));
    }
    return rows;
}
