#include "core/element_mapping_cache.h"

namespace DOM {

uint qHash(const DOMString& key, uint seed)
{
    return key.implementation() ? key.implementation()->hash() ^ seed : seed;
}

ElementMappingCache::~ElementMappingCache()
{
    qDeleteAll(m_records);
}

void ElementMappingCache::clear()
{
    qDeleteAll(m_records);
    m_records.clear();
}

void ElementMappingCache::add(const DOMString& key, ElementImpl* element)
{
    if (key.isEmpty())
        return;
    const auto found = m_records.find(key);
    if (found != m_records.end()) {
        ++found.value()->count;
        found.value()->element = nullptr;
        return;
    }
    // The key is copied: the attribute value it came from may change in place later.
    m_records.insert(key.copy(), new Record {1, element});
}

void ElementMappingCache::remove(const DOMString& key, ElementImpl* element)
{
    if (key.isEmpty())
        return;
    const auto found = m_records.find(key);
    if (found == m_records.end())
        return;
    Record* record = found.value();
    if (--record->count <= 0) {
        m_records.erase(found);
        delete record;
        return;
    }
    if (record->element == element)
        record->element = nullptr;
}

ElementMappingCache::Record* ElementMappingCache::get(const DOMString& key) const
{
    if (key.isEmpty())
        return nullptr;
    return m_records.value(key, nullptr);
}

void ElementMappingCache::set(const DOMString& key, ElementImpl* element)
{
    if (Record* record = get(key))
        record->element = element;
}

} // namespace DOM
