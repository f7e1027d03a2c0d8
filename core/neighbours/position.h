#ifndef ORVEL_CORE_NEIGHBOURS_POSITION_H
#define ORVEL_CORE_NEIGHBOURS_POSITION_H

// A place in the tree for editing: a node and an offset in it. The editing subsystem owns the
// class; until it lands this is the whole of it. A position keeps its node alive.

namespace DOM {

class NodeImpl;

class Position {
public:
    Position() = default;
    Position(NodeImpl* node, long offset);
    Position(const Position& other);
    Position& operator=(const Position& other);
    ~Position();

    NodeImpl* node() const { return m_node; }
    long offset() const { return m_offset; }
    bool isNull() const { return !m_node; }

private:
    NodeImpl* m_node = nullptr;
    long m_offset = 0;
};

// Whether two nodes have the same editable root (in caret mode the component's caret-mode roots
// are compared instead). Until editing lands the answer compares the nodes' editable roots
// (null for both outside editable content); tests install a double for what editing decides.
bool sameEditableRoot(NodeImpl* a, NodeImpl* b);
using SameEditableRootTest = bool (*)(NodeImpl* a, NodeImpl* b);
// Installs test as the answer (null restores the default); returns the previous one.
SameEditableRootTest setSameEditableRootTest(SameEditableRootTest test);

} // namespace DOM

#endif
