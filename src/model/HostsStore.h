// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HostEntry.h"
#include "model/HostsDocument.h"
#include "model/HostsStoreEnvironment.h"
#include "model/StagedEdits.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <memory>
#include <optional>
#include <variant>

// The single owner of the in-memory model of the hosts file, a HostsDocument. Six fields are published: each
// assignment emits its signal, even when the value did not change; lines, entries and order are read from the
// document. After each edit the store also tells where the entry moved, left or arrived in its display list,
// and after a load that the document was replaced, so that views follow without comparing lists.
class HostsStore : public QObject {
    Q_OBJECT
public:
    // One line of the file: its exact text, or the id of the mapping it holds.
    class Line {
    public:
        static Line raw(QString text) { return Line(std::move(text)); }
        static Line entry(QUuid id) { return Line(id); }

        bool isEntry() const { return std::holds_alternative<QUuid>(m_value); }
        // The text of a raw line; empty for an entry line.
        const QString &text() const;
        // The entry's id; null for a raw line.
        QUuid entryId() const { return isEntry() ? std::get<QUuid>(m_value) : QUuid(); }

    private:
        explicit Line(std::variant<QString, QUuid> value)
            : m_value(std::move(value))
        {}
        std::variant<QString, QUuid> m_value;
    };

    using EntryTable = HostsDocument::Entries;

    // What writes the file for the store and reads the backups it restores, attached by whoever creates the
    // store (the program, a test). apply() and restoreBackup() hand on to it.
    class Workflow {
    public:
        virtual ~Workflow() = default;
        // Writes the staged edits, through the store's apply operations below.
        virtual void apply() = 0;
        // The text of the backup at `path`; nothing when a restore must refuse it.
        virtual std::optional<QString> backupText(const QString &path) const = 0;
    };

    Q_PROPERTY(QList<HostsStore::Line> lines READ lines NOTIFY linesChanged)
    Q_PROPERTY(EntryTable entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(QList<QUuid> order READ order NOTIFY orderChanged)
    Q_PROPERTY(QString baseline READ baseline NOTIFY baselineChanged)
    Q_PROPERTY(bool isApplying READ isApplying NOTIFY isApplyingChanged)
    // A string while there is a message, undefined in QML (an invalid QVariant) while there is none.
    Q_PROPERTY(QVariant lastError READ lastErrorValue NOTIFY lastErrorChanged)

    // Derived values for bindings, notified once at the end of every operation that assigned lines, entries,
    // order or baseline, so that a binding is evaluated once per edit or load rather than once per field.
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY documentChanged)
    Q_PROPERTY(int customCount READ customCount NOTIFY documentChanged)
    Q_PROPERTY(int activeCustomCount READ activeCustomCount NOTIFY documentChanged)
    Q_PROPERTY(int systemCount READ systemCount NOTIFY documentChanged)

    // The file no longer holds what was loaded while edits are staged: found by apply() or on a change
    // another program made to it. Cleared by the next load.
    Q_PROPERTY(bool hasConflict READ hasConflict NOTIFY hasConflictChanged)

    // Why the text the model would write cannot be written, for the views to say before Apply is tried:
    // "This file is too large for Vandrell to write (3.0 MB; the limit is 200 KB)." while it is over the write
    // limit, empty otherwise.
    Q_PROPERTY(QString writeLimitMessage READ writeLimitMessage NOTIFY documentChanged)

    // Where the backups taken before each write go.
    Q_PROPERTY(QString backupsFolder READ backupsFolder CONSTANT)

    // Loads the file at once.
    explicit HostsStore(HostsStoreEnvironment environment = {}, QObject *parent = nullptr);
    ~HostsStore() override;

