#ifndef ORVEL_SVG_VECTOR_PATH_H
#define ORVEL_SVG_VECTOR_PATH_H

#include "svg/float_geometry.h"

class QPainterPath;

namespace Virel {

class AffineMatrix;

// One element of a path walk: a move or line with its point, or a cubic with its two control
// points and its end. Quadratic and close kinds belong to the measuring vocabulary; the walk of
// a drawing path never produces them.
struct PathElementRecord {
    enum Kind { Move = 0, Line = 1, Quadratic = 2, Cubic = 3, Close = 4 };
    int kind = Move;
    FloatPoint points[3];
};

// One walk of a path measurement: what is asked, and how far the walk has come.
struct PathMeasureState {
    enum Action { TotalLength = 0, PointAtDistance = 1, SegmentAtDistance = 2, DirectionAtDistance = 3 };

    explicit PathMeasureState(int action)
        : action(action)
    {
    }

    // Measures one element and adds its length to the total; does nothing once found.
    static void visitElement(PathMeasureState& state, const PathElementRecord& element);
    // The length of a quadratic (3 points) or cubic (4 points) starting at points[0].
    float curveLength(const FloatPoint* points, int count);

    int action;
    bool found = false;
    FloatPoint current;
    FloatPoint start;
    float totalLength = 0;
    int segmentIndex = 0;
    float targetDistance = 0;
    FloatPoint previous;
    float directionAngle = 0;
};

// A drawing path owning its Qt painter path; copies are deep.
class VectorPath {
public:
    VectorPath();
    VectorPath(const VectorPath& other);
    VectorPath& operator=(const VectorPath& other);
    ~VectorPath();

    void moveTo(const FloatPoint& point);
    void lineTo(const FloatPoint& point);
    void cubicTo(const FloatPoint& control1, const FloatPoint& control2, const FloatPoint& end);
    void closeSubpath();
    void addRect(const FloatRect& rect);

    // No elements at all (a lone move is not empty, unlike the painter path's own test).
    bool isEmpty() const;
    // Fill rule 1 is even-odd, anything else nonzero.
    bool containsPoint(const FloatPoint& point, int fillRule) const;
    FloatRect bounds() const;
    void applyMatrix(const AffineMatrix& matrix);

    using Visitor = void (*)(PathMeasureState&, const PathElementRecord&);
    void walkElements(PathMeasureState& state, Visitor visitor) const;

    float totalLength() const;
    FloatPoint pointAtDistance(float distance, bool& found) const;
    float directionAngleAtDistance(float distance, bool& found) const;

    static VectorPath makeRect(const FloatRect& rect);
    static VectorPath makeRoundedRect(const FloatRect& rect, const FloatExtent& radii);
    static VectorPath makeEllipse(const FloatPoint& centre, float rx, float ry);
    static VectorPath makeCircle(const FloatPoint& centre, float r) { return makeEllipse(centre, r, r); }
    static VectorPath makeLine(const FloatPoint& p1, const FloatPoint& p2);

    const QPainterPath& qpath() const { return *m_path; }

private:
    QPainterPath* m_path;
};

} // namespace Virel

#endif
