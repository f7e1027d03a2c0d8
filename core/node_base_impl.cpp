#include "core/node_base_impl.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/node_ref.h"

#include <QVector>

#include <algorithm>
#include <vector>

namespace DOM {

namespace {

// The nodes an insertion moves: the children of a fragment, or the node itself.
QVector<NodeRef> nodesToInsert(NodeImpl* newChild)
{
    QVector<NodeRef> nodes;
    if (newChild->nodeType() == NodeImpl::DOCUMENT_FRAGMENT_NODE) {
        for (NodeImpl* child = newChild->firstChild(); child; child = child->nextSibling())
            nodes.append(NodeRef(child));
    } else {
        nodes.append(NodeRef(newChild));
    }
    return nodes;
}

// child and every node of its subtree, in document order, each held.
QVector<NodeRef> subtreeOf(NodeImpl* child)
{
    QVector<NodeRef> nodes;
    for (NodeImpl* n = child; n; n = n->traverseNextNode(child))
        nodes.append(NodeRef(n));
    return nodes;
}

bool isInSubtree(NodeImpl* node, NodeImpl* root)
{
    return node == root || root->isAncestorOf(node);
}

bool rootIsDocument(NodeImpl* node)
{
    return node->rootNode()->isDocumentNode();
}

} // namespace

namespace {

// A node the outermost container destructor under way still has to delete, and whether it was in the tree of
// a document that goes as a whole (it then hears that it left the document just before it is deleted).
struct PendingNode {
    NodeImpl* node;
    bool tellRemoved;
};

// The children the outermost container destructor under way still has to delete: a subtree is
// torn down in one loop, not by each destructor deleting its own children, so that no depth of
// tree can exhaust the stack. Null while no container is being destroyed.
std::vector<PendingNode>* s_pendingDeletion = nullptr;

// The list behind s_pendingDeletion keeps its capacity from one teardown to the next: growing it
// while thousands of nodes are being freed would ask the allocator for a large block, which makes
// it merge every small chunk freed so far, once per growth. Never destroyed: trees may still go
// while static objects are torn down at exit.
std::vector<PendingNode>& pendingDeletionList()
{
    static auto* list = new std::vector<PendingNode>;
    return *list;
}

// The node of a going document's tree whose deletion is under way: its children are in that tree too. Other
// containers destroyed meanwhile (an attribute's, a node held by the one being destroyed) are not.
NodeImpl* s_goingTreeNode = nullptr;

} // namespace

namespace {

// The whole document going drops every node of it this way: only the kinds with a handler of
// their own are called.
inline void tellRemovedFromDocument(NodeImpl* node)
{
    switch (node->removalNotice()) {
    case NodeImpl::RemovalNotice::FlagOnly:
        node->setFlag(NodeImpl::InDocumentFlag, false);
        break;
    case NodeImpl::RemovalNotice::ElementIds:
        static_cast<ElementImpl*>(node)->forgetIdsOnRemoval();
        break;
    case NodeImpl::RemovalNotice::Own:
        node->removedFromDocument();
        break;
    }
}

// The same for a node that is about to be destroyed with its document, whose id and name maps are already gone:
// an element has no ids left to forget.
inline void tellGoingNodeRemoved(NodeImpl* node)
{
    if (node->removalNotice() == NodeImpl::RemovalNotice::Own)
        node->removedFromDocument();
    else
        node->setFlag(NodeImpl::InDocumentFlag, false);
}

void tellSubtreeRemovedFromDocument(NodeImpl* root)
{
    for (NodeImpl* n = root; n; n = n->traverseNextNode(root))
        tellRemovedFromDocument(n);
}

} // namespace

NodeBaseImpl::~NodeBaseImpl()
{
    NodeImpl* child = m_first;
    m_first = m_last = nullptr;
    const bool outermost = !s_pendingDeletion;
    std::vector<PendingNode>* pending = outermost ? &pendingDeletionList() : s_pendingDeletion;
    const std::size_t firstOrphan = pending->size();
    const bool inGoingTree = s_goingTreeNode == this;
    while (child) {
        NodeImpl* next = child->nextSibling();
        child->clearTreeLinks();
        if (!child->refCount())
            pending->push_back({child, inGoingTree});
        else if (inGoingTree)
            // Held elsewhere, it lives on parentless, out of the document with everything below it.
            tellSubtreeRemovedFromDocument(child);
        child = next;
    }
    // Children are deleted in document order, as before: the loop takes from the back.
    std::reverse(pending->begin() + std::ptrdiff_t(firstOrphan), pending->end());
    if (!outermost)
        return;
    s_pendingDeletion = pending;
    NodeImpl* const goingTreeNode = s_goingTreeNode;
    while (!pending->empty()) {
        const PendingNode entry = pending->back();
        pending->pop_back();
        if (entry.tellRemoved)
            tellGoingNodeRemoved(entry.node);
        s_goingTreeNode = entry.tellRemoved ? entry.node : nullptr;
        entry.node->deleteSelf();
    }
    s_goingTreeNode = goingTreeNode;
    s_pendingDeletion = nullptr;
}

unsigned long NodeBaseImpl::childNodeCount() const
{
    unsigned long count = 0;
    for (NodeImpl* n = m_first; n; n = n->nextSibling())
        ++count;
    return count;
}

NodeImpl* NodeBaseImpl::childNode(unsigned long index) const
{
    NodeImpl* n = m_first;
    for (unsigned long i = 0; n && i < index; ++i)
        n = n->nextSibling();
    return n;
}

bool NodeBaseImpl::checkAddChild(NodeImpl* newChild, int& exceptionCode) const
{
    return checkAddChild(newChild, exceptionCode, nullptr);
}

bool NodeBaseImpl::checkAddChild(NodeImpl* newChild, int& exceptionCode, NodeImpl* replacing) const
{
    if (!newChild) {
        exceptionCode = 8;
        return false;
    }
    if (isReadOnly()) {
        exceptionCode = 7;
        return false;
    }
    if (newChild->document() != document()) {
        exceptionCode = 4;
        return false;
    }
    // A node without children can only be an ancestor of this one by being this one: the climb
    // is needed only for a node with children (a script that nests each new element in the last
    // would otherwise climb the whole nest on every insertion).
    if (newChild == this || (newChild->firstChild() && newChild->isAncestorOf(this))) {
        exceptionCode = 3;
        return false;
    }
    if (newChild->nodeType() == DOCUMENT_FRAGMENT_NODE) {
        for (NodeImpl* child = newChild->firstChild(); child; child = child->nextSibling()) {
            if (!childTypeAllowedReplacing(child->nodeType(), replacing)) {
                exceptionCode = 3;
                return false;
            }
        }
        return true;
    }
    if (!childTypeAllowedReplacing(newChild->nodeType(), replacing)) {
        exceptionCode = 3;
        return false;
    }
    return true;
}

void NodeBaseImpl::linkChild(NodeImpl* child, NodeImpl* prev, NodeImpl* next)
{
    if (DocumentImpl* doc = document()) {
        doc->noteStyleInputChange();
        if (child->firstChild())
            doc->noteAncestryChange();
    }
    if (m_hearsChildrenChanged)
        noteChildLinked(child);
    child->setParent(this);
    child->setPreviousSibling(prev);
    child->setNextSibling(next);
    if (prev)
        prev->setNextSibling(child);
    else
        m_first = child;
    if (next)
        next->setPreviousSibling(child);
    else
        m_last = child;
}

namespace {

// Whether a node of this type can hold children: nothing below one can change.
bool mayHoldChildren(const NodeImpl* node)
{
    switch (node->nodeType()) {
    case NodeImpl::TEXT_NODE:
    case NodeImpl::CDATA_SECTION_NODE:
    case NodeImpl::COMMENT_NODE:
    case NodeImpl::PROCESSING_INSTRUCTION_NODE:
    case NodeImpl::DOCUMENT_TYPE_NODE:
        return false;
    default:
        return true;
    }
}

} // namespace

void NodeBaseImpl::noteChildLinked(NodeImpl* child)
{
    // The document hears of every change in its tree in any case.
    if (!m_countedDeepHearer && mayHoldChildren(child) && nodeType() != DOCUMENT_NODE)
        countAsDeepHearer();
}

void NodeBaseImpl::noteChildUnlinked()
{
    for (const NodeImpl* child = m_first; child; child = child->nextSibling()) {
        if (mayHoldChildren(child))
            return;
    }
    uncountAsDeepHearer();
}

void NodeBaseImpl::unlinkChild(NodeImpl* child)
{
    if (DocumentImpl* doc = document()) {
        doc->noteStyleInputChange();
        doc->noteAncestryChange();
        doc->forgetChangedNodes();
    }
    NodeImpl* prev = child->previousSibling();
    NodeImpl* next = child->nextSibling();
    if (prev)
        prev->setNextSibling(next);
    else
        m_first = next;
    if (next)
        next->setPreviousSibling(prev);
    else
        m_last = prev;
    child->clearTreeLinks();
    if (m_countedDeepHearer)
        noteChildUnlinked();
}

bool NodeBaseImpl::takeFromOldParent(NodeImpl* child, int& exceptionCode)
{
    if (NodeImpl* oldParent = child->parentNode()) {
        oldParent->removeChild(child, exceptionCode);
        if (exceptionCode)
            return false;
    }
    // Listeners of the removal may have put the node somewhere else, or made it an ancestor
    // of this node; linking it now would corrupt the tree.
    if (child->parentNode()) {
        exceptionCode = 8;
        return false;
    }
    if (child == this || (child->firstChild() && child->isAncestorOf(this))) {
        exceptionCode = 3;
        return false;
    }
    return true;
}

bool NodeBaseImpl::findPlace(NodeRef& prev, NodeRef& next, int& exceptionCode) const
{
    // The place is after prev when prev is still a child here, else before next; without
    // either neighbour it is the start of the list.
    if (prev && prev->parentNode() == this) {
        next = prev->nextSibling();
        return true;
    }
    if (next && next->parentNode() == this) {
        prev = next->previousSibling();
        return true;
    }
    if (prev || next) {
        exceptionCode = 8;
        return false;
    }
    next = m_first;
    return true;
}

void NodeBaseImpl::attachInserted(NodeImpl* child)
{
    if (attached() && !child->attached())
        child->attach();
}

NodeImpl* NodeBaseImpl::insertBefore(NodeImpl* newChild, NodeImpl* refChild, int& exceptionCode)
{
    exceptionCode = 0;
    if (!refChild)
        return appendChild(newChild, exceptionCode);
    if (!checkAddChild(newChild, exceptionCode))
        return nullptr;
    if (refChild->parentNode() != this) {
        exceptionCode = 8;
        return nullptr;
    }
    const bool isFragment = newChild->nodeType() == DOCUMENT_FRAGMENT_NODE;
    if (isFragment && !newChild->firstChild())
        return newChild;
    if (refChild->previousSibling() == newChild || refChild == newChild)
        return newChild;

    const NodeRef self(this);
    const NodeRef reference(refChild);
    const NodeRef inserted(newChild);
    for (const NodeRef& node : nodesToInsert(newChild)) {
        // A fragment child that a listener took away is no longer ours to insert.
        if (isFragment && node->parentNode() != newChild)
            continue;
        // Listeners of earlier steps may have moved the reference child.
        if (refChild->parentNode() != this) {
            exceptionCode = 8;
            return nullptr;
        }
        if (!takeFromOldParent(node, exceptionCode))
            return nullptr;
        if (refChild->parentNode() != this) {
            exceptionCode = 8;
            return nullptr;
        }
        linkChild(node, refChild->previousSibling(), refChild);
        attachInserted(node);
        dispatchChildInsertedEvents(node, exceptionCode);
    }

    if (!newChild->closed())
        newChild->close();
    childListChanged();
    dispatchSubtreeModifiedEvent();
    return newChild;
}

NodeImpl* NodeBaseImpl::appendChild(NodeImpl* newChild, int& exceptionCode)
{
    exceptionCode = 0;
    if (!checkAddChild(newChild, exceptionCode))
        return nullptr;
    if (newChild == m_last)
        return newChild;
    const bool isFragment = newChild->nodeType() == DOCUMENT_FRAGMENT_NODE;
    if (isFragment && !newChild->firstChild())
        return newChild;

    const NodeRef self(this);
    const NodeRef inserted(newChild);
    for (const NodeRef& node : nodesToInsert(newChild)) {
        if (isFragment && node->parentNode() != newChild)
            continue;
        if (!takeFromOldParent(node, exceptionCode))
            return nullptr;
        linkChild(node, m_last, nullptr);
        attachInserted(node);
        dispatchChildInsertedEvents(node, exceptionCode);
    }

    if (!newChild->closed())
        newChild->close();
    childAppended();
    dispatchSubtreeModifiedEvent();
    return newChild;
}

void NodeBaseImpl::replaceChild(NodeImpl* newChild, NodeImpl* oldChild, int& exceptionCode)
{
    exceptionCode = 0;
    if (oldChild == newChild)
        return;
    // The old child leaves before the new one enters, so it does not count against the new
    // one (a document's single element or document type can be replaced).
    if (!checkAddChild(newChild, exceptionCode, oldChild))
        return;
    if (!oldChild || oldChild->parentNode() != this) {
        exceptionCode = 8;
        return;
    }

    const NodeRef self(this);
    const NodeRef inserted(newChild);
    const bool isFragment = newChild->nodeType() == DOCUMENT_FRAGMENT_NODE;
    const QVector<NodeRef> nodes = nodesToInsert(newChild);
    NodeRef prev(oldChild->previousSibling());
    NodeRef next(oldChild->nextSibling());

    removeChild(oldChild, exceptionCode);
    if (exceptionCode)
        return;

    for (const NodeRef& node : nodes) {
        if (isFragment && node->parentNode() != newChild)
            continue;
        if (node.get() == next.get())
            next = next->nextSibling();
        if (node.get() == prev.get())
            prev = prev->previousSibling();
        // Listeners may have moved the remembered neighbours: find the place again, before
        // the node leaves its old parent and once more after that parent's listeners ran.
        if (!findPlace(prev, next, exceptionCode) || !takeFromOldParent(node, exceptionCode)
            || !findPlace(prev, next, exceptionCode))
            return;
        linkChild(node, prev, next);
        attachInserted(node);
        dispatchChildInsertedEvents(node, exceptionCode);
        prev = node.get();
        next = node->parentNode() == this ? node->nextSibling() : next.get();
    }

    if (!newChild->closed())
        newChild->close();
    childListChanged();
    dispatchSubtreeModifiedEvent();
}

void NodeBaseImpl::removeChild(NodeImpl* oldChild, int& exceptionCode)
{
    exceptionCode = 0;
    if (isReadOnly()) {
        exceptionCode = 7;
        return;
    }
    if (!oldChild || oldChild->parentNode() != this) {
        exceptionCode = 8;
        return;
    }

    const NodeRef self(this);
    const NodeRef removed(oldChild);
    dispatchChildRemovalEvents(oldChild, exceptionCode);
    if (exceptionCode)
        return;
    // A removal listener may already have taken the child away.
    if (oldChild->parentNode() != this) {
        exceptionCode = 8;
        return;
    }

    if (oldChild->attached())
        oldChild->detach();
    unlinkChild(oldChild);
    childListChanged();
    dispatchSubtreeModifiedEvent();

    // Unless a listener has meanwhile put it back into a document, the subtree has left it.
    if (oldChild->inDocument() && !rootIsDocument(oldChild)) {
        const QVector<NodeRef> subtree = subtreeOf(oldChild);
        // The subtree's sheet owners all leave the document's list before the first of them hears of it: the
        // sheet update that one starts must not find the others, which are no longer in the tree either.
        if (DocumentImpl* doc = document()) {
            for (const NodeRef& node : subtree) {
                if (node->flag(StyleSheetOwnerFlag))
                    doc->styleSheetOwners().remove(node.get());
            }
        }
        for (const NodeRef& node : subtree)
            node->removedFromDocument();
    }
}

NodeImpl* NodeBaseImpl::addChild(NodeImpl* child)
{
    if (document() && document()->isHTMLDocument() && !childAllowed(child))
        return nullptr;
    linkChild(child, m_last, nullptr);
    if (inDocument())
        child->insertedIntoDocument();
    childrenChanged();
    return child->isElementNode() ? child : this;
}

// Unlinks every child; those nobody else holds are deleted. When the whole document goes, a node that
// goes with the tree hears that it left the document in the pass that deletes it, instead of in a walk of its own
// over the whole tree first (two passes over a tree larger than any cache): just before its own deletion, after
// its ancestors (it is parentless by then, as it would be a moment later). A node held elsewhere hears it, with
// everything below it, as soon as its parent lets it go.
void NodeBaseImpl::dropChildren(bool documentGoes)
{
    const bool wasInDocument = inDocument();
    NodeImpl* child = m_first;
    if (child && document()) {
        document()->noteStyleInputChange();
        document()->noteAncestryChange();
        document()->forgetChangedNodes();
    }
    m_first = nullptr;
    while (child) {
        NodeImpl* next = child->nextSibling();
        if (child->attached())
            child->detach();
        child->clearTreeLinks();
        if (documentGoes && !child->refCount()) {
            tellGoingNodeRemoved(child);
            NodeImpl* const goingTreeNode = s_goingTreeNode;
            s_goingTreeNode = child;
            child->deleteSelf();
            s_goingTreeNode = goingTreeNode;
        } else {
            if (wasInDocument)
                tellSubtreeRemovedFromDocument(child);
            if (!child->refCount())
                child->deleteSelf();
        }
        child = next;
    }
    m_last = nullptr;
    uncountAsDeepHearer();
}

void NodeBaseImpl::removeChildren()
{
    dropChildren(false);
}

void NodeBaseImpl::removeChildrenAsDocumentGoes()
{
    dropChildren(inDocument());
}

void NodeBaseImpl::copyChildrenInto(NodeImpl* target)
{
    int code = 0;
    for (NodeImpl* child = m_first; child && !code; child = child->nextSibling()) {
        NodeImpl* copy = child->cloneNode(true);
        target->appendChild(copy, code);
        if (copy)
            copy->deref();
    }
}

void NodeBaseImpl::setFocus(bool on)
{
    if (focused() == on)
        return;
    NodeImpl::setFocus(on);
    if (document())
        document()->noteStyleInputChange();
    setChanged(true);
    if (isElementNode() && document())
        document()->restyleDependentsOf(this, 4);
}

void NodeBaseImpl::setActive(bool on)
{
    if (active() == on)
        return;
    NodeImpl::setActive(on);
    if (document())
        document()->noteStyleInputChange();
    if (isElementNode() && document())
        document()->restyleDependentsOf(this, 3);
}

void NodeBaseImpl::setHovered(bool on)
{
    if (hovered() == on)
        return;
    NodeImpl::setHovered(on);
    if (document())
        document()->noteStyleInputChange();
    if (isElementNode() && document())
        document()->restyleDependentsOf(this, 2);
}

void NodeBaseImpl::attach()
{
    if (m_first) {
        ChildAttachPass pass(this, m_first);
        for (NodeImpl* child = m_first; child; child = child->nextSibling()) {
            pass.setCurrent(child);
            child->attach();
        }
    }
    NodeImpl::attach();
}

void NodeBaseImpl::detach()
{
    NodeImpl* child = m_first;
    while (child) {
        NodeImpl* next = child->nextSibling();
        child->detach();
        child = next;
    }
    NodeImpl::detach();
}

void NodeBaseImpl::sendMutationEvent(
    NodeImpl* target, quint16 id, bool canBubble, NodeImpl* relatedNode, int& exceptionCode)
{
    MutationEventImpl* event
        = new MutationEventImpl(id, canBubble, false, relatedNode, DOMString(), DOMString(), DOMString(), 0);
    event->ref();
    target->dispatchEvent(event, exceptionCode, true);
    event->deref();
}

void NodeBaseImpl::dispatchSubtreeModifiedEvent()
{
    childrenChanged();
    DocumentImpl* doc = document();
    if (!doc)
        return;
    doc->incDOMTreeVersion();
    if (!doc->hasListenerKind(DOMSUBTREEMODIFIED_EVENT))
        return;
    // A listener may detach this node; the reference keeps it until the dispatch is over and
    // then releases it normally, so a node nobody holds any more is freed, not leaked.
    const NodeRef self(this);
    int code = 0;
    sendMutationEvent(this, DOMSUBTREEMODIFIED_EVENT, true, nullptr, code);
}

void NodeBaseImpl::dispatchChildInsertedEvents(NodeImpl* child, int& exceptionCode)
{
    DocumentImpl* doc = document();
    if (!doc)
        return;
    const NodeRef self(this);
    const NodeRef inserted(child);
    const bool intoDocument = rootIsDocument(this);
    // The subtree is marked as in the document before DOMNodeInserted goes out: an event at a
    // node outside the document reaches only that node, and listeners on the new parent and
    // its ancestors must hear the insertion.
    const QVector<NodeRef> subtree = intoDocument ? subtreeOf(child) : QVector<NodeRef>();
    // The subtree's sheet owners all join the document's list before the first of them hears of the insertion:
    // the sheet update that one starts must find the others, which are in the tree already.
    for (const NodeRef& node : subtree) {
        if (node->flag(StyleSheetOwnerFlag))
            doc->styleSheetOwners().add(node.get());
    }
    for (const NodeRef& node : subtree)
        node->insertedIntoDocument();

    if (doc->hasListenerKind(DOMNODEINSERTED_EVENT)) {
        sendMutationEvent(child, DOMNODEINSERTED_EVENT, true, this, exceptionCode);
        if (exceptionCode)
            return;
    }
    if (!intoDocument || !doc->hasListenerKind(DOMNODEINSERTEDINTODOCUMENT_EVENT))
        return;
    for (const NodeRef& node : subtree) {
        // Listeners may move nodes out of the subtree, or out of the document, meanwhile.
        if (!isInSubtree(node, child) || !node->inDocument())
            continue;
        sendMutationEvent(node, DOMNODEINSERTEDINTODOCUMENT_EVENT, false, nullptr, exceptionCode);
        if (exceptionCode)
            return;
    }
}

void NodeBaseImpl::dispatchChildRemovalEvents(NodeImpl* child, int& exceptionCode)
{
    DocumentImpl* doc = document();
    if (!doc)
        return;
    const NodeRef self(this);
    const NodeRef removed(child);
    doc->announceNodeRemoval(child);
    if (doc->hasListenerKind(DOMNODEREMOVED_EVENT)) {
        sendMutationEvent(child, DOMNODEREMOVED_EVENT, true, this, exceptionCode);
        if (exceptionCode)
            return;
    }
    if (!rootIsDocument(this) || !doc->hasListenerKind(DOMNODEREMOVEDFROMDOCUMENT_EVENT))
        return;
    for (const NodeRef& node : subtreeOf(child)) {
        if (!isInSubtree(node, child))
            continue;
        sendMutationEvent(node, DOMNODEREMOVEDFROMDOCUMENT_EVENT, false, nullptr, exceptionCode);
        if (exceptionCode)
            return;
    }
}

} // namespace DOM
