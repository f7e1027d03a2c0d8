/*
 * Turns transform-list text into matrices, combines such lists and converts angles between units.
 * The list loop takes a keyword, readOneTransform decides how many numbers that kind takes, and
 * readArgumentList reads them between the brackets. They advance one shared cursor and stop at the
 * first error, so a failure leaves the cursor where reading ended. SVGAngle stands apart from
 * this: it keeps a specified number, its unit and the degrees side by side.
 */
#include "svg/svg_transform.h"

#include "svg/svg_number_parser.h"

#include <cstring>

namespace Virel {

namespace {

// Single precision, as angles are stored.
constexpr float pi = 3.1415927f;

bool startsWith(const QChar* cursor, const QChar* end, const char* keyword, int length)
{
    // The length test comes first, so that the loop cannot read past the end of the text.
    if (end - cursor < length)
        return false;
    for (int i = 0; i < length; ++i) {
        if (cursor[i].unicode() != ushort(keyword[i]))
            return false;
    }
    return true;
}

// The keyword at the cursor, consumed; 0 when there is none.
int readKeyword(const QChar*& cursor, const QChar* end)
{
    // No keyword is the beginning of another, so the order of the table does not matter.
    // "scaleX(2)" is taken as Scale here and fails later, when readArgumentList finds "X" where
    // "(" must stand.
    static const struct {
        const char* name;
        int length;
        int kind;
    } keywords[] = {
        {"skewX", 5, SVGTransform::SkewX},
        {"skewY", 5, SVGTransform::SkewY},
        {"scale", 5, SVGTransform::Scale},
        {"translate", 9, SVGTransform::Translate},
        {"rotate", 6, SVGTransform::Rotate},
        {"matrix", 6, SVGTransform::Matrix},
    };
    for (const auto& keyword : keywords) {
        if (startsWith(cursor, end, keyword.name, keyword.length)) {
            cursor += keyword.length;
            return keyword.kind;
        }
    }
    return SVGTransform::Unknown;
}

// Numbers separated by optional white space, at most one comma and optional white space.
bool readNumbers(const QChar*& cursor, const QChar* end, float* values, int count)
{
    // A count of 0 succeeds without moving the cursor. On failure the values read so far stay
    // written, so the caller must not use the array.
    for (int i = 0; i < count; ++i) {
        if (i) {
            skipSVGSpaces(cursor, end);
            if (cursor < end && cursor->unicode() == ',') {
                ++cursor;
                skipSVGSpaces(cursor, end);
            }
        }
        if (cursor >= end || !readNumber(cursor, end, values[i], false))
            return false;
    }
    return true;
}

} // namespace

void SVGTransform::assignMatrix(const AffineMatrix& matrix)
{
    m_kind = Matrix;
    m_angle = 0;
    m_matrix = matrix;
}

void SVGTransform::assignTranslation(float tx, float ty)
{
    m_kind = Translate;
    m_angle = 0;
    m_matrix.reset();
    m_matrix.translate(tx, ty);
}

void SVGTransform::assignScale(float sx, float sy)
{
    m_kind = Scale;
    m_angle = 0;
    m_centre = FloatPoint();
    m_matrix.reset();
    m_matrix.scale(sx, sy);
}

void SVGTransform::assignRotation(float angle, float cx, float cy)
{
    m_kind = Rotate;
    m_angle = angle;
    m_centre = FloatPoint(cx, cy);
    m_matrix.reset();
    // The centre is the fixed point: (10, 20) is moved to (0, 0), stays there under the rotation
    // and returns to (10, 20).
    m_matrix.translate(cx, cy).rotate(angle).translate(-double(cx), -double(cy));
}

void SVGTransform::assignSkewX(float angle)
{
    m_kind = SkewX;
    m_angle = angle;
    m_matrix.reset();
    m_matrix.skewX(angle);
}

void SVGTransform::assignSkewY(float angle)
{
    m_kind = SkewY;
    m_angle = angle;
    m_matrix.reset();
    m_matrix.skewY(angle);
}

SVGTransform SVGTransformList::combinedTransform() const
{
    if (!itemCount())
        return SVGTransform();
    // Each later item goes on the left of the product, and the order matters: "translate(10)
    // scale(2)" takes x = 1 to 2 and then to 12, not to 22.
    AffineMatrix result;
    for (unsigned i = 0; i < itemCount(); ++i)
        result = valueAt(i).matrixValue() * result;
    return SVGTransform(result);
}

SVGTransform SVGTransformList::collapseToSingleTransform()
{
    // Computed before clearItems, which empties the list it is read from. An empty list is left
    // with one item, the identity of kind 0.
    const SVGTransform combined = combinedTransform();
    clearItems();
    appendValue(combined);
    return combined;
}

bool SVGTransformable::readTransformList(SVGTransformList* list, const DOM::DOMString& text)
{
    const QChar* cursor = text.unicode();
    return readTransformList(list, cursor, cursor + text.length());
}

bool SVGTransformable::readTransformList(SVGTransformList* list, const QChar*& cursor, const QChar* end)
{
    if (cursor >= end)
        return true;
    if (!skipSVGSpaces(cursor, end))
        return false;
    // No separator is needed between transforms: "translate(1)scale(2)" reads as two. One comma is
    // allowed; a second one fails as a missing keyword.
    for (;;) {
        const int kind = readKeyword(cursor, end);
        if (kind == SVGTransform::Unknown)
            return false;
        SVGTransform transform;
        if (!readOneTransform(kind, cursor, end, transform))
            return false;
        // An attribute can hold millions of transforms; one the list has no room for ends the
        // reading like a bad one.
        if (!list->appendValue(transform))
            return false;
        skipSVGSpaces(cursor, end);
        // Remembers a comma with nothing after it: "scale(2)," fails, although the scale is
        // already in the list.
        bool comma = false;
        if (cursor < end && cursor->unicode() == ',') {
            ++cursor;
            comma = true;
        }
        skipSVGSpaces(cursor, end);
        if (cursor >= end)
            return !comma;
    }
}

bool SVGTransformable::readOneTransform(int kind, const QChar*& cursor, const QChar* end, SVGTransform& transform)
{
    // Both tables are indexed by SVGTransform::Kind and must keep its order. Rotate, kind 4, needs
    // 1 number and may take 2 more; the largest total, 6 for Matrix, is the size of v below.
    static const int required[7] = {0, 6, 1, 1, 1, 1, 1};
    static const int optional[7] = {0, 0, 1, 1, 2, 0, 0};
    if (kind <= SVGTransform::Unknown || kind > SVGTransform::SkewY)
        return false;
    float v[6] = {0, 0, 0, 0, 0, 0};
    const int count = readArgumentList(cursor, end, v, required[kind], optional[kind]);
    if (count < 0)
        return false;
    switch (kind) {
    case SVGTransform::Matrix:
        transform.assignMatrix(AffineMatrix(v[0], v[1], v[2], v[3], v[4], v[5]));
        break;
    case SVGTransform::Translate:
        transform.assignTranslation(v[0], count == 1 ? 0 : v[1]);
        break;
    case SVGTransform::Scale:
        // One number scales both axes: "scale(3)" gives (3, 3), whereas "translate(3)" gives (3,
        // 0).
        transform.assignScale(v[0], count == 1 ? v[0] : v[1]);
        break;
    case SVGTransform::Rotate:
        transform.assignRotation(v[0], count == 1 ? 0 : v[1], count == 1 ? 0 : v[2]);
        break;
    case SVGTransform::SkewX:
        transform.assignSkewX(v[0]);
        break;
    case SVGTransform::SkewY:
        transform.assignSkewY(v[0]);
        break;
    }
    return true;
}

// The optional numbers come all together or not at all. For "rotate(45, 10, 20)" the required part
// reads 45, the comma is passed, the optional part reads 10 and 20, and the result is 3;
// "rotate(45)" gives 1 and "rotate(45, 10)" gives -1.
int SVGTransformable::readArgumentList(
    const QChar*& cursor, const QChar* end, float* values, int required, int optional)
{
    skipSVGSpaces(cursor, end);
    if (cursor >= end || cursor->unicode() != '(')
        return -1;
    ++cursor;
    skipSVGSpaces(cursor, end);
    if (!readNumbers(cursor, end, values, required))
        return -1;
    if (!skipSVGSpaces(cursor, end))
        return -1;
    if (cursor->unicode() == ')') {
        ++cursor;
        return required;
    }
    if (cursor->unicode() == ',') {
        ++cursor;
        skipSVGSpaces(cursor, end);
        // A comma promises another number, so "translate(5,)" is refused.
        if (cursor >= end || cursor->unicode() == ')')
            return -1;
    }
    if (!readNumbers(cursor, end, values + required, optional))
        return -1;
    skipSVGSpaces(cursor, end);
    if (cursor < end && cursor->unicode() == ',') {
        ++cursor;
        skipSVGSpaces(cursor, end);
        return -1;
    }
    if (cursor >= end || cursor->unicode() != ')')
        return -1;
    ++cursor;
    return required + optional;
}

void SVGAngle::recomputeDegrees()
{
    // A full turn is 400 gradians, so 50 gradians become 45 degrees. A unit outside these four
    // leaves the degrees as they were.
    switch (m_unit) {
    case Unspecified:
    case Degrees:
        m_degrees = m_specified;
        break;
    case Radians:
        m_degrees = m_specified * 180.0f / pi;
        break;
    case Gradians:
        m_degrees = m_specified * 360.0f / 400.0f;
        break;
    default:
        break;
    }
}

void SVGAngle::setSpecifiedValue(float value)
{
    m_specified = value;
    recomputeDegrees();
}

void SVGAngle::assignSpecified(int unit, float value)
{
    m_unit = unit;
    m_specified = value;
    recomputeDegrees();
}

void SVGAngle::convertUnit(int unit)
{
    if (unit == m_unit)
        return;
    // A reference to the member, so each branch rewrites m_specified itself: 90 degrees become 100
    // gradians. The branches test the old unit, so m_unit may change only after them.
    float& v = m_specified;
    if (m_unit == Degrees && unit == Radians)
        v = v * pi / 180.0f;
    else if (m_unit == Gradians && unit == Radians)
        v = v * pi / 200.0f;
    else if (m_unit == Degrees && unit == Gradians)
        v = v * 400.0f / 360.0f;
    else if (m_unit == Radians && unit == Gradians)
        v = v * 200.0f / pi;
    else if (m_unit == Radians && unit == Degrees)
        v = v * 180.0f / pi;
    else if (m_unit == Gradians && unit == Degrees)
        v = v * 360.0f / 400.0f;
    m_unit = unit;
}

DOM::DOMString SVGAngle::text()
{
    DOM::DOMString result = DOM::DOMString::number(m_specified);
    switch (m_unit) {
    case Unspecified:
    case Degrees:
        result += DOM::DOMString("deg");
        break;
    case Radians:
        result += DOM::DOMString("rad");
        break;
    case Gradians:
        result += DOM::DOMString("grad");
        break;
    default:
        break;
    }
    m_text = result;
    return result;
}

// A plain number gets the unit Unspecified. Text that is neither a number nor ends in a known unit
// gives 0, and a known unit after a bad number gives 0 in that unit.
void SVGAngle::setText(const DOM::DOMString& text)
{
    m_text = text;
    m_unit = Unspecified;
    m_specified = 0;
    bool ok = false;
    const float whole = text.toFloat(&ok);
    if (ok) {
        m_specified = whole;
    } else {
        const auto suffix = [&](const char* name, int unit) {
            if (!text.endsWith(DOM::DOMString(name)))
                return false;
            m_unit = unit;
            bool numberOk = false;
            const float number = text.substring(0, text.length() - unsigned(std::strlen(name))).toFloat(&numberOk);
            m_specified = numberOk ? number : 0;
            return true;
        };
        // "grad" must be tried before "rad", because "50grad" ends with both: read as radians, the
        // number part would be "50g" and the angle would become 0.
        if (!suffix("deg", Degrees) && !suffix("grad", Gradians))
            suffix("rad", Radians);
    }
    recomputeDegrees();
}

} // namespace Virel
