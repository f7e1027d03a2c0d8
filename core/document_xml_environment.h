#ifndef ORVEL_CORE_DOCUMENT_XML_ENVIRONMENT_H
#define ORVEL_CORE_DOCUMENT_XML_ENVIRONMENT_H

#include "parser/xml_document_environment.h"

namespace DOM {

// The XML tokenizer's scripts and sheets are requested through the document's loader and its
// sheets counted by the document; the rest keeps the defaults until the component's interpreter and decoder are
// reachable.
class DocumentXMLEnvironment : public orvel::XMLDocumentEnvironment {
public:
    orvel::CachedScript* requestScript(
        DocumentImpl* document, const QString& url, const QString& charset) const override;
    orvel::CachedCSSStyleSheet* requestStyleSheet(
        DocumentImpl* document, const QString& url, const QString& charset, const char* accept) const override;
    void addPendingSheet(DocumentImpl* document) const override;
    void styleSheetLoaded(DocumentImpl* document) const override;
    void updateStyleSelector(DocumentImpl* document, bool keepSheetList) const override;

    // Installs this environment unless another one (a test double, say) is in place.
    static void install();
};

} // namespace DOM

#endif
