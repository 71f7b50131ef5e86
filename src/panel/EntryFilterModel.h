// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EntryListModel.h"
#include "model/FoldedRowText.h"

#include <QAbstractListModel>
#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <string>
#include <vector>

// The rows of an entry list that match the filter text as the entry search has it (EntrySearch). A view
// over the source, never an edit: without a text it passes every row and every change through as they
// are; with one it shows the matching rows in the source's order and passes on their insertions,
// removals, moves and changes. Which rows show is decided anew only when the text changes, so a row
// switched while filtered stays where the user sees it; rows the source inserts are tested as they come.
//
// A text is searched for in the rows' text, folded as the search compares it (FoldedRowText). For a long
// list that text is gathered on another thread, from a snapshot of the rows, so that no key waits for it:
// while `prepared` it is gathered as soon as the rows change, ahead of the first key; a key on a long list
// that comes before it is ready leaves the rows shown as they are (`searching`) until it is, and then the rows
// of the text typed by then show. A gathering the rows have changed under is dropped, never shown.
class EntryFilterModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(EntryListModel *sourceModel READ sourceModel WRITE setSourceModel NOTIFY sourceModelChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool prepared READ isPrepared WRITE setPrepared NOTIFY preparedChanged)
    Q_PROPERTY(bool searching READ isSearching NOTIFY searchingChanged)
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
    // Whether the rows' text is kept ready for a search, gathered again in the background whenever the rows
    // change; when not, it is gathered on the first key and dropped once the filter text is empty.
    bool isPrepared() const { return m_prepared; }
    void setPrepared(bool prepared);
    Q_SIGNAL void preparedChanged();
    // Whether the rows shown are still those of an earlier filter text, while the rows' text is gathered.
    bool isSearching() const { return m_searching; }
    Q_SIGNAL void searchingChanged();

    ~EntryFilterModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    int sourceRow(int row) const { return m_mapped ? m_rows[std::size_t(row)] : row; }
    bool matches(int sourceRow) const;
    // The source rows that match, ascending; none (nullptr) when every row does. They stay valid until the
    // text or the rows change.
    const std::vector<int> *matchingRows();
    // Makes `rows` every source row.
    void everyRow(std::vector<int> &rows) const;
    void rebuild();
    // Goes over to the rows of a new text by removals and insertions, so that rows shown under both keep
    // their items; by a reset when the change is scattered over many places.
    void refilter();
    // Goes over from the rows shown to `next`, ascending source rows.
    template<typename Rows> void show(const Rows &next);
    // The first mapped row at or after `sourceRow`.
    int lowerBound(int sourceRow) const;

    // Whether the rows' text must be gathered before a search, and would take long enough to be gathered
    // in the background.
    bool needsRowTextGathered() const;
    // Starts gathering the rows' text in the background, unless it is ready or being gathered.
    void gatherRowText();
    void rowTextGathered();
    // Drops the rows' text and any gathering of it, since the rows changed; gathers it again if need be.
    void rowsChanged();
    void dropRowText();
    void setSearching(bool searching);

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
    // The rows' text for searching, built when the filter text changes or ahead of it, and dropped when the
    // rows change place; a changed row shows the same line (its state or, after a reload, its id changed).
    FoldedRowText m_rowText;
    // The gathering of the rows' text under way, if any.
    QFutureWatcher<std::shared_ptr<FoldedRowText>> *m_gathering = nullptr;
    // Gathers the text again once the rows have changed, after the whole change (a reload is many).
    QTimer m_gatherLater;
    bool m_prepared = false;
    bool m_searching = false;
    // Whether the rows shown are those of m_rows, the source rows ascending, rather than all of them.
    bool m_mapped = false;
    std::vector<int> m_rows;
    // Whether the begin of a removal or move was announced and awaits its end.
    bool m_removing = false;
    bool m_moving = false;
};
