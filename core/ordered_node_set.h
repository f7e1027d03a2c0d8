#ifndef ORVEL_CORE_ORDERED_NODE_SET_H
#define ORVEL_CORE_ORDERED_NODE_SET_H

#include "hash_map.h"

#include <vector>

namespace DOM {

// A set of pointers that remembers the order of insertion, with constant-time insertion, lookup and removal.
// Removed entries leave a hole that iteration skips; the holes are squeezed out once they outnumber the live
// entries, so a page that creates and destroys many controls stays linear.
template <class T> class OrderedPtrSet {
public:
    OrderedPtrSet() = default;
    OrderedPtrSet(const OrderedPtrSet&) = delete;
    OrderedPtrSet& operator=(const OrderedPtrSet&) = delete;

    unsigned size() const { return m_positions.size(); }
    bool isEmpty() const { return m_positions.isEmpty(); }
    bool contains(T* item) { return item && m_positions.find(item); }

    // Appends unless present; returns whether the item is new.
    bool append(T* item)
    {
        if (!item)
            return false;
        if (!m_positions.add(item, unsigned(m_items.size())).second)
            return false;
        m_items.push_back(item);
        return true;
    }

    bool remove(T* item)
    {
        unsigned* position = item ? m_positions.find(item) : nullptr;
        if (!position)
            return false;
        m_items[*position] = nullptr;
        m_positions.remove(item);
        if (m_positions.size() * 2 < m_items.size())
            compact();
        return true;
    }

    // Forgets every item at once, without the per-item shrinking that removals go through.
    void clear()
    {
        m_items.clear();
        m_items.shrink_to_fit();
        m_positions.clear();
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
    void compact()
    {
        unsigned out = 0;
        for (T* item : m_items) {
            if (!item)
                continue;
            *m_positions.find(item) = out;
            m_items[out++] = item;
        }
        m_items.resize(out);
    }

    std::vector<T*> m_items;
    VirelBase::HashMap<T*, unsigned> m_positions;
};

} // namespace DOM

#endif
