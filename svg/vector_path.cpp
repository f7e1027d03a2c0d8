/*
 * Wraps a QPainterPath that each VectorPath owns alone, builds basic shapes in it and measures
 * lengths along it. For a measurement, walkElements turns Qt's elements into records and hands
 * them in path order to PathMeasureState::visitElement, which adds up their lengths and sends
 * curves through curveLength. The state carries the pen position, the subpath start and the
 * running total from one element to the next, so each query starts with a fresh one. Distance
 * queries stop changing the state at the element where the total reaches the target.
 */
#include "svg/vector_path.h"

#include "core/vector.h"
#include "svg/affine_matrix.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Virel {

namespace {

// A curve of the subdivision stack: its control points and how often it was halved.
struct Curve {
    // A quadratic curve uses the first three points, a cubic one all four.
    FloatPoint points[4];
    int depth = 0;
};

// Halving stops at this depth whatever the flatness: 2^16 pieces measure any curve finely
// enough, and curves with huge coordinates would otherwise split for ever.
constexpr int maxCurveDepth = 16;
constexpr double flatnessTolerance = 1e-5;

double distance(const FloatPoint& a, const FloatPoint& b)
{
    return std::hypot(double(b.x()) - double(a.x()), double(b.y()) - double(a.y()));
}

FloatPoint midpoint(const FloatPoint& a, const FloatPoint& b)
{
    return FloatPoint((double(a.x()) + double(b.x())) * 0.5, (double(a.y()) + double(b.y())) * 0.5);
}

// de Casteljau at t = 0.5: the first half into first, the second into second.
void split(const Curve& curve, int count, Curve& first, Curve& second)
{
    // With x values 0, 2, 8 the first round gives 1 and 5, the second 3: the halves become 0, 1, 3
    // and 3, 5, 8. They share the middle point, so no gap opens between them.
    FloatPoint level[4];
    std::copy(curve.points, curve.points + count, level);
    first.points[0] = level[0];
    second.points[count - 1] = level[count - 1];
    for (int round = 1; round < count; ++round) {
        // Works in place because each step reads level[i + 1] before the next step overwrites it.
        for (int i = 0; i < count - round; ++i)
            level[i] = midpoint(level[i], level[i + 1]);
        first.points[round] = level[0];
        second.points[count - 1 - round] = level[count - 1 - round];
    }
    first.depth = second.depth = curve.depth + 1;
}

} // namespace

// Adds up the lengths of nearly straight pieces, taken from the curve's start to its end. When a
// distance is sought it stops at the piece that passes the target and leaves that piece's ends in
// previous and current, so the result then covers the curve only up to there.
float PathMeasureState::curveLength(const FloatPoint* points, int count)
{
    const bool seeking = action == PointAtDistance || action == DirectionAtDistance;
    VirelBase::Vector<Curve> stack;
    Curve working;
    std::copy(points, points + count, working.points);
    // This copy of the whole curve marks the bottom of the stack and is not measured: taking it
    // off empties the stack, which ends the loop. Real halves lie above it.
    if (!stack.append(working))
        return 0;
    double sum = 0;
    for (;;) {
        double polygon = 0;
        for (int i = 0; i + 1 < count; ++i)
            polygon += distance(working.points[i], working.points[i + 1]);
        // A curve is at least as long as its chord and at most as long as its control polygon, so
        // the difference of the two bounds the error. A polygon of length 1000 may differ by 0.01,
        // one shorter than 1 by 0.00001.
        const double chord = distance(working.points[0], working.points[count - 1]);
        // Flat relative to its own size: an absolute tolerance never ends for huge curves.
        if (polygon - chord > flatnessTolerance * std::max(1.0, polygon) && working.depth < maxCurveDepth) {
            Curve first;
            Curve second;
            split(working, count, first, second);
            // The first half is worked on at once and the second waits on the stack. This keeps
            // the pieces in path order, which the search for a distance relies on.
            working = first;
            if (!stack.append(second))
                break;
            continue;
        }
        sum += polygon;
        if (seeking) {
            previous = working.points[0];
            current = working.points[count - 1];
            if (double(totalLength) + sum > double(targetDistance))
                break;
        }
        working = stack.last();
        stack.removeLast();
        if (stack.isEmpty())
            break;
    }
    // A search has already set the end point piece by piece; a plain measurement sets it here for
    // the next element to start from.
    if (!seeking)
        current = points[count - 1];
    return float(sum);
}

