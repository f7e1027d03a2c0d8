#ifndef ORVEL_SVG_SVG_POLY_ELEMENT_H
#define ORVEL_SVG_SVG_POLY_ELEMENT_H

#include "svg/svg_external_resources_required.h"
#include "svg/svg_lang_space.h"
#include "svg/svg_point_list.h"
#include "svg/svg_styled_transformable_element.h"
#include "svg/svg_tests.h"

namespace Virel {

// An element with a "points" list.
class SVGAnimatedPoints {
public:
    virtual ~SVGAnimatedPoints() = default;
    virtual SVGPointList* pointList() const = 0;
    virtual SVGPointList* animatedPointList() const = 0;
};

// What "polygon" and "polyline" share: the point list, which any error in "points" leaves empty,
// and the layout mark after a change.
class SVGPolyElement : public SVGStyledTransformableElement,
                       public SVGTests,
                       public SVGLangSpace,
                       public SVGExternalResourcesRequired,
                       public SVGAnimatedPoints {
public:
    SVGPolyElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGPolyElement() override = 0;

    bool passesConditions() const override { return SVGTests::passesConditions(); }
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void handleSVGAttributeChange(const DOM::NameIdTriple& name) override;
    SVGElement* hostElement() const override { return const_cast<SVGPolyElement*>(this); }
    bool acceptsMarkers() const override { return true; }

    // Created empty on first use, then the same object for the element's life.
    SVGPointList* pointList() const override;
    SVGPointList* animatedPointList() const override { return nullptr; }

    ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()

    using SVGStyledTransformableElement::handleAttribute;
    using SVGStyledTransformableElement::ownsAttribute;

protected:
    // "points", then the mix-ins, then the transformable base.
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    // A move to the first point and a line to each further one; empty without points.
    VectorPath openPath() const;

private:
    // Set while the renderer is being marked after a "points" change, so that nothing the mark
    // sets off comes back here.
    bool m_changeGuard = false;
    mutable VirelBase::RefPtr<SVGPointList> m_pointList;
};

class SVGPolygonElement final : public SVGPolyElement {
public:
    using SVGPolyElement::SVGPolyElement;
    VectorPath shapePath() const override;
};

class SVGPolylineElement final : public SVGPolyElement {
public:
    using SVGPolyElement::SVGPolyElement;
    VectorPath shapePath() const override { return openPath(); }
};

} // namespace Virel

#endif
