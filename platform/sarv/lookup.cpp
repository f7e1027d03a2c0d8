#include "platform/sarv/lookup.h"

#include "platform/sarv/heap_p.h"

#include <QHash>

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

const InternedTable& interned(const HashTable* table)
{
    InternedTable*& record = internedTables()[table];
    if (!record) {
        record = new InternedTable;
        record->keys.reserve(std::size_t(table->size));
        for (int i = 0; i < table->size; ++i) {
            const char* key = table->entries[i].key;
            record->keys.push_back(key ? Identifier(key) : Identifier());
        }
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
