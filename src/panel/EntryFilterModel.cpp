// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryFilterModel.h"

#include "model/EntrySearch.h"
#include "model/RowMoves.h"

#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <numeric>
#include <span>
#include <utility>

namespace {
// From this many rows a key does not wait for the rows' text to be gathered on the spot (100,000 rows take
// about 6 ms, 1,000,000 some 60 to 110) but shows its rows once it is gathered in the background; a key on a
// shorter list is answered at once, as it comes.
constexpr int gatheredInBackgroundFrom = 50000;

using Runs = std::vector<std::pair<std::size_t, std::size_t>>;

// Every source row from the first, read as a list of them is, without one.
struct EveryRow {
    int count;
    std::size_t size() const { return std::size_t(count); }
    int operator[](std::size_t at) const { return int(at); }
};

// The first place from `from` on in ascending `rows` whose row is not below `row`.
template<typename Rows> std::size_t lowerBoundFrom(const Rows &rows, std::size_t from, int row)
{
    std::size_t end = rows.size();
    while (from < end) {
        const std::size_t middle = from + (end - from) / 2;
        if (rows[middle] < row)
            from = middle + 1;
        else
            end = middle;
    }
    return from;
}

void extend(Runs &runs, std::size_t first, std::size_t last)
{
    if (!runs.empty() && runs.back().second + 1 == first)
        runs.back().second = last;
    else
        runs.emplace_back(first, last);
}

// The first place from `from` on where `holds` no longer does, as it holds up to some place and not after:
// found by steps that double and then halve, so that a long stretch costs a few dozen steps.
std::size_t endOfStretch(std::size_t from, std::size_t end, const std::function<bool(std::size_t)> &holds)
{
    std::size_t good = from;
    std::size_t step = 1;
    while (good + step < end && holds(good + step)) {
        good += step;
        step *= 2;
    }
    for (; step > 0; step /= 2) {
        if (good + step < end && holds(good + step))
            good += step;
    }
    return good + 1;
}

// The runs of `shown` that are not in `next` and of `next` that are not in `shown`, each as [first, last] of
// its own places; both ascending. A stretch that comes, goes or stays is passed over in a few steps, so a
// change of a million rows in a few places is found without comparing them one by one (a stretch stays where
// both hold consecutive rows).
template<typename Rows> std::pair<Runs, Runs> differingRuns(const std::vector<int> &shown, const Rows &next)
{
    Runs going, coming;
    std::size_t i = 0, j = 0;
    while (i < shown.size() && j < next.size()) {
        if (shown[i] == next[j]) {
            const std::size_t end = endOfStretch(i, std::min(shown.size(), i + next.size() - j), [&](std::size_t at) {
                const auto ahead = int(at - i);
                return shown[at] == shown[i] + ahead && next[j + (at - i)] == next[j] + ahead;
            });
            j += end - i;
            i = end;
        } else if (shown[i] < next[j]) {
            const std::size_t end = lowerBoundFrom(shown, i, next[j]);
            extend(going, i, end - 1);
            i = end;
        } else {
            const std::size_t end = lowerBoundFrom(next, j, shown[i]);
            extend(coming, j, end - 1);
            j = end;
        }
    }
    if (i < shown.size())
        extend(going, i, shown.size() - 1);
    if (j < next.size())
        extend(coming, j, next.size() - 1);
    return {std::move(going), std::move(coming)};
}
} // namespace

EntryFilterModel::EntryFilterModel(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &EntryFilterModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &EntryFilterModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &EntryFilterModel::countChanged);
    m_gatherLater.setSingleShot(true);
    connect(&m_gatherLater, &QTimer::timeout, this, &EntryFilterModel::gatherRowText);
}

EntryFilterModel::~EntryFilterModel()
{
    // A gathering under way stops early; it holds what it reads.
    if (m_gathering)
        m_gathering->cancel();
}

