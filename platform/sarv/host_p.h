#ifndef SARV_HOST_P_H
#define SARV_HOST_P_H

// The engine side of host objects; only the layer's own units include it.

#include "platform/sarv/heap_p.h"

#include <QHash>
#include <QVector>

#include <vector>

namespace Sarv {

// The hidden key under which a host object's target (or plain function) carries its C++ pointer.
extern const char* const hostPointerKey;

// One own property of an exotic host object, as the C++ index knows it.
struct OwnEntry {
    int attr = None;
    bool accessor = false;
};

struct HostData {
    ObjectFace face = ObjectFace::Exotic;
    void* target = nullptr; // the proxy's target, or the function itself for the plain face
    QHash<const IdentifierRep*, OwnEntry> own;
    QVector<Identifier> order; // own names in insertion order
    QHash<const IdentifierRep*, bool> placeholders; // listed names standing in on the target: enumerable
    int heldNext = 0;
    std::vector<int> heldFree;
    bool finalized = false;

    bool exotic() const { return face != ObjectFace::PlainFunction; }
};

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
    EntryScope scope;
    ExecState exec;
    explicit HostCallFrame(duk_context* ctx);
    // After a virtual returned: a pending exception goes into the engine, where script catch sees it.
    void rethrowPending(duk_context* ctx);
};

// The host object whose script face (proxy or plain function) or target is at index, or null.
JSObject* hostAt(duk_context* ctx, duk_idx_t index);
// Pushes the object the engine links as prototype for value: a host object's target, a script object
// itself, or null.
void pushPrototypeLink(duk_context* ctx, const JSValue& prototype);
// The interpreter whose realm thread ctx is (null for the heap's base thread).
Interpreter* interpreterFor(duk_context* ctx);

} // namespace Sarv

#endif
