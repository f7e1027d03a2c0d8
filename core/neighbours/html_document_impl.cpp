/*
 * Creates a document's HTML elements and passes its cookies to the cookie store. Both the
 * constructor and chooseParseMode set mode 1, so createElement then passes true to
 * createHTMLElement.
 */
#include "core/neighbours/html_document_impl.h"

#include "core/xml_names.h"
#include "platform/cookies/zcookie_server.h"

namespace DOM {

HTMLDocumentImpl::HTMLDocumentImpl(OrvelView* view)
    : DocumentImpl(view)
{
    m_htmlMode = 1;
}

ElementImpl* HTMLDocumentImpl::createElement(const DOMString& name, int* exceptionCode)
{
    // The name is checked only when the caller can receive an error; with a null exceptionCode it
    // goes to createHTMLElement as given.
    if (exceptionCode && !isValidQualifiedName(name)) {
        *exceptionCode = 5;
        return nullptr;
    }
    return createHTMLElement(name, htmlMode() != 2);
}

void HTMLDocumentImpl::chooseParseMode()
{
    // FIXME: the mode follows the document type once the HTML document lands.
    m_parseMode = 3;
    m_htmlMode = 1;
    setFlag(HTMLNamesFlag, true);
}

void HTMLDocumentImpl::setCookie(const DOMString& content)
{
    ZCookieServer::instance()->addCookies(url().toString(), content.string().toUtf8(), 0);
}

} // namespace DOM
