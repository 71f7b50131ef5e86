// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"

// Hands out line and document text, and tests for unsaved edits by the document's own answer
// before comparing with the baseline.
const QString &HostsStore::Line::text() const
{
    // Static because the caller gets a reference, which must outlive this call.
    static const QString emptyText;
    return isEntry() ? emptyText : std::get<QString>(m_value);
}

QString HostsStore::serialized() const
{
    return m_document.serialized();
}

bool HostsStore::hasUnsavedChanges() const
{
    if (m_baselineIsParsedText) {
        switch (m_document.differenceFromParsedText()) {
        case HostsDocument::Difference::None:
            return false;
        case HostsDocument::Difference::Some:
            return true;
        case HostsDocument::Difference::Unknown:
            // Undecided here, so the comparison with m_baseline below settles it.
            break;
        }
    }
    return !m_document.writes(m_baseline);
}
