#include "core/chunk_pool.h"
#include "rendering/render_arena.h"

#include <QtTest>

#include <cstdlib>

using orvel::ChunkPool;
using orvel::RenderArena;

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
        QCOMPARE(CountingAllocator::lastSize, std::size_t(8192 + 7 + 32));
    }

    void largeRequestGetsItsOwnChunk()
    {
        ChunkPool pool;
        void* big = pool.allocate(10000);
        QVERIFY(big);
        QCOMPARE(CountingAllocator::lastSize, std::size_t(10000 + 7 + 32));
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
};

QTEST_MAIN(ArenaTest)
#include "tst_arena.moc"
