// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The store's benchmarks on the generated block lists, with the mapping count as the argument.
void registerBlockListBenchmarks();

// The same benchmarks on one given hosts file, each named with the suffix "/file".
void registerHostsFileBenchmarks(const QString &path);
