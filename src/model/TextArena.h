// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// Strings made while loading one file, stored back to back in a few large shared buffers. Each string
// handed out is an ordinary implicitly shared QString: it holds a reference to its buffer, its text is
// followed by a NUL like every QString's, and changing it copies it first. A large file then costs a few
// allocations instead of several per line, and its strings lie next to each other in memory. A buffer is
// freed when the last string in it goes.
class TextArena {
public:
    QString add(QStringView text);
    // A string for the end of `stored` from `from` on, sharing its buffer and so its terminating NUL.
    static QString tail(const QString &stored, qsizetype from);

private:
    static constexpr qsizetype chunkSize = 32 * 1024;
    QString::DataPointer m_chunk;
    qsizetype m_used = 0;
};
