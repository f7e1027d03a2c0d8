#ifndef ORVEL_BINDINGS_NODE_WRAPPER_FACTORY_H
#define ORVEL_BINDINGS_NODE_WRAPPER_FACTORY_H

// The script values of nodes and of the collections the window answers for named items. Each node and
// collection has one wrapper per interpreter, through the wrapper cache.
//
// FIXME: the node and collection interfaces are not bound yet: these wrappers keep their implementation
// object and identity but answer no properties of their own besides a collection's "length".

#include "platform/sarv/value.h"

namespace DOM {
class HTMLCollectionImpl;
class NodeImpl;
} // namespace DOM

namespace Sarv {

class ExecState;

// Null for no node.
JSValue getDOMNode(ExecState* exec, DOM::NodeImpl* node);
JSValue wrapCollection(ExecState* exec, DOM::HTMLCollectionImpl* collection);
// The node a wrapper made by getDOMNode holds, else null.
DOM::NodeImpl* toNode(const JSValue& value);

} // namespace Sarv

#endif
