/*
 * Models path data as objects: one reference-counted segment per command, kept in a list that can
 * be drawn or measured. A segment class is built in layers: SVGPathSeg gives the common interface,
 * a field shape adds the stored numbers and a textWith(), and a macro table stamps out the final
 * classes with type number and letter. Code holding a plain SVGPathSeg reads segmentType() and
 * then casts to the class of that number. A new kind needs an enum value, a table row and a
 * factory, plus a case in both list walks if it is to be drawn and measured.
 */
#ifndef ORVEL_SVG_SVG_PATH_SEG_H
#define ORVEL_SVG_SVG_PATH_SEG_H

#include "core/dom_string.h"
#include "core/ref_counted.h"
#include "core/ref_ptr.h"
#include "svg/svg_list.h"
#include "svg/vector_path.h"

namespace Virel {

// One segment of path data in the object model. Nineteen classes, one per command letter; the
// type numbers are those of the SVG DOM's path segment constants. Hold a new segment in a RefPtr
// at once: the count starts at 0.
class SVGPathSeg : public VirelBase::RefCounted<SVGPathSeg> {
public:
    // From 2 up the kinds come in pairs, even for absolute and odd for relative coordinates:
    // LinetoAbs is 4 and LinetoRel is 5. The enumerator names are also the first column of the
    // segment table, so both must be renamed together.
    enum Type {
        // No class in the segment table returns this value.
        Unknown = 0,
        ClosePath = 1,
        MovetoAbs = 2,
        MovetoRel = 3,
        LinetoAbs = 4,
        LinetoRel = 5,
        CurvetoCubicAbs = 6,
        CurvetoCubicRel = 7,
        CurvetoQuadraticAbs = 8,
        CurvetoQuadraticRel = 9,
        ArcAbs = 10,
        ArcRel = 11,
        LinetoHorizontalAbs = 12,
        LinetoHorizontalRel = 13,
        LinetoVerticalAbs = 14,
        LinetoVerticalRel = 15,
        CurvetoCubicSmoothAbs = 16,
        CurvetoCubicSmoothRel = 17,
        CurvetoQuadraticSmoothAbs = 18,
        CurvetoQuadraticSmoothRel = 19,
    };