void PathMeasureState::visitElement(PathMeasureState& state, const PathElementRecord& element)
{
    // The walk cannot be stopped from here, so the remaining elements pass without effect and the
    // answer stays as it was found.
    if (state.found)
        return;
    state.previous = state.current;
    float length = 0;
    switch (element.kind) {
    case PathElementRecord::Move:
        // A move adds no length, so gaps between subpaths do not count.
        state.current = state.start = element.points[0];
        break;
    case PathElementRecord::Line:
        length = float(distance(state.current, element.points[0]));
        state.current = element.points[0];
        break;
    case PathElementRecord::Quadratic:
    case PathElementRecord::Cubic: {
        const int count = element.kind == PathElementRecord::Cubic ? 4 : 3;
        // For a quadratic the fourth point is filled in too, but the count of 3 keeps it from
        // being read.
        FloatPoint points[4] = {state.current, element.points[0], element.points[1], element.points[2]};
        length = state.curveLength(points, count);
        break;
    }
    case PathElementRecord::Close:
        length = float(distance(state.current, state.start));
        state.current = state.start;
        break;
    default:
        break;
    }
    state.totalLength += length;
    if (state.action != PointAtDistance && state.action != DirectionAtDistance)
        return;
    // The target lies on the piece from previous to current, so the point is found by going back
    // from its end. On a line from (0, 0) to (10, 0) with target 4, back is 4 - 10 = -6 and the
    // point becomes (4, 0).
    if (state.totalLength >= state.targetDistance) {
        const float theta = std::atan2(state.current.y() - state.previous.y(), state.current.x() - state.previous.x());
        if (state.action == PointAtDistance) {
            const float back = state.targetDistance - state.totalLength;
            state.current = FloatPoint(double(state.current.x()) + double(back) * std::cos(theta),
                double(state.current.y()) + double(back) * std::sin(theta));
        } else {
            // Radians to degrees: a piece running straight along positive y gives 90.
            state.directionAngle = theta * 57.2957763671875f;
        }
        state.found = true;
    }
}

VectorPath::VectorPath()
    : m_path(new QPainterPath)
{
}

VectorPath::VectorPath(const VectorPath& other)
    : m_path(new QPainterPath(*other.m_path))
{
}

VectorPath& VectorPath::operator=(const VectorPath& other)
{
    // Assigns the contents and keeps this object's own QPainterPath, so the two paths stay
    // independent.
    if (this != &other)
        *m_path = *other.m_path;
    return *this;
}

VectorPath::~VectorPath()
{
    delete m_path;
}

void VectorPath::moveTo(const FloatPoint& point)
{
    m_path->moveTo(point.toQPointF());
}

void VectorPath::lineTo(const FloatPoint& point)
{
    m_path->lineTo(point.toQPointF());
}

void VectorPath::cubicTo(const FloatPoint& control1, const FloatPoint& control2, const FloatPoint& end)
{
    m_path->cubicTo(control1.toQPointF(), control2.toQPointF(), end.toQPointF());
}

void VectorPath::closeSubpath()
{
    m_path->closeSubpath();
}

void VectorPath::addRect(const FloatRect& rect)
{
    m_path->addRect(rect.toQRectF());
}

bool VectorPath::isEmpty() const
{
    // A path holding just a moveTo counts as not empty here, unlike with QPainterPath::isEmpty().
    return m_path->elementCount() == 0;
}

bool VectorPath::containsPoint(const FloatPoint& point, int fillRule) const
{
    // Qt takes the fill rule from the path itself, so it is switched for the test and put back
    // afterwards. A fillRule of 1 means even-odd, any other value winding.
    const Qt::FillRule saved = m_path->fillRule();
    m_path->setFillRule(fillRule == 1 ? Qt::OddEvenFill : Qt::WindingFill);
    const bool inside = m_path->contains(point.toQPointF());
    m_path->setFillRule(saved);
    return inside;
}

FloatRect VectorPath::bounds() const
{
    return FloatRect(m_path->boundingRect());
}

// Changes the stored points themselves, so successive calls add up.
void VectorPath::applyMatrix(const AffineMatrix& matrix)
{
    *m_path = matrix.qmatrix().map(*m_path);
}

void VectorPath::walkElements(PathMeasureState& state, Visitor visitor) const
{
    const int count = m_path->elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& element = m_path->elementAt(i);
        PathElementRecord record;
        // Qt stores a closing edge as a line and a quadratic curve as a cubic, so moves, lines and
        // cubics are the kinds passed on.
        switch (element.type) {
        case QPainterPath::MoveToElement:
            record.kind = PathElementRecord::Move;
            record.points[0] = FloatPoint(element.x, element.y);
            break;
        case QPainterPath::LineToElement:
            record.kind = PathElementRecord::Line;
            record.points[0] = FloatPoint(element.x, element.y);
            break;
        case QPainterPath::CurveToElement: {
            // Qt keeps a cubic as three elements: the first control point, the second one and the
            // end. The walk ends if the last two are missing; otherwise they are skipped below.
            if (i + 2 >= count)
                return;
            record.kind = PathElementRecord::Cubic;
            record.points[0] = FloatPoint(element.x, element.y);
            const QPainterPath::Element& second = m_path->elementAt(i + 1);
            const QPainterPath::Element& end = m_path->elementAt(i + 2);
            record.points[1] = FloatPoint(second.x, second.y);
            record.points[2] = FloatPoint(end.x, end.y);
            i += 2;
            break;
        }
        default:
            continue;
        }
        visitor(state, record);
    }
}

