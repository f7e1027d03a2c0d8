/*
 * Implements the path element around one segment list: the "d" attribute is parsed into it, and
 * the shape, length, point and segment queries are answered from it. The element caches no built
 * path, so a change to the list shows in the next query and each length or point query pays for a
 * rebuild. Parsing an attribute stores its value; the change handler separately asks an existing
 * renderer for layout. The create functions forward to the free factories of the same names and
 * touch no element state.
 */
#include "svg/svg_path_element.h"

#include "core/named_attr_map_impl.h"
#include "svg/render_path.h"
#include "svg/svg_document_support.h"
#include "svg/svg_path_builders.h"

namespace Virel {

SVGPathElement::SVGPathElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledTransformableElement(tagName, document)
{
}

SVGPathElement::~SVGPathElement() = default;

void SVGPathElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() == SVGNames::dAttr.id()) {
        // The same list object is refilled; what was read before an error stays and is drawn.
        SVGPathSegList* list = segmentList();
        // The builder only appends, so without this a second value of "d" would be added to the
        // first.
        list->clearItems();
        // Passing true asks for normalized data: "h5" after a move to (10, 20) is stored as an
        // absolute line to (15, 20).
        SVGPathSegListBuilder::build(list, DOM::DOMString(entry->value()), true);
        return;
    }
    if (entry->id() == SVGNames::pathLengthAttr.id()) {
        // A negative number is stored as well as reported; without a document support object the
        // report is skipped.
        m_pathLength = DOM::DOMString(entry->value()).toFloat();
        if (m_pathLength < 0) {
            if (SVGDocumentSupport* support = documentSupport())
                support->reportElementError(
                    QStringLiteral("A negative value for path attribute <pathLength> is not allowed"));
        }
        return;
    }
    // The tests run in order and stop at the first mix-in that claims the attribute; the base
    // class gets what none of them took.
    if (SVGTests::handleAttribute(entry) || SVGLangSpace::handleAttribute(entry)
        || SVGExternalResourcesRequired::handleAttribute(entry))
        return;
    SVGStyledTransformableElement::parseSVGAttribute(entry);
}

orvel::RenderObject* SVGPathElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    // Placement new takes the renderer's memory from the arena; without an arena there is no
    // renderer.
    return arena ? new (arena) RenderPath(this) : nullptr;
}

void SVGPathElement::handleSVGAttributeChange(const DOM::NameIdTriple& name)
{
    SVGStyledTransformableElement::handleSVGAttributeChange(name);
    if (!renderer())
        return;
    if (name == SVGNames::dAttr || name == SVGNames::pathLengthAttr || SVGTests::ownsAttribute(name)
        || SVGLangSpace::ownsAttribute(name) || SVGExternalResourcesRequired::ownsAttribute(name)
        || ownsAttribute(name))
        markRendererForLayout();
}

VectorPath SVGPathElement::shapePath() const
{
    return segmentList()->buildPath();
}

SVGPathSegList* SVGPathElement::segmentList() const
{
    // Const queries may be the first to need the list, hence the mutable member. m_segmentList
    // holds the reference, and the raw pointer returned is only borrowed from it.
    if (!m_segmentList)
        m_segmentList = VirelBase::RefPtr<SVGPathSegList>(new SVGPathSegList(&SVGNames::dAttr));
    return m_segmentList.get();
}

float SVGPathElement::totalLength() const
{
    return shapePath().totalLength();
}

FloatPoint SVGPathElement::pointAtDistance(float distance) const
{
    // The call needs this flag, but it is not passed on: the caller gets a point either way.
    bool found = false;
    return shapePath().pointAtDistance(distance, found);
}

unsigned SVGPathElement::segmentIndexAtDistance(float distance) const
{
    // Counts segments as stored. An arc in "d" was split into cubics when parsed, so a half turn
    // counts as two segments, not one.
    return segmentList()->segmentIndexAtDistance(distance);
}

VirelBase::RefPtr<SVGPathSegClosePath> SVGPathElement::createClosePath()
{
    // The explicit ::Virel:: is needed: inside the class the bare name finds this member first,
    // and the function would call itself.
    return ::Virel::createClosePath();
}

