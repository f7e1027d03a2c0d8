#ifndef ORVEL_CSS_CSSOM_SERVICES_H
#define ORVEL_CSS_CSSOM_SERVICES_H

#include "core/dom_string.h"

#include <QUrl>

namespace orvel {
class CachedCSSStyleSheet;
class CachedFont;
class CachedImage;
class CachedObjectClient;
class RenderStyle;
} // namespace orvel

namespace DOM {

class DocumentImpl;
class ElementImpl;
class NodeImpl;
class PageOrigin;
class ParsedSelector;

// Font metrics a length conversion reads from a computed style's font.
struct CSSFontMetrics {
    double pixelSize = 0;
    double xHeight = 0;
    int zeroWidth = -1; // -1 when the font has no glyph for "0"
};

// What a computed-style query reads from a node's render object; exists is false without one.
// Sides are in the order top, right, bottom, left.
struct CSSLayoutBox {
    bool exists = false;
    bool positioned = false; // positioned or relatively positioned
    int contentWidth = 0;
    int contentHeight = 0;
    int margin[4] = {};
    int padding[4] = {};
    int border[4] = {};
};

// Everything the CSS object model asks of the document, the element tree, the loader and the
// computed style goes through this one interface, so that the style objects do not depend on
// how those are built. The defaults answer as for an object without a document: no loader, no
// change notices, strict mode. The document code installs the real services.
class CSSOMServices {
public:
    virtual ~CSSOMServices() = default;

    virtual DocumentImpl* documentOf(NodeImpl* node);
    virtual bool isHTMLDocument(DocumentImpl* document);
    // HTML (not XHTML) document in the compatibility mode.
    virtual bool inQuirksMode(DocumentImpl* document);
    virtual QUrl documentURL(DocumentImpl* document);
    virtual PageOrigin* documentOrigin(DocumentImpl* document);
    virtual QUrl documentBaseURL(DocumentImpl* document);
    virtual void updateStyleSelector(DocumentImpl* document, bool keepSheetList);
    virtual bool styleSheetListNeedsRebuild(DocumentImpl* document);
    virtual void rebuildStyleSheetList(DocumentImpl* document, bool keep);
    virtual bool sheetLoadedTest(NodeImpl* ownerNode);
    virtual bool pendingSheetNotice(NodeImpl* ownerNode);
    virtual void markStyleChanged(ElementImpl* element);
    virtual void setInlineStyleChanged(ElementImpl* element);
    virtual orvel::CachedCSSStyleSheet* requestStyleSheet(
        DocumentImpl* document, const QString& url, const DOMString& charset);
    virtual orvel::CachedImage* requestImage(DocumentImpl* document, const QString& url);
    // Registration with a cached image, which keeps it loaded while the client lives.
    virtual void addImageClient(orvel::CachedImage* image, orvel::CachedObjectClient* client);
    virtual void removeImageClient(orvel::CachedImage* image, orvel::CachedObjectClient* client);
    // The URL an image was requested with.
    virtual DOMString imageURL(orvel::CachedImage* image);
    // A web font through the document's loader (which completes the URL and checks permission);
    // null when the loader refuses or there is none.
    virtual orvel::CachedFont* requestFont(DocumentImpl* document, const QString& url);
    virtual void addFontClient(orvel::CachedFont* font, orvel::CachedObjectClient* client);
    virtual void removeFontClient(orvel::CachedFont* font, orvel::CachedObjectClient* client);
    // A web font of the document was installed: when it has a render tree, restyle and relayout
    // what uses downloadable fonts.
    virtual void webFontsChanged(DocumentImpl* document);
    // Brings the node's document's style and layout up to date before a computed-style query.
    virtual void updateLayoutForQuery(NodeImpl* node);
    // The computed style a query reports for the node, or null: its render object's style, or
    // one computed on demand. It must be the style as if every link were unvisited, so that no
    // query can read the user's history.
    virtual orvel::RenderStyle* styleForQuery(NodeImpl* node);
    virtual CSSLayoutBox layoutBox(NodeImpl* node);
    virtual CSSFontMetrics fontMetrics(const orvel::RenderStyle* style);
    // Records the attribute names a selector of the document's sheets tests, so that changes to
    // them restyle what depends on them.
    virtual void registerSelectorNames(DocumentImpl* document, ParsedSelector* selector);
    // Whether a print job is painting: by default, whether the view has set the printing painter.
    virtual bool printing();
};

// The installed services (never null). Installing null restores the defaults; the caller keeps
// ownership of what it installs.
CSSOMServices* cssomServices();
void setCSSOMServices(CSSOMServices* services);

} // namespace DOM

#endif
