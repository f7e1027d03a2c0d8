#ifndef ORVEL_CORE_REF_COUNTED_H
#define ORVEL_CORE_REF_COUNTED_H

#include "core/shared.h"

namespace VirelBase {

// Reference-counting base of the SVG value classes: the engine's own intrusive count, so the
// release that finds the count at 1 (or at 0, for an object never referenced) deletes it.
template <class T> using RefCounted = orvel::Shared<T>;

} // namespace VirelBase

#endif
