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

// The pointer object keeps as its own property under the key string key (for a proxy: its target's), or
// null when it has none, read without a trap, a chain lookup or a value on the stack.
void* rawOwnPointer(duk_context* ctx, void* object, void* key);

} // namespace Sarv

#endif
