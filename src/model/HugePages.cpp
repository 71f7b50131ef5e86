// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/HugePages.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

// Rounds addresses and sizes to page bounds so that large blocks can be backed by huge pages. A
// block from mapLargeBlock goes back through unmapLargeBlock with the same byte count, since the
// mapped length is not stored but worked out from it again.
void adviseHugePages([[maybe_unused]] const void *data, [[maybe_unused]] std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t hugePage = 2 * 1024 * 1024;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Rounded inward, the start up and the end down, so that the advice covers only whole pages
    // inside the block.
    const std::uintptr_t begin = (std::uintptr_t(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(data) + bytes) & ~(page - 1);
    if (end >= begin + hugePage)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

namespace {
constexpr std::size_t hugePageBytes = 2 * 1024 * 1024;

std::size_t roundedToHugePages(std::size_t bytes)
{
    return (bytes + hugePageBytes - 1) & ~(hugePageBytes - 1);
}
} // namespace

void *mapLargeBlock(std::size_t bytes)
{
    // Mapped a huge page larger, then cut to a stretch that starts on a huge page.
    const std::size_t size = roundedToHugePages(bytes);
    void *mapped = mmap(nullptr, size + hugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = std::uintptr_t(mapped);
    const std::uintptr_t aligned = (start + hugePageBytes - 1) & ~std::uintptr_t(hugePageBytes - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    // A start 1 MiB past a huge page bound loses 1 MiB in front and 1 MiB here; an aligned one
    // loses the whole spare 2 MiB here.
    if (const std::size_t tail = hugePageBytes - (aligned - start); tail > 0)
        munmap(reinterpret_cast<void *>(aligned + size), tail);
    void *block = reinterpret_cast<void *>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void unmapLargeBlock(void *block, std::size_t bytes)
{
    munmap(block, roundedToHugePages(bytes));
}
