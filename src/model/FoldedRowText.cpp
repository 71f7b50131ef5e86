// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/FoldedRowText.h"

#include "model/DisplayRows.h"
#include "model/EntrySearch.h"
#include "model/HostsParser.h"
#include "model/RowMoves.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <latch>
#include <numeric>

namespace {
// A long list's texts are built and searched in parts of at least this many rows, on the thread pool's free
// threads and the calling one at once: at 1,000,000 rows a key searches and marks in 2 to 3 ms instead of
// 12 to 18, and the text is built in about a third of the time. A part no free thread takes (the pool busy,
// say with a gathering) is handled by the calling thread, so that nothing waits for the pool.
constexpr std::size_t smallestPart = 32768;
constexpr int mostParts = 8;

std::size_t partsFor(std::size_t count)
{
    return std::size_t(std::clamp(qsizetype(count / smallestPart), qsizetype(1),
                                  qsizetype(std::min(QThread::idealThreadCount(), mostParts))));
}

// Runs `work` for each of `parts` at once and returns when all are done.
void runInParts(std::size_t parts, const std::function<void(std::size_t part)> &work)
{
    std::latch done{std::ptrdiff_t(parts)};
    const auto run = [&](std::size_t part) {
        work(part);
        done.count_down();
    };
    for (std::size_t part = 1; part < parts; ++part) {
        if (!QThreadPool::globalInstance()->tryStart([&run, part] { run(part); }))
            run(part);
    }
    if (parts > 0)
        run(0);
    done.wait();
}

// Splits the items 0 to `count` into parts that `work` handles at once, each from its begin to its end with
// a list of its own to fill; when `outputs`, the lists' room is taken here as far as a part can fill it,
// for the reason Source takes the text's.
std::vector<std::vector<int>> inParts(std::size_t count, bool outputs,
                                      const std::function<void(std::size_t, std::size_t, std::vector<int> &)> &work)
{
    const std::size_t parts = partsFor(count);
    std::vector<std::vector<int>> out(parts);
    if (outputs) {
        for (std::size_t part = 0; part < parts; ++part)
            out[part].reserve(count * (part + 1) / parts - count * part / parts);
    }
    runInParts(parts, [&](std::size_t part) { work(count * part / parts, count * (part + 1) / parts, out[part]); });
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
    const char *const text = m_text.constData();
    const auto inText = [&](QUtf8StringView line) {
        const std::less<const char *> before;
        const auto *data = reinterpret_cast<const char *>(line.data());
        return !line.isEmpty() && !before(data, text) && !before(text + m_text.size(), data);
    };
    // The bytes of each row's line (UTF-8) or fields (UTF-16 units), summed up to the row.
    std::vector<std::size_t> unitsBefore;
    unitsBefore.reserve(count + 1);
    std::size_t units = 0;
    rows.visitLinesInDocumentOrder([&](int row, std::optional<QUtf8StringView> line) {
        unitsBefore.push_back(units);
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
    unitsBefore.push_back(units);
    // The parts' room is taken here, on the rows' thread, whose heap the program hands back once the text
    // goes: a pool thread's heap keeps what was freed in it. The fields of ASCII lines take no more bytes than
    // the lines with a line feed each; pages of the room never written are never resident.
    const std::size_t parts = partsFor(count);
    m_parts.resize(parts);
    for (std::size_t part = 0; part < parts; ++part) {
        const std::size_t first = count * part / parts;
        const std::size_t end = count * (part + 1) / parts;
        m_parts[part].first = first;
        m_parts[part].text.reserve(unitsBefore[end] - unitsBefore[first] + (end - first));
        m_parts[part].offsets.reserve(end - first + 1);
    }
}

std::string_view FoldedRowText::Part::textOf(std::size_t index) const
{
    const auto start = std::size_t(offsets[index]);
    return std::string_view(text).substr(start, std::size_t(offsets[index + 1]) - start);
}

bool FoldedRowText::build(Source source, const std::function<bool()> &cancelled)
{
    // How many rows a part folds between two questions whether to go on: about a millisecond's worth.
    constexpr std::size_t rowsBetweenChecks = 16384;
    clear();
    const std::size_t count = source.m_rows.size();
    std::atomic<bool> stopped = false;
    runInParts(source.m_parts.size(), [&](std::size_t p) {
        Part &part = source.m_parts[p];
        const std::size_t end = p + 1 < source.m_parts.size() ? source.m_parts[p + 1].first : count;
        auto own = std::lower_bound(source.m_fields.cbegin(), source.m_fields.cend(), part.first,
                                    [](const auto &fields, std::size_t index) { return fields.first < index; });
        for (std::size_t i = part.first; i < end; ++i) {
            if ((i - part.first) % rowsBetweenChecks == 0 && (stopped || cancelled())) {
                stopped = true;
                return;
            }
            part.offsets.push_back(qsizetype(part.text.size()));
            if (own != source.m_fields.cend() && own->first == i) {
                EntrySearch::appendFolded(part.text, own->second);
                ++own;
            } else {
                EntrySearch::appendFolded(part.text, HostsParser::fieldsText(source.m_lines[i]));
            }
            part.text += '\n';
        }
        part.offsets.push_back(qsizetype(part.text.size()));
    });
    if (stopped)
        return false;
    m_parts = std::move(source.m_parts);
    m_rowOf = std::move(source.m_rows);
    return true;
}

void FoldedRowText::build(const DisplayRows &rows)
{
    build(Source(rows), [] { return false; });
}

void FoldedRowText::clear()
{
    // Assigned an empty one (or `{}`, an empty list), a vector keeps its buffer: swapped, it goes.
    std::vector<Part>().swap(m_parts);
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
    const std::size_t parts = m_parts.size();
    std::vector<std::vector<int>> found(parts);
    if (EntrySearch::spansFields(folded)) {
        // No row matches, and a find would run across the fields.
    } else if (narrowing && m_searched) {
        // Each part tests the texts of its own that the previous search found (ascending, as all are).
        std::vector<std::pair<std::size_t, std::size_t>> ranges(parts);
        for (std::size_t p = 0; p < parts; ++p) {
            const auto from = std::lower_bound(m_matched.cbegin(), m_matched.cend(), int(m_parts[p].first));
            const auto to = std::lower_bound(from, m_matched.cend(), int(m_parts[p].first + m_parts[p].size()));
            ranges[p] = {std::size_t(from - m_matched.cbegin()), std::size_t(to - m_matched.cbegin())};
            found[p].reserve(ranges[p].second - ranges[p].first);
        }
        runInParts(parts, [&](std::size_t p) {
            const Part &part = m_parts[p];
            for (std::size_t i = ranges[p].first; i < ranges[p].second; ++i) {
                const auto index = std::size_t(m_matched[i]);
                if (m_rowOf[index] >= 0 && part.textOf(index - part.first).find(folded) != std::string_view::npos)
                    found[p].push_back(int(index));
            }
        });
    } else {
        // One pass through each part's text; each match names its text, found by walking the offsets forward,
        // and the search goes on after that text.
        for (std::size_t p = 0; p < parts; ++p)
            found[p].reserve(m_parts[p].size());
        runInParts(parts, [&](std::size_t p) {
            const Part &part = m_parts[p];
            const std::string_view text(part.text);
            std::size_t local = 0;
            for (std::size_t at = text.find(folded); at != std::string_view::npos;) {
                while (std::size_t(part.offsets[local + 1]) <= at)
                    ++local;
                if (m_rowOf[part.first + local] >= 0)
                    found[p].push_back(int(part.first + local));
                at = text.find(folded, std::size_t(part.offsets[++local]));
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