    // lines and order are built from the document on the first call after they changed and kept until
    // they change again, which costs their memory only to callers that ask (views read the document);
    // entries hands out values.
    const QList<Line> &lines() const;
    Q_SIGNAL void linesChanged();
    EntryTable entries() const { return m_document.entries(); }
    Q_SIGNAL void entriesChanged();
    const QList<QUuid> &order() const;
    Q_SIGNAL void orderChanged();
    // Made from the UTF-8 text held on the first call after it changed.
    const QString &baseline() const;
    Q_SIGNAL void baselineChanged();
    bool isApplying() const { return m_isApplying; }
    Q_SIGNAL void isApplyingChanged();
    const std::optional<QString> &lastError() const { return m_lastError; }
    QVariant lastErrorValue() const { return m_lastError ? QVariant(*m_lastError) : QVariant(); }
    Q_SIGNAL void lastErrorChanged();
    bool hasConflict() const { return m_hasConflict; }
    Q_SIGNAL void hasConflictChanged();

    Q_SIGNAL void documentChanged();

    const HostsDocument &document() const { return m_document; }
    // What an edit did to a display list, sent after the published fields' signals of toggle, remove and add
    // and before documentChanged. Rows are those of HostsDocument::customOrder() or systemSlots(): the entry
    // moved from one row to another (the same row when it changed in place), left a row, or arrived at one.
    Q_SIGNAL void entryMoved(HostsDocument::List list, const QUuid &id, int from, int to);
    Q_SIGNAL void entryRemoved(HostsDocument::List list, const QUuid &id, int row);
    Q_SIGNAL void entryInserted(HostsDocument::List list, const QUuid &id, int row);
    // The document was replaced by a load, or its display list sorted anew under a new locale. `previous`
    // is the document the views followed until now (it may be document() itself), valid during the call
    // only. Sent after the published fields' signals and before documentChanged.
    Q_SIGNAL void documentReplaced(const HostsDocument &previous);

    const HostsStoreEnvironment &environment() const { return m_environment; }
    // The environment's backups folder, or "Vandrell/Backups" under the user's data location (empty when
    // the system reports no such location).
    QString backupsFolder() const;

    // Re-reads the file and rebuilds the model; on failure only lastError changes.
    Q_INVOKABLE void load();
    // The same, keeping the staged edits: each switch and removal is made again where the line it was made
    // on is still there unchanged, each added mapping where none of its names is mapped by now, and
    // lastError says which could not be ("2 of 3 changes kept; nas.home was changed by another program.").
    // A staged backup stays staged as it is. Writes nothing. Does nothing while an apply runs, whose own
    // reload keeps the edits made meanwhile in the same way.
    Q_INVOKABLE void reloadKeepingEdits();
    // Another program may have changed the file: with nothing staged it is loaded again; with edits staged,
    // a file that no longer holds what was loaded is the conflict (hasConflict, and apply()'s message). While
    // an apply runs, this waits for its end and its reload.
    Q_INVOKABLE void noticeFileChange();

    // Reports that the desktop has no program to open the hosts file with: lastError becomes "No program is
    // set to open text files." until a later load or apply clears it. Nothing else changes.
    Q_INVOKABLE void reportNoTextEditor();
    // Reports that the autostart entry at `path` could not be written or removed, for the system's
    // `reason`. Nothing else changes.
    void reportStartAtLoginFailure(const QString &path, const QString &reason);

    // Entry lists as values, built on every read from the document, which keeps the display order between
    // reads and counts as it goes.
    QList<HostEntry> orderedEntries() const;
    QList<HostEntry> customEntries() const;
    QList<HostEntry> systemEntries() const;
    int activeCustomCount() const;
    int customCount() const;
    int systemCount() const;

    // The complete text of the file as the model would write it, ending in exactly one line feed.
    Q_INVOKABLE QString serialized() const;
    // serialized() differs from baseline.
    bool hasUnsavedChanges() const;
    const QString &writeLimitMessage() const;

    // Staged edits. toggle and remove ignore unknown ids and system entries; add returns whether a mapping
    // was created from the hostnames not mapped yet.
    Q_INVOKABLE void toggle(const QUuid &id);
    Q_INVOKABLE void remove(const QUuid &id);
    Q_INVOKABLE bool add(const QString &ip, const QStringList &hostnames);
    // For each of `hostnames`, whether add would leave it out: a name mapped already, or any name of a
    // mapping that would hold built-in names only (it would be locked once applied). When every name is
    // left out, add refuses.
    Q_INVOKABLE QList<bool> refusedByAdd(const QStringList &hostnames) const;

