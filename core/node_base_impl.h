#ifndef ORVEL_CORE_NODE_BASE_IMPL_H
#define ORVEL_CORE_NODE_BASE_IMPL_H

#include "core/node_impl.h"

namespace DOM {

class NodeRef;

// A node with children, carrying the validating tree mutations. Mutation listeners run in the
// middle of a mutation and may change the tree; every step after a dispatch re-checks the
// nodes it relies on before it links anything.
class NodeBaseImpl : public NodeImpl {
public:
    explicit NodeBaseImpl(DocumentImpl* document)
        : NodeImpl(document)
    {
    }
    ~NodeBaseImpl() override;

    NodeImpl* firstChild() const override { return m_first; }
    NodeImpl* lastChild() const override { return m_last; }
    void setFirstChild(NodeImpl* node) override { m_first = node; }
    void setLastChild(NodeImpl* node) override { m_last = node; }
    bool hasChildNodes() const override { return m_first; }
    unsigned long childNodeCount() const override;
    NodeImpl* childNode(unsigned long index) const override;

    NodeImpl* insertBefore(NodeImpl* newChild, NodeImpl* refChild, int& exceptionCode) override;
    void replaceChild(NodeImpl* newChild, NodeImpl* oldChild, int& exceptionCode) override;
    void removeChild(NodeImpl* oldChild, int& exceptionCode) override;
    NodeImpl* appendChild(NodeImpl* newChild, int& exceptionCode) override;
    NodeImpl* addChild(NodeImpl* child) override;
    virtual void removeChildren();
    // removeChildren for a document that goes as a whole, once it has dropped its id and name maps: a node that
    // goes with the tree hears that it left the document just before it is destroyed, in the pass that destroys it.
    void removeChildrenAsDocumentGoes();
    void copyChildrenInto(NodeImpl* target);

    // The absolute corners of the node's rendered box, for scrolling it into view; false when the
    // rendering cannot tell them.
    bool upperLeftCorner(int& x, int& y) const;
    bool lowerRightCorner(int& x, int& y) const;

    void setFocus(bool on = true) override;
    void setActive(bool on = true) override;
    void setHovered(bool on = true) override;
    void attach() override;
    void detach() override;

    // The shared validation; writes the code only on failure.
    bool checkAddChild(NodeImpl* newChild, int& exceptionCode) const;
    // As above, not counting replacing among the children (it leaves before newChild enters).
    bool checkAddChild(NodeImpl* newChild, int& exceptionCode, NodeImpl* replacing) const;
    // childTypeAllowed when replacing is about to leave; kinds that count their children refine it.
    virtual bool childTypeAllowedReplacing(unsigned short type, NodeImpl* replacing) const
    {
        Q_UNUSED(replacing);
        return childTypeAllowed(type);
    }
    void dispatchSubtreeModifiedEvent();
    void dispatchChildInsertedEvents(NodeImpl* child, int& exceptionCode);
    void dispatchChildRemovalEvents(NodeImpl* child, int& exceptionCode);

private:
    // Links child between prev and next (either may be null), which must be children of
    // this node or null.
    void linkChild(NodeImpl* child, NodeImpl* prev, NodeImpl* next);
    void unlinkChild(NodeImpl* child);
    // Keep the count of hearers that may hear of changes below their children (NodeImpl::s_deepHearers).
    void noteChildLinked(NodeImpl* child);
    void noteChildUnlinked();
    void dropChildren(bool documentGoes);
    // The node to move is taken from its old parent with all the removal notices. False when
    // that parent refused, or when a listener left it where it cannot be linked here.
    bool takeFromOldParent(NodeImpl* child, int& exceptionCode);
    void attachInserted(NodeImpl* child);
    bool findPlace(NodeRef& prev, NodeRef& next, int& exceptionCode) const;
    void sendMutationEvent(NodeImpl* target, quint16 id, bool canBubble, NodeImpl* relatedNode, int& exceptionCode);

    NodeImpl* m_first = nullptr;
    NodeImpl* m_last = nullptr;
};

} // namespace DOM

#endif
