#ifndef ORVEL_CORE_NEIGHBOURS_HTML_DOCUMENT_IMPL_H
#define ORVEL_CORE_NEIGHBOURS_HTML_DOCUMENT_IMPL_H

// The HTML document as the document model core uses it. The HTML elements subsystem owns the
// class; until it lands this is the whole of it.

#include "core/document_impl.h"

namespace DOM {

class HTMLDocumentImpl : public DocumentImpl {
    Q_OBJECT
public:
    explicit HTMLDocumentImpl(OrvelView* view = nullptr);

    bool isHTMLDocument() const override { return true; }
    ElementImpl* createElement(const DOMString& name, int* exceptionCode = nullptr) override;
    void chooseParseMode() override;

    // Hands the content to the cookie store as a Set-Cookie line for the document URL, as a
    // script would: it can neither make nor change an HttpOnly cookie.
    void setCookie(const DOMString& content);
};

} // namespace DOM

#endif
