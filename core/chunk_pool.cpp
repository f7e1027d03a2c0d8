#include "core/chunk_pool.h"

#include "core/huge_page_memory.h"
#include "core/memory_poisoning.h"

#include <algorithm>
#include <cstdlib>

namespace orvel {

namespace {

const ChunkPool::Allocator g_systemAllocator = {&std::malloc, &std::free};
const ChunkPool::Allocator* g_allocator = &g_systemAllocator;

// Process-wide spare chunks, shared by all pools.
ChunkPool::Chunk* g_spareChunks = nullptr;
unsigned g_spareCount = 0;

// Process-wide spare regions. Their addresses are held here and not in the regions, whose memory the
// kernel may have taken back.
void* g_spareRegions[ChunkPool::maxSpareRegions];
unsigned g_spareRegionCount = 0;

} // namespace

unsigned log2RoundedUp(unsigned n)
{
    unsigned k = 0;
    while (k < 32 && (std::uint64_t(1) << k) < n)
        ++k;
    return k;
}

void ChunkPool::setAllocator(const Allocator* allocator)
{
    g_allocator = allocator ? allocator : &g_systemAllocator;
}

void ChunkPool::init(const char* name, unsigned size, unsigned alignment)
{
    (void)name;
    (void)size;
    if (!alignment)
        alignment = 8;
    m_mask = (std::uintptr_t(1) << log2RoundedUp(alignment)) - 1;
    m_chunkSize = chunkSize;
    const std::uintptr_t self = alignUp(reinterpret_cast<std::uintptr_t>(&m_first + 1));
    m_first = Chunk {nullptr, self, self, self};
    m_current = &m_first;
}

void ChunkPool::linkAfterCurrent(Chunk* previousCurrent, Chunk* chunk)
{
    chunk->next = previousCurrent->next;
    previousCurrent->next = chunk;
    m_current = chunk;
}

void* ChunkPool::allocateBeyondCurrent(std::size_t count)
{
    const std::uintptr_t n = alignUp(count);
    if (n < count)
        return nullptr; // the rounding overflowed

    for (Chunk* chunk = m_current; chunk; chunk = chunk->next) {
        if (n <= chunk->limit - chunk->avail) {
            const std::uintptr_t result = chunk->avail;
            chunk->avail += n;
            m_current = chunk;
            return reinterpret_cast<void*>(result);
        }
    }

    Chunk* const previousCurrent = m_current;
    Chunk* chunk = nullptr;
    if (m_heapChunks >= heapChunkLimit && n <= hugePageSize - headerSize - m_mask)
        chunk = newRegionChunk();
    if (!chunk)
        chunk = newHeapChunk(n);
    if (!chunk)
        return nullptr;
    chunk->avail = chunk->base + n;
    linkAfterCurrent(previousCurrent, chunk);
    return reinterpret_cast<void*>(chunk->base);
}

ChunkPool::Chunk* ChunkPool::newHeapChunk(std::uintptr_t n)
{
    for (Chunk** link = &g_spareChunks; *link; link = &(*link)->next) {
        Chunk* chunk = *link;
        if (n <= chunk->limit - chunk->base) {
            *link = chunk->next;
            --g_spareCount;
            ++m_heapChunks;
            return chunk;
        }
    }

    const std::size_t payload = std::max<std::size_t>(n, m_chunkSize);
    if (payload > SIZE_MAX - m_mask - headerSize)
        return nullptr;
    const std::size_t total = payload + m_mask + headerSize;
    void* memory = g_allocator->allocate(total);
    if (!memory)
        return nullptr;
    ++m_heapChunks;
    return chunkAt(memory, total, false);
}

ChunkPool::Chunk* ChunkPool::newRegionChunk()
{
    void* memory = g_spareRegionCount ? g_spareRegions[--g_spareRegionCount] : mapHugePageMemory(hugePageSize);
    if (!memory)
        return nullptr;
    return chunkAt(memory, hugePageSize, true);
}

ChunkPool::Chunk* ChunkPool::chunkAt(void* memory, std::uintptr_t size, bool region) const
{
    Chunk* chunk = static_cast<Chunk*>(memory);
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(memory);
    chunk->limit = start + size;
    chunk->base = alignUp(start + headerSize);
    chunk->region = region;
    return chunk;
}

void ChunkPool::keepOrUnmapRegion(Chunk* chunk)
{
    if (g_spareRegionCount == maxSpareRegions) {
        unmapHugePageMemory(chunk, hugePageSize);
        return;
    }
    // As the node pool's regions: the first one kept stays as it is, so that a page that comes and goes
    // at a script's pace costs no system call; the others the kernel may take back under pressure.
    if (g_spareRegionCount > 0)
        discardHugePageMemory(chunk, hugePageSize);
    g_spareRegions[g_spareRegionCount++] = chunk;
}

void ChunkPool::release()
{
    Chunk* chain = m_first.next;
    if (!chain)
        return;
    // Blocks a user of the pool poisoned as freed are whole memory again, for the next pool or the allocator.
    // Regions leave the chain for their own spare list.
    for (Chunk** link = &chain; *link;) {
        Chunk* chunk = *link;
        ORVEL_UNPOISON_MEMORY(reinterpret_cast<void*>(chunk->base), chunk->limit - chunk->base);
        if (chunk->region) {
            *link = chunk->next;
            keepOrUnmapRegion(chunk);
        } else {
            link = &chunk->next;
        }
    }
    m_first.next = nullptr;
    m_current = &m_first;
    m_heapChunks = 0;
    if (chain && g_spareCount < maxSpareChunks) {
        // The leading run of the chain tops the spare list up; the rest is freed at once.
        Chunk* last = chain;
        unsigned kept = 1;
        while (last->next && g_spareCount + kept < maxSpareChunks) {
            last = last->next;
            ++kept;
        }
        Chunk* rest = last->next;
        last->next = g_spareChunks;
        g_spareChunks = chain;
        g_spareCount += kept;
        chain = rest;
    }
    while (chain) {
        Chunk* next = chain->next;
        g_allocator->free(chain);
        chain = next;
    }
}

void ChunkPool::finishAll()
{
    while (g_spareChunks) {
        Chunk* next = g_spareChunks->next;
        g_allocator->free(g_spareChunks);
        g_spareChunks = next;
    }
    g_spareCount = 0;
    // Spare regions outlive the engine's global state, as the node pool's do: a host that closes its last part
    // and opens another finds them again rather than faulting a large page's render tree in afresh. Meanwhile
    // none of their memory is kept from the kernel.
    if (g_spareRegionCount > 0)
        discardHugePageMemory(g_spareRegions[0], hugePageSize);
}

unsigned ChunkPool::spareChunkCount()
{
    return g_spareCount;
}

unsigned ChunkPool::spareRegionCount()
{
    return g_spareRegionCount;
}

unsigned ChunkPool::regionCount() const
{
    unsigned count = 0;
    for (const Chunk* chunk = m_first.next; chunk; chunk = chunk->next)
        count += chunk->region;
    return count;
}

unsigned ChunkPool::chunkCount() const
{
    unsigned count = 0;
    for (const Chunk* chunk = m_first.next; chunk; chunk = chunk->next)
        ++count;
    return count;
}

} // namespace orvel
