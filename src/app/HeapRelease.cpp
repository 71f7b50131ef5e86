// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeapRelease.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void releaseLargeBlocksWhenFreed()
{
#if defined(__GLIBC__)
    // Setting the bound keeps it where it is: glibc's own starting value.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}
