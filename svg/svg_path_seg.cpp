/*
 * Makes path segments, writes them back as path data, and walks a segment list to draw it or to
 * find the segment at a distance. The factories return new segments already held in a RefPtr. Each
 * textWith() serves the segment classes of one field shape, which pass in their own letter. Both
 * list walks switch on segmentType() and cast to the matching class. They handle the same four
 * kinds, absolute moves, lines and cubics plus closes, so a kind added to one belongs in the other
 * too.
 */
#include "svg/svg_path_seg.h"

namespace Virel {

DOM::DOMString SVGPathSegNoFields::textWith(char letter) const
{
    return DOM::DOMString::format("%c", letter);
}

DOM::DOMString SVGPathSegPoint::textWith(char letter) const
{
    // Six significant digits hide the noise of widening a float: 0.1f is about 0.100000001 as a
    // double and prints as 0.1. Larger values lose digits, so 1234567 prints as 1.23457e+06 and
    // the text need not read back to the same value.
    return DOM::DOMString::format("%c %.6lg %.6lg", letter, double(x()), double(y()));
}

DOM::DOMString SVGPathSegCubicFields::textWith(char letter) const
{
    // Path data puts the control points before the end point, the reverse of the constructor's
    // order: a segment made with (30, 40, 1, 2, 3, 4) prints as "C 1 2 3 4 30 40".
    return DOM::DOMString::format("%c %.6lg %.6lg %.6lg %.6lg %.6lg %.6lg", letter, double(x1()), double(y1()),
        double(x2()), double(y2()), double(x()), double(y()));
}

DOM::DOMString SVGPathSegQuadraticFields::textWith(char letter) const
{
    return DOM::DOMString::format(
        "%c %.6lg %.6lg %.6lg %.6lg", letter, double(x1()), double(y1()), double(x()), double(y()));
}

DOM::DOMString SVGPathSegSmoothCubicFields::textWith(char letter) const
{
    return DOM::DOMString::format(
        "%c %.6lg %.6lg %.6lg %.6lg", letter, double(x2()), double(y2()), double(x()), double(y()));
}

DOM::DOMString SVGPathSegArcFields::textWith(char letter) const
{
    // The arc grammar takes the flags as the digits 1 and 0, between the angle and the end point:
    // radii 5 and 5, angle 0, large arc on, sweep off and end point (10, 0) give "A 5 5 0 1 0 10
    // 0".
    return DOM::DOMString::format("%c %.6lg %.6lg %.6lg %d %d %.6lg %.6lg", letter, double(r1()), double(r2()),
        double(angle()), largeArc() ? 1 : 0, sweep() ? 1 : 0, double(x()), double(y()));
}

DOM::DOMString SVGPathSegHorizontalFields::textWith(char letter) const
{
    return DOM::DOMString::format("%c %.6lg", letter, double(x()));
}

DOM::DOMString SVGPathSegVerticalFields::textWith(char letter) const
{
    return DOM::DOMString::format("%c %.6lg", letter, double(y()));
}

VirelBase::RefPtr<SVGPathSegClosePath> createClosePath()
{
    return VirelBase::RefPtr<SVGPathSegClosePath>(new SVGPathSegClosePath);
}

// For the six kinds whose only data is an end point. Function and class name are pasted from the
// same word, so a factory cannot return a kind other than the one it is named after.
#define ORVEL_SVG_POINT_FACTORY(Name)                                                                                  \
    VirelBase::RefPtr<SVGPathSeg##Name> create##Name(float x, float y)                                                 \
    {                                                                                                                  \
        return VirelBase::RefPtr<SVGPathSeg##Name>(new SVGPathSeg##Name(x, y));                                        \
    }
ORVEL_SVG_POINT_FACTORY(MovetoAbs)
ORVEL_SVG_POINT_FACTORY(MovetoRel)
ORVEL_SVG_POINT_FACTORY(LinetoAbs)
ORVEL_SVG_POINT_FACTORY(LinetoRel)
ORVEL_SVG_POINT_FACTORY(CurvetoQuadraticSmoothAbs)
ORVEL_SVG_POINT_FACTORY(CurvetoQuadraticSmoothRel)
#undef ORVEL_SVG_POINT_FACTORY

VirelBase::RefPtr<SVGPathSegCurvetoCubicAbs> createCurvetoCubicAbs(
    float x, float y, float x1, float y1, float x2, float y2)
{
    // All six arguments are floats, so the compiler would not notice a control point swapped with
    // the end point.
    return VirelBase::RefPtr<SVGPathSegCurvetoCubicAbs>(new SVGPathSegCurvetoCubicAbs(x, y, x1, y1, x2, y2));
}

VirelBase::RefPtr<SVGPathSegCurvetoCubicRel> createCurvetoCubicRel(
    float x, float y, float x1, float y1, float x2, float y2)
{
    return VirelBase::RefPtr<SVGPathSegCurvetoCubicRel>(new SVGPathSegCurvetoCubicRel(x, y, x1, y1, x2, y2));
}

VirelBase::RefPtr<SVGPathSegCurvetoQuadraticAbs> createCurvetoQuadraticAbs(float x, float y, float x1, float y1)
{
    return VirelBase::RefPtr<SVGPathSegCurvetoQuadraticAbs>(new SVGPathSegCurvetoQuadraticAbs(x, y, x1, y1));
}

VirelBase::RefPtr<SVGPathSegCurvetoQuadraticRel> createCurvetoQuadraticRel(float x, float y, float x1, float y1)
{
    return VirelBase::RefPtr<SVGPathSegCurvetoQuadraticRel>(new SVGPathSegCurvetoQuadraticRel(x, y, x1, y1));
}

VirelBase::RefPtr<SVGPathSegArcAbs> createArcAbs(
    float x, float y, float r1, float r2, float angle, bool largeArc, bool sweep)
{
    return VirelBase::RefPtr<SVGPathSegArcAbs>(new SVGPathSegArcAbs(x, y, r1, r2, angle, largeArc, sweep));
}

VirelBase::RefPtr<SVGPathSegArcRel> createArcRel(
    float x, float y, float r1, float r2, float angle, bool largeArc, bool sweep)
{
    return VirelBase::RefPtr<SVGPathSegArcRel>(new SVGPathSegArcRel(x, y, r1, r2, angle, largeArc, sweep));
}

VirelBase::RefPtr<SVGPathSegLinetoHorizontalAbs> createLinetoHorizontalAbs(float x)
{
    return VirelBase::RefPtr<SVGPathSegLinetoHorizontalAbs>(new SVGPathSegLinetoHorizontalAbs(x));
}

VirelBase::RefPtr<SVGPathSegLinetoHorizontalRel> createLinetoHorizontalRel(float x)
{
    return VirelBase::RefPtr<SVGPathSegLinetoHorizontalRel>(new SVGPathSegLinetoHorizontalRel(x));
}

VirelBase::RefPtr<SVGPathSegLinetoVerticalAbs> createLinetoVerticalAbs(float y)
{
    return VirelBase::RefPtr<SVGPathSegLinetoVerticalAbs>(new SVGPathSegLinetoVerticalAbs(y));
}

VirelBase::RefPtr<SVGPathSegLinetoVerticalRel> createLinetoVerticalRel(float y)
{
    return VirelBase::RefPtr<SVGPathSegLinetoVerticalRel>(new SVGPathSegLinetoVerticalRel(y));
}

VirelBase::RefPtr<SVGPathSegCurvetoCubicSmoothAbs> createCurvetoCubicSmoothAbs(float x, float y, float x2, float y2)
{
    return VirelBase::RefPtr<SVGPathSegCurvetoCubicSmoothAbs>(new SVGPathSegCurvetoCubicSmoothAbs(x, y, x2, y2));
}

VirelBase::RefPtr<SVGPathSegCurvetoCubicSmoothRel> createCurvetoCubicSmoothRel(float x, float y, float x2, float y2)
{
    return VirelBase::RefPtr<SVGPathSegCurvetoCubicSmoothRel>(new SVGPathSegCurvetoCubicSmoothRel(x, y, x2, y2));
}

VectorPath SVGPathSegList::buildPath() const
{
    VectorPath path;
    for (unsigned i = 0; i < itemCount(); ++i) {
        const SVGPathSeg* segment = m_items[i].get();
        switch (segment->segmentType()) {
        case SVGPathSeg::ClosePath:
            path.closeSubpath();
            break;
        case SVGPathSeg::MovetoAbs: {
            // The segment table ties each type number to one class, and this cast relies on that:
            // a wrong pairing there would read the fields of another class.
            const auto* move = static_cast<const SVGPathSegMovetoAbs*>(segment);
            path.moveTo(FloatPoint(move->x(), move->y()));
            break;
        }
        case SVGPathSeg::LinetoAbs: {
            const auto* line = static_cast<const SVGPathSegLinetoAbs*>(segment);
            path.lineTo(FloatPoint(line->x(), line->y()));
            break;
        }
        case SVGPathSeg::CurvetoCubicAbs: {
            const auto* cubic = static_cast<const SVGPathSegCurvetoCubicAbs*>(segment);
            path.cubicTo(FloatPoint(cubic->x1(), cubic->y1()), FloatPoint(cubic->x2(), cubic->y2()),
                FloatPoint(cubic->x(), cubic->y()));
            break;
        }
        // A skipped segment does not move the path's current point either. In "M 0 0 h 10 L 10 10"
        // the h is dropped and the line runs from (0, 0) to (10, 10), so the full shape needs a
        // list already reduced to the four kinds.
        default:
            break;
        }
    }
    return path;
}

// The first segment whose running total exceeds the distance wins. For "M 0 0 L 10 0 L 10 10" the
// totals are 0, 10 and 20: distance 5 gives index 1, and 10 gives index 2, because a point exactly
// on a joint counts to the segment after it. Distance 20 is not exceeded and gives 0, as does an
// empty list, so a 0 alone does not tell the first segment from no match.
unsigned SVGPathSegList::segmentIndexAtDistance(float distance) const
{
    PathMeasureState state(PathMeasureState::SegmentAtDistance);
    state.targetDistance = distance;
    for (unsigned i = 0; i < itemCount(); ++i) {
        const SVGPathSeg* segment = m_items[i].get();
        PathElementRecord record;
        bool measured = true;
        switch (segment->segmentType()) {
        case SVGPathSeg::ClosePath:
            record.kind = PathElementRecord::Close;
            break;
        case SVGPathSeg::MovetoAbs: {
            const auto* move = static_cast<const SVGPathSegMovetoAbs*>(segment);
            record.kind = PathElementRecord::Move;
            record.points[0] = FloatPoint(move->x(), move->y());
            break;
        }
        case SVGPathSeg::LinetoAbs: {
            const auto* line = static_cast<const SVGPathSegLinetoAbs*>(segment);
            record.kind = PathElementRecord::Line;
            record.points[0] = FloatPoint(line->x(), line->y());
            break;
        }
        case SVGPathSeg::CurvetoCubicAbs: {
            const auto* cubic = static_cast<const SVGPathSegCurvetoCubicAbs*>(segment);
            record.kind = PathElementRecord::Cubic;
            // Control points first and the end point last, the same order cubicTo() is given in
            // buildPath().
            record.points[0] = FloatPoint(cubic->x1(), cubic->y1());
            record.points[1] = FloatPoint(cubic->x2(), cubic->y2());
            record.points[2] = FloatPoint(cubic->x(), cubic->y());
            break;
        }
        default:
            // An unmeasured kind adds no length but still advances segmentIndex below, so the
            // result is an index into this list and not a count of measured segments.
            measured = false;
            break;
        }
        // The visitor adds the segment's length to the total itself.
        if (measured)
            PathMeasureState::visitElement(state, record);
        if (state.totalLength > state.targetDistance)
            return unsigned(state.segmentIndex);
        ++state.segmentIndex;
    }
    return 0;
}

} // namespace Virel
