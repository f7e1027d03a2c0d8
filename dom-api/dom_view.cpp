#include "dom-api/dom_view.h"

#include "core/abstract_view_impl.h"
#include "core/document_impl.h"
#include "dom-api/dom_document.h"
#include "dom-api/dom_handle_support.h"

namespace DOM {

AbstractView::AbstractView(const AbstractView& other)
    : AbstractView(other.impl)
{
}

AbstractView::AbstractView(AbstractViewImpl* i)
    : impl(i)
{
    if (impl)
        impl->ref();
}

AbstractView& AbstractView::operator=(const AbstractView& other)
{
    if (impl == other.impl)
        return *this;
    if (other.impl)
        other.impl->ref();
    if (impl)
        impl->deref();
    impl = other.impl;
    return *this;
}

AbstractView::~AbstractView()
{
    if (impl)
        impl->deref();
}

Document AbstractView::document() const
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    return Document(impl->document());
}

} // namespace DOM
