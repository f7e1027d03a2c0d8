#ifndef ORVEL_BINDINGS_DOM_OBJECT_MAP_H
#define ORVEL_BINDINGS_DOM_OBJECT_MAP_H

#include <cstdint>

namespace Sarv {

class DOMObject;

// The wrapper cache's table: implementation pointer to wrapper, open addressing with double hashing over a
// power-of-two array of at least 64 buckets, kept below half full. Key 0 marks an empty bucket and key
// all-ones a deleted one, so neither can be stored; lookups never allocate, and no array exists before the
// first insertion.
class DOMObjectMap {
public:
    struct Bucket {
        uint64_t key;
        DOMObject* value;
    };
    // The bucket an insertion reached, and whether it was empty before.
    struct AddResult {
        Bucket* bucket;
        bool isNew;
    };

    static constexpr int minimumSize = 64;
    static constexpr uint64_t emptyKey = 0;
    static constexpr uint64_t deletedKey = ~uint64_t(0);

    DOMObjectMap() = default;
    ~DOMObjectMap();
    DOMObjectMap(const DOMObjectMap&) = delete;
    DOMObjectMap& operator=(const DOMObjectMap&) = delete;

    static uint64_t keyOf(const void* pointer) { return uint64_t(uintptr_t(pointer)); }

    // The wrapper stored for key, or null.
    DOMObject* find(uint64_t key) const;
    Bucket* findBucket(uint64_t key) const;
    // Inserts key with value when it is absent; when present, answers its bucket as not new and leaves the
    // value to the caller (which overwrites it to replace). A reserved key gives a null bucket.
    AddResult add(uint64_t key, DOMObject* value);
    // Marks a bucket deleted; a table above the minimum shrinks to half its size once six times the key
    // count drops below its size.
    void remove(Bucket* bucket);
    // Removes key when present; true if it was.
    bool remove(uint64_t key);
    // Frees the bucket array and zeroes the counts.
    void clear();

    int keyCount() const { return m_keyCount; }
    int deletedCount() const { return m_deletedCount; }
    int tableSize() const { return m_tableSize; }

    // Calls f(key, value) for every live bucket; f must not change the map.
    template <class F> void forEach(F f) const
    {
        for (int i = 0; i < m_tableSize; ++i) {
            const Bucket& bucket = m_table[i];
            if (bucket.key != emptyKey && bucket.key != deletedKey)
                f(bucket.key, bucket.value);
        }
    }

    static unsigned hash(uint64_t key);
    static unsigned doubleHash(unsigned hash);

private:
    // Re-inserts every live bucket into a zeroed array of newSize buckets.
    void rehash(int newSize);
    Bucket* probeEmpty(uint64_t key) const;

    Bucket* m_table = nullptr;
    int m_tableSize = 0;
    int m_tableSizeMask = 0;
    int m_keyCount = 0;
    int m_deletedCount = 0;
};

} // namespace Sarv

#endif
