/*
 * Lets host code drive DOM traversal through small counted handles that forward each call to an
 * implementation object. Getters on a null handle answer null, 0 or false, while a null iterator's
 * moves and detach() throw INVALID_STATE_ERR and a null tree walker's moves just return a null
 * node. Iterator moves and setCurrentNode() collect an int code from the implementation and turn
 * it into an exception after the call. A host brings its own filtering by wrapping a
 * CustomNodeFilter with createCustom(), which yields an ordinary NodeFilter.
 */
#include "dom-api/dom_traversal.h"

#include "core/node_impl.h"
#include "core/traversal_impl.h"
#include "dom-api/dom_handle_support.h"

namespace DOM {

// NodeFilter

NodeFilter::NodeFilter()
    : impl(nullptr)
{
}

// Supplies the copy and pointer constructors, the assignment and the destructor that the header
// declares for the handle.
ORVEL_COUNTED_HANDLE(NodeFilter, NodeFilterImpl)

short NodeFilter::acceptNode(const Node& n)
{
    if (!impl)
        return 0;
    // The implementation needs somewhere to put an exception code, but the code stops here: the
    // caller sees only the returned short.
    int exception = 0;
    return impl->acceptNode(n.handle(), exception);
}

void NodeFilter::setCustomNodeFilter(CustomNodeFilter* custom)
{
    // On a null handle nothing takes hold of custom, so the caller still has to look after it.
    if (impl)
        impl->setCustomNodeFilter(custom);
}

CustomNodeFilter* NodeFilter::customNodeFilter()
{
    return impl ? impl->customNodeFilter() : nullptr;
}

NodeFilter NodeFilter::createCustom(CustomNodeFilter* custom)
{
    // The custom filter is attached before the first handle exists, so no caller ever holds this
    // filter without it.
    NodeFilterImpl* filter = new NodeFilterImpl;
    filter->setCustomNodeFilter(custom);
    return NodeFilter(filter);
}

// CustomNodeFilter

CustomNodeFilter::CustomNodeFilter() = default;

CustomNodeFilter::~CustomNodeFilter() = default;

// The answer is 1, distinct from the 0 that a null NodeFilter gives.
short CustomNodeFilter::acceptNode(const Node& n)
{
    Q_UNUSED(n);
    return NodeFilter::FILTER_ACCEPT;
}

bool CustomNodeFilter::isNull()
{
    return false;
}

DOMString CustomNodeFilter::customNodeFilterType()
{
    return DOMString("");
}

// NodeIterator

namespace {

// One move of an iterator; the slot for a script filter's exception is not reported by the handle.
Node stepIterator(NodeIteratorImpl* iterator, NodeImpl* (NodeIteratorImpl::*step)(int&, int&))
{
    // The check must come before the call, because iterator->*step needs a real object.
    if (!iterator)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    int exceptionCode = 0;
    int filterException = 0;
    // The node goes into a handle before the code is checked; if that check throws, the handle is
    // dropped and the caller gets only the exception.
    Node result((iterator->*step)(exceptionCode, filterException));
    throwIfFailed(exceptionCode);
    return result;
}

} // namespace

ORVEL_COUNTED_HANDLE(NodeIterator, NodeIteratorImpl)

Node NodeIterator::root()
{
    return impl ? Node(impl->root()) : Node();
}

unsigned long NodeIterator::whatToShow()
{
    return impl ? impl->whatToShow() : 0;
}

NodeFilter NodeIterator::filter()
{
    return impl ? NodeFilter(impl->filter()) : NodeFilter();
}

bool NodeIterator::expandEntityReferences()
{
    return impl && impl->expandEntityReferences();
}

Node NodeIterator::nextNode()
{
    return stepIterator(impl, &NodeIteratorImpl::nextNode);
}

Node NodeIterator::previousNode()
{
    return stepIterator(impl, &NodeIteratorImpl::previousNode);
}

void NodeIterator::detach()
{
    // The null handle is the one case reported here, as impl->detach() has no code through which
    // to signal failure.
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    impl->detach();
}

// TreeWalker

ORVEL_COUNTED_HANDLE(TreeWalker, TreeWalkerImpl)

Node TreeWalker::root()
{
    return impl ? Node(impl->root()) : Node();
}

unsigned long TreeWalker::whatToShow()
{
    return impl ? impl->whatToShow() : 0;
}

NodeFilter TreeWalker::filter()
{
    return impl ? NodeFilter(impl->filter()) : NodeFilter();
}

bool TreeWalker::expandEntityReferences()
{
    return impl && impl->expandEntityReferences();
}

Node TreeWalker::currentNode()
{
    return impl ? Node(impl->currentNode()) : Node();
}

void TreeWalker::setCurrentNode(const Node& currentNode)
{
    // A null walker ignores the call, yet a code set by the implementation is thrown, so callers
    // must be ready for an exception here though the moves below give none.
    if (!impl)
        return;
    int exceptionCode = 0;
    impl->setCurrentNode(currentNode.handle(), exceptionCode);
    throwIfFailed(exceptionCode);
}

// The moves pass a slot for a script filter's exception, which the handle does not report.
#define ORVEL_TREE_WALKER_MOVE(name)                                                                                   \
    Node TreeWalker::name()                                                                                            \
    {                                                                                                                  \
        if (!impl)                                                                                                     \
            return Node();                                                                                             \
        int filterException = 0;                                                                                       \
        return Node(impl->name(filterException));                                                                      \
    }

// Each name serves both as the handle's member and as the implementation method it calls, so the
// two must stay spelled alike.
ORVEL_TREE_WALKER_MOVE(parentNode)
ORVEL_TREE_WALKER_MOVE(firstChild)
ORVEL_TREE_WALKER_MOVE(lastChild)
ORVEL_TREE_WALKER_MOVE(previousSibling)
ORVEL_TREE_WALKER_MOVE(nextSibling)
ORVEL_TREE_WALKER_MOVE(previousNode)
ORVEL_TREE_WALKER_MOVE(nextNode)

#undef ORVEL_TREE_WALKER_MOVE

} // namespace DOM
