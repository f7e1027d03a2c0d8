#ifndef ORVEL_CORE_DOM_IMPLEMENTATION_IMPL_H
#define ORVEL_CORE_DOM_IMPLEMENTATION_IMPL_H

#include "core/dom_string.h"

namespace DOM {

// The check of a qualified name against a namespace URI shared by every namespace-aware
// creation. On failure the code (when given) gets 5 or 14; on success the colon position
// (when asked) gets the index of the first ':' or -1.
bool validateNameAndNamespace(const DOMString& qualifiedName, const DOMString& namespaceURI, int* colonPosition,
    bool nullNameAllowed, bool emptyNameAllowed, int* exceptionCode);

} // namespace DOM

#endif
