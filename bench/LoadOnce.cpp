// SPDX-License-Identifier: GPL-3.0-or-later
// One whole process that loads a hosts file as the program does at start, for timing with hyperfine and
// for its peak resident memory:
//
//   vandrell_load PATH                  loads PATH; prints the mappings loaded and the peak resident memory
//   vandrell_load --generate N PATH     writes the benchmarks' block list of N mappings to PATH
#include "BlockListFile.h"
#include "MemoryUsage.h"

#include "model/HostsStore.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--generate") == 0)
        return writeBlockList(QString::fromLocal8Bit(argv[3]), std::atoi(argv[2])) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: vandrell_load PATH | vandrell_load --generate MAPPINGS PATH\n");
        return 2;
    }
    const HostsStore store(HostsStoreEnvironment{.hostsPath = QString::fromLocal8Bit(argv[1])});
    if (store.lastError()) {
        std::fprintf(stderr, "vandrell_load: %s\n", qPrintable(*store.lastError()));
        return 1;
    }
    std::printf("mappings %lld, peak resident %.1f MB\n", static_cast<long long>(store.document().entryCount()),
                double(peakResidentBytes()) / 1e6);
    return 0;
}
