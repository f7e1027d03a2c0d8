/*
 * Closes an XML document, sending the window load event after the base close when parsing had
 * ended but a tokenizer remained.
 */
#include "core/xml_document_impl.h"

#include "core/event_name_ref.h"

namespace DOM {

XMLDocumentImpl::~XMLDocumentImpl() = default;

void XMLDocumentImpl::close()
{
    if (parsing()) {
        DocumentImpl::close();
        return;
    }
    const bool hadTokenizer = tokenizer();
    DocumentImpl::close();
    if (hadTokenizer)
        dispatchWindowEvent(LOAD_EVENT, false, false);
}

} // namespace DOM
