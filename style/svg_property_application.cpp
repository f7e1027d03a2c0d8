// Property application of the SVG presentation properties into the style's SVG block.

#include "style/css_style_selector.h"

#include "css/css_names.h"
#include "css/css_value_impl.h"
#include "css/svg_css_value_impl.h"
#include "settings/orvel_logging.h"
#include "style/property_application_helpers.h"
#include "style/render_style.h"

#include <cmath>

namespace orvel {

using DOM::CSSPrimitiveValueImpl;
using DOM::CSSValueImpl;
using Virel::SVGStyleBlock;

namespace {

// A keyword property of the inherited word: its field, its initial value and its keywords.
struct SVGKeywordProperty {
    // The CSS property id the row is looked up by.
    int id;
    SVGStyleBlock::InheritedField field;
    // The number stored for initial; it need not be 0, as color-interpolation starts at 1 and
    // pointer-events at 7.
    int initial;
    // Pairs of a keyword id and the number stored in the field for it.
    std::initializer_list<std::pair<int, int>> keywords;
    int otherwise; // for any other primitive; -1 leaves the field
};

// Finds the row for a property by linear search. Null tells applySVGProperty() that the property
// is not a plain inherited keyword and has to go through its switch.
const SVGKeywordProperty* inheritedKeywordProperty(int id)
{
    using namespace DOM;
    // The table has to be static: callers get a pointer to a row, and the arrays behind the
    // keyword lists live only as long as the table does.
    static const SVGKeywordProperty table[] = {
        {CSS_PROP_CLIP_RULE, SVGStyleBlock::ClipRule, 0, {{CSS_VAL_NONZERO, 0}}, 1},
        {CSS_PROP_FILL_RULE, SVGStyleBlock::FillRule, 0, {{CSS_VAL_NONZERO, 0}}, 1},
        {CSS_PROP_COLOR_INTERPOLATION, SVGStyleBlock::ColorInterpolation, 1,
            {{CSS_VAL_AUTO, 0}, {CSS_VAL_SRGB, 1}, {CSS_VAL_LINEARRGB, 2}}, 0},
        {CSS_PROP_COLOR_INTERPOLATION_FILTERS, SVGStyleBlock::ColorInterpolationFilters, 2,
            {{CSS_VAL_AUTO, 0}, {CSS_VAL_SRGB, 1}, {CSS_VAL_LINEARRGB, 2}}, 0},
        {CSS_PROP_COLOR_RENDERING, SVGStyleBlock::ColorRendering, 0,
            {{CSS_VAL_AUTO, 0}, {CSS_VAL_OPTIMIZESPEED, 1}, {CSS_VAL_OPTIMIZEQUALITY, 2}}, -1},
        {CSS_PROP_IMAGE_RENDERING, SVGStyleBlock::ImageRendering, 0,
            {{CSS_VAL_AUTO, 0}, {CSS_VAL_OPTIMIZESPEED, 1}, {CSS_VAL_OPTIMIZEQUALITY, 2}}, -1},
        {CSS_PROP_SHAPE_RENDERING, SVGStyleBlock::ShapeRendering, 0,
            {{CSS_VAL_AUTO, 0}, {CSS_VAL_OPTIMIZESPEED, 1}, {CSS_VAL_CRISPEDGES, 2}, {CSS_VAL_GEOMETRICPRECISION, 3}},
            -1},
        {CSS_PROP_TEXT_RENDERING, SVGStyleBlock::TextRendering, 0,
            {{CSS_VAL_AUTO, 0}, {CSS_VAL_OPTIMIZESPEED, 1}, {CSS_VAL_OPTIMIZELEGIBILITY, 2},
                {CSS_VAL_GEOMETRICPRECISION, 3}},
            -1},
        {CSS_PROP_STROKE_LINECAP, SVGStyleBlock::CapStyle, 0,
            {{CSS_VAL_BUTT, 0}, {CSS_VAL_ROUND, 1}, {CSS_VAL_SQUARE, 2}}, -1},
        {CSS_PROP_STROKE_LINEJOIN, SVGStyleBlock::JoinStyle, 0,
            {{CSS_VAL_MITER, 0}, {CSS_VAL_ROUND, 1}, {CSS_VAL_BEVEL, 2}}, -1},
        {CSS_PROP_TEXT_ANCHOR, SVGStyleBlock::TextAnchor, 0,
            {{CSS_VAL_START, 0}, {CSS_VAL_MIDDLE, 1}, {CSS_VAL_END, 2}}, -1},
        {CSS_PROP_POINTER_EVENTS, SVGStyleBlock::PointerEvents, 7,
            {{CSS_VAL_NONE, 0}, {CSS_VAL_STROKE, 1}, {CSS_VAL_FILL, 2}, {CSS_VAL_PAINTED, 3}, {CSS_VAL_VISIBLE, 4},
                {CSS_VAL_VISIBLESTROKE, 5}, {CSS_VAL_VISIBLEFILL, 6}, {CSS_VAL_VISIBLEPAINTED, 7}, {CSS_VAL_ALL, 8}},
            -1},
        {CSS_PROP_WRITING_MODE, SVGStyleBlock::WritingMode, 0,
            {{CSS_VAL_LR_TB, 0}, {CSS_VAL_LR, 1}, {CSS_VAL_RL_TB, 2}, {CSS_VAL_RL, 3}, {CSS_VAL_TB_RL, 4},
                {CSS_VAL_TB, 5}},
            -1},
    };
    for (const SVGKeywordProperty& row : table) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// An angle in degrees as one of the four glyph orientations (0, 90, 180, 270 as 0 to 3). The angle
// is brought into [0, 360) first: -100deg is 260deg, which is 270deg, not 90deg.
int glyphOrientation(double degrees)
{
    // fmod keeps the sign of the angle: 450 gives 90, but -450 gives -90, which the next step
    // lifts to 270.
    float a = std::fmod(float(degrees), 360.0f);
    if (a < 0)
        a += 360.0f;
    // Each upper bound belongs to the lower quarter: 45 gives 0, 135 gives 1, 225 gives 2 and 315
    // gives 3. Above 315 the circle closes and the result is 0 again.
    if (a <= 45 || a > 315)
        return 0;
    if (a <= 135)
        return 1;
    if (a <= 225)
        return 2;
    return 3;
}

// A number as is, a percentage divided by 100; false for anything else.
bool opacityOf(CSSPrimitiveValueImpl* p, float& out)
{
    // On false, out is left untouched, so the caller may read it only after a true result.
    if (!p)
        return false;
    if (p->primitiveType() == CSSPrimitiveValueImpl::CSS_NUMBER) {
        out = float(p->floatValue());
        return true;
    }
    // 50% gives 0.5 and 150% gives 1.5, as no range is applied here.
    if (p->primitiveType() == CSSPrimitiveValueImpl::CSS_PERCENTAGE) {
        out = float(p->floatValue() / 100);
        return true;
    }
    return false;
}

} // namespace

// Applies one property to the SVG block of the style being built. Besides its arguments it reads
// m_isInherit, m_isInitial, m_primitive, m_parentStyle and m_style, which must already match this
// value. The usual order is: inherit copies the parent's field and returns, initial stores the
// initial value, and then a usable value is stored over it. A value of the wrong type normally
// leaves the field as it was.
void CSSStyleSelector::applySVGProperty(int id, CSSValueImpl* value)
{
    using namespace DOM;
    // These ids end in a log message and change no field: those that are not SVG properties at
    // all, and four that are named one by one.
    if (!isSVGCSSProperty(id) || id == CSS_PROP_COLOR_PROFILE || id == CSS_PROP_FONT_SIZE_ADJUST
        || id == CSS_PROP_FONT_STRETCH || id == CSS_PROP_MARKER) {
        // The SVG block is made private for every id handed over, whether it changes or not.
        m_style->accessSvgStyle();
        qCWarning(orvelLoggingCategory) << "unimplemented property" << id << cssPropertyName(id).string();
        return;
    }
    SVGStyleBlock& svg = m_style->accessSvgStyle();
    // Accepted without the warning above, but nothing is stored for it.
    if (id == CSS_PROP_ENABLE_BACKGROUND)
        return;
    // The parent style is dereferenced for each id that gets this far, not just for inherit, so it
    // must be set.
    const SVGStyleBlock& parent = m_parentStyle->svgStyle();
    CSSPrimitiveValueImpl* p = m_primitive;
    // 0 is read below as "no keyword".
    const int ident = p ? p->identId() : 0;
    // The value type is tested before the cast, because isSVGColor() can be asked only of an SVG
    // value. The value itself must not be null, even for inherit and initial.
    auto* svgColor
        = value->cssValueType() == CSSValueImpl::CSS_SVG_VALUE && static_cast<SVGCSSValueImpl*>(value)->isSVGColor()
        ? static_cast<SVGColorImpl*>(value)
        : nullptr;
    // A paint has to pass the colour test first, so svgPaint is null whenever svgColor is.
    auto* svgPaint
        = svgColor && static_cast<SVGCSSValueImpl*>(value)->isSVGPaint() ? static_cast<SVGPaintImpl*>(value) : nullptr;
    // The colour of a colour value; current colour is the text colour of the style being built.
    auto colorOf = [&](SVGColorImpl* c) {
        // The result is a plain colour, so the text colour must be in place before this runs;
        // changing it later does not alter a field already stored.
        return c->colorType() == SVGColorImpl::SVG_COLORTYPE_CURRENTCOLOR ? m_style->color() : c->color();
    };

    if (const SVGKeywordProperty* row = inheritedKeywordProperty(id)) {
        if (m_isInherit) {
            svg.setInherited(row->field, parent.inherited(row->field));
            return;
        }
        // This does not return: if there is a primitive as well, it is still looked at below and
        // has the last word.
        if (m_isInitial)
            svg.setInherited(row->field, row->initial);
        if (!p)
            return;
        // A keyword missing from the row falls back to the row's otherwise. For fill-rule, evenodd
        // is not listed, so -1 becomes 1 and is stored; for image-rendering the fallback is -1
        // again and the field keeps its value.
        int v = ident ? mapKeyword(ident, row->keywords) : -1;
        if (v < 0)
            v = row->otherwise;
        if (v >= 0)
            svg.setInherited(row->field, v);
        return;
    }

    switch (id) {
    case CSS_PROP_ALIGNMENT_BASELINE:
    case CSS_PROP_DOMINANT_BASELINE: {
        // The two baseline properties share the inherit and initial handling and differ in the
        // field and the keyword numbers.
        const auto field
            = id == CSS_PROP_ALIGNMENT_BASELINE ? SVGStyleBlock::AlignmentBaseline : SVGStyleBlock::DominantBaseline;
        if (m_isInherit) {
            svg.setNonInherited(field, parent.nonInherited(field));
            return;
        }
        if (m_isInitial)
            svg.setNonInherited(field, 0);
        int v;
        // The numbers are particular to each property: middle is 4 for alignment-baseline but 9
        // for dominant-baseline, and central is 5 and 8. The two lists cannot be merged.
        if (id == CSS_PROP_ALIGNMENT_BASELINE) {
            v = mapKeyword(ident,
                {{CSS_VAL_AUTO, 0}, {CSS_VAL_BASELINE, 1}, {CSS_VAL_BEFORE_EDGE, 2}, {CSS_VAL_TEXT_BEFORE_EDGE, 3},
                    {CSS_VAL_MIDDLE, 4}, {CSS_VAL_CENTRAL, 5}, {CSS_VAL_AFTER_EDGE, 6}, {CSS_VAL_TEXT_AFTER_EDGE, 7},
                    {CSS_VAL_IDEOGRAPHIC, 8}, {CSS_VAL_ALPHABETIC, 9}, {CSS_VAL_HANGING, 10},
                    {CSS_VAL_MATHEMATICAL, 11}});
        } else {
            v = mapKeyword(ident,
                {{CSS_VAL_AUTO, 0}, {CSS_VAL_USE_SCRIPT, 1}, {CSS_VAL_NO_CHANGE, 2}, {CSS_VAL_RESET_SIZE, 3},
                    {CSS_VAL_IDEOGRAPHIC, 4}, {CSS_VAL_ALPHABETIC, 5}, {CSS_VAL_HANGING, 6}, {CSS_VAL_MATHEMATICAL, 7},
                    {CSS_VAL_CENTRAL, 8}, {CSS_VAL_MIDDLE, 9}, {CSS_VAL_TEXT_AFTER_EDGE, 10},
                    {CSS_VAL_TEXT_BEFORE_EDGE, 11}});
        }
        if (v >= 0)
            svg.setNonInherited(field, v);
        return;
    }
    case CSS_PROP_BASELINE_SHIFT:
        if (m_isInherit) {
            // The shift consists of a kind and a value, and both have to be taken from the parent,
            // since kind 3 refers to the value.
            svg.setNonInherited(SVGStyleBlock::BaselineShift, parent.nonInherited(SVGStyleBlock::BaselineShift));
            svg.setBaselineShiftValue(parent.baselineShiftValue);
            return;
        }
        if (m_isInitial)
            svg.setNonInherited(SVGStyleBlock::BaselineShift, 0);
        if (!p)
            return;
        // baseline, sub and super are stored as kinds 0, 1 and 2. A primitive without a keyword
        // becomes kind 3 and is itself handed over as the shift value. An unknown keyword changes
        // nothing.
        if (ident) {
            const int v = mapKeyword(ident, {{CSS_VAL_BASELINE, 0}, {CSS_VAL_SUB, 1}, {CSS_VAL_SUPER, 2}});
            if (v >= 0)
                svg.setNonInherited(SVGStyleBlock::BaselineShift, v);
        } else {
            svg.setNonInherited(SVGStyleBlock::BaselineShift, 3);
            svg.setBaselineShiftValue(p);
        }
        return;
    case CSS_PROP_GLYPH_ORIENTATION_HORIZONTAL:
        if (m_isInherit) {
            svg.setInherited(
                SVGStyleBlock::GlyphOrientationHorizontal, parent.inherited(SVGStyleBlock::GlyphOrientationHorizontal));
            return;
        }
        if (m_isInitial)
            svg.setInherited(SVGStyleBlock::GlyphOrientationHorizontal, 0);
        // Only an angle in degrees is taken; any other unit leaves the field alone. 100deg, for
        // example, is stored as 1.
        if (p && p->primitiveType() == CSSPrimitiveValueImpl::CSS_DEG)
            svg.setInherited(SVGStyleBlock::GlyphOrientationHorizontal, glyphOrientation(p->floatValue()));
        return;
    case CSS_PROP_GLYPH_ORIENTATION_VERTICAL:
        if (m_isInherit) {
            svg.setGlyphOrientationVertical(parent.glyphOrientationVertical());
            return;
        }
        // The vertical orientation has a fifth state: 4 is auto, next to the 0 to 3 that
        // glyphOrientation() returns.
        if (m_isInitial)
            svg.setGlyphOrientationVertical(4);
        if (p && p->primitiveType() == CSSPrimitiveValueImpl::CSS_DEG)
            svg.setGlyphOrientationVertical(glyphOrientation(p->floatValue()));
        else if (ident == CSS_VAL_AUTO)
            svg.setGlyphOrientationVertical(4);
        return;

    case CSS_PROP_FILL_OPACITY:
    case CSS_PROP_STROKE_OPACITY:
    case CSS_PROP_STOP_OPACITY:
    case CSS_PROP_FLOOD_OPACITY:
    case CSS_PROP_STROKE_MITERLIMIT: {
        // A pointer to the member lets one body serve five float fields; the miter limit is what
        // remains when no opacity id matches.
        float SVGStyleBlock::*field = id == CSS_PROP_FILL_OPACITY ? &SVGStyleBlock::fillOpacity
            : id == CSS_PROP_STROKE_OPACITY                       ? &SVGStyleBlock::strokeOpacity
            : id == CSS_PROP_STOP_OPACITY                         ? &SVGStyleBlock::stopOpacity
            : id == CSS_PROP_FLOOD_OPACITY                        ? &SVGStyleBlock::floodOpacity
                                                                  : &SVGStyleBlock::strokeMiterLimit;
        if (m_isInherit) {
            svg.*field = parent.*field;
            return;
        }
        // The miter limit starts at 4, the opacities at 1.
        if (m_isInitial)
            svg.*field = id == CSS_PROP_STROKE_MITERLIMIT ? 4 : 1;
        // Filled by opacityOf() and read only when that returns true.
        float v;
        // The miter limit takes a plain number only; percentages are accepted just for the
        // opacities.
        if (id == CSS_PROP_STROKE_MITERLIMIT) {
            if (p && p->primitiveType() == CSSPrimitiveValueImpl::CSS_NUMBER)
                svg.*field = float(p->floatValue());
        } else if (opacityOf(p, v)) {
            svg.*field = v;
        }
        return;
    }

    case CSS_PROP_FILL:
    case CSS_PROP_STROKE: {
        const bool fill = id == CSS_PROP_FILL;
        if (m_isInherit) {
            if (fill)
                svg.setFillPaint(parent.fillPaint);
            else
                svg.setStrokePaint(parent.strokePaint);
            return;
        }
        // A paint given in the value wins, and the default is used only for initial. With neither,
        // the field keeps its paint.
        SVGPaintImpl* paint = svgPaint;
        if (!paint && m_isInitial)
            paint = fill ? SVGPaintImpl::defaultFill() : SVGPaintImpl::defaultStroke();
        if (!paint)
            return;
        if (fill)
            svg.setFillPaint(paint);
        else
            svg.setStrokePaint(paint);
        return;
    }
    case CSS_PROP_STROKE_WIDTH:
    case CSS_PROP_STROKE_DASHOFFSET:
        if (m_isInherit) {
            if (id == CSS_PROP_STROKE_WIDTH)
                svg.setStrokeWidth(parent.strokeWidth);
            else
                svg.setStrokeDashOffset(parent.strokeDashOffset);
            return;
        }
        // A null p gets through only with initial, and then null is stored in place of a width or
        // offset. Without initial, a value that is not a primitive changes nothing.
        if (m_isInitial || p) {
            if (id == CSS_PROP_STROKE_WIDTH)
                svg.setStrokeWidth(p);
            else
                svg.setStrokeDashOffset(p);
        }
        return;
    case CSS_PROP_STROKE_DASHARRAY:
        if (m_isInherit) {
            svg.setStrokeDashArray(parent.strokeDashArray);
            return;
        }
        // none clears an inherited dash array; so does initial.
        if (m_isInitial || ident == CSS_VAL_NONE) {
            svg.setStrokeDashArray(nullptr);
            return;
        }
        // Only a list is taken as a dash array; a single primitive other than none leaves the
        // field as it is.
        if (value->isValueList())
            svg.setStrokeDashArray(static_cast<DOM::CSSValueListImpl*>(value));
        return;
    case CSS_PROP_KERNING:
        if (m_isInherit) {
            svg.setKerning(parent.kerning);
            return;
        }
        // There is no test here as there is for stroke-width: whenever the value is not a
        // primitive, initial or not, null is stored.
        svg.setKerning(p);
        return;

    case CSS_PROP_STOP_COLOR:
    case CSS_PROP_FLOOD_COLOR:
    case CSS_PROP_LIGHTING_COLOR: {
        // The last branch stands for lighting-color, the only id of this case left over.
        QColor SVGStyleBlock::*field = id == CSS_PROP_STOP_COLOR ? &SVGStyleBlock::stopColor
            : id == CSS_PROP_FLOOD_COLOR                         ? &SVGStyleBlock::floodColor
                                                                 : &SVGStyleBlock::lightingColor;
        // Every colour property inherits, flood-color included.
        if (m_isInherit) {
            svg.*field = parent.*field;
            return;
        }
        // Light is white at first; stop and flood colours are black.
        if (m_isInitial)
            svg.*field = id == CSS_PROP_LIGHTING_COLOR ? QColor(Qt::white) : QColor(Qt::black);
        // A value that is not an SVG colour leaves the field, or the initial colour just stored,
        // as it is.
        if (svgColor)
            svg.*field = colorOf(svgColor);
        return;
    }

    case CSS_PROP_CLIP_PATH:
    case CSS_PROP_MASK:
    case CSS_PROP_FILTER:
    case CSS_PROP_MARKER_START:
    case CSS_PROP_MARKER_MID:
    case CSS_PROP_MARKER_END: {
        // All six properties refer to something by URI and are kept as strings, so one body serves
        // them.
        QString SVGStyleBlock::*field = id == CSS_PROP_CLIP_PATH ? &SVGStyleBlock::clipPath
            : id == CSS_PROP_MASK                                ? &SVGStyleBlock::mask
            : id == CSS_PROP_FILTER                              ? &SVGStyleBlock::filter
            : id == CSS_PROP_MARKER_START                        ? &SVGStyleBlock::markerStart
            : id == CSS_PROP_MARKER_MID                          ? &SVGStyleBlock::markerMid
                                                                 : &SVGStyleBlock::markerEnd;
        if (m_isInherit) {
            svg.*field = parent.*field;
            return;
        }
        if (m_isInitial)
            svg.*field = QString();
        // Just the text of the URI is stored; nothing is looked up at this point.
        if (p && p->primitiveType() == CSSPrimitiveValueImpl::CSS_URI)
            svg.*field = p->stringValue().string();
        return;
    }
    // An SVG property without a case of its own ends here silently, with no field changed.
    default:
        return;
    }
}

} // namespace orvel
