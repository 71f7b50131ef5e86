// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUuid>

#include <array>

// Random version 4 UUIDs from Qt's seeded generator. QUuid::createUuid() reads the system's random source
// on every call, which costs more than the rest of a large file's load; entry ids need uniqueness, not
// unpredictability.
QUuid makeEntryId();

// The same, with the random words drawn in batches: one call of the shared generator, and so one lock of
// it, per 256 ids.
class EntryIdSource {
public:
    QUuid next();

private:
    static constexpr size_t wordsPerId = 4;
    std::array<quint32, 256 * wordsPerId> m_words;
    size_t m_used = m_words.size();
};
