// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class HostsStore;
class QWindow;

// Hands the pages that the C library keeps of freed memory back to the system a second after each load of
// `store` has replaced its document, for as long as `store` lives.
//
// A load of a large file allocates arrays of megabytes (the text, the entry records, the indexes) and frees
// the previous document's. glibc maps large blocks on their own, but after the first of them is freed it
// raises the size from which it does so to that block's, up to 32 MiB, and later arrays are carved from the
// heap, whose freed pages it keeps: with a large file the program stayed larger after each reload. Holding
// that size instead sent the per-key arrays of the search through new mappings on every key, a delay felt
// in typing; trimming once after a load costs nothing while the panel is used.
// Elsewhere this does nothing.
void releaseFreedMemoryAfterLoads(HostsStore *store);

// The same a second after `window` hides, for as long as it lives: what it freed as it closed (the search's
// text for a long list, tens of megabytes gathered on a pool thread and searched into on every key) goes back
// to the system instead of staying with the program until the next load.
void releaseFreedMemoryAfterHiding(QWindow *window);
