#ifndef ORVEL_CORE_DOCUMENT_XML_ENVIRONMENT_H
#define ORVEL_CORE_DOCUMENT_XML_ENVIRONMENT_H

#include "parser/xml_document_environment.h"

namespace DOM {

// The XML tokenizer's scripts and sheets are requested through the document's loader, its sheets
// counted by the document and its scripts run by the document's component; the decoder question
// keeps its default.
class DocumentXMLEnvironment : public orvel::XMLDocumentEnvironment {
public:
    orvel::CachedScript* requestScript(
        DocumentImpl* document, const QString& url, const QString& charset) const override;
    orvel::CachedCSSStyleSheet* requestStyleSheet(
        DocumentImpl* document, const QString& url, const QString& charset, const char* accept) const override;
    void addPendingSheet(DocumentImpl* document) const override;
    void styleSheetLoaded(DocumentImpl* document) const override;
    void updateStyleSelector(DocumentImpl* document, bool keepSheetList) const override;
    // Through the document's component, as a script element of an HTML page runs: nothing while
    // the component has no script environment (scripts are disabled for the host, say).
    void executeScript(DocumentImpl* document, OrvelView* view, const QString& code) const override;

    // Installs this environment unless another one (a test double, say) is in place.
    static void install();
};

} // namespace DOM

#endif
