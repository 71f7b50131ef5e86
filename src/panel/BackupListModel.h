// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "apply/BackupList.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The backups of a folder for the restore menu, newest first, each with the local date and time it was
// taken and its number of mappings. Read by reload(), when the menu opens; nothing watches the folder.
class BackupListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { PathRole = Qt::UserRole + 1, TakenAtRole, MappingsRole, AccessibleNameRole };

    using QAbstractListModel::QAbstractListModel;

    const QString &folder() const { return m_folder; }
    void setFolder(const QString &folder);
    Q_SIGNAL void folderChanged();
    int count() const { return int(m_backups.size()); }
    Q_SIGNAL void countChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void reload();

private:
    QString m_folder;
    QList<BackupFile> m_backups;
};
