// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Has the C library's allocator hand the pages of every block of a megabyte or more back to the system when
// the block is freed. Call once, before the store loads.
//
// A load of a large file allocates arrays of megabytes (the text, the entry records, the indexes) and frees
// the previous document's on every reload. glibc serves large blocks with mappings of their own, but raises
// the size from which it does so to that of each such block freed, up to 32 MiB: after the first reload the
// next ones carve their arrays out of the heap, whose freed pages it keeps. With 1,000,000 mappings the
// program then stayed 25 to 40 MB larger after each reload. Elsewhere this does nothing.
void releaseLargeBlocksWhenFreed();
