// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/FoldedRowText.h"

#include "model/DisplayRows.h"
#include "model/EntrySearch.h"
#include "model/HostsParser.h"
#include "model/RowMoves.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <latch>
#include <numeric>

namespace {
// Splits the items 0 to `count` into parts of at least this many, which `work` handles on the thread pool's
// free threads and on this one at once: a key at 1,000,000 rows searches and marks in 2 to 3 ms instead of
// 12 to 18. A part no free thread takes (the pool busy, say with a gathering) is handled here, so that no
// key waits for the pool.
constexpr std::size_t smallestPart = 32768;
constexpr int mostParts = 8;

std::vector<std::vector<int>> inParts(std::size_t count, bool outputs,
                                      const std::function<void(std::size_t, std::size_t, std::vector<int> &)> &work)
{
    const auto parts = std::size_t(std::clamp(qsizetype(count / smallestPart), qsizetype(1),
                                              qsizetype(std::min(QThread::idealThreadCount(), mostParts))));
    // The parts' room is taken here, as far as a part can fill it, for the reason Source takes the text's.
    std::vector<std::vector<int>> out(parts);
    if (outputs) {
        for (std::size_t part = 0; part < parts; ++part)
            out[part].reserve(count * (part + 1) / parts - count * part / parts);
    }
    std::latch done{std::ptrdiff_t(parts)};
    const auto run = [&](std::size_t part) {
        work(count * part / parts, count * (part + 1) / parts, out[part]);
        done.count_down();
    };
    for (std::size_t part = 1; part < parts; ++part) {
        if (!QThreadPool::globalInstance()->tryStart([&run, part] { run(part); }))
            run(part);
    }
    run(0);
    done.wait();
    return out;
}

std::vector<int> joined(std::vector<std::vector<int>> parts)
{
    if (parts.size() == 1)
        return std::move(parts.front());
    std::size_t size = 0;
    for (const std::vector<int> &part : parts)
        size += part.size();
    std::vector<int> all;
    all.reserve(size);
    for (const std::vector<int> &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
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
    std::size_t units = 0;
    rows.visitLinesInDocumentOrder([&](int row, std::optional<QStringView> line) {
        if (line && inText(*line)) {
            m_lines.push_back(*line);
            units += std::size_t(line->size());
        } else {
            // An added entry, or one of a document being replaced, whose text is not held.
            const DisplayRows::Texts texts = rows.texts(row);
            QString fields = texts.ip.toString();
            for (QStringView hostname : texts.hostnames) {
                fields += u' ';
                fields += hostname;
            }
            units += std::size_t(fields.size());
            m_fields.emplace_back(m_rows.size(), std::move(fields));
            m_lines.emplace_back();
        }
        m_rows.push_back(row);
    });
    // The text's room is taken here, on the rows' thread, whose heap the program hands back once the text
    // goes: a pool thread's heap keeps what was freed in it. The fields of ASCII lines take no more bytes than
    // the lines' units with a line feed each; pages of the room never written are never resident.
    m_folded.reserve(units + count);
    m_offsets.reserve(count + 1);
}

bool FoldedRowText::build(Source source, const std::function<bool()> &cancelled)
{
    // How many rows are folded between two questions whether to go on: about a millisecond's worth.
    constexpr std::size_t rowsBetweenChecks = 16384;
    clear();
    const std::size_t count = source.m_rows.size();
    m_text = std::move(source.m_folded);
    m_offsets = std::move(source.m_offsets);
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
    m_gone = 0;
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
        if (row > last) {
            row -= removed;
        } else if (row >= first) {
            row = -1;
            ++m_gone;
        }
    }
}

std::vector<int> FoldedRowText::rowsContaining(std::string_view folded, bool narrowing)
{
    const std::string_view text(m_text);
    const auto textOf = [&](std::size_t index) {
        const auto start = std::size_t(m_offsets[index]);
        return text.substr(start, std::size_t(m_offsets[index + 1]) - start);
    };
    std::vector<std::vector<int>> found;
    if (EntrySearch::spansFields(folded)) {
        // No row matches, and a find would run across the fields.
    } else if (narrowing && m_searched) {
        found = inParts(m_matched.size(), true, [&](std::size_t begin, std::size_t end, std::vector<int> &out) {
            for (std::size_t i = begin; i < end; ++i) {
                const auto index = std::size_t(m_matched[i]);
                if (m_rowOf[index] >= 0 && textOf(index).find(folded) != std::string_view::npos)
                    out.push_back(int(index));
            }
        });
    } else {
        // One pass through each part of the text; each match names its text, found by walking the offsets
        // forward, and the search goes on after that text.
        found = inParts(m_rowOf.size(), true, [&](std::size_t begin, std::size_t end, std::vector<int> &out) {
            const std::string_view part = text.substr(0, std::size_t(m_offsets[end]));
            std::size_t index = begin;
            for (std::size_t at = part.find(folded, std::size_t(m_offsets[begin])); at != std::string_view::npos;) {
                while (std::size_t(m_offsets[index + 1]) <= at)
                    ++index;
                if (m_rowOf[index] >= 0)
                    out.push_back(int(index));
                at = part.find(folded, std::size_t(m_offsets[++index]));
            }
        });
    }
    m_matched = joined(std::move(found));
    m_searched = true;

    // The texts are in document order, the answer in row order: when every row matches, that is every row;
    // a few rows are sorted, many are marked and read out in order.
    const std::size_t rowCount = m_rowOf.size() - m_gone;
    if (m_matched.size() == rowCount) {
        std::vector<int> rows(rowCount);
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    if (m_matched.size() < rowCount / 16) {
        std::vector<int> rows;
        rows.reserve(m_matched.size());
        for (const int index : m_matched)
            rows.push_back(m_rowOf[std::size_t(index)]);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Bytes rather than bits, so that the parts can mark at once.
    std::vector<char> marked(rowCount);
    inParts(m_matched.size(), false, [&](std::size_t begin, std::size_t end, std::vector<int> &) {
        for (std::size_t i = begin; i < end; ++i)
            marked[std::size_t(m_rowOf[std::size_t(m_matched[i])])] = 1;
    });
    return joined(inParts(rowCount, true, [&](std::size_t begin, std::size_t end, std::vector<int> &out) {
        for (std::size_t row = begin; row < end; ++row) {
            if (marked[row])
                out.push_back(int(row));
        }
    }));
}
