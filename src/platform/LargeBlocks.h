#pragma once

#include <cstddef>
#include <new>

namespace trasovnik {

namespace largeblocks {
// Memory for a large table, in pages the system may back with huge pages where it can, so
// that filling a table of many records does not stop at every 4 KiB page it touches for the
// first time. Blocks below a megabyte come from the usual heap.
void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes) noexcept;
} // namespace largeblocks

// Gives a block back to where largeblocks::allocate took it from.
struct LargeBlockDeleter
{
    std::size_t bytes = 0;
    void operator()(char* block) const noexcept { largeblocks::release(block, bytes); }
};

// An allocator for the vectors that hold every record of a table.
template <typename T> struct LargeBlockAllocator
{
    using value_type = T;

    LargeBlockAllocator() = default;
    template <typename U> LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(largeblocks::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { largeblocks::release(p, n * sizeof(T)); }

    template <typename U> bool operator==(const LargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace trasovnik