#define ORVEL_SVG_FORWARD_POINT_FACTORY(Name)                                                                          \
    VirelBase::RefPtr<SVGPathSeg##Name> SVGPathElement::create##Name(float x, float y)                                 \
    {                                                                                                                  \
        return ::Virel::create##Name(x, y);                                                                            \
    }
// The macro serves factories that take just an end point; those with other arguments are written
// out below.
ORVEL_SVG_FORWARD_POINT_FACTORY(MovetoAbs)
ORVEL_SVG_FORWARD_POINT_FACTORY(MovetoRel)
ORVEL_SVG_FORWARD_POINT_FACTORY(LinetoAbs)
ORVEL_SVG_FORWARD_POINT_FACTORY(LinetoRel)
ORVEL_SVG_FORWARD_POINT_FACTORY(CurvetoQuadraticSmoothAbs)
ORVEL_SVG_FORWARD_POINT_FACTORY(CurvetoQuadraticSmoothRel)
#undef ORVEL_SVG_FORWARD_POINT_FACTORY

VirelBase::RefPtr<SVGPathSegCurvetoCubicAbs> SVGPathElement::createCurvetoCubicAbs(
    float x, float y, float x1, float y1, float x2, float y2)
{
    // The end point comes first and the control points follow, unlike the order in path data.
    return ::Virel::createCurvetoCubicAbs(x, y, x1, y1, x2, y2);
}

VirelBase::RefPtr<SVGPathSegCurvetoCubicRel> SVGPathElement::createCurvetoCubicRel(
    float x, float y, float x1, float y1, float x2, float y2)
{
    return ::Virel::createCurvetoCubicRel(x, y, x1, y1, x2, y2);
}

VirelBase::RefPtr<SVGPathSegCurvetoQuadraticAbs> SVGPathElement::createCurvetoQuadraticAbs(
    float x, float y, float x1, float y1)
{
    return ::Virel::createCurvetoQuadraticAbs(x, y, x1, y1);
}

VirelBase::RefPtr<SVGPathSegCurvetoQuadraticRel> SVGPathElement::createCurvetoQuadraticRel(
    float x, float y, float x1, float y1)
{
    return ::Virel::createCurvetoQuadraticRel(x, y, x1, y1);
}

VirelBase::RefPtr<SVGPathSegArcAbs> SVGPathElement::createArcAbs(
    float x, float y, float r1, float r2, float angle, bool largeArc, bool sweep)
{
    return ::Virel::createArcAbs(x, y, r1, r2, angle, largeArc, sweep);
}

VirelBase::RefPtr<SVGPathSegArcRel> SVGPathElement::createArcRel(
    float x, float y, float r1, float r2, float angle, bool largeArc, bool sweep)
{
    return ::Virel::createArcRel(x, y, r1, r2, angle, largeArc, sweep);
}

VirelBase::RefPtr<SVGPathSegLinetoHorizontalAbs> SVGPathElement::createLinetoHorizontalAbs(float x)
{
    return ::Virel::createLinetoHorizontalAbs(x);
}

VirelBase::RefPtr<SVGPathSegLinetoHorizontalRel> SVGPathElement::createLinetoHorizontalRel(float x)
{
    return ::Virel::createLinetoHorizontalRel(x);
}

VirelBase::RefPtr<SVGPathSegLinetoVerticalAbs> SVGPathElement::createLinetoVerticalAbs(float y)
{
    return ::Virel::createLinetoVerticalAbs(y);
}

VirelBase::RefPtr<SVGPathSegLinetoVerticalRel> SVGPathElement::createLinetoVerticalRel(float y)
{
    return ::Virel::createLinetoVerticalRel(y);
}

VirelBase::RefPtr<SVGPathSegCurvetoCubicSmoothAbs> SVGPathElement::createCurvetoCubicSmoothAbs(
    float x, float y, float x2, float y2)
{
    return ::Virel::createCurvetoCubicSmoothAbs(x, y, x2, y2);
}

VirelBase::RefPtr<SVGPathSegCurvetoCubicSmoothRel> SVGPathElement::createCurvetoCubicSmoothRel(
    float x, float y, float x2, float y2)
{
    return ::Virel::createCurvetoCubicSmoothRel(x, y, x2, y2);
}

} // namespace Virel
