/*
 * Resolves named character references through an included hash table; entityValue goes through
 * findEntity, so both share its null and length checks.
 */
#include "parser/entities.h"

#include <cstddef>
#include <cstring>

namespace orvel {
namespace {
#include "parser/entities_table.inc"
} // namespace

const Entity* findEntity(const char* name, unsigned int length)
{
    // A one-letter name is turned away before any hashing.
    if (!name || length < 2 || length > 8) {
        return nullptr;
    }
    return EntityHash::lookup(name, length);
}

bool entityValue(const char* name, unsigned int length, int& code)
{
    const Entity* entity = findEntity(name, length);
    if (!entity) {
        return false;
    }
    code = entity->code;
    return true;
}

} // namespace orvel
