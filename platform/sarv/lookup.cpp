#include "platform/sarv/lookup.h"

#include "platform/sarv/heap_p.h"

#include <QHash>

#include <cstdint>
#include <vector>

namespace Sarv {

namespace {

struct InternedTable {
    std::vector<Identifier> keys; // one per record; null identifiers for empty buckets
    int heapGeneration = -1;
};

// Tables are static data, so their interned keys live as long as the process.
struct InternedTables {
    QHash<const HashTable*, InternedTable*> tables;
    ~InternedTables() { qDeleteAll(tables); }
};

QHash<const HashTable*, InternedTable*>& internedTables()
{
    static InternedTables instance;
    return instance.tables;
}

InternedTable* makeInterned(const HashTable* table)
{
    auto* record = new InternedTable;
    record->keys.reserve(std::size_t(table->size));
    for (int i = 0; i < table->size; ++i) {
        const char* key = table->entries[i].key;
        record->keys.push_back(key ? Identifier(key) : Identifier());
    }
    return record;
}

const InternedTable& interned(const HashTable* table)
{
    // Every property lookup of a wrapper asks for the tables of its class and its prototypes, the same few
    // over and over: the last ones are found by address before the map is asked.
    static const HashTable* s_recentTables[16] = {};
    static InternedTable* s_recentRecords[16] = {};
    const std::size_t slot = (reinterpret_cast<std::uintptr_t>(table) >> 4) & 15;
    InternedTable* record = s_recentTables[slot] == table ? s_recentRecords[slot] : nullptr;
    if (!record) {
        InternedTable*& stored = internedTables()[table];
        if (!stored)
            stored = makeInterned(table);
        record = stored;
        s_recentTables[slot] = table;
        s_recentRecords[slot] = record;
    }
    // Trap keys of these names then map to their identifiers by the engine string's address.
    EngineHeap* heap = EngineHeap::current();
    if (heap && record->heapGeneration != EngineHeap::generation()) {
        record->heapGeneration = EngineHeap::generation();
        for (const Identifier& key : record->keys) {
            if (!key.isNull())
                heap->pinKey(key);
        }
    }
    return *record;
}

} // namespace

const HashEntry* Lookup::findEntry(const HashTable* table, const Identifier& name)
{
    if (!table || !table->entries || table->hashSize <= 0 || name.isNull() || name.isHidden())
        return nullptr;
    const HashEntry* entry = &table->entries[name.hash() % unsigned(table->hashSize)];
    if (!entry->key)
        return nullptr;
    const InternedTable& keys = interned(table);
    for (; entry; entry = entry->next) {
        if (keys.keys[std::size_t(entry - table->entries)] == name)
            return entry;
    }
    return nullptr;
}

} // namespace Sarv
