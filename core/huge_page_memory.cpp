/*
 * Gets zeroed memory aligned to 2 MiB from the kernel, and picks between that and the heap for
 * table arrays by their size.
 */
#include "core/huge_page_memory.h"

#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>

namespace orvel {

void* mapHugePageMemory(std::size_t size)
{
    // One huge page more is mapped so that an aligned range fits in it, and the rest is given back.
    const std::size_t span = size + hugePageSize;
    void* mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    char* start = static_cast<char*>(mapped);
    // For a size of 4 MiB mapped at 3 MiB, base is 4 MiB; 1 MiB is unmapped in front and 1 MiB
    // behind.
    char* base
        = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + hugePageSize - 1) & ~(hugePageSize - 1));
    if (base != start)
        ::munmap(start, std::size_t(base - start));
    if (base + size != start + span)
        ::munmap(base + size, std::size_t(start + span - (base + size)));
#ifdef MADV_HUGEPAGE
    ::madvise(base, size, MADV_HUGEPAGE);
#endif
    return base;
}

void unmapHugePageMemory(void* memory, std::size_t size)
{
    if (memory)
        ::munmap(memory, size);
}

// Without MADV_FREE this does nothing, and the old contents stay.
void discardHugePageMemory(void* memory, std::size_t size)
{
#ifdef MADV_FREE
    if (memory)
        ::madvise(memory, size, MADV_FREE);
#else
    (void)memory;
    (void)size;
#endif
}

void* allocateTableArray(std::size_t bytes)
{
    return bytes >= hugePageSize ? mapHugePageMemory(bytes) : std::calloc(bytes, 1);
}

// bytes must be the allocated size, because it alone tells a mapping from a heap block.
void freeTableArray(void* array, std::size_t bytes)
{
    if (bytes >= hugePageSize)
        unmapHugePageMemory(array, bytes);
    else
        std::free(array);
}

} // namespace orvel
