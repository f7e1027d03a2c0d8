/*
 * Implements a counted handle on a view object, whose one query wraps the view's document in a
 * handle.
 */
#include "dom-api/dom_view.h"

#include "core/abstract_view_impl.h"
#include "core/document_impl.h"
#include "dom-api/dom_document.h"
#include "dom-api/dom_handle_support.h"

namespace DOM {

ORVEL_COUNTED_HANDLE(AbstractView, AbstractViewImpl)

Document AbstractView::document() const
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    return Document(impl->document());
}

} // namespace DOM
