#ifndef SARV_BUILTINS_P_H
#define SARV_BUILTINS_P_H

#include "platform/sarv/duktape/duktape.h"

namespace Sarv {

// Replaces, in the realm of ctx, the built-ins that would read a host object's proxy raw.
void patchBuiltins(duk_context* ctx);

} // namespace Sarv

#endif
