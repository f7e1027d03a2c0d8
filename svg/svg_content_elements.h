#ifndef ORVEL_SVG_SVG_CONTENT_ELEMENTS_H
#define ORVEL_SVG_SVG_CONTENT_ELEMENTS_H

#include "core/style_sheet_source.h"
#include "html/pending_sheet_count.h"
#include "svg/svg_external_resources_required.h"
#include "svg/svg_lang_space.h"
#include "svg/svg_styled_element.h"
#include "svg/svg_uri_reference.h"

#include <QStringList>

namespace DOM {
class CSSStyleSheetImpl;
}

namespace Virel {

// The SVG "style" element: an inline style sheet of the drawing, rebuilt from the element's text
// whenever its children change, as the HTML one is. Its "media" limits it like a link's; a "type"
// other than CSS leaves it without a sheet. Like every sheet it takes one pending-sheet count while
// its imports load and gives back exactly that one.
class SVGStyleElement final : public SVGElement, public DOM::StyleSheetSource {
public:
    SVGStyleElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGStyleElement() override;

    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    bool notePendingSheet() override;
    bool noteSheetDone() override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    void childrenChanged() override;
    DOM::StyleSheetSource* styleSheetSource() override { return this; }

    DOM::StyleSheetImpl* sheet() const override;
    bool isLoading() const override;

private:
    void rebuildSheet();

    DOM::CSSStyleSheetImpl* m_sheet = nullptr;
    DOM::DOMString m_type;
    QString m_media;
    bool m_loading = false;
    DOM::PendingSheetCount m_pendingCount;
};

// The SVG "script" element only keeps its attributes: the XML parser runs the script when the
// element's end tag is read (inline text, or the resource xlink:href names), and a script
// element made or inserted later through the DOM never runs.
class SVGScriptElement final : public SVGElement, public SVGURIReference, public SVGExternalResourcesRequired {
public:
    SVGScriptElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGScriptElement() override;

    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    SVGElement* hostElement() const override { return const_cast<SVGScriptElement*>(this); }

    DOM::DOMString href() const override { return SVGURIReference::href(); }
    void setHref(const DOM::DOMString& value) override { SVGURIReference::setHref(value); }
    DOM::DOMString hrefBaseValue() const override { return SVGURIReference::hrefBaseValue(); }
    void setHrefBaseValue(const DOM::DOMString& value) override { SVGURIReference::setHrefBaseValue(value); }
    void saveHrefBaseValue() override { SVGURIReference::saveHrefBaseValue(); }
    void restoreHrefBaseValue() override { SVGURIReference::restoreHrefBaseValue(); }
    ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()

    using SVGElement::handleAttribute;

    DOM::DOMString type() const { return m_type; }
    void setType(const DOM::DOMString& type) { m_type = type; }
    // Adds the current reference, so that whoever saves the document can fetch it too.
    void collectResourceUrls(QStringList& urls) const;

private:
    DOM::DOMString m_type;
};

// The SVG "title" element names the document when it stands directly in the drawing's root svg
// element, as the document's own title. A title elsewhere (a shape's tooltip, or a drawing inside
// another page) leaves the document's title alone.
class SVGTitleElement final : public SVGStyledElement, public SVGLangSpace {
public:
    SVGTitleElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGTitleElement() override;

    bool rendererIsNeeded(orvel::RenderStyle* style) override;
    void insertedIntoDocument() override;
    void childrenChanged() override;

private:
    bool namesTheDocument() const;
};

// The SVG "desc" element: a description of its parent, never drawn.
class SVGDescElement final : public SVGStyledElement, public SVGLangSpace {
public:
    SVGDescElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGDescElement() override;

    bool rendererIsNeeded(orvel::RenderStyle* style) override;
    DOM::DOMString description() const { return textContent(); }
};

} // namespace Virel

#endif
