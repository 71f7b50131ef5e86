// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeapRelease.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void releaseLargeBlocksWhenFreed()
{
#if defined(__GLIBC__)
    // Setting the size keeps it where it is. Not glibc's starting 128 KiB: the graphics stack allocates and
    // frees blocks below a megabyte for its frames, and mapping those anew each time cost half as many page
    // faults again as the panel timings took in all.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}
