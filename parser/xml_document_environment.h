#ifndef ORVEL_PARSER_XML_DOCUMENT_ENVIRONMENT_H
#define ORVEL_PARSER_XML_DOCUMENT_ENVIRONMENT_H

#include <QString>

class OrvelView;

namespace DOM {
class DocumentImpl;
}

namespace orvel {

class CachedCSSStyleSheet;
class CachedScript;

// What the XML tokenizer, its tree handler and processing instructions use of the document's
// loader, its style bookkeeping and the component's script interpreter. The document and the
// component install the implementation that answers for them. The defaults request nothing,
// run no script, keep the pending-sheet count on the document and pass style selector updates
// to the style object model.
class XMLDocumentEnvironment {
public:
    virtual ~XMLDocumentEnvironment();

    // Null when refused. The objects belong to the cache.
    virtual CachedScript* requestScript(DOM::DocumentImpl* document, const QString& url, const QString& charset) const;
    virtual CachedCSSStyleSheet* requestStyleSheet(
        DOM::DocumentImpl* document, const QString& url, const QString& charset, const char* accept) const;

    virtual void addPendingSheet(DOM::DocumentImpl* document) const;
    // One pending sheet arrived; when none is left the style selector is rebuilt.
    virtual void styleSheetLoaded(DOM::DocumentImpl* document) const;
    virtual void updateStyleSelector(DOM::DocumentImpl* document, bool keepSheetList) const;

    // Runs script code through the component of view (the file name and line are those of the
    // document; the XML tokenizer passes no node).
    virtual void executeScript(DOM::DocumentImpl* document, OrvelView* view, const QString& code) const;
    // Whether the document's text decoder met bytes it could not convert.
    virtual bool decoderHasFailure(DOM::DocumentImpl* document) const;

    // Never null. setInstance does not take ownership; null restores the defaults.
    static const XMLDocumentEnvironment* instance();
    static const XMLDocumentEnvironment* setInstance(const XMLDocumentEnvironment* environment);
};

} // namespace orvel

#endif
