/*
 * Paints the curved part of a border where two sides meet. A corner arc is taken from Qt as one
 * cubic curve, and the curve helpers measure, cut and intersect it so that dashes can be laid
 * along the band between an outer and an inner ellipse. Solid and double styles fill that band
 * directly, while the shaded styles draw it twice with swapped colours and blend the two images
 * around the corner's centre. A dash offset goes in and comes out again, so that the pattern can
 * run on from one piece of border to the next.
 */
#include "rendering/rounded_corners.h"

#include "rendering/render_object.h"

#include <QConicalGradient>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvel {

namespace {

QPointF lerp(const QPointF& a, const QPointF& b, qreal t)
{
    return a + (b - a) * t;
}

qreal distance(const QPointF& a, const QPointF& b)
{
    return QLineF(a, b).length();
}

// fmod keeps the sign of its argument, so a negative remainder is moved up by a turn: -90 becomes
// 270, and 450 becomes 90.
qreal normalisedAngle(qreal angle)
{
    angle = std::fmod(angle, 360.0);
    return angle < 0 ? angle + 360.0 : angle;
}

// Bounds the subdivisions so that a curve with non-finite points cannot recurse or loop forever.
constexpr int maxArcDepth = 40;
constexpr int maxBisections = 64;
// Dashes and gaps both count. If the running length became NaN, its test against 0 would never
// pass and the end of the arc would never be reached; this limit then ends the loop.
constexpr int maxDashPieces = 100000;

} // namespace

// Repeated interpolation between neighbouring control points gives both halves at once. They share
// the point mid and together retrace the curve exactly.
std::pair<CubicCurve, CubicCurve> CubicCurve::splitAt(qreal t) const
{
    const QPointF a = lerp(p0, p1, t);
    const QPointF b = lerp(p1, p2, t);
    const QPointF c = lerp(p2, p3, t);
    const QPointF ab = lerp(a, b, t);
    const QPointF bc = lerp(b, c, t);
    const QPointF mid = lerp(ab, bc, t);
    return {CubicCurve(p0, a, ab, mid), CubicCurve(mid, bc, c, p3)};
}

// A reversed range gives the same piece run backwards, which the dash builder uses to return along
// the outer edge.
CubicCurve CubicCurve::segment(qreal a, qreal b) const
{
    if (b < a)
        return segment(b, a).reversed();
    const CubicCurve right = rightPart(a);
    if (a >= 1)
        return right;
    // b has to be restated as a parameter of the remaining right part: for 0.25 to 0.75 that is
    // 0.5 / 0.75, or two thirds. The test above keeps 1 - a from being zero here.
    return right.leftPart((b - a) / (1 - a));
}

QPointF CubicCurve::pointAt(qreal t) const
{
    const qreal s = 1 - t;
    return p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
}

QPointF CubicCurve::derivativeAt(qreal t) const
{
    const qreal s = 1 - t;
    return (p1 - p0) * (3 * s * s) + (p2 - p1) * (6 * s * t) + (p3 - p2) * (3 * t * t);
}

qreal CubicCurve::slopeAt(qreal t) const
{
    const QPointF d = derivativeAt(t);
    // A tangent with next to no x part would divide by zero, so only its direction is reported, as
    // -1 or 1.
    if (std::abs(d.x()) <= 1e-12)
        return d.y() < 0 ? -1 : 1;
    return d.y() / d.x();
}

// The line starts on the curve and is as long as the derivative, not of unit length; paramAtLine
// uses only its position and direction.
QLineF CubicCurve::normalLineAt(qreal t) const
{
    const QPointF point = pointAt(t);
    const QPointF d = derivativeAt(t);
    return QLineF(point, point + QPointF(d.y(), -d.x()));
}

// These are the control points of the quadratic curve whose point at t equals derivativeAt(t).
QPolygonF CubicCurve::derivativeCurve() const
{
    return QPolygonF({(p1 - p0) * 3, (p2 - p1) * 3, (p3 - p2) * 3});
}

qreal CubicCurve::polygonLength() const
{
    return distance(p0, p1) + distance(p1, p2) + distance(p2, p3);
}

qreal CubicCurve::arcLength() const
{
    return arcLength(0);
}

qreal CubicCurve::arcLength(int depth) const
{
    const qreal polygon = polygonLength();
    // The true length lies between the chord and the control polygon, so their difference bounds
    // the error. A piece is halved until that is at most 0.01 or the depth runs out; the tolerance
    // holds for each piece, not for the sum.
    if (depth < maxArcDepth && polygon - chord().length() > 0.01) {
        const auto halves = splitAt(0.5);
        return halves.first.arcLength(depth + 1) + halves.second.arcLength(depth + 1);
    }
    return polygon;
}

