#ifndef ORVEL_SVG_SVG_CLIP_PATH_ELEMENT_H
#define ORVEL_SVG_SVG_CLIP_PATH_ELEMENT_H

#include "svg/svg_external_resources_required.h"
#include "svg/svg_lang_space.h"
#include "svg/svg_resource.h"
#include "svg/svg_styled_transformable_element.h"
#include "svg/svg_tests.h"

namespace orvel {
class CSSStyleSelector;
class RenderStyle;
} // namespace orvel

namespace Virel {

// "clipPath": never drawn itself; the clipper it hands out is rebuilt from its direct children at
// every lookup, so changes inside a child show at the next paint of a clipped renderer.
class SVGClipPathElement final : public SVGStyledTransformableElement,
                                 public SVGTests,
                                 public SVGLangSpace,
                                 public SVGExternalResourcesRequired {
public:
    enum Units { UserSpaceOnUse = 1, ObjectBoundingBox = 2 };

    SVGClipPathElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGClipPathElement() override;

    bool rendererIsNeeded(orvel::RenderStyle* style) override;
    bool passesConditions() const override { return SVGTests::passesConditions(); }
    void handleSVGAttributeChange(const DOM::NameIdTriple& name) override;
    void childrenChanged() override;
    SVGElement* hostElement() const override { return const_cast<SVGClipPathElement*>(this); }

    // The clipper, refilled on every call: one entry per child shape or text that shows (a text
    // gives its glyphs' outlines), or a single zero-size entry that hides everything when none does.
    SVGResource* resource() override;

    ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()
    ORVEL_SVG_ANIMATED_PROPERTY(
        SVGClipPathElement, int, ClipPathUnits, clipPathUnits, m_clipPathUnits, SVGNames::clipPathUnitsAttr, this)

    using SVGStyledTransformableElement::handleAttribute;
    using SVGStyledTransformableElement::ownsAttribute;

protected:
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;

private:
    // The clip path's style under its parent's, computed into style on the first call and then
    // kept there with a reference for the caller to release.
    orvel::RenderStyle* inheritedStyle(orvel::CSSStyleSelector* selector, orvel::RenderStyle*& style);

    int m_clipPathUnits = UserSpaceOnUse;
    VirelBase::RefPtr<SVGResourceClipper> m_clipper;
};

} // namespace Virel

#endif
