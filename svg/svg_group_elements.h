#ifndef ORVEL_SVG_SVG_GROUP_ELEMENTS_H
#define ORVEL_SVG_SVG_GROUP_ELEMENTS_H

#include "svg/svg_external_resources_required.h"
#include "svg/svg_lang_space.h"
#include "svg/svg_styled_transformable_element.h"
#include "svg/svg_tests.h"

namespace Virel {

// The "g" element: its children are drawn inside a container that applies the group's transform,
// and they inherit the group's style. Changes to the group or its children lay it out again.
class SVGGElement final : public SVGStyledTransformableElement,
                          public SVGTests,
                          public SVGLangSpace,
                          public SVGExternalResourcesRequired {
public:
    SVGGElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGGElement() override;

    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    bool passesConditions() const override { return SVGTests::passesConditions(); }
    void handleSVGAttributeChange(const DOM::NameIdTriple& name) override;
    ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()
    void childrenChanged() override;
    SVGElement* hostElement() const override { return const_cast<SVGGElement*>(this); }

    using SVGStyledTransformableElement::handleAttribute;
    using SVGStyledTransformableElement::ownsAttribute;
};

// The "defs" element: its subtree gets renderers, so that what it defines can be found and laid
// out, but a hidden container paints none of it. It reads only the transformable element's
// attributes: its conditions always pass and its externalResourcesRequired stays false.
class SVGDefsElement final : public SVGStyledTransformableElement,
                             public SVGTests,
                             public SVGLangSpace,
                             public SVGExternalResourcesRequired {
public:
    SVGDefsElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGDefsElement() override;

    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    bool passesConditions() const override { return SVGTests::passesConditions(); }
    ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()
    SVGElement* hostElement() const override { return const_cast<SVGDefsElement*>(this); }

    using SVGStyledTransformableElement::handleAttribute;
    using SVGStyledTransformableElement::ownsAttribute;
};

} // namespace Virel

#endif