// Length grows with the parameter, so bisection finds the place, to within 0.1 of the length asked
// for. Lengths at or below 0 give 0 and those at or beyond the end give 1, which lets the dash
// builder overshoot freely.
qreal CubicCurve::paramAtLength(qreal length) const
{
    if (length <= 0)
        return 0;
    const qreal total = arcLength();
    // Adding 1 to both sides keeps the relative comparison usable when the lengths are close to
    // zero.
    if (length > total || std::abs((length + 1) - (total + 1)) <= 1e-12 * std::abs(total + 1))
        return 1;
    qreal low = 0;
    qreal high = 1;
    qreal mid = 0.5;
    for (int i = 0; i < maxBisections; ++i) {
        mid = (low + high) / 2;
        const qreal upToMid = leftPart(mid).arcLength();
        if (std::abs(upToMid - length) <= 0.1)
            break;
        if (upToMid < length)
            low = mid;
        else
            high = mid;
    }
    return mid;
}

qreal CubicCurve::paramAtLine(const QLineF& line) const
{
    const QLineF unit = line.unitVector();
    // The line is stretched far both ways from its first point, so that a bounded intersection
    // test treats it as endless.
    const QPointF direction = (unit.p2() - unit.p1()) * 1e10;
    const QLineF extended(line.p1() - direction, line.p1() + direction);
    // A line that misses the chord is answered with the end of the curve.
    if (chord().intersect(extended, nullptr) != QLineF::BoundedIntersection)
        return 1;
    if (arcLength() < 0.1)
        return 0.5;
    CubicCurve piece = *this;
    qreal from = 0;
    qreal to = 1;
    for (int i = 0; i < maxBisections && piece.arcLength() >= 0.1; ++i) {
        const auto halves = piece.splitAt(0.5);
        const qreal mid = (from + to) / 2;
        // The first half is tried first, so a line through the shared middle point settles on the
        // earlier piece. Each step keeps the half whose chord is crossed and narrows from and to
        // with it.
        if (halves.first.chord().intersect(extended, nullptr) == QLineF::BoundedIntersection) {
            piece = halves.first;
            to = mid;
        } else if (halves.second.chord().intersect(extended, nullptr) == QLineF::BoundedIntersection) {
            piece = halves.second;
            from = mid;
        } else {
            break;
        }
    }
    return (from + to) / 2;
}

// Only the first cubic of Qt's arc is returned, so an arc that Qt builds from several pieces is
// not covered whole. Without a curve element the result is false and curve stays as it was.
bool arcCurve(const QRectF& rect, qreal startAngle, qreal spanAngle, CubicCurve& curve)
{
    QPainterPath path;
    path.arcMoveTo(rect, startAngle);
    path.arcTo(rect, startAngle, spanAngle);
    // A cubic takes three elements after the current point, so element i - 1 is its start and i +
    // 2 its end.
    for (int i = 1; i + 2 < path.elementCount(); ++i) {
        if (path.elementAt(i).type != QPainterPath::CurveToElement)
            continue;
        curve = CubicCurve(path.elementAt(i - 1), path.elementAt(i), path.elementAt(i + 1), path.elementAt(i + 2));
        return true;
    }
    return false;
}

