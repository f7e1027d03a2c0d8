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

} // namespace Sarv

#endif
