#ifndef ORVEL_SVG_SVG_TEXT_PATH_ELEMENT_H
#define ORVEL_SVG_SVG_TEXT_PATH_ELEMENT_H

#include "svg/svg_text_content_element.h"
#include "svg/svg_uri_reference.h"

namespace Virel {

// "textPath": text laid along the "path" element its reference names, from "startOffset" on.
class SVGTextPathElement final : public SVGTextContentElement, public SVGURIReference {
public:
    enum Method { MethodAlign = 1, MethodStretch = 2 };
    enum Spacing { SpacingAuto = 1, SpacingExact = 2 };

    SVGTextPathElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);

    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    // Text and the inline SVG children of text, links excepted.
    bool childNeedsRenderer(DOM::NodeImpl* child) override;
    SVGElement* hostElement() const override { return const_cast<SVGTextPathElement*>(this); }

    DOM::DOMString href() const override { return SVGURIReference::href(); }
    void setHref(const DOM::DOMString& value) override { SVGURIReference::setHref(value); }
    DOM::DOMString hrefBaseValue() const override { return SVGURIReference::hrefBaseValue(); }
    void setHrefBaseValue(const DOM::DOMString& value) override { SVGURIReference::setHrefBaseValue(value); }
    void saveHrefBaseValue() override { SVGURIReference::saveHrefBaseValue(); }
    void restoreHrefBaseValue() override { SVGURIReference::restoreHrefBaseValue(); }

    using SVGTextContentElement::handleAttribute;
    using SVGTextContentElement::ownsAttribute;

    ORVEL_SVG_ANIMATED_PROPERTY(
        SVGTextPathElement, SVGLength, StartOffset, startOffset, m_startOffset, SVGNames::startOffsetAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGTextPathElement, int, Method, method, m_method, SVGNames::methodAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGTextPathElement, int, Spacing, spacing, m_spacing, SVGNames::spacingAttr, this)

private:
    SVGLength m_startOffset;
    int m_method = MethodAlign;
    int m_spacing = SpacingExact;
};

} // namespace Virel

#endif
