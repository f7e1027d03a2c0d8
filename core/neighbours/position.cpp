/*
 * Keeps a position's node alive by holding one reference per Position, and compares editable roots
 * through a replaceable test.
 */
#include "core/neighbours/position.h"

#include "core/node_impl.h"

namespace DOM {

namespace {

SameEditableRootTest s_sameEditableRoot = nullptr;

} // namespace

Position::Position(NodeImpl* node, long offset)
    : m_node(node)
    , m_offset(offset)
{
    if (m_node)
        m_node->ref();
}

Position::Position(const Position& other)
    : Position(other.m_node, other.m_offset)
{
}

Position& Position::operator=(const Position& other)
{
    // The new node is referenced before the old one is released, so self-assignment cannot drop
    // the last reference to the node.
    if (other.m_node)
        other.m_node->ref();
    if (m_node)
        m_node->deref();
    m_node = other.m_node;
    m_offset = other.m_offset;
    return *this;
}

Position::~Position()
{
    if (m_node)
        m_node->deref();
}

bool sameEditableRoot(NodeImpl* a, NodeImpl* b)
{
    // An installed test replaces the whole answer, null nodes included.
    if (s_sameEditableRoot)
        return s_sameEditableRoot(a, b);
    if (!a || !b)
        return false;
    // Two nodes without an editable root compare null with null, which gives true.
    return a->rootEditableElement() == b->rootEditableElement();
}

SameEditableRootTest setSameEditableRootTest(SameEditableRootTest test)
{
    const SameEditableRootTest previous = s_sameEditableRoot;
    s_sameEditableRoot = test;
    return previous;
}

} // namespace DOM
