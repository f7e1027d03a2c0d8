#ifndef ORVEL_BINDINGS_COLLECTION_WRAPPER_H
#define ORVEL_BINDINGS_COLLECTION_WRAPPER_H

// The script value of the collections the window answers for named items, one wrapper per interpreter.
//
// FIXME: the collection interface is not bound yet: the wrapper keeps its collection and identity but
// answers no property of its own besides "length".

#include "platform/sarv/value.h"

namespace DOM {
class HTMLCollectionImpl;
} // namespace DOM

namespace Sarv {

class ExecState;

JSValue wrapCollection(ExecState* exec, DOM::HTMLCollectionImpl* collection);

} // namespace Sarv

#endif
