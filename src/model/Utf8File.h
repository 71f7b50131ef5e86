// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The whole file decoded as strict UTF-8, or nothing when it is missing, unreadable or not valid UTF-8.
// A byte-order mark is kept as U+FEFF, so that valid text maps back to exactly the bytes read.
std::optional<QString> readUtf8File(const QString &path);

// The same, but when the file holds exactly the UTF-8 bytes of `known`, `known` itself (shared, not a copy):
// the file is compared with it piece by piece and decoded only where it differs. A file read again unchanged
// costs neither its bytes nor a second text in memory.
std::optional<QString> readUtf8File(const QString &path, const QString &known);

// The whole file's bytes when they are strict UTF-8 (as readUtf8File decodes them), or nothing, without
// decoding them: the text as the document holds it.
std::optional<QByteArray> readUtf8Bytes(const QString &path);

// The same, but when the file holds exactly the bytes of `known`, `known` itself (shared, not a copy), found
// by comparing the file with it piece by piece.
std::optional<QByteArray> readUtf8Bytes(const QString &path, const QByteArray &known);