void EntryFilterModel::setSourceModel(EntryListModel *source)
{
    if (m_source == source)
        return;
    beginResetModel();
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        using Model = QAbstractItemModel;
        // Only the unmapped mode can announce an insertion in advance. Which new rows match is
        // known once they exist, so in mapped mode sourceRowsInserted() both opens and closes the
        // insertion.
        connect(m_source, &Model::rowsAboutToBeInserted, this, [this](const QModelIndex &, int first, int last) {
            if (!m_mapped)
                beginInsertRows({}, first, last);
        });
        connect(m_source, &Model::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { sourceRowsInserted(first, last); });
        connect(m_source, &Model::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int first, int last) { sourceRowsAboutToBeRemoved(first, last); });
        connect(m_source, &Model::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) { sourceRowsRemoved(first, last); });
        connect(m_source, &Model::rowsAboutToBeMoved, this,
                [this](const QModelIndex &, int first, int last, const QModelIndex &, int destination) {
                    sourceRowsAboutToBeMoved(first, last, destination);
                });
        connect(m_source, &Model::rowsMoved, this,
                [this](const QModelIndex &, int first, int last, const QModelIndex &, int destination) {
                    sourceRowsMoved(first, last, destination);
                });
        connect(m_source, &Model::dataChanged, this, &EntryFilterModel::sourceDataChanged);
        // A reset or a layout change can renumber any source row, so both are passed on as a
        // reset, and the row list is rebuilt before the views read it again.
        const auto endReset = [this] {
            rebuild();
            endResetModel();
        };
        connect(m_source, &Model::modelAboutToBeReset, this, &EntryFilterModel::beginResetModel);
        connect(m_source, &Model::modelReset, this, endReset);
        connect(m_source, &Model::layoutAboutToBeChanged, this, &EntryFilterModel::beginResetModel);
        connect(m_source, &Model::layoutChanged, this, endReset);
    }
    rebuild();
    endResetModel();
    emit sourceModelChanged();
}

void EntryFilterModel::setFilterText(const QString &text)
{
    if (m_filterText == text)
        return;
    m_filterText = text;
    std::string needle = EntrySearch::needle(text);
    if (needle != m_needle) {
        m_needle = std::move(needle);
        if (needsRowTextGathered()) {
            gatherRowText();
            setSearching(true);
        } else {
            refilter();
            setSearching(false);
        }
    }
    emit filterTextChanged();
}

void EntryFilterModel::setPrepared(bool prepared)
{
    if (m_prepared == prepared)
        return;
    m_prepared = prepared;
    if (m_prepared)
        gatherRowText();
    else if (m_needle.empty())
        dropRowText();
    emit preparedChanged();
}

bool EntryFilterModel::needsRowTextGathered() const
{
    return m_source && !m_needle.empty() && m_rowText.isEmpty() && m_source->rowCount() >= gatheredInBackgroundFrom;
}

void EntryFilterModel::gatherRowText()
{
    m_gatherLater.stop();
    if (!m_source || !m_rowText.isEmpty() || m_gathering)
        return;
    using Text = std::shared_ptr<FoldedRowText>;
    auto promise = std::make_shared<QPromise<Text>>();
    m_gathering = new QFutureWatcher<Text>(this);
    connect(m_gathering, &QFutureWatcherBase::finished, this, &EntryFilterModel::rowTextGathered);
    m_gathering->setFuture(promise->future());
    promise->start();
    // The snapshot is taken here, where the rows live; the text is folded from it on a pool thread.
    auto source = std::make_shared<FoldedRowText::Source>(m_source->rows());
    QThreadPool::globalInstance()->start([promise, source] {
        auto text = std::make_shared<FoldedRowText>();
        if (text->build(std::move(*source), [&] { return promise->isCanceled(); }))
            promise->addResult(std::move(text));
        promise->finish();
    });
}

void EntryFilterModel::rowTextGathered()
{
    const QFuture<std::shared_ptr<FoldedRowText>> gathered = m_gathering->future();
    // Deleted later: this runs in its signal.
    m_gathering->deleteLater();
    m_gathering = nullptr;
    if (gathered.resultCount() == 0)
        return;
    m_rowText = std::move(*gathered.result());
    if (m_searching) {
        refilter();
        setSearching(false);
    }
}

