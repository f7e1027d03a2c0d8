#include "core/small_block_pool.h"

#include "core/huge_page_memory.h"
#include "core/memory_poisoning.h"

#include <cstdint>
#include <new>

namespace orvel {

struct SmallBlockPool::Page {
    // Every page of the pool, for the destructor.
    Page* allNext;
    Page* allPrevious;
    // In the class's list of pages with room, or in the spare list.
    Page* next;
    Page* previous;
    Block* freeBlocks;
    char* bump;
    char* end;
    Region* region;
    unsigned used;
    unsigned sizeClass;
    bool listed;
};

struct SmallBlockPool::Region {
    char* base;
    Region* next;
    Region* previous;
    // Pages given back to the region, linked through their next.
    Page* freePages;
    unsigned carved; // pages cut from the front so far
    unsigned out; // pages the pool holds
};

namespace {

unsigned sizeClassOf(std::size_t size)
{
    return unsigned((size + 8 + 15) / 16);
}

std::size_t strideOf(unsigned sizeClass)
{
    return std::size_t(sizeClass) * 16;
}

} // namespace

// The first block starts 8 bytes short of a 16-byte boundary, so that with strides of 16 every
// block's payload is 16-byte aligned as a heap block's is.
constexpr std::size_t SmallBlockPool::firstBlockOffset()
{
    return (sizeof(Page) + 8 + 15) / 16 * 16 - 8;
}

SmallBlockPool::~SmallBlockPool()
{
    // Blocks still out go with their regions.
    while (m_regions)
        unmapRegion(m_regions);
    m_spareRegionCount = 0;
}

void* SmallBlockPool::allocate(std::size_t size)
{
    if (size > largestPooledSize) {
        if (size > SIZE_MAX - 16)
            throw std::bad_alloc();
        // 16 bytes in front keep the payload aligned as the pooled ones are.
        char* memory = static_cast<char*>(::operator new(size + 16));
        Block* block = reinterpret_cast<Block*>(memory + 8);
        block->page = nullptr;
        return block + 1;
    }
    const unsigned sizeClass = sizeClassOf(size);
    if (Page* page = m_current[sizeClass]) {
        if (void* block = takeBlock(page))
            return block;
    }
    return allocateSlow(sizeClass);
}

void* SmallBlockPool::takeBlock(Page* page)
{
    const std::size_t stride = strideOf(page->sizeClass);
    Block* block = page->freeBlocks;
    if (block) {
        page->freeBlocks = block->nextFree;
    } else if (std::size_t(page->end - page->bump) >= stride) {
        block = reinterpret_cast<Block*>(page->bump);
        page->bump += stride;
    } else {
        return nullptr;
    }
    ORVEL_UNPOISON_MEMORY(block, stride);
    ++page->used;
    block->page = page;
    return block + 1;
}

void* SmallBlockPool::allocateSlow(unsigned sizeClass)
{
    // The current page is full: it leaves the class's books until one of its blocks comes back.
    Page* page = m_withRoom[sizeClass];
    if (page)
        unlistWithRoom(page);
    else
        page = newPage(sizeClass);
    m_current[sizeClass] = page;
    return takeBlock(page);
}

SmallBlockPool::Page* SmallBlockPool::newPage(unsigned sizeClass)
{
    Page* page = m_sparePages;
    if (page) {
        m_sparePages = page->next;
        --m_spareCount;
        ORVEL_UNPOISON_MEMORY(page, pageSize);
    } else {
        page = takeRegionPage();
        page->allPrevious = nullptr;
        page->allNext = m_allPages;
        if (m_allPages)
            m_allPages->allPrevious = page;
        m_allPages = page;
        ++m_pageCount;
    }
    char* start = reinterpret_cast<char*>(page);
    page->next = nullptr;
    page->previous = nullptr;
    page->freeBlocks = nullptr;
    page->bump = start + firstBlockOffset();
    page->end = start + pageSize;
    page->used = 0;
    page->sizeClass = sizeClass;
    page->listed = false;
    return page;
}

void SmallBlockPool::free(void* pointer)
{
    if (!pointer)
        return;
    Block* block = static_cast<Block*>(pointer) - 1;
    Page* page = block->page;
    if (!page) {
        ::operator delete(reinterpret_cast<char*>(block) - 8);
        return;
    }
    block->nextFree = page->freeBlocks;
    page->freeBlocks = block;
    ORVEL_POISON_MEMORY(pointer, strideOf(page->sizeClass) - sizeof(Block));
    if (--page->used == 0)
        pageEmptied(page);
    else if (!page->listed && page != m_current[page->sizeClass])
        listWithRoom(page);
}

void SmallBlockPool::pageEmptied(Page* page)
{
    // Starting over: the next blocks are handed out in address order.
    page->freeBlocks = nullptr;
    page->bump = reinterpret_cast<char*>(page) + firstBlockOffset();
    if (page == m_current[page->sizeClass])
        return;
    if (page->listed)
        unlistWithRoom(page);
    if (m_spareCount < maxSparePages) {
        page->next = m_sparePages;
        m_sparePages = page;
        ++m_spareCount;
        ORVEL_POISON_MEMORY(reinterpret_cast<char*>(page) + firstBlockOffset(), pageSize - firstBlockOffset());
        return;
    }
    dropPage(page);
}

void SmallBlockPool::listWithRoom(Page* page)
{
    Page*& head = m_withRoom[page->sizeClass];
    page->previous = nullptr;
    page->next = head;
    if (head)
        head->previous = page;
    head = page;
    page->listed = true;
}

void SmallBlockPool::unlistWithRoom(Page* page)
{
    if (page->previous)
        page->previous->next = page->next;
    else
        m_withRoom[page->sizeClass] = page->next;
    if (page->next)
        page->next->previous = page->previous;
    page->next = nullptr;
    page->previous = nullptr;
    page->listed = false;
}

void SmallBlockPool::dropPage(Page* page)
{
    if (page->allPrevious)
        page->allPrevious->allNext = page->allNext;
    else
        m_allPages = page->allNext;
    if (page->allNext)
        page->allNext->allPrevious = page->allPrevious;
    --m_pageCount;
    Region* region = page->region;
    page->next = region->freePages;
    region->freePages = page;
    if (--region->out > 0)
        return;
    // Kept, so that the next document, or a script that builds and drops a large subtree in a loop, does not
    // map a region, fault its huge page in and give it back every time.
    if (m_spareRegionCount < maxSpareRegions)
        keepSpareRegion(region);
    else
        unmapRegion(region);
}

void SmallBlockPool::keepSpareRegion(Region* region)
{
    // Cut again from its start, so that what comes next is laid out in address order; the links of its
    // given-back pages were in their memory, which the kernel may take.
    region->freePages = nullptr;
    region->carved = 0;
    // The first spare region stays as it is: a region that empties and fills again at a script's pace would
    // otherwise cost a system call every time.
    if (m_spareRegionCount > 0)
        discardHugePageMemory(region->base, regionSize);
    ++m_spareRegionCount;
    ORVEL_POISON_MEMORY(region->base, regionSize);
}

SmallBlockPool::Page* SmallBlockPool::takeRegionPage()
{
    Region* region = m_regions;
    while (region && !region->freePages && region->carved == pagesPerRegion)
        region = region->next;
    if (!region) {
        char* base = static_cast<char*>(mapHugePageMemory(regionSize));
        if (!base)
            throw std::bad_alloc();
        region = new Region {base, m_regions, nullptr, nullptr, 0, 0};
        if (m_regions)
            m_regions->previous = region;
        m_regions = region;
        ++m_regionCount;
    } else if (region->out == 0) {
        --m_spareRegionCount;
    }
    Page* page = region->freePages;
    if (page)
        region->freePages = page->next;
    else
        page = reinterpret_cast<Page*>(region->base + std::size_t(region->carved++) * pageSize);
    ORVEL_UNPOISON_MEMORY(page, pageSize);
    ++region->out;
    page->region = region;
    return page;
}

void SmallBlockPool::unmapRegion(Region* region)
{
    if (region->previous)
        region->previous->next = region->next;
    else if (m_regions == region)
        m_regions = region->next;
    if (region->next)
        region->next->previous = region->previous;
    ORVEL_UNPOISON_MEMORY(region->base, regionSize);
    unmapHugePageMemory(region->base, regionSize);
    --m_regionCount;
    delete region;
}

#ifndef __SANITIZE_ADDRESS__
namespace {

SmallBlockPool& sharedPool()
{
    // Never destroyed: bodies held by statics are freed after every destructor at exit has run.
    static SmallBlockPool* pool = new SmallBlockPool;
    return *pool;
}

} // namespace
#endif

void* SmallBlockPool::allocateShared(std::size_t size)
{
#ifdef __SANITIZE_ADDRESS__
    return ::operator new(size);
#else
    return sharedPool().allocate(size);
#endif
}

void SmallBlockPool::freeShared(void* block)
{
#ifdef __SANITIZE_ADDRESS__
    ::operator delete(block);
#else
    sharedPool().free(block);
#endif
}

} // namespace orvel
