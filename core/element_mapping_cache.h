#ifndef ORVEL_CORE_ELEMENT_MAPPING_CACHE_H
#define ORVEL_CORE_ELEMENT_MAPPING_CACHE_H

#include "core/dom_string.h"

#include <QHash>

namespace DOM {

class ElementImpl;

uint qHash(const DOMString& key, uint seed = 0);

// A document's table from an id (or a name) to the elements that carry it: how many do, and
// the element when it is known to be the one. It holds no references; elements unregister
// before they leave the document.
class ElementMappingCache {
public:
    struct Record {
        int count;
        ElementImpl* element;
    };

    ElementMappingCache() = default;
    ~ElementMappingCache();
    ElementMappingCache(const ElementMappingCache&) = delete;
    ElementMappingCache& operator=(const ElementMappingCache&) = delete;

    void add(const DOMString& key, ElementImpl* element);
    void remove(const DOMString& key, ElementImpl* element);
    // The record of key, valid until the next add or remove.
    Record* get(const DOMString& key) const;
    void set(const DOMString& key, ElementImpl* element);
    int size() const { return m_keyCount; }
    // Forgets every key at once.
    void clear();

    static constexpr int minimumSize = 32;

private:
    // Open addressing with linear probing over a power-of-two array, at most three quarters full, and
    // without deleted marks: a removal moves the entries behind it back. A lookup of a large document's id
    // reads one entry, its key's text and the element, where a chained table read a bucket array and a node
    // of its own besides. A null key marks an empty entry; the table holds a reference to each key.
    struct Entry {
        DOMStringImpl* key;
        unsigned hash;
        Record record;
    };

    Entry* find(const DOMStringImpl* key, unsigned hash) const;
    void rehash(int newSize);
    unsigned indexOf(unsigned hash) const { return hash & unsigned(m_tableSize - 1); }

    Entry* m_table = nullptr;
    int m_tableSize = 0;
    int m_keyCount = 0;
};

} // namespace DOM

#endif
