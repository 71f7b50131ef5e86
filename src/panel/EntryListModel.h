// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HostsStore.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVarLengthArray>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

// The store's custom or system entries as rows keyed by entry id. The rows are the slots of the store's
// display list, never copies of its entries: 4 bytes a row. Each edit is applied as the store reports it,
// one move (with the row's new state), removal or insertion; a replaced document, where nothing else is
// known, by the fewest removals, insertions and moves, keeping the rows whose line reads as before, so rows
// keep their delegates and their transitions play.
class EntryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HostsStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum class Kind { Custom, System };
    Q_ENUM(Kind)

    enum Role { EntryIdRole = Qt::UserRole + 1, IpRole, HostnamesRole, IsEnabledRole, IsSystemRole };

    explicit EntryListModel(QObject *parent = nullptr);

    HostsStore *store() const { return m_store; }
    void setStore(HostsStore *store);
    Q_SIGNAL void storeChanged();
    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    Q_SIGNAL void kindChanged();
    int count() const { return int(m_rows.size()); }
    Q_SIGNAL void countChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The address and the hostnames of a row as views into the store's document, for views over this model
    // that read many rows at once (`row` must be valid); valid until the store changes.
    struct RowTexts {
        QStringView ip;
        QVarLengthArray<QStringView, 4> hostnames;
    };
    RowTexts textsAt(int row) const;
    // The text of a row's line from its address to its last hostname (HostsParser::fieldsText), read without
    // splitting it; nothing for an entry added since the load, which has no line (textsAt has its fields).
    std::optional<QStringView> fieldsTextAt(int row) const;
    // Hands every row once to `visit`, with fieldsTextAt(row), in the order its entry stands in its document:
    // for the entries read, the order of their lines, so that the rows' texts are read from the document
    // front to back instead of jumping about it as the display order does. Rows still of a document being
    // replaced come last.
    void visitInDocumentOrder(const std::function<void(int row, std::optional<QStringView> fieldsText)> &visit) const;

    // Brings the rows in line with the store's list, for a list changed without the store saying how.
    Q_INVOKABLE void update();

private:
    using Slot = HostsDocument::Slot;
    // Marks a row that still refers to the document being replaced.
    static constexpr Slot previousBit = 0x80000000u;
    // The document a row's slot belongs to (the one being replaced, for a marked row) and the slot in it.
    struct RowSource {
        const HostsDocument *document;
        Slot slot;
    };
    RowSource sourceOf(int row) const;

    HostsDocument::List list() const;
    std::vector<Slot> storeRows() const;
    void moveRow(HostsDocument::List list, const QUuid &id, int from, int to);
    void removeRow(HostsDocument::List list, const QUuid &id, int row);
    void insertRow(HostsDocument::List list, const QUuid &id, int row);
    bool showsEntry(int row, const QUuid &id) const;

    void follow(const HostsDocument &from);
    // For each row, the row of the new list it becomes, or -1.
    std::vector<int> targetsBySlot(const std::vector<Slot> &next) const;
    std::vector<int> targetsByLine(const HostsDocument &from, const std::vector<Slot> &next) const;
    void takeOver(const HostsDocument &from, const std::vector<Slot> &next, const std::vector<int> &targets);
    void replaceAll(std::vector<Slot> next);
    void removeVanished(std::vector<int> &targets);
    void arrange(const std::vector<Slot> &next, const std::vector<int> &targets);

    QPointer<HostsStore> m_store;
    Kind m_kind = Kind::Custom;
    std::vector<Slot> m_rows;
    // The document being replaced, while its rows are taken over.
    const HostsDocument *m_previous = nullptr;
};
