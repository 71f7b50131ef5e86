// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/FoldedRowText.h"

#include "model/DisplayRows.h"
#include "model/EntrySearch.h"

#include <algorithm>

namespace {
// A block list's row takes about this many bytes: "0.0.0.0 " and a hostname of some 18 characters.
constexpr std::size_t typicalRowBytes = 28;
} // namespace

void FoldedRowText::build(const DisplayRows &rows)
{
    clear();
    const std::size_t count = std::size_t(rows.size());
    m_offsets.reserve(count + 1);
    m_rowOf.reserve(count);
    m_text.reserve(count * typicalRowBytes);
    rows.visitInDocumentOrder([&](int row, std::optional<QStringView> fields) {
        m_offsets.push_back(qsizetype(m_text.size()));
        m_rowOf.push_back(row);
        if (fields) {
            EntrySearch::appendFolded(m_text, *fields);
        } else {
            const DisplayRows::Texts texts = rows.texts(row);
            EntrySearch::appendFolded(m_text, texts.ip);
            for (QStringView hostname : texts.hostnames) {
                m_text += ' ';
                EntrySearch::appendFolded(m_text, hostname);
            }
        }
        m_text += '\n';
    });
    m_offsets.push_back(qsizetype(m_text.size()));
    // What a guess too large left unused goes back, as long as the text is kept.
    if (m_text.capacity() > m_text.size() + m_text.size() / 4)
        m_text.shrink_to_fit();
}

void FoldedRowText::clear()
{
    m_text = {};
    m_offsets = {};
    m_rowOf = {};
    m_matched = {};
    m_searched = false;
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
            if (textOf(std::size_t(index)).find(folded) != std::string_view::npos)
                matched.push_back(index);
        }
    } else {
        // One pass through the whole text; each match names its text, found by walking the offsets
        // forward, and the search goes on after that text.
        std::size_t index = 0;
        for (std::size_t at = text.find(folded); at != std::string_view::npos;) {
            while (std::size_t(m_offsets[index + 1]) <= at)
                ++index;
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
