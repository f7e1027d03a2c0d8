#include "core/intern_table.h"

#include "core/dom_string_impl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace DOM {

namespace {

DOMStringImpl* const deletedSlot = reinterpret_cast<DOMStringImpl*>(~std::uintptr_t(0));
// Slots above which a nearly empty table shrinks as soon as its keys go (512 KB of slots).
constexpr unsigned largeTableSize = 65536;

// Open addressing with double hashing over body pointers. The table is never freed.
struct InternTable {
    DOMStringImpl** slots = nullptr;
    unsigned size = 0;
    unsigned mask = 0;
    unsigned keys = 0;
    unsigned deleted = 0;
};

InternTable g_table;

unsigned secondaryStep(unsigned h)
{
    quint32 d = ~h + (h >> 23);
    d ^= d << 12;
    d ^= d >> 7;
    d ^= d << 2;
    d ^= d >> 20;
    return d | 1;
}

// A text to look for: UTF-16 units or Latin-1 bytes, with its hash.
struct Key {
    const QChar* units = nullptr;
    const char* latin1 = nullptr;
    unsigned length = 0;
    unsigned hash = 0;
    const DOMStringImpl* body = nullptr;

    bool matches(const DOMStringImpl* candidate) const
    {
        if (candidate == body)
            return true;
        if (candidate->length() != length)
            return false;
        const QChar* c = candidate->unicode();
        if (units)
            return !length || std::memcmp(c, units, length * sizeof(QChar)) == 0;
        for (unsigned i = 0; i < length; ++i) {
            if (c[i].unicode() != uchar(latin1[i]))
                return false;
        }
        return true;
    }
};

// Returns the slot holding the match, or null; *insertAt receives where a new key would go.
DOMStringImpl** lookup(const Key& key, DOMStringImpl*** insertAt)
{
    DOMStringImpl** firstDeleted = nullptr;
    unsigned index = key.hash & g_table.mask;
    unsigned step = 0;
    for (;;) {
        DOMStringImpl** slot = g_table.slots + index;
        if (!*slot) {
            if (insertAt)
                *insertAt = firstDeleted ? firstDeleted : slot;
            return nullptr;
        }
        if (*slot == deletedSlot) {
            if (!firstDeleted)
                firstDeleted = slot;
        } else if (key.matches(*slot)) {
            return slot;
        }
        if (!step)
            step = secondaryStep(key.hash);
        index = (index + step) & g_table.mask;
    }
}

void rebuild(unsigned newSize)
{
    DOMStringImpl** old = g_table.slots;
    const unsigned oldSize = g_table.size;
    g_table.slots = new DOMStringImpl*[newSize]();
    g_table.size = newSize;
    g_table.mask = newSize - 1;
    g_table.deleted = 0;
    for (unsigned i = 0; i < oldSize; ++i) {
        DOMStringImpl* body = old[i];
        if (!body || body == deletedSlot)
            continue;
        Key key;
        key.units = body->unicode();
        key.length = body->length();
        key.hash = body->hash();
        key.body = body;
        DOMStringImpl** insertAt = nullptr;
        lookup(key, &insertAt);
        *insertAt = body;
    }
    delete[] old;
}

void ensureSlots()
{
    if (!g_table.slots) {
        g_table.slots = new DOMStringImpl*[64]();
        g_table.size = 64;
        g_table.mask = 63;
    }
}

// Room for keys at a quarter load, never under 64 slots.
unsigned fittingSize(unsigned keys)
{
    unsigned size = 64;
    while (size < keys * 4)
        size *= 2;
    return size;
}

void insertAt(DOMStringImpl** slot, DOMStringImpl* body)
{
    if (*slot == deletedSlot)
        --g_table.deleted;
    *slot = body;
    ++g_table.keys;
    if ((g_table.keys + g_table.deleted) * 2 >= g_table.size) {
        // Mostly deleted slots: clean up, in place or into a smaller table.
        const bool crowded = g_table.keys * 6 >= g_table.size * 2;
        rebuild(crowded ? g_table.size * 2 : std::min(g_table.size, fittingSize(g_table.keys)));
    }
}

DOMStringImpl* internKey(const Key& key)
{
    ensureSlots();
    DOMStringImpl** slot = nullptr;
    if (DOMStringImpl** found = lookup(key, &slot))
        return *found;
    DOMStringImpl* body
        = key.latin1 ? DOMStringImpl::create(key.latin1, key.length) : DOMStringImpl::create(key.units, key.length);
    // The key's hash is that of the body's units, widened for Latin-1 as the body widens them.
    body->setCachedHash(key.hash);
    body->setInterned(true);
    insertAt(slot, body);
    return body;
}

} // namespace

DOMStringImpl* internString(DOMStringImpl* body)
{
    if (!body || body->isInterned())
        return body;
    if (!body->length())
        return DOMStringImpl::sharedEmpty();
    // A static body borrows its units and is never destroyed through its count, so it could
    // not leave the table again: its text enters as a body of its own.
    if (body->isStatic())
        return internString(body->unicode(), body->length());
    ensureSlots();
    Key key;
    key.units = body->unicode();
    key.length = body->length();
    key.hash = body->hash();
    DOMStringImpl** slot = nullptr;
    if (DOMStringImpl** found = lookup(key, &slot))
        return *found;
    body->setInterned(true);
    insertAt(slot, body);
    return body;
}

DOMStringImpl* internString(const char* latin1)
{
    if (!latin1)
        return nullptr;
    const unsigned length = unsigned(std::strlen(latin1));
    if (!length)
        return DOMStringImpl::sharedEmpty();
    // Hash of the widened text, computed without building a body first.
    QChar stackUnits[64];
    QChar* units = length <= 64 ? stackUnits : new QChar[length];
    for (unsigned i = 0; i < length; ++i)
        units[i] = QChar(uchar(latin1[i]));
    Key key;
    key.latin1 = latin1;
    key.length = length;
    key.hash = DOMStringImpl::computeHash(units, length);
    if (units != stackUnits)
        delete[] units;
    return internKey(key);
}

DOMStringImpl* internString(const QChar* units, unsigned length)
{
    if (!units)
        return nullptr;
    if (!length)
        return DOMStringImpl::sharedEmpty();
    Key key;
    key.units = units;
    key.length = length;
    key.hash = DOMStringImpl::computeHash(units, length);
    return internKey(key);
}

DOMStringImpl* internString(const QChar* zeroTerminatedUnits)
{
    if (!zeroTerminatedUnits)
        return nullptr;
    unsigned length = 0;
    while (zeroTerminatedUnits[length].unicode())
        ++length;
    return internString(zeroTerminatedUnits, length);
}

void removeInternedString(DOMStringImpl* body)
{
    if (!g_table.slots)
        return;
    Key key;
    key.units = body->unicode();
    key.length = body->length();
    key.hash = body->hash();
    key.body = body;
    DOMStringImpl** slot = lookup(key, nullptr);
    // Only the very body leaves the table, never another body with the same text.
    if (!slot || *slot != body)
        return;
    *slot = deletedSlot;
    --g_table.keys;
    ++g_table.deleted;
    // A page's names all go when it is torn down, and the next page brings most of them back: a
    // table that shrank with every teardown would be rebuilt on the way down and again on the way
    // up for every page. Removals leave the slots for the next clean-up (above), which also
    // shrinks the table; only a very large table that is nearly empty is given back at once.
    if (g_table.size > largeTableSize && g_table.keys * 16 < g_table.size)
        rebuild(fittingSize(g_table.keys));
}

InternTableStats internTableStats()
{
    return {g_table.size, g_table.keys, g_table.deleted};
}

} // namespace DOM
