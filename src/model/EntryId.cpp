// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EntryId.h"

#include <QRandomGenerator>

#include <array>
#include <cstring>

// Draws 128 random bits, then fixes six of them through masks: 0xAB in byte 6 becomes 0x4B, and
// 0xFF in byte 8 becomes 0xBF.
QUuid makeEntryId()
{
    std::array<quint32, 4> words;
    QRandomGenerator::global()->fillRange(words.data(), words.size());
    std::array<char, 16> bytes;
    std::memcpy(bytes.data(), words.data(), bytes.size());
    bytes[6] = char((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = char((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}
