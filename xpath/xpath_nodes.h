#ifndef ORVEL_XPATH_XPATH_NODES_H
#define ORVEL_XPATH_XPATH_NODES_H

#include "core/dom_string.h"

namespace DOM {
class NodeImpl;
class StaticNodeListImpl;
} // namespace DOM

namespace orvel {
namespace XPath {

// The tree as XPath sees it: an attribute's parent is its owner element, and attributes have no
// children or siblings.
DOM::NodeImpl* axisParent(DOM::NodeImpl* node);
bool hasNoAxisParent(DOM::NodeImpl* node);
DOM::NodeImpl* axisFirstChild(DOM::NodeImpl* node);
DOM::NodeImpl* axisLastChild(DOM::NodeImpl* node);
// Where the following axis begins: an attribute's owner's first child, else the next sibling.
DOM::NodeImpl* followingStart(DOM::NodeImpl* node);
void appendDescendants(DOM::StaticNodeListImpl* list, DOM::NodeImpl* node);
void appendDescendantsBackwards(DOM::StaticNodeListImpl* list, DOM::NodeImpl* node);

DOM::DOMString stringValueOf(DOM::NodeImpl* node);
bool isUsableContextNode(DOM::NodeImpl* node);

} // namespace XPath
} // namespace orvel

#endif