// Walks the outer edge piece by piece, alternating dash and gap, and closes a shape for each dash
// between the two edges. The early returns give an empty path and leave the caller's dash offset
// untouched.
QPainterPath DashedArcBuilder::buildPath(qreal* dashOffsetOut) const
{
    const QRectF inner
        = outerRect.adjusted(horizontalThickness, verticalThickness, -horizontalThickness, -verticalThickness);
    // Unlike a solid band, a dashed one is not drawn at all when the inner ellipse vanishes.
    if (outerRect.width() <= 0 || outerRect.height() <= 0 || inner.width() <= 0 || inner.height() <= 0)
        return QPainterPath();
    CubicCurve outerCurve;
    CubicCurve innerCurve;
    if (!arcCurve(outerRect, startAngle, spanAngle, outerCurve) || !arcCurve(inner, startAngle, spanAngle, innerCurve))
        return QPainterPath();

    // The side the arc starts from sets the thickness the dash and gap lengths are measured in.
    const qreal start = normalisedAngle(startAngle);
    const bool horizontalStart = (start >= 0 && start < 90) || (start >= 180 && start < 270);
    const qreal reference = horizontalStart == (spanAngle > 0) ? horizontalThickness : verticalThickness;

    const qreal endThickness = std::max<qreal>(0.1, distance(outerCurve.p3, innerCurve.p3));
    const qreal total = outerCurve.arcLength();

    const qreal period = dashLength + gapLength;
    // The offset is wrapped into one period, and p starts negative by the part of the first piece
    // already used. With dash 6 and gap 2, offsets 7 and -1 both give e = 7: the walk starts in
    // the gap with p = -1.
    qreal e = std::fmod(dashOffsetIn, period);
    if (e < 0)
        e += period;
    bool dash = !(0 < e && dashLength <= e);
    qreal p = e == 0 ? 0 : (e >= dashLength ? -(e - dashLength) : -e);

    QPainterPath path;
    qreal tIn = 0;
    qreal tOut = 0;
    for (int piece = 0; piece < maxDashPieces; ++piece) {
        const qreal local = distance(innerCurve.pointAt(tIn), outerCurve.pointAt(tOut));
        // Lengths are scaled by the band's thickness at this point, so dashes grow or shrink as
        // the band goes from one side's width to the other's. p is measured along the outer curve.
        p += (dash ? dashLength : gapLength) / reference * local;
        // A piece that ends at or before the start of the arc draws nothing and leaves both
        // parameters at 0.
        if (p > 0) {
            const qreal nextOut = outerCurve.paramAtLength(p);
            // The inner edge is cut where the normal of the outer curve meets it, so the dash ends
            // run across the band.
            const qreal nextIn = innerCurve.paramAtLine(outerCurve.normalLineAt(nextOut));
            if (dash) {
                // The outline runs forward along the inner edge, across the band, and back along
                // the outer edge.
                const CubicCurve innerPiece = innerCurve.segment(tIn, nextIn);
                const CubicCurve outerBack = outerCurve.segment(nextOut, tOut);
                path.moveTo(innerPiece.p0);
                path.cubicTo(innerPiece.p1, innerPiece.p2, innerPiece.p3);
                path.lineTo(outerBack.p0);
                path.cubicTo(outerBack.p1, outerBack.p2, outerBack.p3);
                path.closeSubpath();
            }
            tIn = nextIn;
            tOut = nextOut;
        }
        if (tOut >= 1)
            break;
        dash = !dash;
    }

    // The overshoot p - total tells how the next piece must begin. With a final dash of 6 that
    // overshoots by 2, the offset is 4, so 2 of the dash remain; a gap that overshoots by 1 gives
    // -1, which wraps to 1 of the gap remaining.
    if (dashOffsetOut)
        *dashOffsetOut = dash ? endThickness * dashLength / reference - (p - total) : -(p - total);
    return path;
}

namespace {

bool isShaded(int style)
{
    return style == StyleBorderEdge::Inset || style == StyleBorderEdge::Groove || style == StyleBorderEdge::Ridge
        || style == StyleBorderEdge::Outset;
}

// The band between the outer ellipse and the inner one shrunk by the thicknesses; filled to the
// centre when the inner ellipse vanishes.
QPainterPath solidArcPath(qreal cx, qreal cy, qreal rx, qreal ry, qreal startAngle, qreal span, qreal th, qreal tv)
{
    QPainterPath path;
    const QRectF outer(cx - rx, cy - ry, 2 * rx, 2 * ry);
    path.arcMoveTo(outer, startAngle);
    path.arcTo(outer, startAngle, span);
    // Thicknesses are cut to whole units, so 2.7 makes a band of 2.
    const int h = int(th);
    const int v = int(tv);
    const QRectF inner(cx - rx + h, cy - ry + v, 2 * (rx - h), 2 * (ry - v));
    if (inner.width() <= 0 || inner.height() <= 0)
        path.lineTo(cx, cy);
    else
        path.arcTo(inner, startAngle + span, -span);
    // The inner arc ran backwards from the far end, so closing joins the two edges at the start
    // angle.
    path.closeSubpath();
    return path;
}

// The part of the corner's image worth building: the band's own bounds, cut to the painter's clip
// and device so that a huge radius on a huge box costs only what can be seen.
QRect shadedArea(QPainter* painter, const QRectF& image, const QPainterPath& band)
{
    QRectF area = image & band.boundingRect();
    if (painter->hasClipping())
        area &= QRectF(painter->clipBoundingRect());
    if (const QPaintDevice* device = painter->device()) {
        // The device rectangle has to be mapped back into the painter's coordinates; with a
        // transform that cannot be inverted this cut is left out.
        bool invertible = false;
        const QTransform toLogical = painter->combinedTransform().inverted(&invertible);
        if (invertible)
            area &= toLogical.mapRect(QRectF(0, 0, device->width(), device->height()));
    }
    // Rounding outwards keeps pixels that are only partly covered.
    return area.toAlignedRect();
}

} // namespace

