// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EntryListModel.h"
#include "model/FoldedRowText.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <vector>

// The rows of an entry list that match the filter text as the entry search has it (EntrySearch). A view
// over the source, never an edit: without a text it passes every row and every change through as they
// are; with one it shows the matching rows in the source's order and passes on their insertions,
// removals, moves and changes. Which rows show is decided anew only when the text changes, so a row
// switched while filtered stays where the user sees it; rows the source inserts are tested as they come.
class EntryFilterModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(EntryListModel *sourceModel READ sourceModel WRITE setSourceModel NOTIFY sourceModelChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit EntryFilterModel(QObject *parent = nullptr);

    EntryListModel *sourceModel() const { return m_source; }
    void setSourceModel(EntryListModel *source);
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
    int sourceRow(int row) const { return m_mapped ? m_rows[std::size_t(row)] : row; }
    bool matches(int sourceRow) const;
    // The source rows that match, ascending. When `narrowing`, the text holds the one the rows shown were
    // found for, and only those rows are tested.
    std::vector<int> matchingRows(bool narrowing = false);
    void rebuild();
    // Goes over to the rows of a new text by removals and insertions, so that rows shown under both keep
    // their items; by a reset when the change is scattered over many places. When `narrowing`, the new
    // text holds the old one and only the rows shown are tested.
    void refilter(bool narrowing);
    // The first mapped row at or after `sourceRow`.
    int lowerBound(int sourceRow) const;

    void sourceRowsInserted(int first, int last);
    void sourceRowsAboutToBeRemoved(int first, int last);
    void sourceRowsRemoved(int first, int last);
    void sourceRowsAboutToBeMoved(int first, int last, int destination);
    void sourceRowsMoved(int first, int last, int destination);
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);

    QPointer<EntryListModel> m_source;
    QString m_filterText;
    // The filter text as it is looked for (EntrySearch::needle); empty: every row shows.
    std::string m_needle;
    // The rows' text for searching, built when the filter text changes and dropped when the rows do.
    FoldedRowText m_rowText;
    // Whether the rows shown are those of m_rows, the source rows ascending, rather than all of them.
    bool m_mapped = false;
    std::vector<int> m_rows;
    // Whether the begin of a removal or move was announced and awaits its end.
    bool m_removing = false;
    bool m_moving = false;
};
