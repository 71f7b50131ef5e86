// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Bytes currently allocated through malloc, including the large blocks it maps on its own.
std::size_t heapBytesInUse();

// Resident set size of the process, from /proc/self/statm.
std::size_t residentBytes();

// Hands freed heap memory back to the system, so that a following resident-size delta shows new memory.
void releaseFreeHeap();

// The highest resident set size of the process so far (VmHWM in /proc/self/status).
std::size_t peakResidentBytes();

// Starts the highest resident set size again from the resident set size now (Linux 4.0 and later).
void resetPeakResident();

// Minor page faults of the process so far (getrusage).
long minorPageFaults();
