// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Has the C library's allocator hand the pages of every large block back to the system when the block is
// freed. Call once, before the store loads.
//
// A load of a large file allocates arrays of megabytes (the text, the entry records, the indexes) and frees
// the previous document's on every reload. glibc serves blocks from 128 KiB up with mappings of their own,
// but raises that bound to the size of each such block freed, up to 32 MiB: after the first reload the next
// ones carve their arrays out of the heap, whose freed pages it keeps. With 1,000,000 mappings the program
// then stayed 25 to 40 MB larger after each reload. Elsewhere this does nothing.
void releaseLargeBlocksWhenFreed();
