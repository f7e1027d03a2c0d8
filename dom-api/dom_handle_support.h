#ifndef ORVEL_DOM_API_DOM_HANDLE_SUPPORT_H
#define ORVEL_DOM_API_DOM_HANDLE_SUPPORT_H

// What the handle implementations share; not part of the public interface.

#include "dom-api/dom_exception.h"

namespace DOM {
class Element;
class NodeImpl;
class NodeList;
} // namespace DOM

namespace DOM {

// A null handle, or an argument the handle refuses itself, reached an operation.
[[noreturn]] inline void throwDOMException(unsigned short code)
{
    throw DOMException(code);
}

// The code of an implementation operation, thrown unchanged.
inline void throwIfFailed(int exceptionCode)
{
    if (exceptionCode)
        throw DOMException(static_cast<unsigned short>(exceptionCode));
}

// Builds the handle for an object that the engine handed out holding a temporary reference,
// then gives that reference back: the handle's own reference is the one that stays.
template <class Handle, class Impl> Handle adoptTemporary(Impl* object)
{
    Handle handle(object);
    if (object)
        object->deref();
    return handle;
}

// The selector queries of documents, fragments and elements: the result handle is built and
// the engine's temporary reference given back before a failure is thrown, so a query that
// fails leaves no reference behind.
Element querySelectorOf(NodeImpl* node, const DOMString& selectors);
NodeList querySelectorAllOf(NodeImpl* node, const DOMString& selectors);

} // namespace DOM

#endif