QBrush RenderObject::cornerColourSweep(
    const QPointF& centre, const QSizeF& radii, qreal startAngle, qreal span, const QColor& first, const QColor& second)
{
    // The gradient is centred on the origin because the brush transform moves it to the corner;
    // the stretch then acts about the corner's centre.
    QConicalGradient gradient(QPointF(0, 0), startAngle);
    gradient.setColorAt(0, first);
    // The colour stops are fractions of a full turn, so a span of 90 puts the second colour at
    // 0.25, and it holds from there on.
    gradient.setColorAt(qBound<qreal>(0, span / 360, 1), second);
    QBrush brush(gradient);
    // Stretch the circle of the sweep onto the corner's ellipse.
    QTransform transform = QTransform::fromTranslate(centre.x(), centre.y());
    if (radii.width() > 0 && radii.height() > 0)
        transform.scale(1, radii.height() / radii.width());
    brush.setTransform(transform);
    return brush;
}

// Image a keeps the lower right quadrant and b the upper left, with a gradual change across the
// other two. Both must have the same size and use the same centre, as one mask serves both.
QImage RenderObject::combineShadedCorner(const QImage& a, const QImage& b, const QPointF& centre, const QSizeF& radii)
{
    QImage mask(a.size(), QImage::Format_ARGB32_Premultiplied);
    {
        // Angles run counterclockwise from three o'clock: the mask is opaque from 90 to 180
        // degrees, clear from 270 to 360, and fades in between.
        QConicalGradient gradient(QPointF(0, 0), 0);
        gradient.setColorAt(0, Qt::transparent);
        gradient.setColorAt(0.25, Qt::black);
        gradient.setColorAt(0.5, Qt::black);
        gradient.setColorAt(0.75, Qt::transparent);
        gradient.setColorAt(1, Qt::transparent);
        QBrush brush(gradient);
        QTransform transform = QTransform::fromTranslate(centre.x(), centre.y());
        if (radii.width() > 0 && radii.height() > 0)
            transform.scale(1, radii.height() / radii.width());
        brush.setTransform(transform);
        QPainter painter(&mask);
        // The new image has undefined contents, so the gradient must replace them instead of
        // blending with them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(mask.rect(), brush);
    }
    QImage upper = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&upper);
        // b keeps only what the mask covers; below, a loses by the mask before b is laid over it.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, mask);
    }
    {
        QPainter painter(&result);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.drawImage(0, 0, mask);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(0, 0, upper);
    }
    return result;
}