    // Lists hold segments as RefPtr<SVGPathSeg>, so a derived object can be destroyed through this
    // type, which needs a virtual destructor.
    virtual ~SVGPathSeg() = default;
    virtual int segmentType() const = 0;
    virtual DOM::DOMString segmentLetter() const = 0;
    // The segment as path data, coordinates with six significant digits ("%.6lg").
    virtual DOM::DOMString text() const = 0;
};

// The field shapes the classes share; each class adds its type and letter.
class SVGPathSegNoFields : public SVGPathSeg {
protected:
    DOM::DOMString textWith(char letter) const;
};

// Holds the end point. That is all the data of moves, lines and smooth quadratics, and the curve
// and arc shapes derive from it to add their own fields. A relative segment keeps its offsets as
// given; nothing here resolves them against a current point.
class SVGPathSegPoint : public SVGPathSeg {
public:
    SVGPathSegPoint(float x, float y)
        : m_x(x)
        , m_y(y)
    {
    }
    float x() const { return m_x; }
    float y() const { return m_y; }
    // The setters, here and in the other shapes, store the value and do nothing more: there is no
    // range check and no notice to a list that holds the segment.
    void setX(float x) { m_x = x; }
    void setY(float y) { m_y = y; }

protected:
    DOM::DOMString textWith(char letter) const;

private:
    float m_x;
    float m_y;
};

class SVGPathSegCubicFields : public SVGPathSegPoint {
public:
    SVGPathSegCubicFields(float x, float y, float x1, float y1, float x2, float y2)
        : SVGPathSegPoint(x, y)
        , m_x1(x1)
        , m_y1(y1)
        , m_x2(x2)
        , m_y2(y2)
    {
    }
    float x1() const { return m_x1; }
    float y1() const { return m_y1; }
    float x2() const { return m_x2; }
    float y2() const { return m_y2; }
    void setX1(float v) { m_x1 = v; }
    void setY1(float v) { m_y1 = v; }
    void setX2(float v) { m_x2 = v; }
    void setY2(float v) { m_y2 = v; }

protected:
    // Hides the textWith() inherited from SVGPathSegPoint. Neither is virtual; the generated
    // text() picks the nearest one by name at compile time. Without this declaration it would
    // still compile, but print only x and y.
    DOM::DOMString textWith(char letter) const;

private:
    float m_x1;
    float m_y1;
    float m_x2;
    float m_y2;
};

// A quadratic has a single control point. Neither list walk handles this shape, so such a segment
// adds nothing to the drawn path or the measured length.
class SVGPathSegQuadraticFields : public SVGPathSegPoint {
public:
    SVGPathSegQuadraticFields(float x, float y, float x1, float y1)
        : SVGPathSegPoint(x, y)
        , m_x1(x1)
        , m_y1(y1)
    {
    }
    float x1() const { return m_x1; }
    float y1() const { return m_y1; }
    void setX1(float v) { m_x1 = v; }
    void setY1(float v) { m_y1 = v; }

protected:
    DOM::DOMString textWith(char letter) const;

private:
    float m_x1;
    float m_y1;
};

// Keeps the names x2 and y2 because this is the second control point of a cubic. The first is not
// stored: in S and s commands it follows from the segment before, so one segment alone does not
// describe the whole curve.
class SVGPathSegSmoothCubicFields : public SVGPathSegPoint {
public:
    SVGPathSegSmoothCubicFields(float x, float y, float x2, float y2)
        : SVGPathSegPoint(x, y)
        , m_x2(x2)
        , m_y2(y2)
    {
    }
    float x2() const { return m_x2; }
    float y2() const { return m_y2; }
    void setX2(float v) { m_x2 = v; }
    void setY2(float v) { m_y2 = v; }

protected:
    DOM::DOMString textWith(char letter) const;

private:
    float m_x2;
    float m_y2;
};

// The two flags share one byte: bit 0 largeArc, bit 1 sweep.
class SVGPathSegArcFields : public SVGPathSegPoint {
public:
    // Both flags on give 1 | 2 = 3; sweep alone gives 2. Radii and angle are stored as given, zero
    // and negative values included.
    SVGPathSegArcFields(float x, float y, float r1, float r2, float angle, bool largeArc, bool sweep)
        : SVGPathSegPoint(x, y)
        , m_r1(r1)
        , m_r2(r2)
        , m_angle(angle)
        , m_flags(static_cast<unsigned char>((largeArc ? 1 : 0) | (sweep ? 2 : 0)))
    {
    }
    float r1() const { return m_r1; }
    float r2() const { return m_r2; }
    float angle() const { return m_angle; }
    bool largeArc() const { return m_flags & 1; }
    bool sweep() const { return m_flags & 2; }
    void setR1(float v) { m_r1 = v; }
    void setR2(float v) { m_r2 = v; }
    void setAngle(float v) { m_angle = v; }
    // Each flag setter changes its own bit only: with m_flags at 3, setLargeArc(false) computes 3
    // & ~1 = 2 and sweep stays on. The arithmetic is done in int, hence the cast back to a byte.
    void setLargeArc(bool on) { m_flags = static_cast<unsigned char>(on ? m_flags | 1 : m_flags & ~1); }
    void setSweep(bool on) { m_flags = static_cast<unsigned char>(on ? m_flags | 2 : m_flags & ~2); }

protected:
    DOM::DOMString textWith(char letter) const;

private:
    float m_r1;
    float m_r2;
    float m_angle;
    unsigned char m_flags;
};

// Not derived from SVGPathSegPoint, because H and h carry no y. Code that needs the end point must
// take y from the current point, and must not cast such a segment to SVGPathSegPoint.
class SVGPathSegHorizontalFields : public SVGPathSeg {
public:
    explicit SVGPathSegHorizontalFields(float x)
        : m_x(x)
    {
    }
    float x() const { return m_x; }
    void setX(float x) { m_x = x; }

protected:
    DOM::DOMString textWith(char letter) const;

private:
    float m_x;
};

// The counterpart for V and v, where x is the coordinate that has to come from the current point.
class SVGPathSegVerticalFields : public SVGPathSeg {
public:
    explicit SVGPathSegVerticalFields(float y)
        : m_y(y)
    {
    }
    float y() const { return m_y; }
    void setY(float y) { m_y = y; }

protected:
    DOM::DOMString textWith(char letter) const;

private:
    float m_y;
};

// The table of segment classes: name, field shape, type and letter.
#define ORVEL_SVG_PATH_SEGMENTS(X)                                                                                     \
    X(ClosePath, SVGPathSegNoFields, 'Z')                                                                              \
    X(MovetoAbs, SVGPathSegPoint, 'M')                                                                                 \
    X(MovetoRel, SVGPathSegPoint, 'm')                                                                                 \
    X(LinetoAbs, SVGPathSegPoint, 'L')                                                                                 \
    X(LinetoRel, SVGPathSegPoint, 'l')                                                                                 \
    X(CurvetoCubicAbs, SVGPathSegCubicFields, 'C')                                                                     \
    X(CurvetoCubicRel, SVGPathSegCubicFields, 'c')                                                                     \
    X(CurvetoQuadraticAbs, SVGPathSegQuadraticFields, 'Q')                                                             \
    X(CurvetoQuadraticRel, SVGPathSegQuadraticFields, 'q')                                                             \
    X(ArcAbs, SVGPathSegArcFields, 'A')                                                                                \
    X(ArcRel, SVGPathSegArcFields, 'a')                                                                                \
    X(LinetoHorizontalAbs, SVGPathSegHorizontalFields, 'H')                                                            \
    X(LinetoHorizontalRel, SVGPathSegHorizontalFields, 'h')                                                            \
    X(LinetoVerticalAbs, SVGPathSegVerticalFields, 'V')                                                                \
    X(LinetoVerticalRel, SVGPathSegVerticalFields, 'v')                                                                \
    X(CurvetoCubicSmoothAbs, SVGPathSegSmoothCubicFields, 'S')                                                         \
    X(CurvetoCubicSmoothRel, SVGPathSegSmoothCubicFields, 's')                                                         \
    X(CurvetoQuadraticSmoothAbs, SVGPathSegPoint, 'T')                                                                 \
    X(CurvetoQuadraticSmoothRel, SVGPathSegPoint, 't')

// A bare Name in segmentType() is the enumerator inherited from SVGPathSeg, while the class itself
// is SVGPathSeg##Name, so the two do not clash. The using line takes over the shape's constructor,
// which spares the table an argument list; ClosePath, whose shape declares none, gets the implicit
// default constructor. The row for MovetoRel, for example, yields SVGPathSegMovetoRel with the
// fields x and y, type 3 and letter "m".
#define ORVEL_SVG_DECLARE_PATH_SEGMENT(Name, Fields, Letter)                                                           \
    class SVGPathSeg##Name : public Fields {                                                                           \
    public:                                                                                                            \
        using Fields::Fields;                                                                                          \
        int segmentType() const override { return Name; }                                                              \
        DOM::DOMString segmentLetter() const override { return DOM::DOMString(QString(QLatin1Char(Letter))); }         \
        DOM::DOMString text() const override { return textWith(Letter); }                                              \
    };
