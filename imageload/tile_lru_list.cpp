/*
 * Keeps tiles in order of use in a doubly linked list between two sentinel nodes, so linking and
 * unlinking need no test for the ends. A tile's cacheNode points back to its node and is null
 * while the tile is not entered. Removed nodes go to a free list chained through next.
 */
#include "imageload/tile_lru_list.h"

#include "imageload/image_tile.h"

namespace orvelImLoad {

// At least 1, so that a full list has a real node, not the tail sentinel, behind the head.
TileLruList::TileLruList(int capacity)
    : m_capacity(capacity > 0 ? capacity : 1)
{
    m_head.next = &m_tail;
    m_tail.previous = &m_head;
}

TileLruList::~TileLruList()
{
    // Tiles still entered keep dangling node pointers otherwise.
    while (m_head.next != &m_tail) {
        TileLruNode* node = m_head.next;
        unlink(node);
        node->tile->cacheNode = nullptr;
        delete node;
    }
    while (m_freeNodes) {
        TileLruNode* node = m_freeNodes;
        m_freeNodes = node->next;
        delete node;
    }
}

Tile* TileLruList::oldest() const
{
    return m_head.next == &m_tail ? nullptr : m_head.next->tile;
}

void TileLruList::unlink(TileLruNode* node)
{
    node->previous->next = node->next;
    node->next->previous = node->previous;
    node->next = node->previous = nullptr;
}

void TileLruList::appendNewest(TileLruNode* node)
{
    node->previous = m_tail.previous;
    node->next = &m_tail;
    m_tail.previous->next = node;
    m_tail.previous = node;
}

void TileLruList::setEntry(Tile* tile)
{
    if (tile->cacheNode) {
        touchEntry(tile);
        return;
    }
    TileLruNode* node;
    // The evicted tile's node is reused, so m_count stays put. With capacity 2, entering A, B, C
    // drops A's pixels and leaves B, C.
    if (m_count >= m_capacity) {
        node = m_head.next;
        Tile* evicted = node->tile;
        unlink(node);
        evicted->cacheNode = nullptr;
        evicted->releasePixels();
    } else if (m_freeNodes) {
        node = m_freeNodes;
        m_freeNodes = node->next;
        ++m_count;
    } else {
        node = new TileLruNode;
        ++m_count;
    }
    node->tile = tile;
    tile->cacheNode = node;
    appendNewest(node);
}

void TileLruList::touchEntry(Tile* tile)
{
    TileLruNode* node = tile->cacheNode;
    if (!node)
        return;
    unlink(node);
    appendNewest(node);
}

void TileLruList::removeEntry(Tile* tile)
{
    TileLruNode* node = tile->cacheNode;
    if (!node)
        return;
    unlink(node);
    node->tile = nullptr;
    tile->cacheNode = nullptr;
    // unlink cleared next, which now chains the free nodes.
    node->next = m_freeNodes;
    m_freeNodes = node;
    --m_count;
}

} // namespace orvelImLoad
