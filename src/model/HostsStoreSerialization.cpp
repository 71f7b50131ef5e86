// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HostsStore.h"

#include "model/WriteLimit.h"

// Answers questions about the text the store would write: what it is, whether it differs from the
// baseline, and whether it is too large.
const QString &HostsStore::Line::text() const
{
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
        // Undecided: the full comparison with the baseline below settles it.
        case HostsDocument::Difference::Unknown:
            break;
        }
    }
    return !m_document.writes(m_baseline);
}

const QString &HostsStore::writeLimitMessage() const
{
    // Measured once and kept until reset: an empty string records a size that fits, exactly
    // maxBytes included.
    if (!m_writeLimitMessage) {
        const qsizetype size = m_document.serializedUtf8Size();
        m_writeLimitMessage = size > WriteLimit::maxBytes ? WriteLimit::message(size) : QString();
    }
    return *m_writeLimitMessage;
}
