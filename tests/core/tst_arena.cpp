#include "core/chunk_pool.h"
#include "core/huge_page_memory.h"
#include "core/small_block_pool.h"
#include "rendering/render_arena.h"

#include <QtTest>

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

using orvel::ChunkPool;
using orvel::RenderArena;
using orvel::SmallBlockPool;

namespace {

// Counts chunks and can refuse them.
struct CountingAllocator {
    static int allocations;
    static int frees;
    static std::size_t refuseAbove;
    static std::size_t lastSize;
    static void* allocate(std::size_t size)
    {
        if (size > refuseAbove)
            return nullptr;
        ++allocations;
        lastSize = size;
        return std::malloc(size);
    }
    static void free(void* p)
    {
        ++frees;
        std::free(p);
    }
};
int CountingAllocator::allocations = 0;
int CountingAllocator::frees = 0;
std::size_t CountingAllocator::refuseAbove = ~std::size_t(0);
std::size_t CountingAllocator::lastSize = 0;

const ChunkPool::Allocator counting = {&CountingAllocator::allocate, &CountingAllocator::free};

std::uintptr_t address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

} // namespace

class ArenaTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ChunkPool::finishAll();
        ChunkPool::setAllocator(&counting);
        CountingAllocator::allocations = 0;
        CountingAllocator::frees = 0;
        CountingAllocator::refuseAbove = ~std::size_t(0);
    }
    void cleanup()
    {
        ChunkPool::finishAll();
        ChunkPool::setAllocator(nullptr);
    }

    void log2RoundedUp_data()
    {
        QTest::addColumn<unsigned>("n");
        QTest::addColumn<unsigned>("k");
        QTest::newRow("1") << 1u << 0u;
        QTest::newRow("5") << 5u << 3u;
        QTest::newRow("8") << 8u << 3u;
        QTest::newRow("9") << 9u << 4u;
        QTest::newRow("8192") << 8192u << 13u;
    }
    void log2RoundedUp()
    {
        QFETCH(unsigned, n);
        QFETCH(unsigned, k);
        QCOMPARE(orvel::log2RoundedUp(n), k);
    }

    void allocationsAreRoundedAndAligned()
    {
        ChunkPool pool;
        pool.init("test", 4096, 0);
        QCOMPARE(pool.alignmentMask(), std::uintptr_t(7));
        char* a = static_cast<char*>(pool.allocate(1));
        char* b = static_cast<char*>(pool.allocate(12));
        char* c = static_cast<char*>(pool.allocate(8));
        QCOMPARE(b - a, std::ptrdiff_t(8)); // one byte takes a whole 8-byte unit
        QCOMPARE(c - b, std::ptrdiff_t(16));
        for (char* p : {a, b, c})
            QCOMPARE(address(p) % 8, std::uintptr_t(0));
        QCOMPARE(CountingAllocator::allocations, 1);
        QCOMPARE(CountingAllocator::lastSize, std::size_t(8192 + 7 + 48));
    }

    void largeRequestGetsItsOwnChunk()
    {
        ChunkPool pool;
        void* big = pool.allocate(10000);
        QVERIFY(big);
        QCOMPARE(CountingAllocator::lastSize, std::size_t(10000 + 7 + 48));
        QCOMPARE(pool.chunkCount(), 1u);
    }

    void refusedChunkLeavesThePoolUsable()
    {
        ChunkPool pool;
        QVERIFY(pool.allocate(100));
        CountingAllocator::refuseAbove = 9000;
        QVERIFY(!pool.allocate(20000));
        QCOMPARE(pool.chunkCount(), 1u);
        QVERIFY(pool.allocate(64)); // still fits the current chunk
        QCOMPARE(CountingAllocator::allocations, 1);
    }

    void releaseKeepsAtMostFiftySpareChunks()
    {
        {
            ChunkPool pool;
            for (int i = 0; i < 60; ++i)
                QVERIFY(pool.allocate(8000));
            QCOMPARE(pool.chunkCount(), 60u);
            pool.release();
            QCOMPARE(pool.chunkCount(), 0u);
        }
        QCOMPARE(ChunkPool::spareChunkCount(), 50u);
        QCOMPARE(CountingAllocator::frees, 10);

        // A new pool reuses the spare chunks before asking for memory.
        ChunkPool second;
        QVERIFY(second.allocate(100));
        QCOMPARE(ChunkPool::spareChunkCount(), 49u);
        QCOMPARE(CountingAllocator::allocations, 60);
        second.release();
        QCOMPARE(ChunkPool::spareChunkCount(), 50u);
        ChunkPool::finishAll();
        QCOMPARE(ChunkPool::spareChunkCount(), 0u);
        QCOMPARE(CountingAllocator::frees, 60);
    }

    // A pool grown past its heap chunks takes aligned regions, filled in the order of allocation; released,
    // they are kept (at most maxSpareRegions), also past the engine's tear-down, and the next large pool
    // takes them before mapping more, even when the kernel has taken their memory back. A request larger
    // than a region still gets a heap chunk.
    void largePoolsTakeRegionsAndKeepThem()
    {
        const unsigned regions = ChunkPool::maxSpareRegions + 2;
        const std::size_t perRegion = (orvel::hugePageSize - ChunkPool::headerSize) / 4096;
        std::vector<std::uintptr_t> regionStarts;
        {
            ChunkPool pool;
            for (unsigned i = 0; i < ChunkPool::heapChunkLimit; ++i)
                QVERIFY(pool.allocate(8000));
            QCOMPARE(pool.regionCount(), 0u);
            QCOMPARE(ChunkPool::spareRegionCount(), 0u);
            std::uintptr_t previous = 0;
            for (std::size_t i = 0; i < perRegion * regions; ++i) {
                auto* block = static_cast<char*>(pool.allocate(4096));
                QVERIFY(block);
                block[0] = 1;
                block[4095] = 2;
                const std::uintptr_t start = address(block) & ~std::uintptr_t(orvel::hugePageSize - 1);
                if (regionStarts.empty() || regionStarts.back() != start)
                    regionStarts.push_back(start);
                else
                    QCOMPARE(address(block), previous + 4096);
                previous = address(block);
            }
            QCOMPARE(regionStarts.size(), std::size_t(regions));
            QCOMPARE(pool.regionCount(), regions);
            QVERIFY(pool.allocate(3 * orvel::hugePageSize));
            QCOMPARE(CountingAllocator::allocations, int(ChunkPool::heapChunkLimit) + 1);
            QCOMPARE(ChunkPool::spareRegionCount(), 0u);
        }
        QCOMPARE(ChunkPool::spareRegionCount(), ChunkPool::maxSpareRegions);
        // The chain gives them back in the order they were taken: the first ones are kept, the last two are
        // unmapped and not to be touched.
        regionStarts.resize(ChunkPool::maxSpareRegions);
        for (const std::uintptr_t start : regionStarts)
            madvise(reinterpret_cast<void*>(start), orvel::hugePageSize, MADV_DONTNEED);

        ChunkPool next;
        for (unsigned i = 0; i < ChunkPool::heapChunkLimit; ++i)
            QVERIFY(next.allocate(8000));
        for (unsigned i = 0; i < ChunkPool::maxSpareRegions; ++i) {
            auto* block = static_cast<char*>(next.allocate(orvel::hugePageSize / 2));
            QVERIFY(block);
            QVERIFY(std::find(regionStarts.begin(), regionStarts.end(),
                        address(block) & ~std::uintptr_t(orvel::hugePageSize - 1))
                != regionStarts.end());
            QCOMPARE(block[0], char(0));
        }
        QCOMPARE(ChunkPool::spareRegionCount(), 0u);
        QCOMPARE(next.regionCount(), ChunkPool::maxSpareRegions);
        next.release();
        // The engine's tear-down keeps them for its next start.
        ChunkPool::finishAll();
        QCOMPARE(ChunkPool::spareRegionCount(), ChunkPool::maxSpareRegions);
    }

    void renderArenaRecyclesSmallBlocksBySize()
    {
        RenderArena* arena = new RenderArena(4096);
        arena->ref();
        void* a = arena->allocate(20); // 24 bytes
        void* b = arena->allocate(24);
        QCOMPARE(address(a) % 8, std::uintptr_t(0));
        QCOMPARE(address(b) % 8, std::uintptr_t(0));
        arena->free(20, a);
        QCOMPARE(arena->allocate(17), a); // same size class: 24 bytes
        arena->free(24, b);
        void* other = arena->allocate(40);
        QVERIFY(other != b);
        QCOMPARE(arena->allocate(24), b);

        void* big = arena->allocate(400);
        arena->free(400, big);
        QVERIFY(arena->allocate(400) != big); // large blocks are not reused
        arena->deref();
        QCOMPARE(ChunkPool::spareChunkCount(), 1u); // its chunk went back to the spare list
    }
    void smallBlocksAreRecycledBySize_data()
    {
        QTest::addColumn<int>("freedSize");
        QTest::addColumn<int>("askedSize");
        QTest::addColumn<bool>("reused");
        QTest::newRow("same size") << 32 << 32 << true;
        QTest::newRow("same 16-byte stride") << 20 << 24 << true;
        QTest::newRow("nothing and one byte") << 0 << 1 << true;
        QTest::newRow("next stride") << 24 << 25 << false;
        QTest::newRow("largest pooled") << 256 << 249 << true;
    }
    void smallBlocksAreRecycledBySize()
    {
        QFETCH(int, freedSize);
        QFETCH(int, askedSize);
        QFETCH(bool, reused);
        SmallBlockPool pool;
        void* keeper = pool.allocate(std::size_t(freedSize)); // keeps the page in use
        void* freed = pool.allocate(std::size_t(freedSize));
        std::memset(freed, 0xAB, std::size_t(freedSize));
        pool.free(freed);
        void* again = pool.allocate(std::size_t(askedSize));
        QCOMPARE(again == freed, reused);
        QCOMPARE(address(again) % 16, std::uintptr_t(0));
        pool.free(again);
        pool.free(keeper);
        pool.free(nullptr); // ignored
    }

    // Blocks of every pooled size, over many pages, keep what is written into them while their
    // neighbours are freed and handed out again.
    void blocksKeepTheirContentsAcrossReuse()
    {
        SmallBlockPool pool;
        std::vector<std::pair<unsigned char*, std::size_t>> blocks;
        for (int i = 0; i < 6000; ++i) {
            const std::size_t size = std::size_t(i % 300); // the largest sizes are heap blocks
            auto* block = static_cast<unsigned char*>(pool.allocate(size));
            QCOMPARE(address(block) % 16, std::uintptr_t(0));
            std::memset(block, i & 0xFF, size);
            blocks.emplace_back(block, size);
        }
        for (std::size_t i = 0; i < blocks.size(); i += 2)
            pool.free(blocks[i].first);
        for (std::size_t i = 0; i < blocks.size(); i += 2) {
            blocks[i].first = static_cast<unsigned char*>(pool.allocate(blocks[i].second));
            std::memset(blocks[i].first, (i + 7) & 0xFF, blocks[i].second);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const unsigned char expected = static_cast<unsigned char>(i % 2 ? i : i + 7);
            for (std::size_t byte = 0; byte < blocks[i].second; ++byte)
                QCOMPARE(blocks[i].first[byte], expected);
        }
        QVERIFY(pool.pageCount() > 17); // more than one page per size
        for (const auto& block : blocks)
            pool.free(block.first);
    }

    // Once every block of a page is back, the page starts over from its first block: the next
    // document's blocks come in address order, not in the order the last one's were freed.
    void emptiedPageStartsOver()
    {
        SmallBlockPool pool;
        std::vector<void*> blocks;
        for (int i = 0; i < 50; ++i)
            blocks.push_back(pool.allocate(100));
        for (void* block : blocks)
            pool.free(block);
        QCOMPARE(pool.pageCount(), 1u);
        for (void* block : blocks)
            QCOMPARE(pool.allocate(100), block);
    }

    // A full page that gets a block back is used again once the pages after it are full, and
    // emptied pages beyond the spare ones go back to the heap.
    void pagesAreReusedAndGivenBack()
    {
        SmallBlockPool pool;
        const unsigned perPage = unsigned(SmallBlockPool::pageSize / 272); // 256 bytes take 272 with the word
        std::vector<void*> blocks;
        for (unsigned i = 0; i < perPage * 3; ++i)
            blocks.push_back(pool.allocate(256));
        const unsigned pages = pool.pageCount();
        QVERIFY(pages >= 3);
        void* fromFirstPage = blocks[1];
        pool.free(fromFirstPage);
        void* next = nullptr;
        for (int i = 0; i < int(perPage) + 1 && next != fromFirstPage; ++i) {
            next = pool.allocate(256);
            blocks.push_back(next);
        }
        QCOMPARE(next, fromFirstPage);
        blocks.erase(blocks.begin() + 1);

        for (unsigned i = 0; i < perPage * (SmallBlockPool::maxSparePages + 10); ++i)
            blocks.push_back(pool.allocate(256));
        for (void* block : blocks)
            pool.free(block);
        QCOMPARE(pool.sparePageCount(), SmallBlockPool::maxSparePages);
        QCOMPARE(pool.pageCount(), SmallBlockPool::maxSparePages + 1); // and the page still current
        // Spare pages serve any size.
        void* small = pool.allocate(16);
        QCOMPARE(pool.sparePageCount(), SmallBlockPool::maxSparePages - 1);
        pool.free(small);
    }

    // Pages are cut from aligned regions; a page given back is cut again before another region is
    // mapped, and the regions whose pages are all given back are kept for what comes next.
    void regionsAreReusedAndKept()
    {
        SmallBlockPool pool;
        const unsigned perPage = unsigned(SmallBlockPool::pageSize / 272);
        std::vector<void*> blocks;
        for (unsigned i = 0; i < perPage * (3 * SmallBlockPool::pagesPerRegion + 2); ++i)
            blocks.push_back(pool.allocate(256));
        QCOMPARE(pool.regionCount(), 4u);
        QCOMPARE(pool.spareRegionCount(), 0u);
        // The pages of a region lie in one aligned range of its size.
        const std::uintptr_t first = address(blocks[0]) / SmallBlockPool::regionSize;
        QCOMPARE(address(blocks[perPage * SmallBlockPool::pagesPerRegion - 1]) / SmallBlockPool::regionSize, first);
        QVERIFY(address(blocks[perPage * SmallBlockPool::pagesPerRegion]) / SmallBlockPool::regionSize != first);
        // Freed in order: the first pages become the spare ones, the rest of the first region goes back to
        // it, the second and third regions empty and are kept, and the last keeps the current page.
        for (void* block : blocks)
            pool.free(block);
        QCOMPARE(pool.regionCount(), 4u);
        QCOMPARE(pool.spareRegionCount(), 2u);
        QCOMPARE(pool.pageCount(), SmallBlockPool::maxSparePages + 1);
        blocks.clear();
        // The pages given back, and the kept regions, are cut again before another region is mapped.
        for (unsigned i = 0; i < perPage * 3 * SmallBlockPool::pagesPerRegion; ++i)
            blocks.push_back(pool.allocate(256));
        QCOMPARE(pool.regionCount(), 4u);
        QCOMPARE(pool.spareRegionCount(), 0u);
        for (void* block : blocks)
            pool.free(block);
    }

    // Of the emptied regions, at most maxSpareRegions stay; a kept region is cut again from its start, in
    // address order, even when the kernel has taken its memory back (here by force) and the links of the
    // pages given back to it read as zeroes.
    void keptRegionsAreBoundedAndCutAfresh()
    {
        SmallBlockPool pool;
        const unsigned perPage = unsigned(SmallBlockPool::pageSize / 272);
        const unsigned regions = SmallBlockPool::maxSpareRegions + 4;
        std::vector<void*> blocks;
        for (unsigned i = 0; i < perPage * SmallBlockPool::pagesPerRegion * (regions - 1) + 1; ++i)
            blocks.push_back(pool.allocate(256));
        QCOMPARE(pool.regionCount(), regions);
        // The first region holds the spare pages and the last the current page; of the others, two go.
        for (void* block : blocks)
            pool.free(block);
        QCOMPARE(pool.spareRegionCount(), SmallBlockPool::maxSpareRegions);
        QCOMPARE(pool.regionCount(), SmallBlockPool::maxSpareRegions + 2);
        const std::uintptr_t mask = ~std::uintptr_t(SmallBlockPool::regionSize - 1);
        const std::uintptr_t firstRegion = address(blocks.front()) & mask;
        const std::uintptr_t lastRegion = address(blocks.back()) & mask;
        std::vector<std::uintptr_t> kept;
        for (void* block : blocks) {
            const std::uintptr_t region = address(block) & mask;
            if (region != firstRegion && region != lastRegion && (kept.empty() || kept.back() != region))
                kept.push_back(region);
        }
        // The regions emptied first are the kept ones; the last two are unmapped, and not to be touched.
        kept.resize(SmallBlockPool::maxSpareRegions);
        for (const std::uintptr_t region : kept)
            madvise(reinterpret_cast<void*>(region), SmallBlockPool::regionSize, MADV_DONTNEED);
        blocks.clear();

        // The spare pages first, then the first region's given-back pages, then whole kept regions.
        for (unsigned i = 0; i < perPage * SmallBlockPool::pagesPerRegion * (SmallBlockPool::maxSpareRegions + 1);
             ++i) {
            auto* block = static_cast<char*>(pool.allocate(256));
            std::memset(block, 0x5a, 256);
            blocks.push_back(block);
        }
        QCOMPARE(pool.regionCount(), SmallBlockPool::maxSpareRegions + 2);
        QCOMPARE(pool.spareRegionCount(), 0u);
        // Within each kept region the blocks come in address order.
        std::uintptr_t previous = 0;
        for (void* block : blocks) {
            const std::uintptr_t at = address(block);
            if ((at & mask) == firstRegion || (at & mask) == lastRegion)
                continue;
            if ((at & mask) == (previous & mask))
                QVERIFY(at > previous);
            previous = at;
        }
        for (void* block : blocks)
            pool.free(block);
    }

    // A request beyond the pooled sizes is a heap block of its own: freeing it gives it back (the
    // leak checker of the sanitizer build sees any that would stay).
    void largeBlocksGoBackToTheHeap()
    {
        SmallBlockPool pool;
        for (int i = 0; i < 4; ++i) {
            auto* block = static_cast<char*>(pool.allocate(100000));
            QCOMPARE(address(block) % 16, std::uintptr_t(0));
            block[0] = 1;
            block[99999] = 2;
            pool.free(block);
        }
        QCOMPARE(pool.pageCount(), 0u);
    }
};

QTEST_MAIN(ArenaTest)
#include "tst_arena.moc"
