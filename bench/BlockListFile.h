// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The path of a generated hosts file with exactly `mappings` mappings in the style of a downloaded block
// list. Each size is written once per run, into a temporary folder removed at exit.
const QString &blockListFile(int mappings);

// The same file with one hostname on every line of the block list in place of a new one on each, as a
// block list that maps every name it merged to one sink host would be.
const QString &oneNameBlockListFile(int mappings);

// Writes such a file to `path`; false when it cannot be written.
bool writeBlockList(const QString &path, int mappings);
