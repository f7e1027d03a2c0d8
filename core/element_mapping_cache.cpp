#include "core/element_mapping_cache.h"

#include "core/huge_page_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace DOM {

uint qHash(const DOMString& key, uint seed)
{
    return key.implementation() ? key.implementation()->hash() ^ seed : seed;
}

namespace {

bool sameText(const DOMStringImpl* a, const DOMStringImpl* b)
{
    return a == b
        || (a->length() == b->length() && std::memcmp(a->unicode(), b->unicode(), a->length() * sizeof(QChar)) == 0);
}

// The text hash mixed so that ids that differ only in their last units (c1, c2, …) spread over the low bits.
unsigned mixed(unsigned hash)
{
    hash ^= hash >> 16;
    hash *= 0x7feb352du;
    hash ^= hash >> 15;
    return hash;
}

} // namespace

ElementMappingCache::~ElementMappingCache()
{
    clear();
}

void ElementMappingCache::clear()
{
    for (int i = 0; i < m_tableSize; ++i) {
        if (m_table[i].key)
            m_table[i].key->deref();
    }
    orvel::freeTableArray(m_table, std::size_t(m_tableSize) * sizeof(Entry));
    m_table = nullptr;
    m_tableSize = 0;
    m_keyCount = 0;
}

ElementMappingCache::Entry* ElementMappingCache::find(const DOMStringImpl* key, unsigned hash) const
{
    if (!m_table)
        return nullptr;
    // Never full, so an empty entry ends the probe.
    for (unsigned i = indexOf(hash);; i = indexOf(i + 1)) {
        Entry& entry = m_table[i];
        if (!entry.key)
            return nullptr;
        if (entry.hash == hash && sameText(entry.key, key))
            return &entry;
    }
}

void ElementMappingCache::rehash(int newSize)
{
    Entry* old = m_table;
    const int oldSize = m_tableSize;
    m_table = static_cast<Entry*>(orvel::allocateTableArray(std::size_t(newSize) * sizeof(Entry)));
    if (!m_table)
        throw std::bad_alloc();
    m_tableSize = newSize;
    for (int i = 0; i < oldSize; ++i) {
        if (!old[i].key)
            continue;
        unsigned at = indexOf(old[i].hash);
        while (m_table[at].key)
            at = indexOf(at + 1);
        m_table[at] = old[i];
    }
    orvel::freeTableArray(old, std::size_t(oldSize) * sizeof(Entry));
}

void ElementMappingCache::add(const DOMString& key, ElementImpl* element)
{
    if (key.isEmpty())
        return;
    const unsigned hash = mixed(key.implementation()->hash());
    if (Entry* found = find(key.implementation(), hash)) {
        ++found->record.count;
        found->record.element = nullptr;
        return;
    }
    if (4 * (m_keyCount + 1) > 3 * m_tableSize)
        rehash(m_tableSize ? 2 * m_tableSize : minimumSize);
    unsigned at = indexOf(hash);
    while (m_table[at].key)
        at = indexOf(at + 1);
    // The key is copied: the attribute value it came from may change in place later.
    DOMStringImpl* copy = key.implementation()->copy();
    copy->ref();
    m_table[at] = Entry {copy, hash, Record {1, element}};
    ++m_keyCount;
}

void ElementMappingCache::remove(const DOMString& key, ElementImpl* element)
{
    if (key.isEmpty())
        return;
    Entry* found = find(key.implementation(), mixed(key.implementation()->hash()));
    if (!found)
        return;
    Record& record = found->record;
    if (record.element == element)
        record.element = nullptr;
    if (--record.count > 0)
        return;
    found->key->deref();
    --m_keyCount;
    // Entries further along the run that would be reached from before the hole move back into it, so
    // that every probe still ends at the first empty entry.
    unsigned hole = unsigned(found - m_table);
    for (unsigned i = indexOf(hole + 1); m_table[i].key; i = indexOf(i + 1)) {
        const unsigned home = indexOf(m_table[i].hash);
        // Whether home lies cyclically in (hole, i]: then the entry stays.
        const bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
        if (stays)
            continue;
        m_table[hole] = m_table[i];
        hole = i;
    }
    m_table[hole] = Entry {nullptr, 0, Record {0, nullptr}};
    if (m_tableSize > minimumSize && 8 * m_keyCount < m_tableSize)
        rehash(m_tableSize / 2);
}

ElementMappingCache::Record* ElementMappingCache::get(const DOMString& key) const
{
    if (key.isEmpty())
        return nullptr;
    Entry* found = find(key.implementation(), mixed(key.implementation()->hash()));
    return found ? &found->record : nullptr;
}

void ElementMappingCache::set(const DOMString& key, ElementImpl* element)
{
    if (Record* record = get(key))
        record->element = element;
}

} // namespace DOM
