// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Asks the kernel to back the pages of a large block about to be written in full with transparent huge
// pages where it offers them on request (Linux): a fresh block is otherwise filled by one page fault for
// every small page, which costs several times the writing itself. Below one huge page it changes nothing.
void adviseHugePages(const void *data, std::size_t bytes);
