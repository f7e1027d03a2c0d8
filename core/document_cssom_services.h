#ifndef ORVEL_CORE_DOCUMENT_CSSOM_SERVICES_H
#define ORVEL_CORE_DOCUMENT_CSSOM_SERVICES_H

#include "css/cssom_services.h"

namespace DOM {

// The style object model's services answered by the document, its elements and its loader.
// Operations the document does not offer yet keep the defaults.
class DocumentCSSOMServices : public CSSOMServices {
public:
    bool inQuirksMode(DocumentImpl* document) override;
    QUrl documentURL(DocumentImpl* document) override;
    PageOrigin* documentOrigin(DocumentImpl* document) override;
    QUrl documentBaseURL(DocumentImpl* document) override;
    void updateStyleSelector(DocumentImpl* document, bool keepSheetList) override;
    bool styleSheetListNeedsRebuild(DocumentImpl* document) override;
    void rebuildStyleSheetList(DocumentImpl* document, bool keep) override;
    bool sheetLoadedTest(NodeImpl* ownerNode) override;
    bool pendingSheetNotice(NodeImpl* ownerNode) override;
    void markStyleChanged(ElementImpl* element) override;
    void setInlineStyleChanged(ElementImpl* element) override;
    orvel::CachedCSSStyleSheet* requestStyleSheet(
        DocumentImpl* document, const QString& url, const DOMString& charset) override;
    orvel::CachedImage* requestImage(DocumentImpl* document, const QString& url) override;
    void addImageClient(orvel::CachedImage* image, orvel::CachedObjectClient* client) override;
    void removeImageClient(orvel::CachedImage* image, orvel::CachedObjectClient* client) override;
    // The address the image was requested from, as the computed style reports it.
    DOMString imageURL(orvel::CachedImage* image) override;
    orvel::CachedFont* requestFont(DocumentImpl* document, const QString& url) override;
    void addFontClient(orvel::CachedFont* font, orvel::CachedObjectClient* client) override;
    void removeFontClient(orvel::CachedFont* font, orvel::CachedObjectClient* client) override;
    // A downloaded font arrived: what the document lays out with the rebuilt fonts is laid out again.
    void webFontsChanged(DocumentImpl* document) override;
    void registerSelectorNames(DocumentImpl* document, ParsedSelector* selector) override;
    // The node's document (and the documents of the frames around it) styled and laid out.
    void updateLayoutForQuery(NodeImpl* node) override;
    // Computed by the document's style selector with every link unvisited; the style stays
    // valid until the next query.
    orvel::RenderStyle* styleForQuery(NodeImpl* node) override;
    // The sizes of the node's render object as layout left them.
    CSSLayoutBox layoutBox(NodeImpl* node) override;

    DocumentCSSOMServices() = default;
    ~DocumentCSSOMServices() override;
    DocumentCSSOMServices(const DocumentCSSOMServices&) = delete;
    DocumentCSSOMServices& operator=(const DocumentCSSOMServices&) = delete;

    // Installs these services unless others (a test double, say) are in place.
    static void install();

private:
    orvel::RenderStyle* m_queryStyle = nullptr;
};

} // namespace DOM

#endif
