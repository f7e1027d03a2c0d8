#ifndef ORVEL_CORE_TRAVERSAL_IMPL_H
#define ORVEL_CORE_TRAVERSAL_IMPL_H

#include "core/dom_shared.h"
#include "core/node_ref.h"
#include "core/shared.h"

namespace DOM {

class DocumentImpl;
class NodeImpl;

// The filter a host supplies belongs to the public interface (dom-api/dom_traversal.h).
class CustomNodeFilter;

// Decides which nodes traversal shows: 1 accept, 2 reject, 3 skip.
class NodeFilterImpl : public orvel::Shared<NodeFilterImpl> {
public:
    enum Result { Accept = 1, Reject = 2, Skip = 3 };

    NodeFilterImpl() = default;
    virtual ~NodeFilterImpl();

    // Holds the filter with a reference; one set before is released.
    void setCustomNodeFilter(CustomNodeFilter* filter);
    CustomNodeFilter* customNodeFilter() const { return m_customFilter; }
    virtual bool isScriptFilter() const { return false; }
    // exception is set when the filter failed (a script filter that raised); the walk then
    // stops and answers null.
    virtual short acceptNode(NodeImpl* node, int& exception);

private:
    CustomNodeFilter* m_customFilter = nullptr;
};

// Common what-to-show and filter test of iterators and walkers.
class TraversalImpl {
public:
    TraversalImpl(NodeImpl* root, unsigned long whatToShow, NodeFilterImpl* filter, bool expandEntityReferences);
    ~TraversalImpl();
    TraversalImpl(const TraversalImpl&) = delete;
    TraversalImpl& operator=(const TraversalImpl&) = delete;

    NodeImpl* root() const { return m_root; }
    unsigned long whatToShow() const { return m_whatToShow; }
    NodeFilterImpl* filter() const { return m_filter; }
    bool expandEntityReferences() const { return m_expandEntityReferences; }
    // A node whose type the mask hides is skipped without asking the filter.
    short acceptNode(NodeImpl* node, int& exception) const;

protected:
    NodeImpl* m_root;
    unsigned long m_whatToShow;
    NodeFilterImpl* m_filter;
    bool m_expandEntityReferences;
    DocumentImpl* m_document;
};

// Walks a subtree as a flat sequence around a reference node that survives removals.
class NodeIteratorImpl : public orvel::Shared<NodeIteratorImpl>, public TraversalImpl {
public:
    NodeIteratorImpl(NodeImpl* root, unsigned long whatToShow, NodeFilterImpl* filter, bool expandEntityReferences);
    ~NodeIteratorImpl();

    // Code 11 once detached; exception is set when the filter failed.
    NodeImpl* nextNode(int& exceptionCode, int& exception);
    NodeImpl* previousNode(int& exceptionCode, int& exception);
    void detach();
    bool detached() const { return m_detached; }
    NodeImpl* referenceNode() const { return m_referenceNode; }
    bool pointerBeforeReferenceNode() const { return !m_positionAfter; }
    // Moves the reference node off a subtree that is about to leave the tree.
    void notifyBeforeNodeRemoval(NodeImpl* removed);

private:
    void setReferenceNode(NodeImpl* node);

    bool m_positionAfter = false;
    NodeImpl* m_referenceNode;
    bool m_detached = false;
};

// Moves a current node through the tree over the nodes its filter shows.
class TreeWalkerImpl : public orvel::Shared<TreeWalkerImpl>, public TraversalImpl {
public:
    TreeWalkerImpl(NodeImpl* root, unsigned long whatToShow, NodeFilterImpl* filter, bool expandEntityReferences);
    ~TreeWalkerImpl();

    NodeImpl* currentNode() const { return m_current; }
    // Null gives code 9; any other node becomes current, inside the root or not.
    void setCurrentNode(NodeImpl* node, int& exceptionCode);
    void setWhatToShow(unsigned long mask) { m_whatToShow = mask; }
    void setFilter(NodeFilterImpl* filter);
    void setExpandEntityReferences(bool expand) { m_expandEntityReferences = expand; }

    NodeImpl* parentNode(int& exception);
    NodeImpl* firstChild(int& exception);
    NodeImpl* lastChild(int& exception);
    NodeImpl* previousSibling(int& exception);
    NodeImpl* nextSibling(int& exception);
    NodeImpl* nextNode(int& exception);
    NodeImpl* previousNode(int& exception);

private:
    // The filter may take any node out of the tree, the one it is asked about included, and may
    // move the walker: the walk holds every node it stands on, and hands its answer over held.
    NodeImpl* moveTo(const NodeRef& node);
    NodeRef getParentNode(NodeImpl* n, int& exception) const;
    NodeRef edgeChild(NodeImpl* n, bool forward, int& exception) const;
    NodeRef adjacentSibling(NodeImpl* n, bool forward, int& exception) const;
    NodeRef getNextNode(NodeImpl* from, int& exception) const;
    NodeRef getPreviousNode(NodeImpl* from, int& exception) const;

    NodeImpl* m_current;
};

} // namespace DOM

#endif
