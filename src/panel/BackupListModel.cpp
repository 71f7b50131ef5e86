// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackupListModel.h"

#include "DisplayFormat.h"

// Serves the backups of a folder as list rows, from a list read on demand. Setting the folder
// stores the path but leaves the rows as they were until reload() lists it again. The texts are
// made anew at each data() call.
void BackupListModel::setFolder(const QString &folder)
{
    if (m_folder == folder)
        return;
    m_folder = folder;
    emit folderChanged();
}

int BackupListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant BackupListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BackupFile &backup = m_backups[index.row()];
    // A name copied into the folder by hand that gives no time is shown as it stands.
    const QString takenAt = backup.takenAt.isValid() ? DisplayFormat::formatDateTime(backup.takenAt) : backup.name;
    // The order matters: the count is dereferenced only once it is known to exist. A count of 0 is
    // not unreadable but takes the last branch, where the number passed to tr() picks the plural
    // form.
    const QString mappings =
        backup.tooLarge        ? tr("too large")
        : !backup.mappingCount ? tr("unreadable")
        : *backup.mappingCount == 1
            ? tr("1 mapping")
            : tr("%1 mappings", "a backup's count of mappings, digits grouped", *backup.mappingCount)
                  .arg(DisplayFormat::formatNumber(*backup.mappingCount));
    switch (role) {
    case PathRole:
        return backup.path;
    case Qt::DisplayRole:
    case TakenAtRole:
        return takenAt;
    case MappingsRole:
        return mappings;
    case AccessibleNameRole:
        // Both texts go in at once, so a "%2" within a backup's name stays as it is.
        return tr("%1, %2").arg(takenAt, mappings);
    default:
        return {};
    }
}

QHash<int, QByteArray> BackupListModel::roleNames() const
{
    return {{PathRole, "path"},
            {TakenAtRole, "takenAt"},
            {MappingsRole, "mappings"},
            {AccessibleNameRole, "accessibleName"}};
}

void BackupListModel::reload()
{
    // The list is replaced inside the reset, so views drop their old indexes before asking for
    // rows again.
    beginResetModel();
    m_backups = listBackups(m_folder);
    endResetModel();
    emit countChanged();
}
