#ifndef ORVEL_CORE_NODE_REF_H
#define ORVEL_CORE_NODE_REF_H

#include "core/node_impl.h"

namespace DOM {

// Holds one reference on a node: for as long as a mutation needs it, so that listeners that
// detach the node cannot free it under the mutation's feet, and as the node handle that
// removal operations return (a removed node nobody takes is freed with the handle).
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(NodeImpl* node)
        : m_node(node)
    {
        if (m_node)
            m_node->ref();
    }
    NodeRef(const NodeRef& other)
        : NodeRef(other.m_node)
    {
    }
    NodeRef& operator=(const NodeRef& other) { return *this = other.m_node; }
    NodeRef& operator=(NodeImpl* node)
    {
        if (node)
            node->ref();
        NodeImpl* old = m_node;
        m_node = node;
        if (old)
            old->deref();
        return *this;
    }
    ~NodeRef()
    {
        if (m_node)
            m_node->deref();
    }
    NodeImpl* get() const { return m_node; }
    NodeImpl* operator->() const { return m_node; }
    operator NodeImpl*() const { return m_node; }

private:
    NodeImpl* m_node = nullptr;
};

} // namespace DOM

#endif
