#include "core/neighbours/position.h"

#include "core/node_impl.h"

namespace DOM {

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

} // namespace DOM
