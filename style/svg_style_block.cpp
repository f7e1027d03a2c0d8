/*
 * Manages the lifetime, copying, inheritance and comparison of the SVG style values. Paints,
 * lengths and lists are raw counted pointers, and the setters pass them through one helper that
 * keeps the counts balanced. Copying a block and inheriting from a parent share one routine for
 * the inherited members, while the callers copy the packed words themselves. Comparison goes by
 * CSS text, so separately created but equal values match.
 */
#include "style/svg_style_block.h"

#include "css/css_value_impl.h"
#include "css/svg_css_value_impl.h"

namespace Virel {

namespace {

// sRGB colour interpolation, linearRGB for filters, visiblePainted pointer events.
const quint32 defaultInheritedFlags = (1u << SVGStyleBlock::ColorInterpolation)
    | (2u << SVGStyleBlock::ColorInterpolationFilters) | (7u << SVGStyleBlock::PointerEvents);

// The new value is referenced before the old one is released, because the old object may hold the
// last other reference to it. Either side may be null: an empty slot has nothing to release, and a
// null value just clears the slot.
template <class T> void assign(T*& slot, T* value)
{
    if (slot == value)
        return;
    if (value)
        value->ref();
    if (slot)
        slot->deref();
    slot = value;
}

// Null matches only null.
bool sameValue(const DOM::CSSValueImpl* a, const DOM::CSSValueImpl* b)
{
    return a == b || (a && b && a->cssText() == b->cssText());
}

} // namespace

SVGStyleBlock::SVGStyleBlock()
    : inheritedFlags(defaultInheritedFlags)
{
    setFillPaint(DOM::SVGPaintImpl::defaultFill());
    setStrokePaint(DOM::SVGPaintImpl::defaultStroke());
}

SVGStyleBlock::SVGStyleBlock(const SVGStyleBlock& o)
    : orvel::StyleGroupShared<SVGStyleBlock>(o)
    , inheritedFlags(o.inheritedFlags)
    , inheritedField(o.inheritedField)
    , nonInheritedFlags(o.nonInheritedFlags)
    , stopOpacity(o.stopOpacity)
    , stopColor(o.stopColor)
    , clipPath(o.clipPath)
    , mask(o.mask)
    , floodColor(o.floodColor)
    , floodOpacity(o.floodOpacity)
    , lightingColor(o.lightingColor)
    , filter(o.filter)
{
    // The counted pointers are still null here from their member initializers. Copying them in the
    // initializer list would take no reference, and the destructors of both blocks would then
    // release the same one.
    copyInheritedValues(o);
    setBaselineShiftValue(o.baselineShiftValue);
}

SVGStyleBlock::~SVGStyleBlock()
{
    // Setting null gives up this block's reference; a new counted member needs a line here as
    // well.
    setFillPaint(nullptr);
    setStrokePaint(nullptr);
    setStrokeWidth(nullptr);
    setStrokeDashOffset(nullptr);
    setStrokeDashArray(nullptr);
    setKerning(nullptr);
    setBaselineShiftValue(nullptr);
}

// Widths must fit the gaps between the enum's shifts: PointerEvents starts at 20 with 4 bits, so
// it ends just below WritingMode at 24. Too large a width would let setInherited overwrite the
// neighbouring field.
int SVGStyleBlock::fieldWidth(InheritedField field)
{
    switch (field) {
    case ClipRule:
    case FillRule:
        return 1;
    case PointerEvents:
        return 4;
    case WritingMode:
    case GlyphOrientationHorizontal:
        return 3;
    default:
        return 2;
    }
}

// An inherited member added here also belongs in inheritedDiffers, or a change to it goes
// unnoticed.
void SVGStyleBlock::copyInheritedValues(const SVGStyleBlock& o)
{
    fillOpacity = o.fillOpacity;
    setFillPaint(o.fillPaint);
    strokeOpacity = o.strokeOpacity;
    strokeMiterLimit = o.strokeMiterLimit;
    setStrokePaint(o.strokePaint);
    setStrokeWidth(o.strokeWidth);
    setStrokeDashOffset(o.strokeDashOffset);
    setStrokeDashArray(o.strokeDashArray);
    setKerning(o.kerning);
    markerStart = o.markerStart;
    markerMid = o.markerMid;
    markerEnd = o.markerEnd;
    fontSize = o.fontSize;
}

bool SVGStyleBlock::inheritedDiffers(const SVGStyleBlock& o) const
{
    return inheritedFlags != o.inheritedFlags || inheritedField != o.inheritedField || fillOpacity != o.fillOpacity
        || !sameValue(fillPaint, o.fillPaint) || strokeOpacity != o.strokeOpacity
        || strokeMiterLimit != o.strokeMiterLimit || !sameValue(strokePaint, o.strokePaint)
        || !sameValue(strokeWidth, o.strokeWidth) || !sameValue(strokeDashOffset, o.strokeDashOffset)
        || !sameValue(strokeDashArray, o.strokeDashArray) || !sameValue(kerning, o.kerning)
        || markerStart != o.markerStart || markerMid != o.markerMid || markerEnd != o.markerEnd
        || fontSize != o.fontSize;
}

bool SVGStyleBlock::operator==(const SVGStyleBlock& o) const
{
    return !inheritedDiffers(o) && nonInheritedFlags == o.nonInheritedFlags && stopOpacity == o.stopOpacity
        && stopColor == o.stopColor && clipPath == o.clipPath && mask == o.mask && floodColor == o.floodColor
        && floodOpacity == o.floodOpacity && lightingColor == o.lightingColor
        && sameValue(baselineShiftValue, o.baselineShiftValue) && filter == o.filter;
}

// Non-inherited members, baselineShiftValue among them, keep their current values.
void SVGStyleBlock::inheritFrom(const SVGStyleBlock& parent)
{
    inheritedFlags = parent.inheritedFlags;
    inheritedField = parent.inheritedField;
    copyInheritedValues(parent);
}

void SVGStyleBlock::setFillPaint(DOM::SVGPaintImpl* paint)
{
    assign(fillPaint, paint);
}

void SVGStyleBlock::setStrokePaint(DOM::SVGPaintImpl* paint)
{
    assign(strokePaint, paint);
}

void SVGStyleBlock::setStrokeWidth(DOM::CSSValueImpl* value)
{
    assign(strokeWidth, value);
}

void SVGStyleBlock::setStrokeDashOffset(DOM::CSSValueImpl* value)
{
    assign(strokeDashOffset, value);
}

void SVGStyleBlock::setStrokeDashArray(DOM::CSSValueListImpl* list)
{
    assign(strokeDashArray, list);
}

void SVGStyleBlock::setKerning(DOM::CSSValueImpl* value)
{
    assign(kerning, value);
}

void SVGStyleBlock::setBaselineShiftValue(DOM::CSSValueImpl* value)
{
    assign(baselineShiftValue, value);
}

float positiveNumberOr(const DOM::CSSValueImpl* value, float fallback)
{
    if (!value || !value->isPrimitiveValue())
        return fallback;
    const auto* primitive = static_cast<const DOM::CSSPrimitiveValueImpl*>(value);
    const double number = primitive->floatValue();
    // NaN fails the comparison too, so it gives the fallback just as 0 and -2 do.
    return number > 0 ? float(number) : fallback;
}

} // namespace Virel