float VectorPath::totalLength() const
{
    PathMeasureState state(PathMeasureState::TotalLength);
    walkElements(state, PathMeasureState::visitElement);
    return state.totalLength;
}

// If the distance lies beyond the end of the path, found is false and the result is the path's
// last point.
FloatPoint VectorPath::pointAtDistance(float distance, bool& found) const
{
    PathMeasureState state(PathMeasureState::PointAtDistance);
    state.targetDistance = distance;
    walkElements(state, PathMeasureState::visitElement);
    found = state.found;
    return state.current;
}

float VectorPath::directionAngleAtDistance(float distance, bool& found) const
{
    PathMeasureState state(PathMeasureState::DirectionAtDistance);
    state.targetDistance = distance;
    walkElements(state, PathMeasureState::visitElement);
    found = state.found;
    return state.directionAngle;
}

VectorPath VectorPath::makeRect(const FloatRect& rect)
{
    VectorPath path;
    // Written as a negation so that NaN sizes also give an empty path, like zero and negative
    // ones.
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return path;
    const float x = rect.x();
    const float y = rect.y();
    path.moveTo(FloatPoint(x, y));
    path.lineTo(FloatPoint(x + rect.width(), y));
    path.lineTo(FloatPoint(x + rect.width(), y + rect.height()));
    path.lineTo(FloatPoint(x, y + rect.height()));
    path.closeSubpath();
    return path;
}

VectorPath VectorPath::makeRoundedRect(const FloatRect& rect, const FloatExtent& radii)
{
    VectorPath path;
    const float w = rect.width();
    const float h = rect.height();
    if (!(w > 0) || !(h > 0))
        return path;
    // Radii are capped at half the side: width 10 with radius 8 gives 5. The arcs then meet in the
    // middle, and the straight edge between them is left out.
    const float rx = std::min(radii.width(), w / 2);
    const float ry = std::min(radii.height(), h / 2);
    const float x = rect.x();
    const float y = rect.y();
    const float right = x + w;
    const float bottom = y + h;
    // Share of the radius between the corner and a control point, which brings each cubic close to
    // a quarter ellipse. With radius 10 the control point lies 4.48 from the corner and 5.52 from
    // the arc's end.
    const float k = 0.448f;
    path.moveTo(FloatPoint(x + rx, y));
    if (w / 2 > rx)
        path.lineTo(FloatPoint(right - rx, y));
    path.cubicTo(FloatPoint(right - k * rx, y), FloatPoint(right, y + k * ry), FloatPoint(right, y + ry));
    if (h / 2 > ry)
        path.lineTo(FloatPoint(right, bottom - ry));
    path.cubicTo(
        FloatPoint(right, bottom - k * ry), FloatPoint(right - k * rx, bottom), FloatPoint(right - rx, bottom));
    if (w / 2 > rx)
        path.lineTo(FloatPoint(x + rx, bottom));
    path.cubicTo(FloatPoint(x + k * rx, bottom), FloatPoint(x, bottom - k * ry), FloatPoint(x, bottom - ry));
    if (h / 2 > ry)
        path.lineTo(FloatPoint(x, y + ry));
    path.cubicTo(FloatPoint(x, y + k * ry), FloatPoint(x + k * rx, y), FloatPoint(x + rx, y));
    path.closeSubpath();
    return path;
}

// The ellipse is a polygon of 100 vertices starting at its rightmost point, so its measured length
// falls slightly short: about 628.2 for a circle of radius 100, not 628.3.
VectorPath VectorPath::makeEllipse(const FloatPoint& centre, float rx, float ry)
{
    VectorPath path;
    if (!(rx > 0) || !(ry > 0))
        return path;
    // The unit circle's 100 points, worked out once: drawings hold thousands of circles, and each
    // layout asks every one for its path.
    struct UnitPoints {
        float cosines[100];
        float sines[100];
        UnitPoints()
        {
            for (int i = 0; i < 100; ++i) {
                const float angle = (float(i) / 100.0f) * 2.0f * float(M_PI);
                cosines[i] = std::cos(angle);
                sines[i] = std::sin(angle);
            }
        }
    };
    static const UnitPoints unit;
    path.m_path->reserve(102);
    for (int i = 0; i < 100; ++i) {
        const FloatPoint vertex(centre.x() + unit.cosines[i] * rx, centre.y() + unit.sines[i] * ry);
        if (i == 0)
            path.moveTo(vertex);
        else
            path.lineTo(vertex);
    }
    path.closeSubpath();
    return path;
}

VectorPath VectorPath::makeLine(const FloatPoint& p1, const FloatPoint& p2)
{
    VectorPath path;
    // Equal end points give an empty path rather than a line without length.
    if (p1 == p2)
        return path;
    path.moveTo(p1);
    path.lineTo(p2);
    return path;
}

} // namespace Virel
