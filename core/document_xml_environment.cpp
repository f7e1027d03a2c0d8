#include "core/document_xml_environment.h"

#include "core/document_impl.h"
#include "loader/doc_loader.h"

namespace DOM {

orvel::CachedScript* DocumentXMLEnvironment::requestScript(
    DocumentImpl* document, const QString& url, const QString& charset) const
{
    orvel::DocLoader* loader = document ? document->docLoader() : nullptr;
    return loader ? loader->requestScript(DOMString(url), charset) : nullptr;
}

orvel::CachedCSSStyleSheet* DocumentXMLEnvironment::requestStyleSheet(
    DocumentImpl* document, const QString& url, const QString& charset, const char* accept) const
{
    orvel::DocLoader* loader = document ? document->docLoader() : nullptr;
    return loader ? loader->requestStyleSheet(DOMString(url), charset, accept) : nullptr;
}

void DocumentXMLEnvironment::addPendingSheet(DocumentImpl* document) const
{
    if (document)
        document->addPendingSheet();
}

void DocumentXMLEnvironment::styleSheetLoaded(DocumentImpl* document) const
{
    if (document)
        document->styleSheetLoaded();
}

void DocumentXMLEnvironment::updateStyleSelector(DocumentImpl* document, bool keepSheetList) const
{
    if (document)
        document->updateStyleSelector(keepSheetList);
}

void DocumentXMLEnvironment::install()
{
    static const DocumentXMLEnvironment environment;
    const orvel::XMLDocumentEnvironment* previous = orvel::XMLDocumentEnvironment::setInstance(&environment);
    if (previous && previous != &environment)
        orvel::XMLDocumentEnvironment::setInstance(previous);
}

} // namespace DOM
