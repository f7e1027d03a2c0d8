#ifndef ORVEL_SVG_SVG_PATH_ELEMENT_H
#define ORVEL_SVG_SVG_PATH_ELEMENT_H

#include "svg/svg_external_resources_required.h"
#include "svg/svg_lang_space.h"
#include "svg/svg_path_seg.h"
#include "svg/svg_styled_transformable_element.h"
#include "svg/svg_tests.h"

namespace Virel {

// "path": the "d" attribute as a normalized segment list (moves, lines, cubics and closes only),
// drawn up to the first error in the data. "pathLength" is kept and reported but changes nothing
// in drawing or measuring.
class SVGPathElement final : public SVGStyledTransformableElement,
                             public SVGTests,
                             public SVGLangSpace,
                             public SVGExternalResourcesRequired,
                             public SVGAnimatedPathData {
public:
    SVGPathElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGPathElement() override;

    bool passesConditions() const override { return SVGTests::passesConditions(); }
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void handleSVGAttributeChange(const DOM::NameIdTriple& name) override;
    SVGElement* hostElement() const override { return const_cast<SVGPathElement*>(this); }
    bool acceptsMarkers() const override { return true; }

    // A new path from the segment list at every call.
    VectorPath shapePath() const override;

    // The list "d" fills; created empty on first use, then the same object for the element's life.
    SVGPathSegList* segmentList() const override;
    SVGPathSegList* normalizedSegmentList() const override { return nullptr; }
    SVGPathSegList* animatedSegmentList() const override { return nullptr; }
    SVGPathSegList* animatedNormalizedSegmentList() const override { return nullptr; }

    float totalLength() const;
    // Past the end: the point where the walk along the path stopped.
    FloatPoint pointAtDistance(float distance) const;
    unsigned segmentIndexAtDistance(float distance) const;

    static VirelBase::RefPtr<SVGPathSegClosePath> createClosePath();
    static VirelBase::RefPtr<SVGPathSegMovetoAbs> createMovetoAbs(float x, float y);
    static VirelBase::RefPtr<SVGPathSegMovetoRel> createMovetoRel(float x, float y);
    static VirelBase::RefPtr<SVGPathSegLinetoAbs> createLinetoAbs(float x, float y);
    static VirelBase::RefPtr<SVGPathSegLinetoRel> createLinetoRel(float x, float y);
    static VirelBase::RefPtr<SVGPathSegCurvetoCubicAbs> createCurvetoCubicAbs(
        float x, float y, float x1, float y1, float x2, float y2);
    static VirelBase::RefPtr<SVGPathSegCurvetoCubicRel> createCurvetoCubicRel(
        float x, float y, float x1, float y1, float x2, float y2);
    static VirelBase::RefPtr<SVGPathSegCurvetoQuadraticAbs> createCurvetoQuadraticAbs(
        float x, float y, float x1, float y1);
    static VirelBase::RefPtr<SVGPathSegCurvetoQuadraticRel> createCurvetoQuadraticRel(
        float x, float y, float x1, float y1);
    static VirelBase::RefPtr<SVGPathSegArcAbs> createArcAbs(
        float x, float y, float r1, float r2, float angle, bool largeArc, bool sweep);
    static VirelBase::RefPtr<SVGPathSegArcRel> createArcRel(
        float x, float y, float r1, float r2, float angle, bool largeArc, bool sweep);
    static VirelBase::RefPtr<SVGPathSegLinetoHorizontalAbs> createLinetoHorizontalAbs(float x);
    static VirelBase::RefPtr<SVGPathSegLinetoHorizontalRel> createLinetoHorizontalRel(float x);
    static VirelBase::RefPtr<SVGPathSegLinetoVerticalAbs> createLinetoVerticalAbs(float y);
    static VirelBase::RefPtr<SVGPathSegLinetoVerticalRel> createLinetoVerticalRel(float y);
    static VirelBase::RefPtr<SVGPathSegCurvetoCubicSmoothAbs> createCurvetoCubicSmoothAbs(
        float x, float y, float x2, float y2);
    static VirelBase::RefPtr<SVGPathSegCurvetoCubicSmoothRel> createCurvetoCubicSmoothRel(
        float x, float y, float x2, float y2);
    static VirelBase::RefPtr<SVGPathSegCurvetoQuadraticSmoothAbs> createCurvetoQuadraticSmoothAbs(float x, float y);
    static VirelBase::RefPtr<SVGPathSegCurvetoQuadraticSmoothRel> createCurvetoQuadraticSmoothRel(float x, float y);

    ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()
    ORVEL_SVG_ANIMATED_PROPERTY(
        SVGPathElement, float, PathLength, pathLength, m_pathLength, SVGNames::pathLengthAttr, this)

    using SVGStyledTransformableElement::handleAttribute;
    using SVGStyledTransformableElement::ownsAttribute;

protected:
    // "d", "pathLength", then the mix-ins, then the transformable base.
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;

private:
    mutable VirelBase::RefPtr<SVGPathSegList> m_segmentList;
    float m_pathLength = 0;
};

} // namespace Virel

#endif