// Angles are in degrees as in QPainterPath, and th and tv are the band's thicknesses along x and
// y. A null painter or an empty radius returns before the dash offset is touched.
void RenderObject::paintCornerArc(QPainter* painter, qreal cx, qreal cy, const QSizeF& radii, qreal startAngle,
    qreal span, const QBrush& brush, qreal th, qreal tv, const QColor& textColour, int style, qreal* dashOffset)
{
    const qreal rx = radii.width();
    const qreal ry = radii.height();
    if (!painter || rx <= 0 || ry <= 0)
        return;

    QColor colour = brush.color();
    QBrush fill = brush;
    if (!colour.isValid()) {
        colour = isShaded(style) ? QColor(Qt::white) : textColour;
        // A gradient or texture brush stays as the fill, and the fallback colour then serves only
        // for the shades.
        if (brush.style() == Qt::SolidPattern || brush.style() == Qt::NoBrush)
            fill = QBrush(colour);
    }
    QColor light = colour;
    adjust3DColour(light, false);
    QColor dark = colour;
    adjust3DColour(dark, true);

    // Two lines and a gap need at least three units on one of the sides.
    if (style == StyleBorderEdge::Double && th < 3 && tv < 3)
        style = StyleBorderEdge::Solid;
    // The styles without a pattern reset the offset, so a pattern that follows starts with a whole
    // dash.
    if (dashOffset && style != StyleBorderEdge::Dotted && style != StyleBorderEdge::Dashed)
        *dashOffset = 0;

    // The cases below leave by break, because the restore at the end must match this save.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    switch (style) {
    case StyleBorderEdge::Solid:
        painter->fillPath(solidArcPath(cx, cy, rx, ry, startAngle, span, th, tv), fill);
        break;
    case StyleBorderEdge::Double: {
        // A thickness of 5 gives lines of 2 with a gap of 1, and 4 gives lines of 1 with a gap of
        // 2.
        const int thirdH = (int(th) + 1) / 3;
        const int thirdV = (int(tv) + 1) / 3;
        painter->fillPath(solidArcPath(cx, cy, rx, ry, startAngle, span, thirdH, thirdV), fill);
        // The inner line sits on the inner edge of the band, where the straight sides put theirs.
        const qreal innerRx = int(rx - (int(th) - thirdH));
        const qreal innerRy = int(ry - (int(tv) - thirdV));
        if (innerRx > 0 && innerRy > 0)
            painter->fillPath(solidArcPath(cx, cy, innerRx, innerRy, startAngle, span, thirdH, thirdV), fill);
        break;
    }
    case StyleBorderEdge::Inset:
    case StyleBorderEdge::Outset:
    case StyleBorderEdge::Groove:
    case StyleBorderEdge::Ridge: {
        const bool darkFirst = style == StyleBorderEdge::Outset || style == StyleBorderEdge::Ridge;
        // colourA is the outer colour at the lower right and colourB the one at the upper left,
        // following how the two images are combined: inset is dark at the upper left, outset at
        // the lower right.
        const QColor colourA = darkFirst ? dark : light;
        const QColor colourB = darkFirst ? light : dark;
        const QRectF imageRect(cx - rx, cy - ry, 2 * rx, 2 * ry);
        const QRect area = shadedArea(painter, imageRect, solidArcPath(cx, cy, rx, ry, startAngle, span, th, tv));
        if (area.isEmpty())
            break;
        QImage first(area.size(), QImage::Format_ARGB32_Premultiplied);
        first.fill(Qt::transparent);
        QImage second = first;
        // Both images are drawn in the coordinates of the painter, shifted to the visible area.
        const qreal ox = cx - area.left();
        const qreal oy = cy - area.top();
        auto paintBands = [&](QImage& image, const QColor& outer, const QColor& inner) {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, true);
            if (style == StyleBorderEdge::Inset || style == StyleBorderEdge::Outset) {
                p.fillPath(solidArcPath(ox, oy, rx, ry, startAngle, span, th, tv), outer);
                return;
            }
            const qreal halfH = th / 2;
            const qreal halfV = tv / 2;
            p.fillPath(solidArcPath(ox, oy, rx, ry, startAngle, span, halfH, halfV), outer);
            const qreal innerRx = int(rx - halfH);
            const qreal innerRy = int(ry - halfV);
            if (innerRx > 0 && innerRy > 0)
                p.fillPath(solidArcPath(ox, oy, innerRx, innerRy, startAngle, span, halfH, halfV), inner);
        };
        paintBands(first, colourA, colourB);
        // Swapping the colours makes the outer and inner halves of a groove or ridge change shade
        // in opposite ways around the corner.
        paintBands(second, colourB, colourA);
        painter->drawImage(area.topLeft(), combineShadedCorner(first, second, QPointF(ox, oy), radii));
        break;
    }
    case StyleBorderEdge::Dotted:
    case StyleBorderEdge::Dashed: {
        // Like the straight strips, a band without thickness shows no dots; the 0.1 floor below is
        // only for a corner between a bordered side and a bare one.
        if (th <= 0 && tv <= 0)
            break;
        const qreal start = normalisedAngle(startAngle);
        // Near the top or bottom of the ellipse the band is as thick as tv, near its left or right
        // as thick as th.
        const bool verticalStart = (start >= 46 && start <= 135) || (start >= 226 && start <= 315);
        const int t = verticalStart ? int(tv) : int(th);
        const bool dashed = style == StyleBorderEdge::Dashed;
        DashedArcBuilder builder;
        builder.outerRect = QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry);
        builder.startAngle = start;
        // The floor keeps the builder from dividing by a zero reference thickness.
        builder.horizontalThickness = std::max<qreal>(th, 0.1);
        builder.verticalThickness = std::max<qreal>(tv, 0.1);
        builder.spanAngle = span;
        builder.dashOffsetIn = dashOffset ? *dashOffset : 0;
        // A dashed band of 2 has dashes of 6 and gaps of 2; at 1 the gap is widened to 3, equal to
        // the dash. Dots and their gaps are as long as the band is thick.
        builder.dashLength = std::max<qreal>(0.1, dashed ? 3 * t : t);
        builder.gapLength = std::max<qreal>(0.1, dashed && t == 1 ? 3 : t);
        // The incoming offset was copied into the builder above, so the same variable can take the
        // outgoing one.
        painter->fillPath(builder.buildPath(dashOffset), fill);
        break;
    }
    default:
        break;
    }
    painter->restore();
}

} // namespace orvel
