/*
 * Forwards calls on value handles to the counted implementation objects behind them, answering
 * null, 0 or false when a handle is empty. A general value is narrowed to a list or primitive
 * handle through a kind check, and the narrowed handle then casts the inherited pointer without
 * checking again. Primitive values lead on to counter, rect and colour handles. A colour is a
 * plain integer with no shared object, so its components are built anew on request.
 */
#include "dom-api/css_value.h"

#include "css/css_names.h"
#include "css/css_value_impl.h"
#include "dom-api/css_exception_support.h"
#include "dom-api/dom_exception.h"
#include "dom-api/dom_handle_support.h"

namespace DOM {

// ---- CSSValue

CSSValue::CSSValue()
    : impl(nullptr)
{
}

ORVEL_COUNTED_HANDLE(CSSValue, CSSValueImpl)

DOMString CSSValue::cssText() const
{
    return impl ? impl->cssText() : DOMString();
}

void CSSValue::setCssText(const DOMString& text)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    // The code is received only because the call needs somewhere to put it; it is dropped, so a
    // refused text raises nothing here.
    impl->setCssText(text, exceptionCode);
}

// A null handle answers 0, the same number as CSS_INHERIT; isNull() tells the two apart.
unsigned short CSSValue::cssValueType() const
{
    return impl ? impl->cssValueType() : 0;
}

bool CSSValue::isCSSValueList() const
{
    return impl && impl->isValueList();
}

bool CSSValue::isCSSPrimitiveValue() const
{
    return impl && impl->isPrimitiveValue();
}

// ---- CSSValueList

CSSValueList::CSSValueList() = default;

CSSValueList::CSSValueList(CSSValueListImpl* i)
    : CSSValue(i)
{
}

ORVEL_KIND_HANDLE_CONVERSIONS(CSSValueList, CSSValue, isCSSValueList)

unsigned long CSSValueList::length() const
{
    // The cast is unchecked and relies on the kind test made when a general value was converted to
    // this handle.
    return impl ? static_cast<CSSValueListImpl*>(impl)->length() : 0;
}

CSSValue CSSValueList::item(unsigned long index)
{
    return CSSValue(impl ? static_cast<CSSValueListImpl*>(impl)->item(unsigned(index)) : nullptr);
}

// ---- CSSPrimitiveValue

CSSPrimitiveValue::CSSPrimitiveValue() = default;

CSSPrimitiveValue::CSSPrimitiveValue(CSSPrimitiveValueImpl* i)
    : CSSValue(i)
{
}

ORVEL_KIND_HANDLE_CONVERSIONS(CSSPrimitiveValue, CSSValue, isCSSPrimitiveValue)

CSSPrimitiveValueImpl* CSSPrimitiveValue::primitive() const
{
    // Gives null for a null handle, so callers test impl before they dereference the result.
    return static_cast<CSSPrimitiveValueImpl*>(impl);
}

unsigned short CSSPrimitiveValue::primitiveType() const
{
    return impl ? primitive()->primitiveType() : 0;
}

void CSSPrimitiveValue::setFloatValue(unsigned short unitType, float floatValue)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    primitive()->setFloatValue(unitType, floatValue, exceptionCode);
    throwIfCSSFailed(exceptionCode);
}

float CSSPrimitiveValue::getFloatValue(unsigned short unitType) const
{
    if (!impl)
        return 0;
    // A value held in CSS_CM and asked for in CSS_MM throws instead of being multiplied by 10. A
    // null handle has already returned 0 for whatever unit was asked.
    if (unitType != primitive()->primitiveType())
        throw CSSException(CSSException::SYNTAX_ERR);
    return float(primitive()->floatValue());
}

void CSSPrimitiveValue::setStringValue(unsigned short stringType, const DOMString& stringValue)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    primitive()->setStringValue(stringType, stringValue, exceptionCode);
    throwIfCSSFailed(exceptionCode);
}

DOMString CSSPrimitiveValue::getStringValue() const
{
    if (!impl)
        return DOMString();
    // These labels are the handle's own enumerators, so their numbers must stay equal to the ones
    // the implementation reports.
    switch (primitive()->primitiveType()) {
    case CSS_STRING:
    case CSS_URI:
    case CSS_ATTR:
        return primitive()->stringValue();
    default:
        return DOMString();
    }
}

Counter CSSPrimitiveValue::getCounterValue() const
{
    return Counter(impl ? primitive()->counterValue() : nullptr);
}

Rect CSSPrimitiveValue::getRectValue() const
{
    return Rect(impl ? primitive()->rectValue() : nullptr);
}

// A null handle also gives 0, so the result alone does not show whether there was a colour.
RGBColor CSSPrimitiveValue::getRGBColorValue() const
{
    // The colour of a colour value; transparent black for anything else.
    return RGBColor(impl ? primitive()->rgbColor() : 0u);
}

// ---- Counter

Counter::Counter()
    : impl(nullptr)
{
}

ORVEL_COUNTED_HANDLE(Counter, CounterImpl)

DOMString Counter::identifier() const
{
    return impl ? impl->identifier() : DOMString();
}

DOMString Counter::listStyle() const
{
    return impl ? listStyleTypeName(impl->listStyle()) : DOMString();
}

DOMString Counter::separator() const
{
    return impl ? impl->separator() : DOMString();
}

// ---- Rect

Rect::Rect()
    : impl(nullptr)
{
}

ORVEL_COUNTED_HANDLE(Rect, RectImpl)

CSSPrimitiveValue Rect::top() const
{
    // A null rect yields a null side, which in turn reads as 0 through getFloatValue().
    return CSSPrimitiveValue(impl ? impl->top() : nullptr);
}

CSSPrimitiveValue Rect::right() const
{
    return CSSPrimitiveValue(impl ? impl->right() : nullptr);
}

CSSPrimitiveValue Rect::bottom() const
{
    return CSSPrimitiveValue(impl ? impl->bottom() : nullptr);
}

CSSPrimitiveValue Rect::left() const
{
    return CSSPrimitiveValue(impl ? impl->left() : nullptr);
}

// ---- RGBColor

namespace {

// Shifts the wanted byte down and masks it. For 0x80FF4000, shift 16 gives 255, shift 8 gives 64
// and shift 0 gives 0; for 0x00FF4000 the alpha byte is zero, so each shift gives 0.
CSSPrimitiveValue component(unsigned int color, int shift)
{
    const double number = (color >> 24) ? double((color >> shift) & 0xFF) : 0.0;
    // The new object belongs to the returned handle and has no link to the colour, so changing it
    // leaves m_color as it was.
    return CSSPrimitiveValue(new CSSPrimitiveValueImpl(number, CSSPrimitiveValueImpl::CSS_NUMBER));
}

} // namespace

RGBColor::RGBColor()
    : m_color(0)
{
}

RGBColor::RGBColor(unsigned int color)
    : m_color(color)
{
}

RGBColor::RGBColor(const RGBColor& other) = default;

RGBColor& RGBColor::operator=(const RGBColor& other) = default;

RGBColor::~RGBColor() = default;

CSSPrimitiveValue RGBColor::red() const
{
    return component(m_color, 16);
}

CSSPrimitiveValue RGBColor::green() const
{
    return component(m_color, 8);
}

CSSPrimitiveValue RGBColor::blue() const
{
    return component(m_color, 0);
}

} // namespace DOM
