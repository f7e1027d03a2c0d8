#ifndef ORVEL_SVG_SVG_TRANSFORM_H
#define ORVEL_SVG_SVG_TRANSFORM_H

#include "core/dom_string.h"
#include "svg/affine_matrix.h"
#include "svg/svg_list.h"
#include "svg/svg_locatable.h"

namespace Virel {

// One transform of a transform list: its kind, the angle and centre it was written with, and the
// matrix, the only part geometry uses.
class SVGTransform {
public:
    enum Kind { Unknown = 0, Matrix = 1, Translate = 2, Scale = 3, Rotate = 4, SkewX = 5, SkewY = 6 };

    SVGTransform() = default;
    explicit SVGTransform(const AffineMatrix& matrix)
        : m_kind(Matrix)
        , m_matrix(matrix)
    {
    }
    virtual ~SVGTransform() = default;
    SVGTransform(const SVGTransform&) = default;
    SVGTransform& operator=(const SVGTransform&) = default;

    int kind() const { return m_kind; }
    float angleInDegrees() const { return m_angle; }
    FloatPoint rotationCentre() const { return m_centre; }
    AffineMatrix matrixValue() const { return m_matrix; }
    FloatPoint translation() const { return FloatPoint(m_matrix.e(), m_matrix.f()); }
    FloatExtent scaleFactors() const { return FloatExtent(m_matrix.a(), m_matrix.d()); }

    void assignMatrix(const AffineMatrix& matrix);
    void assignTranslation(float tx, float ty);
    void assignScale(float sx, float sy);
    // About the centre: a point is moved by minus the centre, rotated and moved back.
    void assignRotation(float angle, float cx, float cy);
    void assignSkewX(float angle);
    void assignSkewY(float angle);

private:
    int m_kind = Unknown;
    float m_angle = 0;
    FloatPoint m_centre;
    AffineMatrix m_matrix;
};

class SVGTransformList : public SVGPODList<SVGTransform> {
public:
    using SVGPODList<SVGTransform>::SVGPODList;

    // One transform equal to the whole list: mapping through it applies the last item first, as
    // the attribute text reads from right to left. Kind 0 and the identity for an empty list.
    SVGTransform combinedTransform() const;
    // Replaces the contents by the combined transform and returns a copy of it.
    SVGTransform collapseToSingleTransform();
};

// An element with a "transform" attribute: its own transform, read from transform-list text.
class SVGTransformable : public virtual SVGLocatable {
public:
    ~SVGTransformable() override = default;

    virtual AffineMatrix ownTransform() const = 0;
    // The own transform applied first, then the parent chain's matrix.
    AffineMatrix currentMatrixOf(const SVGElement* element) const;
    AffineMatrix screenMatrixOf(const SVGElement* element) const;

    static bool ownsAttribute(const DOM::NameIdTriple& name);

    // The whole text. True for empty text; transforms read before a failure stay in the list.
    static bool readTransformList(SVGTransformList* list, const DOM::DOMString& text);
    // A range, leaving the cursor where reading stopped.
    static bool readTransformList(SVGTransformList* list, const QChar*& cursor, const QChar* end);
    static bool readOneTransform(int kind, const QChar*& cursor, const QChar* end, SVGTransform& transform);
    // "(" numbers ")": the count read, or -1.
    static int readArgumentList(const QChar*& cursor, const QChar* end, float* values, int required, int optional);
};

// An angle with the unit it was written in.
class SVGAngle : public VirelBase::RefCounted<SVGAngle> {
public:
    enum Unit { Unknown = 0, Unspecified = 1, Degrees = 2, Radians = 3, Gradians = 4 };

    virtual ~SVGAngle() = default;

    int unit() const { return m_unit; }
    float degrees() const { return m_degrees; }
    // Stores the degrees only; the unit and the specified value stay.
    void setDegrees(float degrees) { m_degrees = degrees; }
    float specifiedValue() const { return m_specified; }
    void setSpecifiedValue(float value);
    void assignSpecified(int unit, float value);
    // Converts the specified value; the degrees are not recomputed.
    void convertUnit(int unit);
    DOM::DOMString text();
    void setText(const DOM::DOMString& text);

private:
    void recomputeDegrees();

    int m_unit = Unknown;
    float m_degrees = 0;
    float m_specified = 0;
    DOM::DOMString m_text;
};

} // namespace Virel

#endif
