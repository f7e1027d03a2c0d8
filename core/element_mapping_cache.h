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
    Record* get(const DOMString& key) const;
    void set(const DOMString& key, ElementImpl* element);
    int size() const { return m_records.size(); }
    // Forgets every key at once.
    void clear();

private:
    // The records live in the table's own nodes, which stay where they are until erased: a lookup reaches the
    // element without another allocation's line.
    QHash<DOMString, Record> m_records;
};

} // namespace DOM

#endif
