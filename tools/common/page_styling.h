#ifndef ORVEL_TOOLS_COMMON_PAGE_STYLING_H
#define ORVEL_TOOLS_COMMON_PAGE_STYLING_H

// Computed styles for a parsed page outside a browser window: a stand-in view and component, and
// each element styled from the root down by the document's own style selector.

#include "core/document_cssom_services.h"
#include "part/orvel_part.h"
#include "view/orvel_view.h"

#include <QHash>
#include <QString>

#include <vector>

namespace DOM {
class DocumentImpl;
class HTMLDocumentImpl;
class NodeImpl;
} // namespace DOM

namespace orvel {
class CSSStyleSelector;
class RenderStyle;
} // namespace orvel

namespace orvelTools {

// A component that shows a page on a 96 dpi screen at the given font scale.
class HostPart : public OrvelPart {
public:
    ScriptProxy* jScript() override { return nullptr; }
    DOM::NodeImpl* ownerFrameElement() const override { return nullptr; }
    DOM::EventListener* createHTMLEventListener(const QString&, const QString&, DOM::NodeImpl*, bool) override
    {
        return nullptr;
    }
    int fontScaleFactor() const override { return fontScale; }

    int fontScale = 100;
};

class HostView : public OrvelView {
public:
    OrvelPart* part() const override { return const_cast<HostPart*>(&m_part); }
    int contentsX() const override { return 0; }
    int contentsY() const override { return 0; }
    void revertTransforms(int&, int&) const override { }
    void contentsToViewport(int x, int y, int& vx, int& vy) const override
    {
        vx = x;
        vy = y;
    }
    QString mediaType() const override { return medium; }
    HostPart& hostPart() { return m_part; }

    QString medium = QStringLiteral("screen");

private:
    HostPart m_part;
};

// Parses markup into an HTML document at url through the document's own tokenizer, waiting (at
// most a minute) until parsing has finished, then brings its rendering up to date. The caller
// holds a reference on the document.
void parseMarkupIntoDocument(DOM::HTMLDocumentImpl* document, const QString& url, const QString& markup);

// Runs the event loop until the document has no pending style sheets or the time limit has
// passed; false when sheets were still pending. Until the component drives documents, the tools
// wait for the loader here.
bool waitForPendingSheets(DOM::DocumentImpl* document, int milliseconds);

// Styles the document with the sheets that have arrived and stops waiting for the others: what
// a page whose sheets never come shows once its time is up.
void givePendingSheetsUp(DOM::DocumentImpl* document);

// Every element's computed style, computed once from the root down by the document's selector
// (with the user sheet, if one is given, added to the document). A reader of query styles alone
// can leave that pass out: each query style is then made when first asked for.
class PageStyles {
public:
    enum class Pass { FromTheRoot, QueriesOnly };
    explicit PageStyles(
        DOM::DocumentImpl* document, const QString& userStyleSheet = QString(), Pass pass = Pass::FromTheRoot);
    ~PageStyles();
    PageStyles(const PageStyles&) = delete;
    PageStyles& operator=(const PageStyles&) = delete;

    orvel::RenderStyle* styleOf(const DOM::NodeImpl* node) const;
    // The style a computed-style query reports: links taken as unvisited. Made on first use.
    orvel::RenderStyle* queryStyleOf(DOM::NodeImpl* node);
    orvel::CSSStyleSelector* selector() const;

private:
    struct StyledNode {
        const DOM::NodeImpl* node;
        orvel::RenderStyle* style;
        orvel::RenderStyle* queryStyle;
    };
    void computeBelow(DOM::NodeImpl* node, orvel::RenderStyle* parentStyle);
    const StyledNode* find(const DOM::NodeImpl* node) const;

    DOM::DocumentImpl* m_document;
    // In the order of the nodes' addresses once first looked into (in tree order until then): one block for the
    // whole page, where a hash took a node of its own per element and freed them in no useful order.
    mutable std::vector<StyledNode> m_styles;
    mutable bool m_sorted = true;
    // Query styles of elements that were not styled here (added since).
    QHash<const DOM::NodeImpl*, orvel::RenderStyle*> m_queryStyles;
};

// The object model's services of the document, with computed-style queries answered once per
// element (from the document's selector, through the page's styles); installed while it lives. A
// reference node reads the given style instead, with the given box in place of its render object's.
class PageStyleServices : public DOM::DocumentCSSOMServices {
public:
    explicit PageStyleServices(PageStyles* styles);
    ~PageStyleServices() override;
    orvel::RenderStyle* styleForQuery(DOM::NodeImpl* node) override;
    DOM::CSSLayoutBox layoutBox(DOM::NodeImpl* node) override;

    void setReference(DOM::NodeImpl* node, orvel::RenderStyle* style, const DOM::CSSLayoutBox& box = {})
    {
        m_referenceNode = node;
        m_referenceStyle = style;
        m_referenceBox = box;
    }

private:
    PageStyles* m_styles;
    DOM::NodeImpl* m_referenceNode = nullptr;
    orvel::RenderStyle* m_referenceStyle = nullptr;
    DOM::CSSLayoutBox m_referenceBox;
};

} // namespace orvelTools

#endif
