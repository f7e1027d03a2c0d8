#include "bindings/dom_object_map.h"

#include <cstdlib>

namespace Sarv {

namespace {

bool isLive(uint64_t key)
{
    return key != DOMObjectMap::emptyKey && key != DOMObjectMap::deletedKey;
}

} // namespace

DOMObjectMap::~DOMObjectMap()
{
    std::free(m_table);
}

unsigned DOMObjectMap::hash(uint64_t key)
{
    // A 64-bit integer mix, all arithmetic modulo 2^64; the low half is the hash.
    key += ~(key << 32);
    key ^= key >> 22;
    key += ~(key << 13);
    key ^= key >> 8;
    key += key << 3;
    key ^= key >> 15;
    key += ~(key << 27);
    key ^= key >> 31;
    return unsigned(key);
}

unsigned DOMObjectMap::doubleHash(unsigned h)
{
    unsigned d = ~h + (h >> 23);
    d ^= d << 12;
    d ^= d >> 7;
    d ^= d << 2;
    d ^= d >> 20;
    // Odd, so that the probe visits every bucket of a power-of-two table.
    return d | 1;
}

DOMObjectMap::Bucket* DOMObjectMap::findBucket(uint64_t key) const
{
    if (!m_table || !isLive(key))
        return nullptr;
    const unsigned h = hash(key);
    unsigned index = h & unsigned(m_tableSizeMask);
    unsigned step = 0;
    // The table is never more than half full of live and deleted buckets, so an empty one ends the probe.
    while (m_table[index].key != emptyKey) {
        if (m_table[index].key == key)
            return &m_table[index];
        if (!step)
            step = doubleHash(h);
        index = (index + step) & unsigned(m_tableSizeMask);
    }
    return nullptr;
}

DOMObject* DOMObjectMap::find(uint64_t key) const
{
    const Bucket* bucket = findBucket(key);
    return bucket ? bucket->value : nullptr;
}

DOMObjectMap::AddResult DOMObjectMap::add(uint64_t key, DOMObject* value)
{
    if (!isLive(key))
        return {nullptr, false};
    if (!m_table)
        rehash(minimumSize);
    const unsigned h = hash(key);
    unsigned index = h & unsigned(m_tableSizeMask);
    unsigned step = 0;
    Bucket* firstDeleted = nullptr;
    while (m_table[index].key != emptyKey) {
        if (m_table[index].key == key)
            return {&m_table[index], false};
        if (m_table[index].key == deletedKey && !firstDeleted)
            firstDeleted = &m_table[index];
        if (!step)
            step = doubleHash(h);
        index = (index + step) & unsigned(m_tableSizeMask);
    }
    Bucket* bucket = &m_table[index];
    if (firstDeleted) {
        bucket = firstDeleted;
        --m_deletedCount;
    }
    bucket->key = key;
    bucket->value = value;
    ++m_keyCount;
    if (m_tableSize <= 2 * (m_keyCount + m_deletedCount)) {
        // Mostly deleted buckets: clean up at the same size; otherwise grow.
        rehash(6 * m_keyCount < 2 * m_tableSize ? m_tableSize : 2 * m_tableSize);
        bucket = findBucket(key);
    }
    return {bucket, true};
}

void DOMObjectMap::remove(Bucket* bucket)
{
    if (!bucket || !isLive(bucket->key))
        return;
    bucket->key = deletedKey;
    bucket->value = nullptr;
    --m_keyCount;
    ++m_deletedCount;
    if (m_tableSize > minimumSize && 6 * m_keyCount < m_tableSize)
        rehash(m_tableSize / 2);
}

bool DOMObjectMap::remove(uint64_t key)
{
    Bucket* bucket = findBucket(key);
    if (!bucket)
        return false;
    remove(bucket);
    return true;
}

void DOMObjectMap::clear()
{
    std::free(m_table);
    m_table = nullptr;
    m_tableSize = 0;
    m_tableSizeMask = 0;
    m_keyCount = 0;
    m_deletedCount = 0;
}

DOMObjectMap::Bucket* DOMObjectMap::probeEmpty(uint64_t key) const
{
    const unsigned h = hash(key);
    unsigned index = h & unsigned(m_tableSizeMask);
    unsigned step = 0;
    while (m_table[index].key != emptyKey) {
        if (!step)
            step = doubleHash(h);
        index = (index + step) & unsigned(m_tableSizeMask);
    }
    return &m_table[index];
}

void DOMObjectMap::rehash(int newSize)
{
    if (newSize < minimumSize)
        newSize = minimumSize;
    Bucket* old = m_table;
    const int oldSize = m_tableSize;
    m_table = static_cast<Bucket*>(std::calloc(size_t(newSize), sizeof(Bucket)));
    if (!m_table)
        std::abort();
    m_tableSize = newSize;
    m_tableSizeMask = newSize - 1;
    for (int i = 0; i < oldSize; ++i) {
        if (isLive(old[i].key))
            *probeEmpty(old[i].key) = old[i];
    }
    m_deletedCount = 0;
    std::free(old);
}

} // namespace Sarv
