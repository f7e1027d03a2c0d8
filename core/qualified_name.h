#ifndef ORVEL_CORE_QUALIFIED_NAME_H
#define ORVEL_CORE_QUALIFIED_NAME_H

#include "core/dom_string.h"

namespace DOM {

// Colon position meaning "find the first ':' yourself".
constexpr int searchForColon = -2;

// Splits at the first ':' (or at colonPosition when it is 0 or more) into new strings. Without
// a colon the local name is the whole name and prefix is left as passed; a negative position
// other than searchForColon means there is no prefix. A null name counts as empty.
void splitQualifiedNameText(
    DOMStringImpl* name, DOMString& prefix, DOMString& localName, int colonPosition = searchForColon);

// Splits as above and interns both halves (lower-cased when foldCase), storing the ids in
// prefixId and localNameId. The ids held there before, unless 0xFFFF, are released; the
// caller holds one reference on each new id.
void splitPrefixLocalName(
    DOMStringImpl* name, quint16& prefixId, quint16& localNameId, bool foldCase, int colonPosition = searchForColon);
inline void splitPrefixLocalName(
    const DOMString& name, quint16& prefixId, quint16& localNameId, bool foldCase, int colonPosition = searchForColon)
{
    splitPrefixLocalName(name.implementation(), prefixId, localNameId, foldCase, colonPosition);
}

} // namespace DOM

#endif
