/*
 * Passes the XML tokenizer's requests on to the document they concern: loads go to its loader,
 * sheet counting and style updates to the document itself, and scripts to its part. The object has
 * no fields of its own, so one constant instance, put in place by install(), serves every
 * document. A null document turns each forwarding call into a no-op or a null result.
 */
#include "core/document_xml_environment.h"

#include "core/document_impl.h"
#include "dom-api/dom_node.h"
#include "loader/doc_loader.h"
#include "part/orvel_part.h"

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

void DocumentXMLEnvironment::executeScript(DocumentImpl* document, OrvelView* view, const QString& code) const
{
    Q_UNUSED(view);
    OrvelPart* part = document ? document->part() : nullptr;
    if (!part || !part->jScript())
        return;
    part->executeScript(document->url().toString(), 0, Node(), code);
    // The update is a static call, so nothing here touches the document after the script has run.
    DocumentImpl::updateDocumentsRendering();
}

void DocumentXMLEnvironment::install()
{
    static const DocumentXMLEnvironment environment;
    // setInstance() returns the instance it replaces, so this one goes in first and an earlier,
    // different one is then put back. A second call to install() gets its own instance back and
    // leaves it in place.
    const orvel::XMLDocumentEnvironment* previous = orvel::XMLDocumentEnvironment::setInstance(&environment);
    if (previous && previous != &environment)
        orvel::XMLDocumentEnvironment::setInstance(previous);
}

} // namespace DOM
