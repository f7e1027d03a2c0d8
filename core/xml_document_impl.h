#ifndef ORVEL_CORE_XML_DOCUMENT_IMPL_H
#define ORVEL_CORE_XML_DOCUMENT_IMPL_H

#include "core/document_impl.h"

namespace DOM {

// The document of XML and XHTML content: it fires the window load event when its input closes.
class XMLDocumentImpl : public DocumentImpl {
    Q_OBJECT
public:
    explicit XMLDocumentImpl(OrvelView* view = nullptr)
        : DocumentImpl(view)
    {
    }
    ~XMLDocumentImpl() override;
    void close() override;
};

} // namespace DOM

#endif
