// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TextArena.h"

#include <algorithm>
#include <cstring>

QString TextArena::tail(const QString &stored, qsizetype from)
{
    if (!stored.data_ptr().isMutable())
        return stored.sliced(from); // raw data has no buffer to share
    QString tail = stored;
    QString::DataPointer &shared = tail.data_ptr();
    shared.setBegin(shared.data() + from);
    shared.size -= from;
    return tail;
}

QString TextArena::add(QStringView text)
{
    const qsizetype needed = text.size() + 1;
    if (!m_chunk.isMutable() || m_used + needed > m_chunk.constAllocatedCapacity()) {
        // A text longer than a chunk gets a buffer of its own size.
        auto [header, data] = QTypedArrayData<char16_t>::allocate(std::max(chunkSize, needed));
        m_chunk = QString::DataPointer(header, data, 0);
        m_used = 0;
    }

    char16_t *start = m_chunk.data() + m_used;
    if (!text.isEmpty())
        std::memcpy(start, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    start[text.size()] = u'\0';
    m_used += needed;

    m_chunk.d_ptr()->ref();
    return QString(QString::DataPointer(m_chunk.d_ptr(), start, text.size()));
}
