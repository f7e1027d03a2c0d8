#ifndef ORVEL_CORE_XML_NAMES_H
#define ORVEL_CORE_XML_NAMES_H

#include "core/dom_string.h"

namespace DOM {

// Name checks of the element, attribute and document factories and of the prefix setter.
// The public element handle offers them as its static name checks.

// A valid XML name: first unit a letter, '_' or ':'; further units letters, digits, '.',
// '-', '_', ':', spacing combining marks and extenders. Null and empty names are not valid.
bool isValidAttrName(const DOMString& name);
// Colons are allowed characters here; their placement is checked by isMalformedQualifiedName.
inline bool isValidQualifiedName(const DOMString& name)
{
    return isValidAttrName(name);
}
// True for a null name and for a name whose first ':' is its first or last unit.
bool isMalformedQualifiedName(const DOMString& name);
// A null prefix (no prefix) is valid; otherwise the attribute-name rules apply.
inline bool isValidPrefix(const DOMString& prefix)
{
    return prefix.isNull() || isValidAttrName(prefix);
}
inline bool isMalformedPrefix(const DOMString&)
{
    return false;
}

} // namespace DOM

#endif
