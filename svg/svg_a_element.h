#ifndef ORVEL_SVG_SVG_A_ELEMENT_H
#define ORVEL_SVG_SVG_A_ELEMENT_H

#include "svg/svg_external_resources_required.h"
#include "svg/svg_lang_space.h"
#include "svg/svg_styled_transformable_element.h"
#include "svg/svg_tests.h"
#include "svg/svg_uri_reference.h"

namespace Virel {

// The SVG "a" element: a group that carries link data (its reference, "target" and xlink:title)
// and draws its children. It follows no link: a click on its content gets the element base's
// handling only, and a mouse press never focuses it.
class SVGAElement final : public SVGStyledTransformableElement,
                          public SVGURIReference,
                          public SVGTests,
                          public SVGLangSpace,
                          public SVGExternalResourcesRequired {
public:
    SVGAElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);

    bool isFocusable(int kind) const override;
    // Inside text an inline renderer, elsewhere a container with the link's own transform.
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    bool passesConditions() const override { return SVGTests::passesConditions(); }
    // Links do not nest; inside text the parent's rule decides, so that an "a" admits exactly
    // what the text around it admits.
    bool childNeedsRenderer(DOM::NodeImpl* child) override;
    SVGElement* hostElement() const override { return const_cast<SVGAElement*>(this); }

    DOM::DOMString href() const override { return SVGURIReference::href(); }
    void setHref(const DOM::DOMString& value) override { SVGURIReference::setHref(value); }
    DOM::DOMString hrefBaseValue() const override { return SVGURIReference::hrefBaseValue(); }
    void setHrefBaseValue(const DOM::DOMString& value) override { SVGURIReference::setHrefBaseValue(value); }
    void saveHrefBaseValue() override { SVGURIReference::saveHrefBaseValue(); }
    void restoreHrefBaseValue() override { SVGURIReference::restoreHrefBaseValue(); }
    ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()

    using SVGStyledTransformableElement::handleAttribute;
    using SVGStyledTransformableElement::ownsAttribute;

    // The xlink:title attribute; null when absent.
    DOM::DOMString linkTitle() const;
    // Focusable, or possibly so once the style sheets still loading have arrived.
    bool canTakeFocus() const;

    ORVEL_SVG_ANIMATED_PROPERTY(SVGAElement, DOM::DOMString, Target, target, m_target, SVGNames::targetAttr, this)

private:
    // Visible by its style, or in an editable part; without a renderer the parent decides.
    bool focusAllowedByStyle() const;

    DOM::DOMString m_target;
};

} // namespace Virel

#endif
