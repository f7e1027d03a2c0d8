#include "core/element_mapping_cache.h"

namespace DOM {

uint qHash(const DOMString& key, uint seed)
{
    return key.implementation() ? key.implementation()->hash() ^ seed : seed;
}

ElementMappingCache::~ElementMappingCache() = default;

void ElementMappingCache::clear()
{
    m_records.clear();
}

void ElementMappingCache::add(const DOMString& key, ElementImpl* element)
{
    if (key.isEmpty())
        return;
    const auto found = m_records.find(key);
    if (found != m_records.end()) {
        ++found.value().count;
        found.value().element = nullptr;
        return;
    }
    // The key is copied: the attribute value it came from may change in place later.
    m_records.insert(key.copy(), Record {1, element});
}

void ElementMappingCache::remove(const DOMString& key, ElementImpl* element)
{
    if (key.isEmpty())
        return;
    const auto found = m_records.find(key);
    if (found == m_records.end())
        return;
    Record& record = found.value();
    if (--record.count <= 0) {
        m_records.erase(found);
        return;
    }
    if (record.element == element)
        record.element = nullptr;
}

ElementMappingCache::Record* ElementMappingCache::get(const DOMString& key) const
{
    if (key.isEmpty())
        return nullptr;
    // The table is never shared, so its nodes are this cache's own to hand out for writing.
    const auto found = m_records.constFind(key);
    return found == m_records.constEnd() ? nullptr : const_cast<Record*>(&found.value());
}

void ElementMappingCache::set(const DOMString& key, ElementImpl* element)
{
    if (Record* record = get(key))
        record->element = element;
}

} // namespace DOM
