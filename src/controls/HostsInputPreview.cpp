// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostsInputPreview.h"

#include "HostsInput.h"

#include <QHash>

namespace {
// Each hostname with its occurrence in the list, so that a repeated one has a key of its own.
QStringList chipKeys(const QStringList &hosts)
{
    // Counts occurrences so far: the hosts a, b, a get the keys "a\n1", "b\n1" and "a\n2".
    QHash<QString, int> seen;
    QStringList keys;
    keys.reserve(hosts.size());
    for (const QString &host : hosts)
        keys.append(host + u'\n' + QString::number(++seen[host]));
    return keys;
}
} // namespace

void HostsInputPreview::setStore(HostsStore *store)
{
    if (store == m_store)
        return;
    // Without this, changes in the previous store would go on triggering updates here.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    // What add would leave out changes with the file.
    if (m_store)
        connect(m_store, &HostsStore::documentChanged, this, &HostsInputPreview::update);
    emit storeChanged();
    update();
}

void HostsInputPreview::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    update();
}

int HostsInputPreview::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_chips.size());
}

QVariant HostsInputPreview::data(const QModelIndex &index, int role) const
{
    // Rejects foreign, stale and out-of-range indexes, so the row can be used on m_chips
    // unchecked.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Chip &chip = m_chips.at(index.row());
    switch (role) {
    case LabelRole:
        return chip.label;
    case AddressRole:
        // A hostname's key holds at least the line break and a number, so only the address has an
        // empty one.
        return chip.key.isEmpty();
    case RefusedRole:
        return chip.refused;
    default:
        return {};
    }
}

QHash<int, QByteArray> HostsInputPreview::roleNames() const
{
    return {{LabelRole, "label"}, {AddressRole, "address"}, {RefusedRole, "refused"}};
}

void HostsInputPreview::setChip(int row, const QString &label, bool refused)
{
    Chip &chip = m_chips[row];
    if (chip.label == label && chip.refused == refused)
        return;
    chip.label = label;
    chip.refused = refused;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {LabelRole, RefusedRole});
}

void HostsInputPreview::update()
{
    const auto parsed = HostsInput::read(m_text);
    // Only the flags are reset; the chips are left alone on purpose, and the signal is sent only
    // if a flag was set.
    if (!parsed) {
        if (m_isMapping || m_addsSomething) {
            m_isMapping = false;
            m_addsSomething = false;
            emit previewChanged();
        }
        return;
    }
    // Without a store the list is filled with false, so no hostname is marked as refused.
    const QList<bool> refused = m_store ? m_store->refusedByAdd(parsed->hosts) : QList<bool>(parsed->hosts.size());
    const QStringList keys = chipKeys(parsed->hosts);

    // Row 0 is made for the first mapping and stays from then on: the removal below stops at row
    // 1, and later addresses only change its label.
    if (m_chips.isEmpty()) {
        beginInsertRows({}, 0, 0);
        m_chips.append({parsed->ip, {}, false});
        endInsertRows();
    } else {
        setChip(0, parsed->ip, false);
    }
    // Going from the end, a removal does not shift the rows still to be checked.
    for (int row = int(m_chips.size()) - 1; row >= 1; --row) {
        if (!keys.contains(m_chips.at(row).key)) {
            beginRemoveRows({}, row, row);
            m_chips.removeAt(row);
            endRemoveRows();
        }
    }
    // After each pass, rows 1 to i + 1 hold the first i + 1 keys in order. Going from a, b, c to
    // c, a: b is already removed, c is found in row 2 and moved to row 1, and a is then in place
    // at row 2.
    for (int i = 0; i < keys.size(); ++i) {
        const int at = i + 1;
        if (at < m_chips.size() && m_chips.at(at).key == keys.at(i))
            continue;
        int found = -1;
        for (int row = at + 1; row < m_chips.size(); ++row) {
            if (m_chips.at(row).key == keys.at(i))
                found = row;
        }
        if (found >= 0) {
            // The chip always moves up, since found is greater than at, so the destination
            // beginMoveRows expects equals the final row.
            beginMoveRows({}, found, found, {}, at);
            m_chips.move(found, at);
            endMoveRows();
        } else {
            beginInsertRows({}, at, at);
            // Inserted as not refused; the loop below sets the real mark.
            m_chips.insert(at, {parsed->hosts.at(i), keys.at(i), false});
            endInsertRows();
        }
    }
    // Runs once the rows match the keys, so hostname i is in row i + 1. Kept chips need it too, as
    // the store may now refuse them or no longer do so.
    for (int i = 0; i < keys.size(); ++i)
        setChip(i + 1, parsed->hosts.at(i), refused.value(i));

    // One hostname that add would take is enough. The signal comes last, so listeners find the
    // rows already finished.
    const bool addsSomething = refused.contains(false);
    if (!m_isMapping || addsSomething != m_addsSomething) {
        m_isMapping = true;
        m_addsSomething = addsSomething;
        emit previewChanged();
    }
}
