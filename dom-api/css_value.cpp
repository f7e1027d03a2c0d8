#include "dom-api/css_value.h"

#include "css/css_names.h"
#include "css/css_value_impl.h"
#include "dom-api/css_exception_support.h"
#include "dom-api/dom_exception.h"

namespace DOM {

namespace {

template <class T> void acquire(T* object)
{
    if (object)
        object->ref();
}

template <class T> void release(T* object)
{
    if (object)
        object->deref();
}

template <class T> void share(T*& slot, T* other)
{
    if (slot == other)
        return;
    release(slot);
    slot = other;
    acquire(slot);
}

} // namespace

// ---- CSSValue

CSSValue::CSSValue()
    : impl(nullptr)
{
}

CSSValue::CSSValue(const CSSValue& other)
    : impl(other.impl)
{
    acquire(impl);
}

CSSValue::CSSValue(CSSValueImpl* i)
    : impl(i)
{
    acquire(impl);
}

CSSValue& CSSValue::operator=(const CSSValue& other)
{
    share(impl, other.impl);
    return *this;
}

CSSValue::~CSSValue()
{
    release(impl);
}

DOMString CSSValue::cssText() const
{
    return impl ? impl->cssText() : DOMString();
}

void CSSValue::setCssText(const DOMString& text)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    impl->setCssText(text, exceptionCode);
}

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

CSSValueList::CSSValueList(const CSSValueList& other)
    : CSSValue(other)
{
}

CSSValueList::CSSValueList(const CSSValue& other)
    : CSSValue(other.isCSSValueList() ? other.handle() : nullptr)
{
}

CSSValueList::CSSValueList(CSSValueListImpl* i)
    : CSSValue(i)
{
}

CSSValueList& CSSValueList::operator=(const CSSValueList& other)
{
    CSSValue::operator=(other);
    return *this;
}

CSSValueList& CSSValueList::operator=(const CSSValue& other)
{
    share(impl, other.isCSSValueList() ? other.handle() : nullptr);
    return *this;
}

CSSValueList::~CSSValueList() = default;

unsigned long CSSValueList::length() const
{
    return impl ? static_cast<CSSValueListImpl*>(impl)->length() : 0;
}

CSSValue CSSValueList::item(unsigned long index)
{
    return CSSValue(impl ? static_cast<CSSValueListImpl*>(impl)->item(unsigned(index)) : nullptr);
}

// ---- CSSPrimitiveValue

CSSPrimitiveValue::CSSPrimitiveValue() = default;

CSSPrimitiveValue::CSSPrimitiveValue(const CSSPrimitiveValue& other)
    : CSSValue(other)
{
}

CSSPrimitiveValue::CSSPrimitiveValue(const CSSValue& other)
    : CSSValue(other.isCSSPrimitiveValue() ? other.handle() : nullptr)
{
}

CSSPrimitiveValue::CSSPrimitiveValue(CSSPrimitiveValueImpl* i)
    : CSSValue(i)
{
}

CSSPrimitiveValue& CSSPrimitiveValue::operator=(const CSSPrimitiveValue& other)
{
    CSSValue::operator=(other);
    return *this;
}

CSSPrimitiveValue& CSSPrimitiveValue::operator=(const CSSValue& other)
{
    share(impl, other.isCSSPrimitiveValue() ? other.handle() : nullptr);
    return *this;
}

CSSPrimitiveValue::~CSSPrimitiveValue() = default;

CSSPrimitiveValueImpl* CSSPrimitiveValue::primitive() const
{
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

Counter::Counter(const Counter& other)
    : impl(other.impl)
{
    acquire(impl);
}

Counter::Counter(CounterImpl* i)
    : impl(i)
{
    acquire(impl);
}

Counter& Counter::operator=(const Counter& other)
{
    share(impl, other.impl);
    return *this;
}

Counter::~Counter()
{
    release(impl);
}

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

Rect::Rect(const Rect& other)
    : impl(other.impl)
{
    acquire(impl);
}

Rect::Rect(RectImpl* i)
    : impl(i)
{
    acquire(impl);
}

Rect& Rect::operator=(const Rect& other)
{
    share(impl, other.impl);
    return *this;
}

Rect::~Rect()
{
    release(impl);
}

CSSPrimitiveValue Rect::top() const
{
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

CSSPrimitiveValue component(unsigned int color, int shift)
{
    const double number = (color >> 24) ? double((color >> shift) & 0xFF) : 0.0;
    return CSSPrimitiveValue(new CSSPrimitiveValueImpl(number, CSSPrimitiveValueImpl::CSS_DIMENSION));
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
