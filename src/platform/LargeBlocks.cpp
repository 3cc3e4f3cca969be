#include "platform/LargeBlocks.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/mman.h>

#include <cstdint>
#endif

namespace trasovnik::largeblocks {

namespace {
// Below this a block comes from the heap: huge pages pay off only for many of them.
constexpr std::size_t threshold = std::size_t(1) << 20;
#ifdef Q_OS_LINUX
constexpr std::size_t hugePage = std::size_t(2) << 20;

std::size_t mappedSize(std::size_t bytes)
{
    return (bytes + hugePage - 1) / hugePage * hugePage;
}
#endif
} // namespace

void* allocate(std::size_t bytes)
{
#ifdef Q_OS_LINUX
    if (bytes >= threshold) {
        // Mapped with a huge page of slack, so that the block can start on a huge-page
        // boundary; the slack around it is given back at once.
        const std::size_t size = mappedSize(bytes);
        void* mapped = mmap(nullptr, size + hugePage, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + hugePage - 1) / hugePage * hugePage;
        if (aligned > start)
            munmap(mapped, aligned - start);
        if (const std::size_t tail = start + size + hugePage - (aligned + size))
            munmap(reinterpret_cast<void*>(aligned + size), tail);
        // Only a hint: where huge pages are off, the block is an ordinary mapping.
        madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(aligned);
    }
#endif
    return ::operator new(bytes);
}

void release(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
#ifdef Q_OS_LINUX
    if (bytes >= threshold) {
        munmap(block, mappedSize(bytes));
        return;
    }
#endif
    ::operator delete(block);
}

} // namespace trasovnik::largeblocks
