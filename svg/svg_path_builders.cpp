/*
 * Turns the callbacks of the path parser into results: PathBuilder draws on a VectorPath, while
 * SVGPathSegListBuilder creates a segment object per callback and appends it to a list. Both
 * static build functions make a builder that lives for one call, run the inherited parse on it and
 * return its result. Neither empties its target first, so a caller that wants a fresh result
 * clears it beforehand.
 */
#include "svg/svg_path_builders.h"

namespace Virel {

bool PathBuilder::build(VectorPath& path, const DOM::DOMString& text)
{
    PathBuilder builder(path);
    // Normalizing has to stay on here: the horizontal, vertical, smooth, quadratic and arc
    // callbacks have empty bodies in this class and would drop their segments.
    return builder.parse(text, true);
}

FloatPoint PathBuilder::resolved(bool absolute, double x, double y) const
{
    if (absolute)
        return FloatPoint(x, y);
    // With m_current at (10, 20), a relative (5, -3) becomes (15, 17).
    return FloatPoint(double(m_current.x()) + x, double(m_current.y()) + y);
}

void PathBuilder::moveTo(bool closed, bool absolute, double x, double y)
{
    m_current = resolved(absolute, x, y);
    if (closed)
        m_path.closeSubpath();
    m_path.moveTo(m_current);
}

void PathBuilder::lineTo(bool absolute, double x, double y)
{
    m_current = resolved(absolute, x, y);
    m_path.lineTo(m_current);
}

void PathBuilder::curveToCubic(bool absolute, double x1, double y1, double x2, double y2, double x, double y)
{
    // Both control points count from the point where the curve starts, so they are resolved before
    // m_current moves to its end.
    const FloatPoint control1 = resolved(absolute, x1, y1);
    const FloatPoint control2 = resolved(absolute, x2, y2);
    m_current = resolved(absolute, x, y);
    m_path.cubicTo(control1, control2, m_current);
}

void PathBuilder::closePath()
{
    // m_current stays at the last end point. The parser takes its own current point back to the
    // sub-path start and sends absolute coordinates, so the next segment does not depend on it.
    m_path.closeSubpath();
}

bool SVGPathSegListBuilder::build(SVGPathSegList* list, const DOM::DOMString& text, bool normalize)
{
    SVGPathSegListBuilder builder(list);
    return builder.parse(text, normalize);
}

void SVGPathSegListBuilder::moveTo(bool, bool absolute, double x, double y)
{
    // The temporary RefPtr from the factory lives to the end of the statement, which keeps the
    // segment alive until append has made a reference of its own.
    if (absolute)
        append(createMovetoAbs(float(x), float(y)).get());
    else
        append(createMovetoRel(float(x), float(y)).get());
}

void SVGPathSegListBuilder::lineTo(bool absolute, double x, double y)
{
    if (absolute)
        append(createLinetoAbs(float(x), float(y)).get());
    else
        append(createLinetoRel(float(x), float(y)).get());
}

void SVGPathSegListBuilder::lineToHorizontal(bool absolute, double x)
{
    if (absolute)
        append(createLinetoHorizontalAbs(float(x)).get());
    else
        append(createLinetoHorizontalRel(float(x)).get());
}

void SVGPathSegListBuilder::lineToVertical(bool absolute, double y)
{
    if (absolute)
        append(createLinetoVerticalAbs(float(y)).get());
    else
        append(createLinetoVerticalRel(float(y)).get());
}

void SVGPathSegListBuilder::curveToCubic(bool absolute, double x1, double y1, double x2, double y2, double x, double y)
{
    // The parser gives the control points first and the end point last; the factories take the end
    // point first.
    if (absolute)
        append(createCurvetoCubicAbs(float(x), float(y), float(x1), float(y1), float(x2), float(y2)).get());
    else
        append(createCurvetoCubicRel(float(x), float(y), float(x1), float(y1), float(x2), float(y2)).get());
}

void SVGPathSegListBuilder::curveToCubicSmooth(bool absolute, double x2, double y2, double x, double y)
{
    if (absolute)
        append(createCurvetoCubicSmoothAbs(float(x), float(y), float(x2), float(y2)).get());
    else
        append(createCurvetoCubicSmoothRel(float(x), float(y), float(x2), float(y2)).get());
}

void SVGPathSegListBuilder::curveToQuadratic(bool absolute, double x1, double y1, double x, double y)
{
    if (absolute)
        append(createCurvetoQuadraticAbs(float(x), float(y), float(x1), float(y1)).get());
    else
        append(createCurvetoQuadraticRel(float(x), float(y), float(x1), float(y1)).get());
}

void SVGPathSegListBuilder::curveToQuadraticSmooth(bool absolute, double x, double y)
{
    if (absolute)
        append(createCurvetoQuadraticSmoothAbs(float(x), float(y)).get());
    else
        append(createCurvetoQuadraticSmoothRel(float(x), float(y)).get());
}

void SVGPathSegListBuilder::arcTo(
    bool largeArc, bool sweep, bool absolute, double x, double y, double r1, double r2, double angle)
{
    if (absolute)
        append(createArcAbs(float(x), float(y), float(r1), float(r2), float(angle), largeArc, sweep).get());
    else
        append(createArcRel(float(x), float(y), float(r1), float(r2), float(angle), largeArc, sweep).get());
}

void SVGPathSegListBuilder::closePath()
{
    append(createClosePath().get());
}

} // namespace Virel
