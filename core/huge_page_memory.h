#ifndef ORVEL_CORE_HUGE_PAGE_MEMORY_H
#define ORVEL_CORE_HUGE_PAGE_MEMORY_H

#include "core/orvel_export.h"

#include <cstddef>

namespace orvel {

// Memory a page's scripts reach all over at random, one object in many: pool regions, large lookup tables.
// Mapped aligned to 2 MiB and advised for transparent huge pages, it sits under one translation entry per
// 2 MiB rather than one for every 4 KiB; the kernel backs a huge page only where 2 MiB of the range line
// up with one, so sizes are multiples of hugePageSize.
constexpr std::size_t hugePageSize = std::size_t(2) << 20;

// size bytes of zeroes aligned to hugePageSize, or null when the system has none to give.
ORVEL_EXPORT void* mapHugePageMemory(std::size_t size);
// Gives back a range mapHugePageMemory answered, with the size asked for.
ORVEL_EXPORT void unmapHugePageMemory(void* memory, std::size_t size);
// Tells the kernel that what a range of mapHugePageMemory holds is of no use: it may take the memory back
// whenever it needs it, and a part it took reads as zeroes when touched again. The range stays mapped, and
// a write to a part it did not take keeps that part without a fault.
ORVEL_EXPORT void discardHugePageMemory(void* memory, std::size_t size);

// The zeroed array of a lookup table whose sizes are powers of two: from the heap while it is small, on huge
// pages of its own from hugePageSize on, where a read at random would otherwise want a translation entry of
// its own. Null when memory runs out; freed with the size it was made with.
ORVEL_EXPORT void* allocateTableArray(std::size_t bytes);
ORVEL_EXPORT void freeTableArray(void* array, std::size_t bytes);

} // namespace orvel

#endif
