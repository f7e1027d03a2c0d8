/*
 * Hands chunk memory to the arena's users and threads small freed blocks onto lists by rounded
 * size, which allocate() pops first.
 */
#include "rendering/render_arena.h"

#include "core/memory_poisoning.h"

namespace orvel {

RenderArena::RenderArena(unsigned blockSize)
{
    m_pool.init("RenderArena", blockSize, 8);
}

RenderArena::~RenderArena()
{
    m_pool.release();
}

void RenderArena::free(std::size_t size, void* pointer)
{
    if (!pointer)
        return;
    const std::size_t rounded = roundUp(size);
    if (rounded < sizeof(void*))
        return;
    if (rounded >= recycleLimit) {
        ORVEL_POISON_MEMORY(pointer, rounded);
        return;
    }
    void*& head = m_recycleLists[rounded / 4];
    *static_cast<void**>(pointer) = head;
    head = pointer;
    // Poisoned last, since the link to the next block is written inside it.
    ORVEL_POISON_MEMORY(pointer, rounded);
}

} // namespace orvel
