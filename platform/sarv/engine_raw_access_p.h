#ifndef SARV_ENGINE_RAW_ACCESS_P_H
#define SARV_ENGINE_RAW_ACCESS_P_H

// Reads and writes of one object's own property table, past any trap and without a chain lookup. They are
// compiled into the engine's own unit, where its object layout is known; only the layer's units use them.

#include "platform/sarv/duktape/duktape.h"

namespace Sarv {

enum class RawOwnEntry { Absent, Data, Other };

// What the own property table of object holds for the string at index key of ctx: nothing (also for a key
// that is not a string), a data property, whose value is then pushed, or something else (an accessor),
// with nothing pushed.
RawOwnEntry pushRawOwnValue(duk_context* ctx, void* object, duk_idx_t key);

// Replaces the value of the data property of object's own table named by the string at index key with the
// value at index value, keeping its flags; false, with nothing changed, where there is no such property.
bool setRawOwnValue(duk_context* ctx, void* object, duk_idx_t key, duk_idx_t value);

// The object object links to as its prototype, or null, read without any trap.
void* rawPrototypeOf(duk_context* ctx, void* object);

// Writes the value at index value of ctx into slot index of array, where the array keeps that slot in its
// dense part below its length; false, with nothing changed, elsewhere. The value it replaces is released
// as the engine's own writes release it, which may finalize an object at once.
bool rawArrayPut(duk_context* ctx, void* array, duk_uarridx_t index, duk_idx_t value);

// As rawArrayPut, for the object object itself (undefined for null) rather than a value on a stack.
bool rawArrayPutObject(duk_context* ctx, void* array, duk_uarridx_t index, void* object);

// Gives the fresh object at index target of ctx (a bare object or a native function, extensible and with
// no own properties yet) the host pointer host under the key string hostKey and the finalizer function
// finalizer, as duk_put_prop_string and duk_set_finalizer would, written straight into its own table.
void defineHostRecords(duk_context* ctx, duk_idx_t target, void* hostKey, void* host, void* finalizer);

// Replaces the pointer object keeps as its own data property under the key string key; false, with nothing
// changed, where it has no such property.
bool setRawOwnPointer(duk_context* ctx, void* object, void* key, void* pointer);

// The target of object where it is a proxy (null for a revoked one), else null.
void* rawProxyTarget(void* object);

// How the layer answers the engine's lookup of a global variable whose environment's object is a proxy
// with the host object target: not at all (the traps decide), or from the entry itself, for reads only or
// for reads and writes. valueObject is the entry's value where that is an object, else null;
// engineWritable is the entry's own flag.
enum class GlobalLookup { Traps, Read, ReadWrite };
GlobalLookup globalLookupFor(duk_context* ctx, void* target, void* valueObject, bool engineWritable);

// The layer's get trap as a plain call (host_object.cpp): for the target of one of its proxies and the key
// at index key of ctx, pushes the one value that trap answers.
void pushHostGet(duk_context* ctx, void* target, duk_idx_t key);

// The layer's set trap as a plain call: for the target of one of its proxies, at index targetIndex of ctx,
// writes the value at index value under the key at index key as that trap would, pushing nothing.
void hostPut(duk_context* ctx, void* target, duk_idx_t targetIndex, duk_idx_t key, duk_idx_t value);

// The handlers of the layer's proxies, whose reads and writes the engine hands to pushHostGet and hostPut
// (sarv_host_get, sarv_host_put).
void setHostProxyHandlers(void* plain, void* callable);

} // namespace Sarv

#endif
