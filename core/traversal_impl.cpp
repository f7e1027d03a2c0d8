/*
 * Walks a subtree for scripts in two ways, both asking TraversalImpl::acceptNode whether a node
 * counts. NodeIteratorImpl keeps a reference node and a flag for the side of it the iterator
 * stands on; it registers with the document, whose announceNodeRemoval lets it step off a subtree
 * before that is taken out. TreeWalkerImpl keeps just a current node and builds its moves from
 * three searches: accepted parent, edge child and adjacent sibling. Filters are host code that can
 * run in the middle of a step, so nodes are held by reference during the walk, and a reported
 * exception leaves the position where it was.
 */
#include "core/traversal_impl.h"

#include "core/document_impl.h"
#include "core/node_impl.h"
#include "core/node_ref.h"
#include "core/ref_ptr.h"
#include "core/scope_exit.h"
#include "dom-api/dom_traversal.h"

namespace DOM {

NodeFilterImpl::~NodeFilterImpl()
{
    if (m_customFilter)
        m_customFilter->deref();
}

void NodeFilterImpl::setCustomNodeFilter(CustomNodeFilter* filter)
{
    // Referenced before the old one goes, so setting the same filter again is harmless.
    if (filter)
        filter->ref();
    if (m_customFilter)
        m_customFilter->deref();
    m_customFilter = filter;
}

short NodeFilterImpl::acceptNode(NodeImpl* node, int& exception)
{
    Q_UNUSED(exception);
    // Without a custom filter every node is accepted, as if the traversal had no filter object.
    return m_customFilter ? m_customFilter->acceptNode(Node(node)) : short(Accept);
}

TraversalImpl::TraversalImpl(
    NodeImpl* root, unsigned long whatToShow, NodeFilterImpl* filter, bool expandEntityReferences)
    : m_root(root)
    , m_whatToShow(whatToShow)
    , m_filter(filter)
    , m_expandEntityReferences(expandEntityReferences)
    , m_document(root->document())
{
    // The root must not be null, as its document has already been read above; the filter may be.
    m_root->ref();
    if (m_filter)
        m_filter->ref();
    m_document->ref();
}

TraversalImpl::~TraversalImpl()
{
    DocumentImpl* document = m_document;
    if (m_filter)
        m_filter->deref();
    m_root->deref();
    // Released last, so the document is still held while the filter and the root are let go.
    document->deref();
}

short TraversalImpl::acceptNode(NodeImpl* node, int& exception) const
{
    const unsigned type = node->nodeType();
    // Node type n is bit n - 1 of the mask: an element (1) tests 0x1, a text node (3) 0x4, a
    // comment (8) 0x80. Type 0 or one above 32 has no bit and would make the shift meaningless. A
    // masked-out node is skipped, not rejected, so a tree walker still looks at its children, and
    // the filter is not asked about it.
    if (!type || type > 32 || !(m_whatToShow & (1ul << (type - 1))))
        return NodeFilterImpl::Skip;
    if (!m_filter)
        return NodeFilterImpl::Accept;
    // A host filter may detach the node it is asked about or replace this walk's filter, and may
    // throw: both stay alive until it has answered, and their counts come out right either way.
    const NodeRef heldNode(node);
    const VirelBase::RefPtr<NodeFilterImpl> heldFilter(m_filter);
    return heldFilter->acceptNode(node, exception);
}

NodeIteratorImpl::NodeIteratorImpl(
    NodeImpl* root, unsigned long whatToShow, NodeFilterImpl* filter, bool expandEntityReferences)
    : TraversalImpl(root, whatToShow, filter, expandEntityReferences)
    , m_referenceNode(root)
{
    // A second reference to the root, besides the base class's: this one moves along with the
    // reference node.
    m_referenceNode->ref();
    m_document->attachNodeIterator(this);
}

NodeIteratorImpl::~NodeIteratorImpl()
{
    // A detached iterator has already left the document's list. The base destructor runs after
    // this one, so m_document is still held here.
    if (!m_detached)
        m_document->detachNodeIterator(this);
    m_referenceNode->deref();
}

void NodeIteratorImpl::setReferenceNode(NodeImpl* node)
{
    // Taken before the old reference is dropped, so that passing the present reference node again
    // cannot destroy it.
    node->ref();
    m_referenceNode->deref();
    m_referenceNode = node;
}

void NodeIteratorImpl::detach()
{
    if (m_detached)
        return;
    m_document->detachNodeIterator(this);
    m_detached = true;
}

NodeImpl* NodeIteratorImpl::nextNode(int& exceptionCode, int& exception)
{
    if (m_detached) {
        exceptionCode = 11;
        return nullptr;
    }
    const NodeRef savedReference(m_referenceNode);
    const bool savedAfter = m_positionAfter;
    // Unless the step ends normally, the iterator goes back to where it began: a filter that
    // reports an exception or throws moves it nowhere.
    orvel::ScopeExit restore([this, &savedReference, savedAfter] {
        setReferenceNode(savedReference);
        m_positionAfter = savedAfter;
    });
    NodeImpl* answer = nullptr;
    for (;;) {
        // The iterator stands before or after its reference node, so a step either crosses that
        // node or moves on to the next. With root R and children A and B, starting before R, the
        // calls give R, A, B; previousNode then gives B again first, since it crosses back over
        // it.
        if (!m_positionAfter) {
            m_positionAfter = true;
        } else {
            NodeImpl* next = m_referenceNode->traverseNextNode(m_root);
            if (!next)
                break;
            setReferenceNode(next);
        }
        const short result = acceptNode(m_referenceNode, exception);
        // Leaving here without dismissing restore is what puts the old position back.
        if (exception)
            return nullptr;
        if (result == NodeFilterImpl::Accept) {
            answer = m_referenceNode;
            break;
        }
    }
    // Running out of nodes is a normal end too: the iterator keeps the place it reached, and the
    // answer is null.
    restore.dismiss();
    return answer;
}

NodeImpl* NodeIteratorImpl::previousNode(int& exceptionCode, int& exception)
{
    if (m_detached) {
        exceptionCode = 11;
        return nullptr;
    }
    const NodeRef savedReference(m_referenceNode);
    const bool savedAfter = m_positionAfter;
    // Unless the step ends normally, the iterator goes back to where it began: a filter that
    // reports an exception or throws moves it nowhere.
    orvel::ScopeExit restore([this, &savedReference, savedAfter] {
        setReferenceNode(savedReference);
        m_positionAfter = savedAfter;
    });
    NodeImpl* answer = nullptr;
    for (;;) {
        if (m_positionAfter) {
            m_positionAfter = false;
        } else {
            // traversePreviousNode is given no limit, so the walk has to stop at the root itself
            // or it would leave the subtree.
            if (m_referenceNode == m_root)
                break;
            NodeImpl* previous = m_referenceNode->traversePreviousNode();
            if (!previous)
                break;
            setReferenceNode(previous);
        }
        const short result = acceptNode(m_referenceNode, exception);
        if (exception)
            return nullptr;
        if (result == NodeFilterImpl::Accept) {
            answer = m_referenceNode;
            break;
        }
    }
    restore.dismiss();
    return answer;
}

void NodeIteratorImpl::notifyBeforeNodeRemoval(NodeImpl* removed)
{
    // Runs while the node is still linked into the tree, because the replacement is found through
    // its links. Removal of the root itself leaves the iterator alone.
    if (removed == m_root)
        return;
    NodeImpl* n = m_referenceNode;
    // Climbs from the reference node to see whether it lies inside the removed subtree. The climb
    // ends at the root, so removing an ancestor of the root changes nothing either.
    while (n && n != m_root && n != removed)
        n = n->parentNode();
    if (n != removed)
        return;
    NodeImpl* replacement = nullptr;
    // Standing after the reference node, the iterator moves to the node before the removed subtree
    // and stays after it. With R holding A and B, and the reference inside A, removing A leaves it
    // after R, so nextNode goes on to B.
    if (m_positionAfter) {
        replacement = removed->traversePreviousNode();
    } else {
        // Standing before it, the iterator wants the first node past the subtree, so it starts
        // from the last descendant; starting from removed itself could lead to one of its own
        // children. If nothing follows within the root, it settles after the preceding node
        // instead.
        NodeImpl* last = removed;
        while (last->lastChild())
            last = last->lastChild();
        replacement = last->traverseNextNode(m_root);
        if (!replacement) {
            m_positionAfter = true;
            replacement = removed->traversePreviousNode();
        }
    }
    // Without a node before it the removed node could only have been the root.
    if (replacement)
        setReferenceNode(replacement);
}

void DocumentImpl::announceNodeRemoval(NodeImpl* node)
{
    // A copy: an iterator may detach itself while it hears of the removal.
    const QList<NodeIteratorImpl*> iterators = m_nodeIterators;
    for (NodeIteratorImpl* iterator : iterators) {
        // An iterator that left the list during an earlier notice may be gone altogether, so its
        // pointer is only compared until it is found in the list.
        if (m_nodeIterators.contains(iterator))
            iterator->notifyBeforeNodeRemoval(node);
    }
}

TreeWalkerImpl::TreeWalkerImpl(
    NodeImpl* root, unsigned long whatToShow, NodeFilterImpl* filter, bool expandEntityReferences)
    : TraversalImpl(root, whatToShow, filter, expandEntityReferences)
    , m_current(root)
{
    // A walker does not register with the document: removing its current node does not move it,
    // and this reference keeps the node alive.
    m_current->ref();
}

TreeWalkerImpl::~TreeWalkerImpl()
{
    m_current->deref();
}

void TreeWalkerImpl::setCurrentNode(NodeImpl* node, int& exceptionCode)
{
    // Null is refused and the walker stays put. Any other node is taken, even one outside the
    // root's subtree, which is why the climbs below also stop on a null parent.
    if (!node) {
        exceptionCode = 9;
        return;
    }
    moveTo(NodeRef(node));
}

void TreeWalkerImpl::setFilter(NodeFilterImpl* filter)
{
    // The new filter is referenced first, so setting the same one again cannot destroy it; null
    // takes the filter away.
    if (filter)
        filter->ref();
    if (m_filter)
        m_filter->deref();
    m_filter = filter;
}

NodeImpl* TreeWalkerImpl::moveTo(const NodeRef& node)
{
    // A search that found nothing or met an exception hands in null, which leaves the walker in
    // place. Otherwise m_current's own reference keeps the returned node alive after the caller's
    // NodeRef is gone.
    if (node) {
        node->ref();
        m_current->deref();
        m_current = node;
    }
    return node;
}

NodeRef TreeWalkerImpl::getParentNode(NodeImpl* n, int& exception) const
{
    if (n == m_root)
        return NodeRef();
    for (NodeRef p(n->parentNode()); p; p = p->parentNode()) {
        const short result = acceptNode(p, exception);
        if (exception)
            return NodeRef();
        if (result == NodeFilterImpl::Accept)
            return p;
        // Tested after the filter has been asked, so the root itself can be the answer but nothing
        // above it can.
        if (p == m_root)
            return NodeRef();
    }
    return NodeRef();
}

namespace {

NodeImpl* firstOrLastChild(NodeImpl* n, bool forward)
{
    return forward ? n->firstChild() : n->lastChild();
}

NodeImpl* nextOrPreviousSibling(NodeImpl* n, bool forward)
{
    return forward ? n->nextSibling() : n->previousSibling();
}

} // namespace

// The first (forward) or last accepted child, looking into the children of skipped ones.
NodeRef TreeWalkerImpl::edgeChild(NodeImpl* n, bool forward, int& exception) const
{
    for (NodeRef c(firstOrLastChild(n, forward)); c; c = nextOrPreviousSibling(c, forward)) {
        const short result = acceptNode(c, exception);
        if (exception)
            return NodeRef();
        if (result == NodeFilterImpl::Accept)
            return c;
        // Only a skipped node is looked into; a rejected one is passed over with its whole
        // subtree. If X is skipped and holds x1, and Y follows X, the first child is x1, or Y when
        // X holds nothing acceptable.
        if (result == NodeFilterImpl::Skip) {
            if (NodeRef inner = edgeChild(c, forward, exception))
                return inner;
            // A null inner result means either that nothing was accepted or that the filter
            // failed; only the second ends the search.
            if (exception)
                return NodeRef();
        }
    }
    return NodeRef();
}

// The next (forward) or previous accepted sibling, looking into skipped siblings and climbing out
// of skipped parents below the root.
NodeRef TreeWalkerImpl::adjacentSibling(NodeImpl* n, bool forward, int& exception) const
{
    if (n == m_root)
        return NodeRef();
    for (NodeRef s(nextOrPreviousSibling(n, forward)); s; s = nextOrPreviousSibling(s, forward)) {
        const short result = acceptNode(s, exception);
        if (exception)
            return NodeRef();
        if (result == NodeFilterImpl::Accept)
            return s;
        if (result == NodeFilterImpl::Skip) {
            if (NodeRef inner = edgeChild(s, forward, exception))
                return inner;
            if (exception)
                return NodeRef();
        }
    }
    const NodeRef parent(n->parentNode());
    if (!parent || parent == m_root)
        return NodeRef();
    // An accepted parent bounds the sibling list, so the search ends there. Any other parent does
    // not show in the filtered view, and its siblings count as siblings of n: with x1 alone in a
    // skipped X and Y after X, the next sibling of x1 is Y.
    const short result = acceptNode(parent, exception);
    if (exception || result == NodeFilterImpl::Accept)
        return NodeRef();
    return adjacentSibling(parent, forward, exception);
}

NodeRef TreeWalkerImpl::getNextNode(NodeImpl* from, int& exception) const
{
    if (NodeRef child = edgeChild(from, true, exception))
        return child;
    if (exception)
        return NodeRef();
    if (NodeRef sibling = adjacentSibling(from, true, exception))
        return sibling;
    if (exception)
        return NodeRef();
    // adjacentSibling stops below an accepted parent, so the search resumes from each accepted
    // ancestor in turn. From a1, the only child of an accepted A that B follows, there is no child
    // or sibling; the parent found is A, and its sibling B is the answer. At the root both
    // searches give null and the loop ends.
    for (NodeRef p = getParentNode(from, exception); p && !exception; p = getParentNode(p, exception)) {
        if (NodeRef sibling = adjacentSibling(p, true, exception))
            return sibling;
    }
    return NodeRef();
}

NodeRef TreeWalkerImpl::getPreviousNode(NodeImpl* from, int& exception) const
{
    NodeRef s = adjacentSibling(from, false, exception);
    if (exception)
        return NodeRef();
    if (!s)
        return getParentNode(from, exception);
    // The node just before in document order is the deepest last descendant of the previous
    // sibling: from B, after an A holding a1 and a2, s goes from A to a2. The loop also ends when
    // the filter fails, hence the check on return.
    while (NodeRef last = edgeChild(s, false, exception))
        s = last;
    return exception ? NodeRef() : s;
}

// Each move starts from a current node of its own: a filter that moves the walker would otherwise
// release the node the walk is going from.

NodeImpl* TreeWalkerImpl::parentNode(int& exception)
{
    const NodeRef from(m_current);
    // The search never writes m_current; moveTo does so once at the end, so unlike the iterator's
    // steps these moves have nothing to restore after an exception.
    return moveTo(getParentNode(from, exception));
}

NodeImpl* TreeWalkerImpl::firstChild(int& exception)
{
    const NodeRef from(m_current);
    return moveTo(edgeChild(from, true, exception));
}

NodeImpl* TreeWalkerImpl::lastChild(int& exception)
{
    const NodeRef from(m_current);
    return moveTo(edgeChild(from, false, exception));
}

NodeImpl* TreeWalkerImpl::previousSibling(int& exception)
{
    const NodeRef from(m_current);
    return moveTo(adjacentSibling(from, false, exception));
}

NodeImpl* TreeWalkerImpl::nextSibling(int& exception)
{
    const NodeRef from(m_current);
    return moveTo(adjacentSibling(from, true, exception));
}

NodeImpl* TreeWalkerImpl::nextNode(int& exception)
{
    const NodeRef from(m_current);
    return moveTo(getNextNode(from, exception));
}

NodeImpl* TreeWalkerImpl::previousNode(int& exception)
{
    const NodeRef from(m_current);
    return moveTo(getPreviousNode(from, exception));
}

} // namespace DOM
