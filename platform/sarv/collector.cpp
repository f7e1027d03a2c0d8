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

bool Collector::collect()
{
    assertGuiThread();
    EngineHeap* heap = EngineHeap::current();
    return heap && heap->collect();
}

} // namespace Sarv
