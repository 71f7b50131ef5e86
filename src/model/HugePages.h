// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Asks the kernel to back the pages of a large block about to be written in full with transparent huge
// pages where it offers them on request (Linux): a fresh block is otherwise filled by one page fault for
// every small page, which costs several times the writing itself. Below one huge page it changes nothing.
void adviseHugePages(const void *data, std::size_t bytes);

// Blocks of this size or more are mapped on their own, aligned to and backed by huge pages where the
// kernel offers them; smaller ones come from the heap.
inline constexpr std::size_t largeBlockBytes = 4 * 1024 * 1024;
void *mapLargeBlock(std::size_t bytes);
void unmapLargeBlock(void *block, std::size_t bytes);

// An allocator for the document's large arrays. Through malloc, a large block lands wherever the heap's
// history puts it: fresh pages mapped one small page at a time, or a reused stretch of the heap in small
// pages that a table probed at random misses the address cache on; a large load took a tenth longer after
// other work in the process than alone. Mapped on their own, the blocks behave the same whatever ran before,
// and unmapping them is cheap.
template<typename T> struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() = default;
    template<typename U> LargeBlockAllocator(const LargeBlockAllocator<U> &) noexcept {}

    T *allocate(std::size_t count)
    {
        if (count * sizeof(T) < largeBlockBytes)
            return std::allocator<T>().allocate(count);
        return static_cast<T *>(mapLargeBlock(count * sizeof(T)));
    }
    void deallocate(T *block, std::size_t count) noexcept
    {
        if (count * sizeof(T) < largeBlockBytes)
            std::allocator<T>().deallocate(block, count);
        else
            unmapLargeBlock(block, count * sizeof(T));
    }

    template<typename U> bool operator==(const LargeBlockAllocator<U> &) const noexcept { return true; }
};

template<typename T> using LargeArray = std::vector<T, LargeBlockAllocator<T>>;
