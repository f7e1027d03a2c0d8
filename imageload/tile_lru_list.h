#ifndef ORVEL_IMAGELOAD_TILE_LRU_LIST_H
#define ORVEL_IMAGELOAD_TILE_LRU_LIST_H

namespace orvelImLoad {

class Tile;

struct TileLruNode {
    TileLruNode* next = nullptr;
    TileLruNode* previous = nullptr;
    Tile* tile = nullptr;
};

// Bounds the number of tiles that hold pixels. The oldest tile sits next to the head; entering a
// tile into a full list makes the oldest one drop its pixels. Nodes are recycled.
class TileLruList {
public:
    explicit TileLruList(int capacity);
    ~TileLruList();

    void setEntry(Tile* tile);
    void touchEntry(Tile* tile);
    void removeEntry(Tile* tile);

    int capacity() const { return m_capacity; }
    int count() const { return m_count; }
    // The tile next to the head, or nullptr when empty.
    Tile* oldest() const;

    TileLruList(const TileLruList&) = delete;
    TileLruList& operator=(const TileLruList&) = delete;

private:
    void unlink(TileLruNode* node);
    void appendNewest(TileLruNode* node);

    int m_capacity;
    int m_count = 0;
    TileLruNode m_head;
    TileLruNode m_tail;
    TileLruNode* m_freeNodes = nullptr;
};

} // namespace orvelImLoad

#endif
