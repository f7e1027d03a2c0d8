#ifndef SARV_LOOKUP_H
#define SARV_LOOKUP_H

#include "platform/sarv/identifier.h"

#include <cstdint>

namespace Sarv {

// One record of a static property table. A null key marks an empty primary bucket.
struct HashEntry {
    const char* key; // Latin-1
    int value; // the token, or a constant's value
    uint16_t attr;
    uint16_t params;
    const HashEntry* next; // the next key of the same bucket
};

// A static property table, as the generator writes it: the key whose identifier hash modulo hashSize is i
// sits in record i; further keys of a bucket follow the primary records in input order, chained through
// next.
struct HashTable {
    int type; // 2
    int size; // records in entries
    const HashEntry* entries;
    int hashSize;
};

class Lookup {
public:
    // The entry of name, or null. Each table's keys are interned on first use and compared by identity.
    static const HashEntry* findEntry(const HashTable* table, const Identifier& name);
};

} // namespace Sarv

#endif
