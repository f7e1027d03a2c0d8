#ifndef ORVEL_RENDERING_RENDER_ARENA_H
#define ORVEL_RENDERING_RENDER_ARENA_H

#include "core/chunk_pool.h"
#include "core/memory_poisoning.h"
#include "core/shared.h"

namespace orvel {

// One per document: render objects and line boxes are allocated here and die with the
// render tree. Freed blocks below 400 bytes are recycled through per-size lists; larger
// ones return to the pool only when the arena goes away.
class RenderArena : public Shared<RenderArena> {
public:
    static constexpr unsigned recycleLimit = 400;

    explicit RenderArena(unsigned blockSize = 4096);
    ~RenderArena();

    void* allocate(std::size_t size)
    {
        const std::size_t rounded = roundUp(size);
        if (rounded < size)
            return nullptr;
        if (rounded < recycleLimit) {
            void*& head = m_recycleLists[rounded / 4];
            if (head) {
                void* block = head;
                ORVEL_UNPOISON_MEMORY(block, rounded);
                head = *static_cast<void**>(block);
                return block;
            }
        }
        return m_pool.allocate(rounded);
    }
    // size is what the caller allocated; the block keeps the next free block in its first word.
    void free(std::size_t size, void* pointer);
    // The block of an object or line box whose whole render tree goes, the arena's last user with
    // it: the block comes back with the arena's chunks, so it is not put on a free list.
    void freeWithTree(std::size_t size, void* pointer) { ORVEL_POISON_MEMORY(pointer, roundUp(size)); }

    const ChunkPool& pool() const { return m_pool; }

private:
    // Sizes are multiples of 8, which 64-bit objects need; an index is the size / 4.
    static std::size_t roundUp(std::size_t size) { return (size + 7) & ~std::size_t(7); }

    ChunkPool m_pool;
    void* m_recycleLists[recycleLimit / 4] = {};
};

} // namespace orvel

#endif
