#ifndef ORVEL_CORE_ORDERED_NODE_SET_H
#define ORVEL_CORE_ORDERED_NODE_SET_H

#include "hash_map.h"

#include <vector>

namespace DOM {

// A set of pointers that remembers the order of insertion, with constant-time insertion, lookup and removal.
// Removed entries leave a hole that iteration skips; the holes are squeezed out once they outnumber the live
// entries, so a page that creates and destroys many controls stays linear. A small set finds its items by
// looking through them: most pages have a handful, and the table of positions is only made once there are more
// (its first size is a block of a kilobyte, which the allocator serves from the heap's large chunks).
template <class T> class OrderedPtrSet {
public:
    OrderedPtrSet() = default;
    OrderedPtrSet(const OrderedPtrSet&) = delete;
    OrderedPtrSet& operator=(const OrderedPtrSet&) = delete;

    unsigned size() const { return m_size; }
    bool isEmpty() const { return !m_size; }
    bool contains(T* item) { return item && find(item); }

    // Appends unless present; returns whether the item is new.
    bool append(T* item)
    {
        if (!item || find(item))
            return false;
        if (m_indexed)
            m_positions.add(item, unsigned(m_items.size()));
        m_items.push_back(item);
        ++m_size;
        if (!m_indexed && m_size > linearLimit)
            index();
        return true;
    }

    bool remove(T* item)
    {
        unsigned* position = item ? find(item) : nullptr;
        if (!position)
            return false;
        m_items[*position] = nullptr;
        if (m_indexed)
            m_positions.remove(item);
        --m_size;
        if (m_size * 2 < m_items.size())
            compact();
        return true;
    }

    // Forgets every item at once, without the per-item shrinking that removals go through.
    void clear()
    {
        m_items.clear();
        m_items.shrink_to_fit();
        m_positions.clear();
        m_indexed = false;
        m_size = 0;
    }

    // The item appended last of those still in the set; null when it is empty.
    T* last() const
    {
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
            if (*it)
                return *it;
        }
        return nullptr;
    }

    template <class Function> void forEach(Function function) const
    {
        for (T* item : m_items) {
            if (item)
                function(item);
        }
    }
    // Stops at the first item for which the predicate holds and returns true.
    template <class Predicate> bool any(Predicate predicate) const
    {
        for (T* item : m_items) {
            if (item && predicate(item))
                return true;
        }
        return false;
    }

private:
    static constexpr unsigned linearLimit = 16;

    // The position of item, in a slot that stays valid until the set changes; null when absent.
    unsigned* find(T* item)
    {
        if (m_indexed)
            return m_positions.find(item);
        for (unsigned i = unsigned(m_items.size()); i-- > 0;) {
            if (m_items[i] == item) {
                m_foundPosition = i;
                return &m_foundPosition;
            }
        }
        return nullptr;
    }

    void index()
    {
        for (unsigned i = 0; i < m_items.size(); ++i) {
            if (m_items[i])
                m_positions.add(m_items[i], i);
        }
        m_indexed = true;
    }

    void compact()
    {
        unsigned out = 0;
        for (T* item : m_items) {
            if (!item)
                continue;
            if (m_indexed)
                *m_positions.find(item) = out;
            m_items[out++] = item;
        }
        m_items.resize(out);
    }

    std::vector<T*> m_items;
    VirelBase::HashMap<T*, unsigned> m_positions;
    unsigned m_size = 0;
    unsigned m_foundPosition = 0;
    bool m_indexed = false;
};

} // namespace DOM

#endif
