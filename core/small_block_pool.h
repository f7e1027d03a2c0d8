#ifndef ORVEL_CORE_SMALL_BLOCK_POOL_H
#define ORVEL_CORE_SMALL_BLOCK_POOL_H

#include "core/huge_page_memory.h"
#include "core/orvel_export.h"

#include <cstddef>

namespace orvel {

// Blocks for the objects a page makes by the hundred thousand and frees nearly all at once: nodes,
// their attribute maps, text bodies. Blocks of one size (a multiple of 16, with the 8-byte word in
// front of each) come from pages of that size only; each page keeps its own freed blocks and a count
// of those still out. A page whose blocks are all back starts over from its beginning, so the tree of
// the next document is laid out in the order it is built, as on a fresh heap, and not scattered over
// the holes of the last one; beyond a few spare pages, emptied pages go back to their region.
// Pages are cut from regions of 2 MiB, aligned to their size and advised for transparent huge pages: the
// nodes of a large document, their maps and texts then sit under a few translation entries rather than one
// for every 4 KiB, which is what a script touching nodes spread through such a document pays for. A region
// none of whose pages is in use is kept for the next document, up to maxSpareRegions of them, its memory
// left to the kernel to take back when it needs it; beyond those it goes back to the system.
// The word in front of a block names its page, so a block is freed without being told its size, as
// operator delete is; a request beyond largestPooledSize gets a heap block with a null word.
// Not thread-safe: like the reference counts of the bodies it serves, it belongs to the GUI thread.
class ORVEL_EXPORT SmallBlockPool {
public:
    static constexpr std::size_t largestPooledSize = 256;
    static constexpr std::size_t pageSize = 32768;
    static constexpr unsigned maxSparePages = 32;
    static constexpr std::size_t regionSize = hugePageSize;
    static constexpr unsigned pagesPerRegion = unsigned(regionSize / pageSize);
    // 128 MiB. A large document's tree takes some forty regions, and a larger one more; the next one is cut
    // from the kept ones instead of from new mappings, whose huge pages the kernel would fault in and clear
    // one at a time while the page loads (milliseconds each under a hypervisor). What all but one of the kept
    // regions hold is the kernel's to take back whenever it needs memory: the bound costs address space.
    static constexpr unsigned maxSpareRegions = 64;

    SmallBlockPool() = default;
    // Gives every page back: blocks still out go with them.
    ~SmallBlockPool();
    SmallBlockPool(const SmallBlockPool&) = delete;
    SmallBlockPool& operator=(const SmallBlockPool&) = delete;

    // At least size bytes, aligned to 16; throws std::bad_alloc when memory runs out.
    void* allocate(std::size_t size);
    // Any block of this pool; null is ignored.
    void free(void* block);

    // Pages held, in use or spare.
    unsigned pageCount() const { return m_pageCount; }
    unsigned sparePageCount() const { return m_spareCount; }
    // Regions mapped, in use or spare.
    unsigned regionCount() const { return m_regionCount; }
    unsigned spareRegionCount() const { return m_spareRegionCount; }

    // The process-wide pool behind the classes that allocate through it. Under the address sanitizer
    // these go straight to the heap, so that every node and text body stays visible to its leak and
    // use-after-free checks.
    static void* allocateShared(std::size_t size);
    static void freeShared(void* block);

private:
    struct Page;
    struct Region;
    struct Block {
        // The block's page while it is out; the next freed block of the page while it waits.
        union {
            Page* page;
            Block* nextFree;
        };
    };
    static_assert(sizeof(Block) == 8, "a block's word is 8 bytes");
    static constexpr unsigned classCount = (largestPooledSize + sizeof(Block) + 15) / 16 + 1;

    static constexpr std::size_t firstBlockOffset();
    // A block of the page, or null when it has none left.
    inline void* takeBlock(Page* page);
    void* allocateSlow(unsigned sizeClass);
    Page* newPage(unsigned sizeClass);
    void pageEmptied(Page* page);
    void listWithRoom(Page* page);
    void unlistWithRoom(Page* page);
    void dropPage(Page* page);
    Page* takeRegionPage();
    void keepSpareRegion(Region* region);
    void unmapRegion(Region* region);

    // Per size class: the page blocks come from, and the others that have freed blocks.
    Page* m_current[classCount] = {};
    Page* m_withRoom[classCount] = {};
    Page* m_allPages = nullptr;
    Page* m_sparePages = nullptr;
    Region* m_regions = nullptr;
    unsigned m_pageCount = 0;
    unsigned m_spareCount = 0;
    unsigned m_regionCount = 0;
    unsigned m_spareRegionCount = 0;
};

} // namespace orvel

#endif
