#ifndef ORVEL_CORE_CHUNK_POOL_H
#define ORVEL_CORE_CHUNK_POOL_H

#include <cstddef>
#include <cstdint>

namespace orvel {

// The smallest k with 2^k >= n.
unsigned log2RoundedUp(unsigned n);

// Bump allocator over 8192-byte chunks from malloc. Single allocations are never freed;
// whole chunks go back to one process-wide list of at most 50 spare chunks when a pool is
// released, so documents that come and go reuse the same memory.
// A pool that has grown past heapChunkLimit chunks serves a large document: its further chunks are
// regions of hugePageSize bytes, aligned and advised for huge pages. Layout walks the render objects
// and line boxes of such a document over and over; in regions they sit under a few translation
// entries, one after the other in the order they were made, where heap chunks put them under one
// entry per 4 KiB, between the heap's other blocks. Released regions are kept for the next large
// document, up to maxSpareRegions, their memory left to the kernel to take back when it needs it.
class ChunkPool {
public:
    struct Chunk {
        Chunk* next;
        std::uintptr_t base;
        std::uintptr_t limit;
        std::uintptr_t avail;
        bool region;
    };
    static_assert(sizeof(Chunk) <= 48, "the chunk header takes 48 bytes");

    static constexpr unsigned chunkSize = 8192;
    static constexpr unsigned headerSize = 48;
    static constexpr unsigned maxSpareChunks = 50;
    // 512 KiB of heap chunks: a page of ordinary size never takes a region.
    static constexpr unsigned heapChunkLimit = 64;
    static constexpr unsigned maxSpareRegions = 64;

    // The allocator under the chunks; replaceable so that tests can count and refuse allocations.
    struct Allocator {
        void* (*allocate)(std::size_t);
        void (*free)(void*);
    };
    static void setAllocator(const Allocator* allocator);

    ChunkPool() { init("", chunkSize, 0); }
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;
    ~ChunkPool() { release(); }

    // The name and the requested size are not used: chunks are always 8192 bytes. An
    // alignment of 0 means 8, the natural alignment of 64-bit objects.
    void init(const char* name, unsigned size, unsigned alignment);
    // count bytes rounded up to the alignment; null when the allocator fails. Render objects and line boxes come
    // here one by one while a page loads, nearly always from room left in the current chunk: that case stays inline.
    void* allocate(std::size_t count)
    {
        const std::uintptr_t n = alignUp(count);
        if (n >= count && n <= m_current->limit - m_current->avail) {
            const std::uintptr_t result = m_current->avail;
            m_current->avail += n;
            return reinterpret_cast<void*>(result);
        }
        return allocateBeyondCurrent(count);
    }
    // Gives every chunk back (to the spare list, up to its limit) and leaves the pool reusable.
    void release();
    static void finishAll();

    static unsigned spareChunkCount();
    static unsigned spareRegionCount();
    unsigned chunkCount() const;
    unsigned regionCount() const;
    std::uintptr_t alignmentMask() const { return m_mask; }

private:
    std::uintptr_t alignUp(std::uintptr_t value) const { return (value + m_mask) & ~m_mask; }
    void linkAfterCurrent(Chunk* previousCurrent, Chunk* chunk);
    void* allocateBeyondCurrent(std::size_t count);
    Chunk* newHeapChunk(std::uintptr_t n);
    Chunk* newRegionChunk();
    // The header of a chunk over size bytes of memory, its payload aligned.
    Chunk* chunkAt(void* memory, std::uintptr_t size, bool region) const;
    static void keepOrUnmapRegion(Chunk* chunk);

    Chunk m_first;
    Chunk* m_current = &m_first;
    unsigned m_chunkSize = chunkSize;
    unsigned m_heapChunks = 0;
    std::uintptr_t m_mask = 7;
};

} // namespace orvel

#endif
