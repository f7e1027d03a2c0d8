#ifndef ORVEL_RENDERING_ROUNDED_CORNERS_H
#define ORVEL_RENDERING_ROUNDED_CORNERS_H

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <utility>

namespace orvel {

// One cubic Bezier segment, measured by subdivision.
class CubicCurve {
public:
    CubicCurve() = default;
    CubicCurve(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3)
        : p0(p0)
        , p1(p1)
        , p2(p2)
        , p3(p3)
    {
    }

    std::pair<CubicCurve, CubicCurve> splitAt(qreal t) const;
    // The piece between parameters a and b; reversed when b < a.
    CubicCurve segment(qreal a, qreal b) const;
    CubicCurve leftPart(qreal t) const { return splitAt(t).first; }
    CubicCurve rightPart(qreal t) const { return splitAt(t).second; }
    CubicCurve reversed() const { return CubicCurve(p3, p2, p1, p0); }

    QPointF pointAt(qreal t) const;
    QPointF derivativeAt(qreal t) const;
    qreal slopeAt(qreal t) const;
    QLineF normalLineAt(qreal t) const;
    // The control points of the derivative, a quadratic curve.
    QPolygonF derivativeCurve() const;
    qreal polygonLength() const;
    QLineF chord() const { return QLineF(p0, p3); }
    qreal arcLength() const;
    // The parameter at which the arc length from the start reaches `length`, to 0.1 px.
    qreal paramAtLength(qreal length) const;
    // The parameter where the curve crosses the (extended) line, to 0.1 px; 1 when it does not.
    qreal paramAtLine(const QLineF& line) const;

    QPointF p0, p1, p2, p3;

private:
    qreal arcLength(int depth) const;
};

// Cuts an elliptic border band into dashes whose length follows the local band thickness, so a
// corner between a thin and a thick side narrows its dashes and the phase runs on from the side.
class DashedArcBuilder {
public:
    DashedArcBuilder() = default;

    // Empty when the outer rectangle, or the inner one left after the thicknesses, is degenerate.
    QPainterPath buildPath(qreal* dashOffsetOut = nullptr) const;

    QRectF outerRect = QRectF(0, 0, 0, 0);
    qreal startAngle = 0;
    qreal horizontalThickness = 0;
    qreal verticalThickness = 0;
    qreal spanAngle = 0;
    qreal dashOffsetIn = 0;
    qreal dashLength = 0;
    qreal gapLength = 0;
};

// The single cubic Qt uses for an arc of at most 90 degrees on the rectangle's ellipse; false for
// an empty arc.
bool arcCurve(const QRectF& rect, qreal startAngle, qreal spanAngle, CubicCurve& curve);

} // namespace orvel

#endif
