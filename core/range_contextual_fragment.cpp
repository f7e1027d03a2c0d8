/*
 * Parses markup into a fragment in the context of the range's start container, delegating the
 * parsing to the HTML element found there and reporting failure through exceptionCode.
 */
#include "core/document_fragment_impl.h"
#include "core/document_impl.h"
#include "core/range_impl.h"
#include "html/html_element_impl.h"

namespace DOM {

DocumentFragmentImpl* RangeImpl::createContextualFragment(const DOMString& markup, int& exceptionCode) const
{
    exceptionCode = 0;
    if (m_detached) {
        exceptionCode = 11;
        return nullptr;
    }
    NodeImpl* context = startContainer(exceptionCode);
    if (exceptionCode)
        return nullptr;
    // A document cannot serve as context itself, so its root element stands in; it may be null.
    if (context && context->isDocumentNode())
        context = static_cast<DocumentImpl*>(context)->documentElement();
    if (!context || !context->isHTMLElement()) {
        exceptionCode = 9;
        return nullptr;
    }
    DocumentFragmentImpl* fragment = static_cast<HTMLElementImpl*>(context)->createContextualFragment(markup);
    if (!fragment)
        exceptionCode = 9;
    return fragment;
}

} // namespace DOM
