/*
 * Maps integer or pointer keys to values in one flat array of buckets that the map owns. Finding,
 * adding and removing all go through lookup, which walks a probe path and either finds the key's
 * bucket or names the one where it could go. add and remove keep the counts of keys and deleted
 * buckets, and rehash when these cross a limit. A rehash moves the entries, so a pointer from find
 * or add holds only until the next add, remove or clear.
 */
#ifndef ORVEL_CORE_HASH_MAP_H
#define ORVEL_CORE_HASH_MAP_H

#include <cstdint>
#include <type_traits>
#include <utility>

namespace VirelBase {

// Integer hash of Thomas Wang, 64-bit keys (pointers) folded to 32 bits.
inline unsigned intHash(std::uint64_t key)
{
    key += ~(key << 32);
    key ^= (key >> 22);
    key += ~(key << 13);
    key ^= (key >> 8);
    key += (key << 3);
    key ^= (key >> 15);
    key += ~(key << 27);
    key ^= (key >> 31);
    return unsigned(key);
}

inline unsigned intHash(std::uint32_t key)
{
    key += ~(key << 15);
    key ^= (key >> 10);
    key += (key << 3);
    key ^= (key >> 6);
    key += ~(key << 11);
    key ^= (key >> 16);
    return key;
}

// Open-addressing hash map with integer or pointer keys. The key 0 marks an empty bucket
// and all ones a deleted one, so neither may be used as a key. Probing is double hashing;
// the table starts at 64 buckets, grows when keys plus deleted buckets reach half of it and
// shrinks when it is more than six times larger than its keys.
template <class Key, class Value> class HashMap {
    static_assert(std::is_integral<Key>::value || std::is_pointer<Key>::value, "integer or pointer keys");
    using Raw = typename std::conditional<(sizeof(Key) > 4), std::uint64_t, std::uint32_t>::type;

public:
    HashMap() = default;
    HashMap(const HashMap&) = delete;
    HashMap& operator=(const HashMap&) = delete;
    ~HashMap() { delete[] m_table; }

    unsigned size() const { return m_keyCount; }
    unsigned tableSize() const { return m_tableSize; }
    unsigned deletedCount() const { return m_deletedCount; }
    bool isEmpty() const { return !m_keyCount; }

    Value* find(Key key)
    {
        Entry* entry = lookup(key, nullptr);
        return entry ? &entry->value : nullptr;
    }
    bool contains(Key key) { return find(key); }
    // A missing key gives a default Value, the same as a stored default; use find to tell them
    // apart.
    Value get(Key key)
    {
        Value* value = find(key);
        return value ? *value : Value();
    }

    // Inserts unless the key is present; returns the value slot and whether it is new.
    std::pair<Value*, bool> add(Key key, const Value& value)
    {
        if (!m_table)
            rehash(64);
        // lookup sets this to the first deleted bucket on the probe path, or else to the empty one
        // that ended it.
        Entry* slot = nullptr;
        if (Entry* found = lookup(key, &slot))
            return {&found->value, false};
        if (raw(slot->key) == deletedRaw())
            --m_deletedCount;
        slot->key = key;
        slot->value = value;
        ++m_keyCount;
        if ((m_keyCount + m_deletedCount) * 2 >= m_tableSize) {
            // At 64 buckets, 10 keys and 22 deleted reach the limit; 60 < 128, so the table is
            // rebuilt at 64 just to clear the deleted ones. With 32 keys, 192 is not below 128 and
            // it grows to 128.
            rehash(m_keyCount * 6 < m_tableSize * 2 ? m_tableSize : m_tableSize * 2);
            // slot points into the freed table by now, so the key is looked up again.
            return {&lookup(key, nullptr)->value, true};
        }
        return {&slot->value, true};
    }
    void set(Key key, const Value& value)
    {
        auto result = add(key, value);
        if (!result.second)
            *result.first = value;
    }
    bool remove(Key key)
    {
        Entry* entry = lookup(key, nullptr);
        if (!entry)
            return false;
        // Not set to 0: an empty bucket would end the probe for other keys that lie further along
        // this path.
        entry->key = fromRaw(deletedRaw());
        entry->value = Value();
        --m_keyCount;
        ++m_deletedCount;
        // With 128 buckets, dropping to 21 keys gives 126 < 128 and halves the table to 64, the
        // smallest size.
        if (m_tableSize > 64 && m_keyCount * 6 < m_tableSize)
            rehash(m_tableSize / 2);
        return true;
    }

    // Drops every key and the table with them, at once.
    void clear()
    {
        delete[] m_table;
        m_table = nullptr;
        m_tableSize = m_mask = m_keyCount = m_deletedCount = 0;
    }

    // function must not add or remove keys, since a rehash would free the array being walked.
    template <class Function> void forEach(Function function) const
    {
        for (unsigned i = 0; i < m_tableSize; ++i) {
            const Raw k = raw(m_table[i].key);
            if (k && k != deletedRaw())
                function(m_table[i].key, m_table[i].value);
        }
    }

private:
    struct Entry {
        Key key {};
        Value value {};
    };

    static Raw raw(Key key) { return Raw((std::uintptr_t)key); }
    static Key fromRaw(Raw value) { return (Key)(std::uintptr_t)value; }
    static Raw deletedRaw() { return Raw(~Raw(0)); }
    static unsigned step(unsigned h)
    {
        unsigned d = ~h + (h >> 23);
        d ^= d << 12;
        d ^= d >> 7;
        d ^= d << 2;
        d ^= d >> 20;
        // An odd step visits every bucket, as the table size is a power of two.
        return d | 1;
    }

    Entry* lookup(Key key, Entry** insertAt)
    {
        if (!m_table)
            return nullptr;
        const Raw k = raw(key);
        const unsigned h = intHash(k);
        unsigned index = h & m_mask;
        unsigned probeStep = 0;
        Entry* firstDeleted = nullptr;
        // Ends because add keeps keys plus deleted buckets below half the table, so an empty one
        // is always met.
        for (;;) {
            Entry* entry = m_table + index;
            const Raw current = raw(entry->key);
            if (!current) {
                if (insertAt)
                    *insertAt = firstDeleted ? firstDeleted : entry;
                return nullptr;
            }
            if (current == deletedRaw()) {
                if (!firstDeleted)
                    firstDeleted = entry;
            } else if (current == k) {
                return entry;
            }
            if (!probeStep)
                probeStep = step(h);
            index = (index + probeStep) & m_mask;
        }
    }

    void rehash(unsigned newSize)
    {
        Entry* old = m_table;
        const unsigned oldSize = m_tableSize;
        m_table = new Entry[newSize]();
        m_tableSize = newSize;
        m_mask = newSize - 1;
        m_deletedCount = 0;
        for (unsigned i = 0; i < oldSize; ++i) {
            const Raw k = raw(old[i].key);
            if (!k || k == deletedRaw())
                continue;
            // The new table has no deleted buckets and no equal key, so lookup always supplies an
            // empty bucket.
            Entry* slot = nullptr;
            lookup(old[i].key, &slot);
            *slot = std::move(old[i]);
        }
        delete[] old;
    }

    Entry* m_table = nullptr;
    unsigned m_tableSize = 0;
    unsigned m_mask = 0;
    unsigned m_keyCount = 0;
    unsigned m_deletedCount = 0;
};

} // namespace VirelBase

#endif