ORVEL_SVG_PATH_SEGMENTS(ORVEL_SVG_DECLARE_PATH_SEGMENT)
#undef ORVEL_SVG_DECLARE_PATH_SEGMENT

// The factories the path element forwards to; the segment-list builder makes every segment
// through them.
VirelBase::RefPtr<SVGPathSegClosePath> createClosePath();
// The factories return the exact class and not SVGPathSeg, so a caller can use the field accessors
// without a cast.
VirelBase::RefPtr<SVGPathSegMovetoAbs> createMovetoAbs(float x, float y);
VirelBase::RefPtr<SVGPathSegMovetoRel> createMovetoRel(float x, float y);
VirelBase::RefPtr<SVGPathSegLinetoAbs> createLinetoAbs(float x, float y);
VirelBase::RefPtr<SVGPathSegLinetoRel> createLinetoRel(float x, float y);
// The end point comes first here, while the parser's curveToCubic() passes it last. A builder that
// forwards its arguments has to reorder them, and as all are numbers a mistake would still
// compile.
VirelBase::RefPtr<SVGPathSegCurvetoCubicAbs> createCurvetoCubicAbs(
    float x, float y, float x1, float y1, float x2, float y2);
VirelBase::RefPtr<SVGPathSegCurvetoCubicRel> createCurvetoCubicRel(
    float x, float y, float x1, float y1, float x2, float y2);
