// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryUsage.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

std::size_t heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t totalPages = 0;
    std::size_t residentPages = 0;
    statm >> totalPages >> residentPages;
    return residentPages * std::size_t(sysconf(_SC_PAGESIZE));
}

void releaseFreeHeap()
{
    malloc_trim(0);
}
