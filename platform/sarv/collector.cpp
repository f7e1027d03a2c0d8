/*
 * Leaves the pin count to each object and the collection to the current heap, on the GUI thread.
 * The counter rises only when a heap exists; without one, collect() returns false uncounted.
 */
#include "platform/sarv/collector.h"

#include "platform/sarv/heap_p.h"

namespace Sarv {

void Collector::protect(const JSValue& value)
{
    if (JSObject* object = value.getObject())
        object->pin();
}

void Collector::unprotect(const JSValue& value)
{
    if (JSObject* object = value.getObject())
        object->unpin();
}

namespace {

unsigned long long s_collections = 0;

} // namespace

bool Collector::collect()
{
    assertGuiThread();
    EngineHeap* heap = EngineHeap::current();
    if (!heap)
        return false;
    ++s_collections;
    return heap->collect();
}

unsigned long long Collector::collections()
{
    return s_collections;
}

} // namespace Sarv
