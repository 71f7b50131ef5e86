// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"

// Replaces the model with a backup's text. A null workflow, no text or a text that yields no model
// ends in one error, before either document signal.
void HostsStore::restoreBackup(const QString &path)
{
    std::optional<QString> text = m_workflow ? m_workflow->backupText(path) : std::nullopt;
    std::optional<HostsDocument> previous;
    if (text)
        previous = setModelFrom(std::move(*text));
    if (!previous) {
        setLastError(tr("Could not read the backup."));
        return;
    }
    setLastError(std::nullopt);
    emit documentReplaced(*previous);
    emit documentChanged();
}
