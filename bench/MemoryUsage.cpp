// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryUsage.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>

// Reads the process's own memory figures afresh from glibc and the kernel on each call, keeping no
// state between calls.
std::size_t heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // uordblks leaves out the blocks malloc gets through mmap; hblkhd adds them.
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
    // The 0 leaves no spare room at the top of the heap.
    malloc_trim(0);
}

std::size_t peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // stoull skips the blanks after the six-character label and stops before the unit: "VmHWM:
        // 2048 kB" gives 2097152.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024; // given in kB
    }
    return 0;
}

void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

long minorPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}
