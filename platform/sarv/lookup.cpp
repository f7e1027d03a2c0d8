#include "platform/sarv/lookup.h"

#include "platform/sarv/heap_p.h"

#include <QHash>
#include <QtGlobal>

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

// The answers of recent lookups, misses included. A wrapper's read asks the table of each class up its
// chain for the same name, and most of those ask in vain; the tables are static and identifiers live as
// long as the process, so an answer once found holds for good. An answer is kept with the heap's
// generation, so a new heap goes the full way once and has its keys pinned.
struct RecentAnswer {
    const HashTable* table = nullptr;
    const IdentifierRep* name = nullptr;
    const HashEntry* entry = nullptr;
    int heapGeneration = -1;
};

// Pairs of answers: a pair is chosen by a multiplicative hash of both addresses, and a new answer goes
// first in its pair, pushing the other one back. Tables are static data next to each other and names are
// allocated in a row, so a hash of the plain addresses let a handful of pairs a page uses share a slot and
// evict each other on every read, depending on where the linker put the tables.
constexpr std::size_t recentPairCount = 256;

RecentAnswer* recentPair(const HashTable* table, const Identifier& name)
{
    static RecentAnswer s_answers[recentPairCount][2];
    constexpr quint64 golden = 0x9E3779B97F4A7C15ull;
    const quint64 mixed = (quint64(reinterpret_cast<std::uintptr_t>(table)) * golden)
        ^ quint64(reinterpret_cast<std::uintptr_t>(name.rep()));
    return s_answers[(mixed * golden) >> 56];
}

const HashEntry* findInTable(const HashTable* table, const Identifier& name)
{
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

// The full lookup, out of line so that a remembered answer costs no more than its few compares.
Q_NEVER_INLINE const HashEntry* findAndRemember(RecentAnswer* pair, const HashTable* table, const Identifier& name)
{
    if (!table || !table->entries || table->hashSize <= 0 || name.isNull() || name.isHidden())
        return nullptr;
    const HashEntry* entry = findInTable(table, name);
    // Without a heap no keys were pinned: the answer is not kept, so the first lookup under a heap pins.
    if (EngineHeap::current()) {
        pair[1] = pair[0];
        pair[0].table = table;
        pair[0].name = name.rep();
        pair[0].entry = entry;
        pair[0].heapGeneration = EngineHeap::generation();
    }
    return entry;
}

} // namespace

const HashEntry* Lookup::findEntry(const HashTable* table, const Identifier& name)
{
    RecentAnswer* pair = recentPair(table, name);
    const int generation = EngineHeap::generation();
    for (int i = 0; i < 2; ++i) {
        const RecentAnswer& recent = pair[i];
        if (recent.table == table && recent.name == name.rep() && recent.heapGeneration == generation
            && EngineHeap::current())
            return recent.entry;
    }
    return findAndRemember(pair, table, name);
}

} // namespace Sarv
