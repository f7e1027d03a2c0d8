/*
 * Forwards range operations to a counted RangeImpl and translates its error codes. Methods reach
 * the engine through range(), which throws INVALID_STATE_ERR on a null handle, so they need no
 * null test of their own. Those that can fail pass a code starting at 0 and call throwException
 * before returning, which sorts it into RangeException or DOMException. Fragments and cloned
 * ranges are put in handles before that check, so an exception releases them too.
 */
#include "dom-api/dom_range.h"

#include "core/document_fragment_impl.h"
#include "core/document_impl.h"
#include "core/range_impl.h"
#include "dom-api/dom_document.h"
#include "dom-api/dom_handle_support.h"

namespace DOM {

Range::Range(const Document& rootContainer)
    : impl(nullptr)
{
    // A null document leaves a null range instead of throwing; the first operation on it then
    // throws.
    if (rootContainer.isNull())
        return;
    impl = new RangeImpl(rootContainer.documentHandle());
    // The handle takes its reference itself; its destructor gives it back.
    impl->ref();
}

// Supplies the copy, pointer constructor, assignment and destructor. Copies share one RangeImpl,
// so moving a boundary through one handle shows in the others.
ORVEL_COUNTED_HANDLE(Range, RangeImpl)

Range::Range(const Node& startContainer, const long startOffset, const Node& endContainer, const long endOffset)
    : impl(nullptr)
{
    // Must precede the handle() calls below, which follow the pointers. Both throws in this
    // constructor happen before the range is allocated, so nothing is left to release.
    if (startContainer.isNull() || endContainer.isNull())
        throwDOMException(DOMException::NOT_FOUND_ERR);
    DocumentImpl* document = startContainer.handle()->ownerDocument();
    // The null test is needed beside the comparison: two nodes that both lack an owner document
    // would compare equal and hand a null document to RangeImpl.
    if (!document || document != endContainer.handle()->ownerDocument())
        throwDOMException(DOMException::WRONG_DOCUMENT_ERR);
    impl = new RangeImpl(document, startContainer.handle(), startOffset, endContainer.handle(), endOffset);
    impl->ref();
}

void Range::throwException(int exceptioncode) const
{
    // Success ends here, so callers can pass their code on without testing it.
    if (!exceptioncode)
        return;
    // Inclusive of 2999, one more than RangeException::isRangeExceptionCode accepts; no
    // operation reports it.
    if (unsigned(exceptioncode - RangeException::_EXCEPTION_OFFSET) <= 999u)
        throw RangeException(static_cast<unsigned short>(exceptioncode - RangeException::_EXCEPTION_OFFSET));
    // Codes below the range base land here. With a base of 2000, 2001 gives 1 and is thrown as
    // RangeException(1), while 8 gives -1992, which as unsigned is far above 999, so
    // DOMException(8) is thrown. The one unsigned comparison thus checks both ends.
    throw DOMException(static_cast<unsigned short>(exceptioncode));
}

RangeImpl* Range::range() const
{
    // Node methods report a null handle as NOT_FOUND_ERR; a range uses this code instead.
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    return impl;
}

Node Range::startContainer() const
{
    int exceptionCode = 0;
    // The raw pointer is wrapped only once the code is known to be 0.
    NodeImpl* container = range()->startContainer(exceptionCode);
    throwException(exceptionCode);
    return Node(container);
}

long Range::startOffset() const
{
    int exceptionCode = 0;
    // By the DOM rules an offset counts characters in text and children elsewhere: 2 in an element
    // lies between its second and third child.
    const long offset = range()->startOffset(exceptionCode);
    throwException(exceptionCode);
    return offset;
}

Node Range::endContainer() const
{
    int exceptionCode = 0;
    NodeImpl* container = range()->endContainer(exceptionCode);
    throwException(exceptionCode);
    return Node(container);
}

long Range::endOffset() const
{
    int exceptionCode = 0;
    const long offset = range()->endOffset(exceptionCode);
    throwException(exceptionCode);
    return offset;
}

bool Range::collapsed() const
{
    int exceptionCode = 0;
    const bool result = range()->collapsed(exceptionCode);
    throwException(exceptionCode);
    return result;
}

Node Range::commonAncestorContainer()
{
    int exceptionCode = 0;
    NodeImpl* ancestor = range()->commonAncestorContainer(exceptionCode);
    throwException(exceptionCode);
    return Node(ancestor);
}

void Range::setStart(const Node& refNode, long offset)
{
    int exceptionCode = 0;
    // A null refNode goes on as a null pointer; only a null range is caught on this side.
    range()->setStart(refNode.handle(), offset, exceptionCode);
    throwException(exceptionCode);
}

void Range::setEnd(const Node& refNode, long offset)
{
    int exceptionCode = 0;
    range()->setEnd(refNode.handle(), offset, exceptionCode);
    throwException(exceptionCode);
}

void Range::setStartBefore(const Node& refNode)
{
    int exceptionCode = 0;
    range()->setStartBefore(refNode.handle(), exceptionCode);
    throwException(exceptionCode);
}

void Range::setStartAfter(const Node& refNode)
{
    int exceptionCode = 0;
    range()->setStartAfter(refNode.handle(), exceptionCode);
    throwException(exceptionCode);
}

void Range::setEndBefore(const Node& refNode)
{
    int exceptionCode = 0;
    range()->setEndBefore(refNode.handle(), exceptionCode);
    throwException(exceptionCode);
}

void Range::setEndAfter(const Node& refNode)
{
    int exceptionCode = 0;
    range()->setEndAfter(refNode.handle(), exceptionCode);
    throwException(exceptionCode);
}

void Range::collapse(bool toStart)
{
    int exceptionCode = 0;
    range()->collapse(toStart, exceptionCode);
    throwException(exceptionCode);
}

void Range::selectNode(const Node& refNode)
{
    int exceptionCode = 0;
    range()->selectNode(refNode.handle(), exceptionCode);
    throwException(exceptionCode);
}

void Range::selectNodeContents(const Node& refNode)
{
    int exceptionCode = 0;
    range()->selectNodeContents(refNode.handle(), exceptionCode);
    throwException(exceptionCode);
}

short Range::compareBoundaryPoints(CompareHow how, const Range& sourceRange)
{
    int exceptionCode = 0;
    // START_TO_END pairs the start of sourceRange with the end of this range, so the order of the
    // two ranges matters.
    const short result = range()->compareBoundaryPoints(how, sourceRange.impl, exceptionCode);
    throwException(exceptionCode);
    return result;
}

bool Range::boundaryPointsValid()
{
    // Has no error code to translate; a null handle is the one case that throws here.
    return range()->boundaryPointsValid();
}

void Range::deleteContents()
{
    int exceptionCode = 0;
    range()->deleteContents(exceptionCode);
    throwException(exceptionCode);
}

DocumentFragment Range::extractContents()
{
    int exceptionCode = 0;
    // Wrapped before the check, so a fragment returned along with an error has a holder that lets
    // go when the exception leaves.
    DocumentFragment fragment(range()->extractContents(exceptionCode));
    throwException(exceptionCode);
    return fragment;
}

DocumentFragment Range::cloneContents()
{
    int exceptionCode = 0;
    DocumentFragment fragment(range()->cloneContents(exceptionCode));
    throwException(exceptionCode);
    return fragment;
}

void Range::insertNode(const Node& newNode)
{
    int exceptionCode = 0;
    range()->insertNode(newNode.handle(), exceptionCode);
    throwException(exceptionCode);
}

void Range::surroundContents(const Node& newParent)
{
    int exceptionCode = 0;
    range()->surroundContents(newParent.handle(), exceptionCode);
    throwException(exceptionCode);
}

Range Range::cloneRange()
{
    int exceptionCode = 0;
    // Asks the engine for a new range, unlike the copy constructor, which would share this one.
    Range copy(range()->cloneRange(exceptionCode));
    throwException(exceptionCode);
    return copy;
}

DOMString Range::toString()
{
    int exceptionCode = 0;
    const DOMString text = range()->toString(exceptionCode);
    throwException(exceptionCode);
    return text;
}

DOMString Range::toHTML()
{
    int exceptionCode = 0;
    const DOMString markup = range()->toHTML(exceptionCode);
    throwException(exceptionCode);
    return markup;
}

DocumentFragment Range::createContextualFragment(const DOMString& html)
{
    int exceptionCode = 0;
    DocumentFragmentImpl* impl = range()->createContextualFragment(html, exceptionCode);
    // The handle takes its own reference; a failure drops the fragment before the throw.
    DocumentFragment fragment(impl);
    // The fragment arrives with a reference that belongs to this method. From a count of 1 the
    // handle raises it to 2 and this returns it to 1; the other way round it could reach 0 and
    // leave the handle a dead pointer. The test covers a call that produced no fragment.
    if (impl)
        impl->deref();
    throwException(exceptionCode);
    return fragment;
}

void Range::detach()
{
    int exceptionCode = 0;
    // The handle keeps its RangeImpl afterwards, so isNull() stays false and isDetached() is the
    // way to tell.
    range()->detach(exceptionCode);
    throwException(exceptionCode);
}

bool Range::isDetached() const
{
    // A null handle throws here rather than counting as detached.
    return range()->isDetached();
}

} // namespace DOM
