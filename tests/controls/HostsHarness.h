// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HostsFileWatcher.h"
#include "model/HostsStore.h"

#include <QFont>
#include <QObject>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// What a QML test needs around the real store: a hosts file in a temporary folder, a store on it, and the
// entries as the views' models present them.
class HostsHarness : public QObject {
    Q_OBJECT
    Q_PROPERTY(HostsStore *store READ store CONSTANT)
public:
    explicit HostsHarness(QObject *parent = nullptr);
    ~HostsHarness() override;

    HostsStore *store() const { return m_store.get(); }

    // Writes the file and loads it into the store.
    Q_INVOKABLE void useFile(const QString &text);
    // The text of a fixture file in tests/data.
    Q_INVOKABLE QString fixture(const QString &name) const;
    // Writes the file behind the store's back, as another program would.
    Q_INVOKABLE void writeFile(const QString &text);
    // Makes the file unreadable by removing it.
    Q_INVOKABLE void removeFile();
    // Replaces the file as editors and tools do: a new file renamed over it.
    Q_INVOKABLE void replaceFile(const QString &text);
    // From now on the store hears of changes to the file, as in the program.
    Q_INVOKABLE void watchFile();

    // The custom or system entry at `index` in display order, with the fields an entry row takes.
    Q_INVOKABLE QVariantMap customEntry(int index) const;
    Q_INVOKABLE QVariantMap systemEntry(int index) const;
    // The first hostnames of the custom entries in display order.
    Q_INVOKABLE QStringList customNames() const;
    // Whether the entry with this id is switched on; false when there is none.
    Q_INVOKABLE bool isEnabled(const QVariant &id) const;
    Q_INVOKABLE bool contains(const QVariant &id) const;

    // The store's authentication step is a stand-in that never runs the helper: it counts its starts
    // and waits until finishAuthentication gives it the status to end with (0: authenticated and written, answered as
    // the helper would, 126: dismissed, others: failed).
    Q_INVOKABLE int authenticationStarts() const;
    Q_INVOKABLE void finishAuthentication(int status);
    // Backups the applies have made.
    Q_INVOKABLE int backupCount() const;
    // Puts a backup named `name` with `text` into the store's backups folder; removes them all.
    Q_INVOKABLE void writeBackup(const QString &name, const QString &text);
    Q_INVOKABLE void removeBackups();

    // The application's font at `points`, as a user's font setting would set it.
    Q_INVOKABLE void setFontPointSize(qreal points);
    // The application's font as it was when the harness was made.
    Q_INVOKABLE void restoreFont();
    // The application's layout direction, as a right-to-left language sets it.
    Q_INVOKABLE void setRightToLeft(bool rightToLeft);
    // The program's catalogues for `language` ("de", "sv"; "en" for the source texts), shown at once.
    Q_INVOKABLE void useLanguage(const QString &language);

private:
    QString path() const;

    QFont m_font;
    QTemporaryDir m_dir;
    std::unique_ptr<HostsStore> m_store;
    std::unique_ptr<HostsFileWatcher> m_watcher;
};
