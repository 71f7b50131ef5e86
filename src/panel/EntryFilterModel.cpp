// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryFilterModel.h"

#include "model/TextRules.h"

#include <algorithm>

EntryFilterModel::EntryFilterModel(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &EntryFilterModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &EntryFilterModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &EntryFilterModel::countChanged);
}

void EntryFilterModel::setSourceModel(QAbstractItemModel *source)
{
    if (m_source == source)
        return;
    beginResetModel();
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_hostnamesRole = m_ipRole = -1;
    if (m_source) {
        const QHash<int, QByteArray> roles = m_source->roleNames();
        m_hostnamesRole = roles.key("hostnames", -1);
        m_ipRole = roles.key("ip", -1);

        using Model = QAbstractItemModel;
        connect(m_source, &Model::rowsAboutToBeInserted, this, [this](const QModelIndex &, int first, int last) {
            if (!filtering())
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
        connect(m_source, &Model::modelAboutToBeReset, this, &EntryFilterModel::beginResetModel);
        connect(m_source, &Model::modelReset, this, [this] {
            rebuild();
            endResetModel();
        });
        connect(m_source, &Model::layoutAboutToBeChanged, this, &EntryFilterModel::beginResetModel);
        connect(m_source, &Model::layoutChanged, this, [this] {
            rebuild();
            endResetModel();
        });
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
    const QString needle = trimmedView(text).toString();
    if (needle.compare(m_needle, Qt::CaseInsensitive) != 0 || needle.size() != m_needle.size()) {
        beginResetModel();
        m_needle = needle;
        rebuild();
        endResetModel();
    }
    emit filterTextChanged();
}

int EntryFilterModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    return filtering() ? int(m_rows.size()) : m_source->rowCount();
}

QVariant EntryFilterModel::data(const QModelIndex &index, int role) const
{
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
    const QModelIndex index = m_source->index(row, 0);
    if (m_source->data(index, m_ipRole).toString().contains(m_needle, Qt::CaseInsensitive))
        return true;
    const QStringList hostnames = m_source->data(index, m_hostnamesRole).toStringList();
    return std::any_of(hostnames.cbegin(), hostnames.cend(),
                       [&](const QString &hostname) { return hostname.contains(m_needle, Qt::CaseInsensitive); });
}

void EntryFilterModel::rebuild()
{
    m_rows.clear();
    if (!m_source || !filtering())
        return;
    const int total = m_source->rowCount();
    for (int row = 0; row < total; ++row) {
        if (matches(row))
            m_rows.push_back(row);
    }
}

int EntryFilterModel::lowerBound(int sourceRow) const
{
    return int(std::lower_bound(m_rows.cbegin(), m_rows.cend(), sourceRow) - m_rows.cbegin());
}

void EntryFilterModel::sourceRowsInserted(int first, int last)
{
    if (!filtering()) {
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
    if (!filtering()) {
        beginRemoveRows({}, first, last);
        m_removing = true;
        return;
    }
    const int from = lowerBound(first);
    const int to = lowerBound(last + 1);
    m_removing = to > from;
    if (m_removing)
        beginRemoveRows({}, from, to - 1);
}

void EntryFilterModel::sourceRowsRemoved(int first, int last)
{
    if (filtering()) {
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
    if (!filtering()) {
        m_moving = beginMoveRows({}, first, last, {}, destination);
        return;
    }
    const int from = lowerBound(first);
    const int to = lowerBound(last + 1);
    // The shown rows before the destination, counted before the move; they include the moved ones when
    // the rows move down, as Qt counts the destination.
    const int before = lowerBound(destination);
    m_moving = to > from && (before < from || before > to) && beginMoveRows({}, from, to - 1, {}, before);
}

void EntryFilterModel::sourceRowsMoved(int first, int last, int destination)
{
    if (filtering()) {
        const int moved = last - first + 1;
        // Where each source row stands after the move.
        const auto movedTo = [&](int row) {
            if (row >= first && row <= last)
                return row - first + (destination > last ? destination - moved : destination);
            if (destination > last && row > last && row < destination)
                return row - moved;
            if (destination < first && row >= destination && row < first)
                return row + moved;
            return row;
        };
        for (int &row : m_rows)
            row = movedTo(row);
        std::sort(m_rows.begin(), m_rows.end());
    }
    if (m_moving)
        endMoveRows();
    m_moving = false;
}

void EntryFilterModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                         const QList<int> &roles)
{
    const int first = filtering() ? lowerBound(topLeft.row()) : topLeft.row();
    const int last = filtering() ? lowerBound(bottomRight.row() + 1) - 1 : bottomRight.row();
    if (last >= first)
        emit dataChanged(index(first), index(last), roles);
}
