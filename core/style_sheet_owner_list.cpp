#include "core/style_sheet_owner_list.h"

#include "core/node_impl.h"
#include "core/tree_position.h"

namespace DOM {

namespace {

// Whether node comes after earlier in document order, answered in a few steps up the tree: true when
// earlier is an ancestor of node, or earlier lies on a branch before node's under their nearest common
// ancestor, where node's branch is the last one (the tree builder's case) or a few siblings after earlier's.
// False when node comes first, or when telling would take longer.
bool comesAfter(const NodeImpl* node, const NodeImpl* earlier)
{
    constexpr int siblingSteps = 64;
    const NodeImpl* a = node;
    const NodeImpl* b = earlier;
    climbToCommonParent(a, b);
    if (a == b)
        return b == earlier && node != earlier;
    if (!a->parentNode())
        return false;
    if (!a->nextSibling())
        return true;
    int steps = 0;
    for (const NodeImpl* sibling = a->previousSibling(); sibling && steps < siblingSteps;
         sibling = sibling->previousSibling(), ++steps) {
        if (sibling == b)
            return true;
    }
    return false;
}

} // namespace

void StyleSheetOwnerList::add(NodeImpl* node)
{
    NodeImpl* const last = m_nodes.last();
    if (!m_nodes.append(node))
        return;
    if (m_inOrder && last && !comesAfter(node, last))
        m_inOrder = false;
}

std::vector<NodeImpl*> StyleSheetOwnerList::inDocumentOrder(NodeImpl* root)
{
    std::vector<NodeImpl*> nodes;
    nodes.reserve(m_nodes.size());
    if (m_inOrder) {
        m_nodes.forEach([&nodes](NodeImpl* node) { nodes.push_back(node); });
        return nodes;
    }
    // A node that is listed but not reached is half-way out of the tree (its parent is dropping all its children);
    // its own removal notice is still to come and finds it gone.
    for (NodeImpl* node = root; node; node = node->traverseNextNode()) {
        if (node->flag(NodeImpl::StyleSheetOwnerFlag) && m_nodes.contains(node))
            nodes.push_back(node);
    }
    m_nodes.clear();
    for (NodeImpl* node : nodes)
        m_nodes.append(node);
    m_inOrder = true;
    return nodes;
}

} // namespace DOM