    // Writes the staged edits through the workflow's privileged writer. Returns at once; the outcome shows in
    // isApplying, lastError and the reloaded model. Without a workflow nothing is written.
    Q_INVOKABLE void apply();

    // Stages the text of the backup at `path` as the new content of the file, as if every line had been
    // edited to read so: baseline and the text loaded from disk stay, so Discard returns to the disk and
    // apply() writes it through the usual checks. A backup that cannot be read as UTF-8 stages nothing and
    // sets lastError, as does any backup without a workflow to read it.
    Q_INVOKABLE void restoreBackup(const QString &path);

    // Attaches the workflow that apply() and restoreBackup() hand on to, replacing any before it.
    void setWorkflow(std::unique_ptr<Workflow> workflow);

    // The operations an apply is made of, for the workflow.
    // The text of the file as last loaded, which the write must still find there; the UTF-8 bytes read are
    // held, and the string is made on the first call after they changed.
    const QString &loadedDiskText() const;
    const QByteArray &loadedDiskUtf8() const { return m_loadedDiskText; }
    // The file no longer holds that text: hasConflict, and lastError says to load it again.
    void reportConflict();
    // isApplying, and no message, until endApply.
    void beginApply();
    // The write is about to start: the edits made from now until endApply are kept over the reload after it.
    void beginWrite();
    // After a successful write: loads the file written, keeping the edits made while it ran.
    void reloadAfterWrite();
    // Ends the apply with the message of its failure, or none for a write made or a dialog dismissed; then
    // sees to a change of the file noticed while it ran.
    void endApply(std::optional<QString> failureMessage);

private:
    void setBaseline(QByteArray baseline);
    void setLoadedDiskText(QByteArray text);
    void setApplying(bool applying);
    void setLastError(std::optional<QString> message);

    // The file's text in UTF-8; `known` itself when the file holds exactly that text.
    std::optional<QByteArray> readHostsFile(const QByteArray &known) const;
    // Replaces the document by one parsed from the text of a whole file, with new ids, and tells lines,
    // entries and order. Gives the document replaced, for documentReplaced once the operation is done; nothing
    // (and no change) when the text is too long to parse.
    std::optional<HostsDocument> setModelFrom(const QString &text);
    // Replaces the document by one parsed from `text` with `edits` made again on it, as a load does; baseline
    // and the loaded text are those of `text`. False, changing nothing, when the text is too long to parse.
    bool reloadWith(QByteArray text, const QList<StagedEdit> &edits);
    // Before a switch or removal during a write, takes the entry's state as the write took it.
    void noteEditDuringWrite(const QUuid &id);
    void setConflict(bool conflict);
    static QString keptEditsMessage(qsizetype total, const StagedEdits::Outcome &outcome);
    // Sorts the display list anew when the locale changed since it was worked out, and tells the views, so
    // that an edit's rows are those the views show.
    void resortIfLocaleChanged();

    HostsStoreEnvironment m_environment;
    HostsDocument m_document;
    // In UTF-8, as the document's text; the strings handed out are made from them when asked for.
    QByteArray m_baseline;
    mutable std::optional<QString> m_baselineString;
    // baseline is the serialisation of the document as parsed by the last load, so that the document's
    // own count of its edits mostly answers the unsaved-changes test.
    bool m_baselineIsParsedText = false;
    mutable std::optional<QList<Line>> m_lines;
    mutable std::optional<QList<QUuid>> m_order;
    // Worked out on the first read after the document changed.
    mutable std::optional<QString> m_writeLimitMessage;
    bool m_isApplying = false;
    std::optional<QString> m_lastError;
    bool m_hasConflict = false;
    // While a write runs: the state it took the entries edited since in, and whether the file may have
    // changed meanwhile.
    std::optional<EditsSinceWrite> m_editsSinceWrite;
    bool m_changeNoticedDuringWrite = false;
    QByteArray m_loadedDiskText;
    mutable std::optional<QString> m_loadedDiskString;
    // Last, so that it goes first, while the store it works on is whole.
    std::unique_ptr<Workflow> m_workflow;
};