void EntryFilterModel::rowsChanged()
{
    dropRowText();
    if (m_prepared || m_searching)
        m_gatherLater.start();
}

void EntryFilterModel::dropRowText()
{
    m_gatherLater.stop();
    m_rowText.clear();
    if (m_gathering) {
        disconnect(m_gathering, nullptr, this, nullptr);
        m_gathering->cancel();
        m_gathering->deleteLater();
        m_gathering = nullptr;
    }
}

void EntryFilterModel::setSearching(bool searching)
{
    if (m_searching == searching)
        return;
    m_searching = searching;
    emit searchingChanged();
}

int EntryFilterModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    return m_mapped ? int(m_rows.size()) : m_source->rowCount();
}

QVariant EntryFilterModel::data(const QModelIndex &index, int role) const
{
    // The check uses rowCount(), which is 0 without a source, so m_source is set once it passes.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return m_source->data(m_source->index(sourceRow(index.row()), 0), role);
}

QHash<int, QByteArray> EntryFilterModel::roleNames() const
{
    return m_source ? m_source->roleNames() : QHash<int, QByteArray>();
}

bool EntryFilterModel::matches(int row) const
{
    const DisplayRows::Texts texts = m_source->rows().texts(row);
    return EntrySearch::matches(m_needle, texts.ip, texts.hostnames);
}

const std::vector<int> *EntryFilterModel::matchingRows()
{
    if (!m_source || m_needle.empty())
        return nullptr;
    if (m_rowText.isEmpty()) {
        // Gathered here at once, for a short list or rows replaced at once: a gathering under way is not waited for.
        dropRowText();
        m_rowText.build(m_source->rows());
    }
    return m_rowText.rowsContaining(m_needle);
}

void EntryFilterModel::rebuild()
{
    // Rows replaced at once are filtered at once, as they are shown.
    dropRowText();
    m_mapped = !m_needle.empty();
    m_rows.clear();
    if (m_mapped) {
        if (const std::vector<int> *matching = matchingRows())
            m_rows = *matching;
        else
            everyRow(m_rows);
    }
    setSearching(false);
    if (m_prepared)
        m_gatherLater.start();
}

