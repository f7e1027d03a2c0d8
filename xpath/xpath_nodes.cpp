/*
 * Answers the tree questions that XPath axes and string conversion ask, on top of the DOM's own
 * node links. Those links do not treat attributes the way XPath does, so the parent, child and
 * following helpers test for an attribute first, and code that walks an axis upwards goes through
 * axisParent. The two append functions add a node's descendants, without the node itself, to a
 * list the caller owns. The functions outside the anonymous namespace accept a null node, and
 * nothing is remembered between calls.
 */
#include "xpath/xpath_nodes.h"

#include "core/attr_impl.h"
#include "core/element_impl.h"
#include "core/node_list_impl.h"

#include <QVector>

namespace orvel {
namespace XPath {

using DOM::NodeImpl;

namespace {

bool isAttribute(const NodeImpl* node)
{
    return node->nodeType() == NodeImpl::ATTRIBUTE_NODE;
}

} // namespace

NodeImpl* axisParent(NodeImpl* node)
{
    if (!node)
        return nullptr;
    if (isAttribute(node))
        return static_cast<DOM::AttrImpl*>(node)->ownerElement();
    return node->parentNode();
}

// Null gives false, the same answer as a node that has a parent, so a loop that stops on this test
// must start from a real node.
bool hasNoAxisParent(NodeImpl* node)
{
    return node && !axisParent(node);
}

NodeImpl* axisFirstChild(NodeImpl* node)
{
    return node && !isAttribute(node) ? node->firstChild() : nullptr;
}

NodeImpl* axisLastChild(NodeImpl* node)
{
    return node && !isAttribute(node) ? node->lastChild() : nullptr;
}

// An owner's children come after its attributes in document order and are not descendants of them,
// so they belong to an attribute's following axis.
NodeImpl* followingStart(NodeImpl* node)
{
    if (!node)
        return nullptr;
    if (isAttribute(node)) {
        NodeImpl* owner = axisParent(node);
        return owner ? owner->firstChild() : nullptr;
    }
    return node->nextSibling();
}

void appendDescendants(DOM::StaticNodeListImpl* list, NodeImpl* node)
{
    if (!node || isAttribute(node))
        return;
    // Pre-order without recursion, so deep trees cannot exhaust the stack.
    for (NodeImpl* n = node->traverseNextNode(node); n; n = n->traverseNextNode(node))
        list->append(n);
}

void appendDescendantsBackwards(DOM::StaticNodeListImpl* list, NodeImpl* node)
{
    if (!node || isAttribute(node))
        return;
    // Reverse document order: for each child from the last, its descendants the same way, then
    // the child itself. Walked with an explicit stack of (node, visited) entries.
    struct Entry {
        NodeImpl* node;
        bool expanded;
    };
    QVector<Entry> stack;
    for (NodeImpl* child = node->firstChild(); child; child = child->nextSibling())
        stack.append({child, false});
    while (!stack.isEmpty()) {
        Entry entry = stack.takeLast();
        if (entry.expanded) {
            list->append(entry.node);
            continue;
        }
        // Put back as visited before its children go on top, so it is listed only once they are
        // done. For a child a that holds b and c, the list becomes c, b, a.
        stack.append({entry.node, true});
        for (NodeImpl* child = entry.node->firstChild(); child; child = child->nextSibling())
            stack.append({child, false});
    }
}

DOM::DOMString stringValueOf(NodeImpl* node)
{
    if (!node)
        return DOM::DOMString();
    switch (node->nodeType()) {
    case NodeImpl::ATTRIBUTE_NODE:
    case NodeImpl::TEXT_NODE:
    case NodeImpl::CDATA_SECTION_NODE:
    case NodeImpl::PROCESSING_INSTRUCTION_NODE:
    case NodeImpl::COMMENT_NODE:
        return node->nodeValue();
    default:
        break;
    }
    // Only elements and nodes at the top of a tree collect text below; any other node with a
    // parent, such as a doctype, has no string value.
    if (axisParent(node) && !node->isElementNode())
        return DOM::DOMString();
    QString text;
    // Records that a text node was met, even an empty one; without one the answer is the null
    // string.
    bool any = false;
    for (NodeImpl* n = node->traverseNextNode(node); n; n = n->traverseNextNode(node)) {
        const unsigned short type = n->nodeType();
        if (type == NodeImpl::TEXT_NODE || type == NodeImpl::CDATA_SECTION_NODE) {
            text += n->nodeValue().string();
            any = true;
        }
    }
    return any ? DOM::DOMString(text) : DOM::DOMString();
}

// XPathExpressionImpl::evaluate turns away every other kind, such as a document fragment, before
// any evaluation starts.
bool isUsableContextNode(NodeImpl* node)
{
    if (!node)
        return false;
    switch (node->nodeType()) {
    case NodeImpl::ELEMENT_NODE:
    case NodeImpl::ATTRIBUTE_NODE:
    case NodeImpl::TEXT_NODE:
    case NodeImpl::CDATA_SECTION_NODE:
    case NodeImpl::PROCESSING_INSTRUCTION_NODE:
    case NodeImpl::COMMENT_NODE:
    case NodeImpl::DOCUMENT_NODE:
    case 13: // namespace nodes: the engine never makes one
        return true;
    default:
        return false;
    }
}

} // namespace XPath
} // namespace orvel
