#ifndef SARV_HOST_DATA_H
#define SARV_HOST_DATA_H

// The layer's record of a host object, kept inside the object itself; only the layer reads its fields.

#include "platform/sarv/identifier.h"

#include <QHash>
#include <QVector>

namespace Sarv {

class JSGlobalObject;
class JSObject;

// How a host object shows itself to scripts. Exotic: a proxy whose traps call the C++ virtuals, needed by
// every class that overrides a property operation. PlainFunction: an ordinary engine function that calls
// callAsFunction and construct, with "name" and "length", for method objects and simple constructors.
// ExoticCallable is the exotic face over a callable target, for callable objects that need a table.
enum class ObjectFace { Exotic, ExoticCallable, PlainFunction };

// One own property of an exotic host object, as the C++ index knows it.
struct OwnEntry {
    int attr = 0; // None
    bool accessor = false;
};

// One for every host object, and so for every wrapper a page's script holds: the pointers first and the
// small fields last, so that it packs without holes.
struct HostData {
    void* target = nullptr; // the proxy's target, or the function itself for the plain face
    // Set for a global object, whose own properties live in the raw table of its script face.
    JSGlobalObject* global = nullptr;
    // The host object whose target the target last linked to as its prototype, and that link: while the
    // link is the same, so is the object, which the link keeps alive.
    void* prototypeLink = nullptr;
    JSObject* prototypeHost = nullptr;
    QHash<const IdentifierRep*, OwnEntry> own;
    QVector<Identifier> order; // own names in insertion order
    QHash<const IdentifierRep*, bool> placeholders; // listed names standing in on the target: enumerable
    QVector<int> heldFree;
    ObjectFace face = ObjectFace::Exotic;
    int heldNext = 0;
    bool finalized = false;
    // The target keeps the proxy (it serves as a prototype).
    bool targetKeepsProxy = false;

    bool exotic() const { return face != ObjectFace::PlainFunction; }
};

} // namespace Sarv

#endif
