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
#include <utility>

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

// Splits the items 0 to `count` into parts that `work` handles at once, each from its begin to its end.
void inParts(std::size_t count, const std::function<void(std::size_t part, std::size_t begin, std::size_t end)> &work)
{
    const std::size_t parts = partsFor(count);
    runInParts(parts, [&](std::size_t part) { work(part, count * part / parts, count * (part + 1) / parts); });
}

// Moves the filled beginnings of slices of `items` together, in order: slice p starts at `starts[p]` with
// `counts[p]` items, after the items of the slices before it. Returns how many there are.
std::size_t joinSlices(std::vector<int> &items, const std::vector<std::size_t> &starts,
                       const std::vector<std::size_t> &counts)
{
    std::size_t joined = 0;
    for (std::size_t p = 0; p < starts.size(); ++p) {
        if (starts[p] != joined)
            std::copy_n(items.begin() + qsizetype(starts[p]), counts[p], items.begin() + qsizetype(joined));
        joined += counts[p];
    }
    return joined;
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
    noteRowOrder();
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
    std::vector<Search>().swap(m_searches);
    std::vector<int>().swap(m_found);
    std::vector<char>().swap(m_marks);
    m_gone = 0;
    m_inRowOrder = false;
}

void FoldedRowText::rowsMoved(int first, int last, int destination)
{
    for (int &row : m_rowOf) {
        if (row >= 0)
            row = RowMoves::movedTo(row, first, last, destination);
    }
    noteRowOrder();
    forgetSearchRows();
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
    forgetSearchRows();
}

void FoldedRowText::forgetSearchRows()
{
    for (Search &search : m_searches) {
        std::vector<int>().swap(search.rows);
        search.rowsKnown = false;
    }
}

void FoldedRowText::noteRowOrder()
{
    int previous = -1;
    m_inRowOrder = std::all_of(m_rowOf.cbegin(), m_rowOf.cend(), [&](int row) {
        if (row < 0)
            return true;
        return std::exchange(previous, row) < row;
    });
}

const std::vector<int> *FoldedRowText::rowsContaining(std::string_view folded)
{
    const auto same = std::find_if(m_searches.begin(), m_searches.end(),
                                   [&](const Search &search) { return search.needle == folded; });
    Search search;
    search.needle = folded;
    if (same != m_searches.end()) {
        // Rows gone since are dropped from what it found.
        search = std::move(*same);
        m_searches.erase(same);
        if (!search.rowsKnown)
            std::erase_if(search.matched, [&](int index) { return m_rowOf[std::size_t(index)] < 0; });
    } else {
        // The fewest texts that can match: those of the smallest earlier search whose needle this one holds;
        // when that is most of them, one pass through the whole text is quicker than a find in each.
        const Search *narrowest = nullptr;
        for (const Search &earlier : m_searches) {
            if (!earlier.every && folded.find(earlier.needle) != std::string_view::npos &&
                (!narrowest || earlier.matched.size() < narrowest->matched.size()))
                narrowest = &earlier;
        }
        const bool few = narrowest && narrowest->matched.size() < m_rowOf.size() / 2;
        const std::size_t found = textsContaining(folded, few ? &narrowest->matched : nullptr);
        search.every = found == m_rowOf.size() - m_gone;
        if (!search.every)
            search.matched.assign(m_found.cbegin(), m_found.cbegin() + qsizetype(found));
    }
    if (!search.every && !search.rowsKnown) {
        search.rows = rowsOf(search.matched);
        search.rowsKnown = true;
    }
    remember(std::move(search));
    return m_searches.front().every ? nullptr : &m_searches.front().rows;
}

