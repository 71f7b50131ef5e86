// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"

#include "model/ConflictMessage.h"
#include "model/TextRules.h"
#include "model/Utf8File.h"

HostsStore::HostsStore(HostsStoreEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
    // Connected first, so that the views that read it on this signal read it anew.
    connect(this, &HostsStore::documentChanged, this, [this] { m_writeLimitMessage.reset(); });
    // Runs before a caller can connect to this store, so the signals of the first load reach only
    // the connection above. A failure is kept in lastError, to be read afterwards.
    load();
}

HostsStore::~HostsStore() = default;

void HostsStore::setWorkflow(std::unique_ptr<Workflow> workflow)
{
    // The assignment destroys the workflow attached before.
    m_workflow = std::move(workflow);
}

QString HostsStore::backupsFolder() const
{
    return m_environment.backupsFolder.isEmpty() ? defaultBackupsFolder() : m_environment.backupsFolder;
}

std::optional<QByteArray> HostsStore::readHostsFile(const QByteArray &known) const
{
    return readUtf8Bytes(m_environment.hostsPath, known);
}

void HostsStore::load()
{
    // Read unchanged, the file hands back the text the document was parsed from rather than a second copy.
    std::optional<QByteArray> text = readHostsFile(m_document.text());
    // The empty edit list makes this a plain load that drops whatever is staged. An unreadable
    // file and one too long to parse end in the same message, with the document left as it was.
    if (!text || !reloadWith(std::move(*text), {}))
        setLastError(tr("Could not read /etc/hosts"));
}

void HostsStore::reportNoTextEditor()
{
    setLastError(tr("No program is set to open text files."));
}

void HostsStore::apply()
{
    if (m_workflow)
        m_workflow->apply();
}

void HostsStore::reportConflict()
{
    setConflict(true);
    setLastError(conflictMessage());
}

void HostsStore::beginApply()
{
    setApplying(true);
    setLastError(std::nullopt);
}

void HostsStore::beginWrite()
{
    // emplace starts a fresh record from the document as it is now, replacing any left from an
    // earlier write.
    m_editsSinceWrite.emplace(m_document);
}

void HostsStore::endApply(std::optional<QString> failureMessage)
{
    m_editsSinceWrite.reset();
    // Without a failure lastError is left alone, so what reloadAfterWrite reported, such as edits
    // it could not keep, stays visible.
    if (failureMessage)
        setLastError(std::move(failureMessage));
    setApplying(false);
    // Comes after isApplying is false, because noticeFileChange waits while an apply runs. The
    // flag is cleared before the call, so a change noted during it is not lost.
    if (std::exchange(m_changeNoticedDuringWrite, false))
        noticeFileChange();
}

void HostsStore::reloadAfterWrite()
{
    // Worked out before the reload, which replaces the document the edits are read from. Without a
    // beginWrite the list is empty and this is a plain load.
    const QList<StagedEdit> edits = m_editsSinceWrite ? m_editsSinceWrite->edits(m_document) : QList<StagedEdit>();
    m_editsSinceWrite.reset();
    std::optional<QByteArray> text = readHostsFile(m_document.text());
    if (!text || !reloadWith(std::move(*text), edits))
        setLastError(tr("Could not read /etc/hosts"));
}

bool HostsStore::reloadWith(QByteArray text, const QList<StagedEdit> &edits)
{
    // The current document keeps answering reads, which the views need while they follow the new one; its
    // hostname index goes to the new document or is dropped.
    std::optional<HostsDocument> document =
        HostsDocument::parse(std::move(text), m_document, SystemNames::ofThisMachine(m_environment.hostName));
    if (!document)
        return false;
    // An unchanged document that already ends in one line feed writes its own text, shared, not copied.
    QByteArray baseline = document->serializedUtf8();
    // The baseline was taken before this replay, so edits made again here still count as unsaved
    // against it.
    const StagedEdits::Outcome outcome = StagedEdits::replay(edits, *document);

    HostsDocument previous = std::exchange(m_document, std::move(*document));
    // Both caches go before the first signal, so a slot that reads lines() or order() builds them
    // from the new document.
    m_lines.reset();
    m_order.reset();
    emit linesChanged();
    emit entriesChanged();
    emit orderChanged();
    setBaseline(std::move(baseline));
    m_baselineIsParsedText = true;
    // The text the document was parsed from, or the equal one it kept from the previous load.
    setLoadedDiskText(m_document.text());
    setConflict(false);
    // With 3 edits and 1 dropped, the message tells that 2 of 3 were kept. With none dropped, any
    // earlier message is cleared.
    setLastError(outcome.dropped.isEmpty() ? std::nullopt
                                           : std::optional<QString>(keptEditsMessage(edits.size(), outcome)));
    emit documentReplaced(previous);
    emit documentChanged();
    return true;
}