VirelBase::RefPtr<SVGPathSegCurvetoQuadraticAbs> createCurvetoQuadraticAbs(float x, float y, float x1, float y1);
VirelBase::RefPtr<SVGPathSegCurvetoQuadraticRel> createCurvetoQuadraticRel(float x, float y, float x1, float y1);
// The order differs from the parser's arcTo() as well, which passes the flags first; here they
// follow the angle.
VirelBase::RefPtr<SVGPathSegArcAbs> createArcAbs(
    float x, float y, float r1, float r2, float angle, bool largeArc, bool sweep);
VirelBase::RefPtr<SVGPathSegArcRel> createArcRel(
    float x, float y, float r1, float r2, float angle, bool largeArc, bool sweep);
VirelBase::RefPtr<SVGPathSegLinetoHorizontalAbs> createLinetoHorizontalAbs(float x);
VirelBase::RefPtr<SVGPathSegLinetoHorizontalRel> createLinetoHorizontalRel(float x);
VirelBase::RefPtr<SVGPathSegLinetoVerticalAbs> createLinetoVerticalAbs(float y);
VirelBase::RefPtr<SVGPathSegLinetoVerticalRel> createLinetoVerticalRel(float y);
VirelBase::RefPtr<SVGPathSegCurvetoCubicSmoothAbs> createCurvetoCubicSmoothAbs(float x, float y, float x2, float y2);
VirelBase::RefPtr<SVGPathSegCurvetoCubicSmoothRel> createCurvetoCubicSmoothRel(float x, float y, float x2, float y2);
VirelBase::RefPtr<SVGPathSegCurvetoQuadraticSmoothAbs> createCurvetoQuadraticSmoothAbs(float x, float y);
VirelBase::RefPtr<SVGPathSegCurvetoQuadraticSmoothRel> createCurvetoQuadraticSmoothRel(float x, float y);

// The segments of one "d" attribute.
class SVGPathSegList : public SVGList<VirelBase::RefPtr<SVGPathSeg>> {
public:
    using SVGList<VirelBase::RefPtr<SVGPathSeg>>::SVGList;

    // Moves, lines, cubics and closes; every other kind draws nothing here.
    VectorPath buildPath() const;
    // The index of the segment in which the walk along the list passes the distance, 0 when it
    // never does.
    unsigned segmentIndexAtDistance(float distance) const;
};

// The lists an element with path data exposes.
class SVGAnimatedPathData {
public:
    virtual ~SVGAnimatedPathData() = default;
    virtual SVGPathSegList* segmentList() const = 0;
    // The parser's normalize mode emits just absolute moves, lines, cubics and closes, the same
    // four kinds that buildPath() and segmentIndexAtDistance() handle. A list limited to these is
    // drawn and measured in full, while one with other kinds has those skipped.
    virtual SVGPathSegList* normalizedSegmentList() const = 0;
    virtual SVGPathSegList* animatedSegmentList() const = 0;
    virtual SVGPathSegList* animatedNormalizedSegmentList() const = 0;
};

} // namespace Virel

#endif