std::size_t FoldedRowText::textsContaining(std::string_view folded, const std::vector<int> *among)
{
    if (EntrySearch::spansFields(folded)) {
        // No row matches, and a find would run across the fields.
        return 0;
    }
    // Each part fills a slice of the list as long as it has texts to test, and the slices are then joined.
    // The list stays from one search to the next: the memory of a new one costs a page fault for every
    // 1,024 texts (at 1,000,000 rows some 2 ms on this kind of machine, more than the search).
    m_found.resize(m_rowOf.size());
    const std::size_t parts = m_parts.size();
    std::vector<std::size_t> starts(parts), counts(parts);
    if (among) {
        // Each part tests the texts of its own among those (ascending, as all are).
        std::vector<std::size_t> ends(parts);
        for (std::size_t p = 0; p < parts; ++p) {
            const auto from = std::lower_bound(among->cbegin(), among->cend(), int(m_parts[p].first));
            const auto to = std::lower_bound(from, among->cend(), int(m_parts[p].first + m_parts[p].size()));
            starts[p] = std::size_t(from - among->cbegin());
            ends[p] = std::size_t(to - among->cbegin());
        }
        runInParts(parts, [&](std::size_t p) {
            const Part &part = m_parts[p];
            int *out = m_found.data() + starts[p];
            for (std::size_t i = starts[p]; i < ends[p]; ++i) {
                const auto index = std::size_t((*among)[i]);
                if (m_rowOf[index] >= 0 && part.textOf(index - part.first).find(folded) != std::string_view::npos)
                    *out++ = int(index);
            }
            counts[p] = std::size_t(out - (m_found.data() + starts[p]));
        });
    } else {
        // One pass through each part's text; each match names its text, found by walking the offsets forward,
        // and the search goes on after that text.
        runInParts(parts, [&](std::size_t p) {
            const Part &part = m_parts[p];
            starts[p] = part.first;
            int *out = m_found.data() + part.first;
            const std::string_view text(part.text);
            std::size_t local = 0;
            for (std::size_t at = text.find(folded); at != std::string_view::npos;) {
                while (std::size_t(part.offsets[local + 1]) <= at)
                    ++local;
                if (m_rowOf[part.first + local] >= 0)
                    *out++ = int(part.first + local);
                at = text.find(folded, std::size_t(part.offsets[++local]));
            }
            counts[p] = std::size_t(out - (m_found.data() + part.first));
        });
    }
    return joinSlices(m_found, starts, counts);
}

std::vector<int> FoldedRowText::rowsOf(const std::vector<int> &texts)
{
    // The texts are in document order, the answer in row order: when the rows follow the texts, it is theirs
    // as they come; a few rows are sorted, many are marked and read out in order.
    const std::size_t rowCount = m_rowOf.size() - m_gone;
    std::vector<int> rows(texts.size());
    if (m_inRowOrder || texts.size() < rowCount / 16) {
        inParts(texts.size(), [&](std::size_t, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                rows[i] = m_rowOf[std::size_t(texts[i])];
        });
        if (!m_inRowOrder)
            std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Bytes rather than bits, so that the parts can mark at once; each part counts its marks, so that it
    // knows where in the answer its rows go, and clears them as it reads them out, for the next search.
    m_marks.resize(m_rowOf.size());
    inParts(texts.size(), [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            m_marks[std::size_t(m_rowOf[std::size_t(texts[i])])] = 1;
    });
    const std::size_t parts = partsFor(rowCount);
    std::vector<std::size_t> before(parts + 1);
    inParts(rowCount, [&](std::size_t part, std::size_t begin, std::size_t end) {
        before[part + 1] =
            std::size_t(std::count(m_marks.cbegin() + qsizetype(begin), m_marks.cbegin() + qsizetype(end), 1));
    });
    std::partial_sum(before.cbegin(), before.cend(), before.begin());
    inParts(rowCount, [&](std::size_t part, std::size_t begin, std::size_t end) {
        int *out = rows.data() + before[part];
        for (std::size_t row = begin; row < end; ++row) {
            if (m_marks[row]) {
                *out++ = int(row);
                m_marks[row] = 0;
            }
        }
    });
    return rows;
}

void FoldedRowText::remember(Search search)
{
    // A few searches, their texts and rows together at most four times the texts: at 1,000,000 rows some
    // 16 MB.
    constexpr std::size_t mostSearches = 8;
    m_searches.insert(m_searches.begin(), std::move(search));
    std::size_t kept = 0;
    const auto beyond = std::find_if(m_searches.begin(), m_searches.end(), [&](const Search &each) {
        kept += each.matched.size() + each.rows.size();
        return kept > 4 * m_rowOf.size();
    });
    m_searches.erase(std::max(beyond, m_searches.begin() + 1), m_searches.end());
    if (m_searches.size() > mostSearches)
        m_searches.resize(mostSearches);
}
