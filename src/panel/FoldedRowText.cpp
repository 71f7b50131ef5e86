// SPDX-License-Identifier: GPL-3.0-or-later
#include "FoldedRowText.h"

#include "EntryListModel.h"

void FoldedRowText::build(const EntryListModel &rows)
{
    clear();
    const int count = rows.rowCount();
    m_offsets.reserve(std::size_t(count) + 1);
    for (int row = 0; row < count; ++row) {
        m_offsets.push_back(m_text.size());
        const EntryListModel::RowTexts texts = rows.textsAt(row);
        m_text += texts.ip;
        for (QStringView hostname : texts.hostnames) {
            m_text += u'\n';
            m_text += hostname;
        }
        m_text += u'\n';
    }
    m_offsets.push_back(m_text.size());
    // Qt folds code point by code point into the same number of UTF-16 units, so the offsets still hold.
    m_text = m_text.toCaseFolded();
}

void FoldedRowText::clear()
{
    m_text.clear();
    m_offsets.clear();
}

std::vector<int> FoldedRowText::rowsContaining(QStringView needle, const std::vector<int> *candidates) const
{
    std::vector<int> rows;
    const QStringView text(m_text);
    if (candidates) {
        for (const int row : *candidates) {
            const qsizetype start = m_offsets[std::size_t(row)];
            if (text.sliced(start, m_offsets[std::size_t(row) + 1] - start).contains(needle))
                rows.push_back(row);
        }
        return rows;
    }
    // One pass through the whole text; each match names its row, found by walking the offsets forward.
    std::size_t row = 0;
    for (qsizetype at = text.indexOf(needle); at >= 0;) {
        while (m_offsets[row + 1] <= at)
            ++row;
        rows.push_back(int(row));
        at = text.indexOf(needle, m_offsets[row + 1]);
    }
    return rows;
}