void HostsStore::reportStartAtLoginFailure(const QString &path, const QString &reason)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not
    // replaced by the reason.
    setLastError(tr("Start at Login could not be changed: %1: %2").arg(path, reason));
}

// Leaves baseline and the loaded text alone and emits neither documentReplaced nor
// documentChanged; the caller must send those once its operation is done.
std::optional<HostsDocument> HostsStore::setModelFrom(const QString &text)
{
    std::optional<HostsDocument> document =
        HostsDocument::parse(text, m_document, SystemNames::ofThisMachine(m_environment.hostName));
    if (!document)
        return std::nullopt;
    HostsDocument previous = std::exchange(m_document, std::move(*document));
    // The baseline is still that of the last load, so the new document's own edit count, which
    // starts from this text, cannot answer whether there are unsaved changes.
    m_baselineIsParsedText = false;
    m_lines.reset();
    m_order.reset();
    emit linesChanged();
    emit entriesChanged();
    emit orderChanged();
    return previous;
}

const QList<HostsStore::Line> &HostsStore::lines() const
{
    if (m_lines)
        return *m_lines;
    // Filled in place, so the reference returned is to the cache itself and ends with the next
    // reset.
    QList<Line> &lines = m_lines.emplace();
    lines.reserve(m_document.lineCount());
    for (qsizetype i = 0; i < m_document.lineCount(); ++i) {
        if (m_document.isEntryLine(i))
            lines.append(Line::entry(m_document.id(m_document.entryOfLine(i))));
        else
            lines.append(Line::raw(stringOf(m_document.rawLineText(i))));
    }
    return lines;
}

const QList<QUuid> &HostsStore::order() const
{
    if (m_order)
        return *m_order;
    QList<QUuid> &order = m_order.emplace();
    order.reserve(m_document.entryCount());
    // Slots can include ones that are not live: of slots 0, 1 and 2 with 1 not live, the order
    // holds the ids of 0 and 2.
    for (HostsDocument::Slot slot = 0; slot < HostsDocument::Slot(m_document.slotCount()); ++slot) {
        if (m_document.isLive(slot))
            order.append(m_document.id(slot));
    }
    return order;
}

const QString &HostsStore::baseline() const
{
    if (!m_baselineString)
        m_baselineString = stringOfUtf8(m_baseline);
    return *m_baselineString;
}

const QString &HostsStore::loadedDiskText() const
{
    if (!m_loadedDiskString)
        m_loadedDiskString = stringOfUtf8(m_loadedDiskText);
    return *m_loadedDiskString;
}

void HostsStore::setBaseline(QByteArray baseline)
{
    m_baseline = std::move(baseline);
    m_baselineString.reset();
    emit baselineChanged();
}

void HostsStore::setLoadedDiskText(QByteArray text)
{
    m_loadedDiskText = std::move(text);
    m_loadedDiskString.reset();
}

void HostsStore::setApplying(bool applying)
{
    m_isApplying = applying;
    emit isApplyingChanged();
}

void HostsStore::setLastError(std::optional<QString> message)
{
    m_lastError = std::move(message);
    emit lastErrorChanged();
}

void HostsStore::setConflict(bool conflict)
{
    // Unlike the other setters, this one is silent when the value stays the same, as on most
    // loads.
    if (m_hasConflict == conflict)
        return;
    m_hasConflict = conflict;
    emit hasConflictChanged();
}