void EntryFilterModel::everyRow(std::vector<int> &rows) const
{
    rows.resize(std::size_t(m_source->rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
}

void EntryFilterModel::refilter()
{
    if (!m_source)
        return;
    if (!m_mapped) {
        // Room for every row, kept while a text is in the field, so that rows coming back need none.
        everyRow(m_rows);
        m_mapped = true;
    }
    if (const std::vector<int> *matching = matchingRows())
        show(std::span<const int>(*matching));
    else
        show(EveryRow{m_source->rowCount()});
    // Without a text every row shows: the list of them is no longer needed.
    if (m_needle.empty()) {
        m_mapped = false;
        std::vector<int>().swap(m_rows);
        if (!m_prepared)
            dropRowText();
    }
}

template<typename Rows> void EntryFilterModel::show(const Rows &next)
{
    // Beyond this many runs of rows that come or go, one reset costs the views less than the runs.
    constexpr std::size_t mostRuns = 64;
    const auto [going, coming] = differingRuns(m_rows, next);
    if (going.size() + coming.size() > mostRuns) {
        beginResetModel();
        m_rows.resize(next.size());
        for (std::size_t at = 0; at < next.size(); ++at)
            m_rows[at] = next[at];
        endResetModel();
        return;
    }
    for (auto run = going.crbegin(); run != going.crend(); ++run) {
        beginRemoveRows({}, int(run->first), int(run->second));
        m_rows.erase(m_rows.begin() + qsizetype(run->first), m_rows.begin() + qsizetype(run->second) + 1);
        endRemoveRows();
    }
    for (const auto &[first, last] : coming) {
        const int at = lowerBound(next[first]);
        beginInsertRows({}, at, at + int(last - first));
        const auto room = m_rows.insert(m_rows.begin() + at, last - first + 1, 0);
        for (std::size_t from = first; from <= last; ++from)
            room[qsizetype(from - first)] = next[from];
        endInsertRows();
    }
}

// Needs m_rows in ascending order. Called with first and with last + 1, it bounds the shown part
// of a source range; equal results mean that none of it shows.
int EntryFilterModel::lowerBound(int sourceRow) const
{
    return int(std::lower_bound(m_rows.cbegin(), m_rows.cend(), sourceRow) - m_rows.cbegin());
}

void EntryFilterModel::sourceRowsInserted(int first, int last)
{
    rowsChanged();
    if (!m_mapped) {
        endInsertRows();
        return;
    }
    const int inserted = last - first + 1;
    const int at = lowerBound(first);
    for (std::size_t i = std::size_t(at); i < m_rows.size(); ++i)
        m_rows[i] += inserted;
    std::vector<int> shown;
    for (int row = first; row <= last; ++row) {
        if (matches(row))
            shown.push_back(row);
    }
    if (shown.empty())
        return;
    beginInsertRows({}, at, at + int(shown.size()) - 1);
    m_rows.insert(m_rows.begin() + at, shown.cbegin(), shown.cend());
    endInsertRows();
}

void EntryFilterModel::sourceRowsAboutToBeRemoved(int first, int last)
{
    if (!m_mapped) {
        beginRemoveRows({}, first, last);
        m_removing = true;
        return;
    }
    // With m_rows {1, 4, 6} and source rows 3 to 5 going, from is 1 and to is 2, so only place 1
    // is announced.
    const int from = lowerBound(first);
    const int to = lowerBound(last + 1);
    m_removing = to > from;
    if (m_removing)
        beginRemoveRows({}, from, to - 1);
}

void EntryFilterModel::sourceRowsRemoved(int first, int last)
{
    if (m_gathering)
        rowsChanged();
    else
        m_rowText.rowsRemoved(first, last);
    if (m_mapped) {
        const int removed = last - first + 1;
        const auto from = m_rows.begin() + lowerBound(first);
        const auto to = m_rows.begin() + lowerBound(last + 1);
        for (auto i = to; i != m_rows.end(); ++i)
            *i -= removed;
        m_rows.erase(from, to);
    }
    if (m_removing)
        endRemoveRows();
    m_removing = false;
}

void EntryFilterModel::sourceRowsAboutToBeMoved(int first, int last, int destination)
{
    if (!m_mapped) {
        m_moving = beginMoveRows({}, first, last, {}, destination);
        return;
    }
    const int from = lowerBound(first);
    const int to = lowerBound(last + 1);
    // The shown rows before the destination, counted before the move; they include the moved ones when
    // the rows move down, as Qt counts the destination.
    const int before = lowerBound(destination);
    // A destination within or at the edge of the moved block leaves the shown order as it was, and
    // beginMoveRows() would refuse it. With m_rows {1, 4, 6}, moving source row 1 before row 3
    // gives before = to = 1 and announces nothing; moving it before row 5 gives before = 2 and is
    // announced.
    m_moving = to > from && (before < from || before > to) && beginMoveRows({}, from, to - 1, {}, before);
}

void EntryFilterModel::sourceRowsMoved(int first, int last, int destination)
{
    // A switched row moves: its text is the same, at another row. A gathering under way read the rows before.
    if (m_gathering)
        rowsChanged();
    else
        m_rowText.rowsMoved(first, last, destination);
    if (m_mapped) {
        for (int &row : m_rows)
            row = RowMoves::movedTo(row, first, last, destination);
        std::sort(m_rows.begin(), m_rows.end());
    }
    if (m_moving)
        endMoveRows();
    m_moving = false;
}

void EntryFilterModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                         const QList<int> &roles)
{
    const int first = m_mapped ? lowerBound(topLeft.row()) : topLeft.row();
    const int last = m_mapped ? lowerBound(bottomRight.row() + 1) - 1 : bottomRight.row();
    if (last >= first)
        emit dataChanged(index(first), index(last), roles);
}
