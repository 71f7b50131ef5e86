// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The rows of an entry list whose hostnames or address contain the filter text, ignoring case. A view
// over the source, never an edit: without a text it passes every row and every change through as they
// are; with one it shows the matching rows in the source's order and passes on their insertions,
// removals, moves and changes. Which rows show is decided anew only when the text changes, so a row
// switched while filtered stays where the user sees it; rows the source inserts are tested as they come.
class EntryFilterModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *sourceModel READ sourceModel WRITE setSourceModel NOTIFY sourceModelChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit EntryFilterModel(QObject *parent = nullptr);

    QAbstractItemModel *sourceModel() const { return m_source; }
    void setSourceModel(QAbstractItemModel *source);
    Q_SIGNAL void sourceModelChanged();
    const QString &filterText() const { return m_filterText; }
    void setFilterText(const QString &text);
    Q_SIGNAL void filterTextChanged();
    int count() const { return rowCount(); }
    Q_SIGNAL void countChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    bool filtering() const { return !m_needle.isEmpty(); }
    int sourceRow(int row) const { return filtering() ? m_rows[std::size_t(row)] : row; }
    bool matches(int sourceRow) const;
    void rebuild();
    // The first mapped row at or after `sourceRow`.
    int lowerBound(int sourceRow) const;

    void sourceRowsInserted(int first, int last);
    void sourceRowsAboutToBeRemoved(int first, int last);
    void sourceRowsRemoved(int first, int last);
    void sourceRowsAboutToBeMoved(int first, int last, int destination);
    void sourceRowsMoved(int first, int last, int destination);
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);

    QPointer<QAbstractItemModel> m_source;
    QString m_filterText;
    // The trimmed filter text; empty: every row shows.
    QString m_needle;
    int m_hostnamesRole = -1;
    int m_ipRole = -1;
    // While filtering, the source rows shown, ascending.
    std::vector<int> m_rows;
    // Whether the begin of a removal or move was announced and awaits its end.
    bool m_removing = false;
    bool m_moving = false;
};
