#ifndef SARV_HOST_P_H
#define SARV_HOST_P_H

// The engine side of host objects; only the layer's own units include it.

#include "platform/sarv/heap_p.h"
#include "platform/sarv/host_data.h"

#include <QHash>
#include <QVector>

#include <vector>

namespace Sarv {

// The hidden key under which a host object's target (or plain function) carries its C++ pointer.
extern const char* const hostPointerKey;
// The hidden key under which the target of a host object that serves as a prototype keeps its proxy.
extern const char* const prototypeProxyKey;
// The hidden key of a holder's array of held values.
extern const char* const heldArrayKey;

// Access to the engine-side fields of objects for the layer's free functions.
class JSObjectAccess {
public:
    static void*& engineObject(JSObject* object) { return object->m_engineObject; }
    static int pins(const JSObject* object) { return object->m_pins; }
    static int anchors(const JSObject* object) { return object->m_anchors; }
};

// The frame of a C function that calls host virtuals: an entry scope for the objects it makes and an
// ExecState for the calling thread.
struct HostCallFrame {
    EngineHeap* heap;
    ThreadEntry entry;
    EntryScope scope;
    ExecState exec;
    quintptr outerTag = 0; // what the embedder's host-call slot held before
    HostCallFrame* outer;
    explicit HostCallFrame(duk_context* ctx);
    ~HostCallFrame();
    HostCallFrame(const HostCallFrame&) = delete;
    HostCallFrame& operator=(const HostCallFrame&) = delete;
    // After a virtual returned: a pending exception goes into the engine, where script catch sees it.
    void rethrowPending(duk_context* ctx);
};

// The definition flags for attributes: ReadOnly, DontEnum and DontDelete clear writable, enumerable and
// configurable; Internal forces the write over whatever is there.
duk_uint_t definitionFlags(int attr);

// The attributes of the own property name of an engine object, read from its raw table; false when it
// has none.
bool engineOwnAttributes(void* object, const Identifier& name, int& attr);

// The slot of an own accessor pair: its getter runs with the original object as this; without a getter
// the name reads as undefined.
void setAccessorSlot(PropertySlot& slot, JSObject* base, const JSValue& getter);

// The host object whose script face (proxy or plain function) or target is at index, or null.
JSObject* hostAt(duk_context* ctx, duk_idx_t index);
// Pushes the object the engine links as prototype for value: a host object's target, a script object
// itself, or null.
void pushPrototypeLink(duk_context* ctx, const JSValue& prototype);
void pushPrototypeLink(duk_context* ctx, JSObject* prototype);
// The interpreter whose realm thread ctx is (null for the heap's base thread).
inline Interpreter* interpreterFor(duk_context* ctx)
{
    EngineHeap* heap = EngineHeap::current();
    return heap ? heap->ownerOf(ctx) : nullptr;
}

} // namespace Sarv

#endif
