#ifndef ORVEL_DOM_API_CSS_VALUE_H
#define ORVEL_DOM_API_CSS_VALUE_H

// Handles of CSS values as declarations hand them out, and of the counter, rect and colour
// parts of primitive values.

#include "core/dom_string.h"

namespace DOM {

class CSSPrimitiveValue;
class CSSPrimitiveValueImpl;
class CSSValueImpl;
class CSSValueListImpl;
class Counter;
class CounterImpl;
class RGBColor;
class Rect;
class RectImpl;

class ORVEL_EXPORT CSSValue {
public:
    enum UnitTypes {
        CSS_INHERIT = 0,
        CSS_PRIMITIVE_VALUE = 1,
        CSS_VALUE_LIST = 2,
        CSS_CUSTOM = 3,
        CSS_INITIAL = 4,
        CSS_SVG_VALUE = 1001,
    };

    CSSValue();
    CSSValue(const CSSValue& other);
    CSSValue(CSSValueImpl* impl);
    CSSValue& operator=(const CSSValue& other);
    ~CSSValue();

    DOMString cssText() const;
    // Values are not replaced from text: the value stays as it is.
    void setCssText(const DOMString& text);
    unsigned short cssValueType() const;
    bool isCSSValueList() const;
    bool isCSSPrimitiveValue() const;

    CSSValueImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

protected:
    CSSValueImpl* impl;
};

class ORVEL_EXPORT CSSValueList : public CSSValue {
public:
    CSSValueList();
    CSSValueList(const CSSValueList& other);
    // Null unless the other value is a list.
    CSSValueList(const CSSValue& other);
    CSSValueList(CSSValueListImpl* impl);
    CSSValueList& operator=(const CSSValueList& other);
    CSSValueList& operator=(const CSSValue& other);
    ~CSSValueList();

    unsigned long length() const;
    CSSValue item(unsigned long index);
};

class ORVEL_EXPORT CSSPrimitiveValue : public CSSValue {
public:
    enum UnitTypes {
        CSS_UNKNOWN = 0,
        CSS_NUMBER = 1,
        CSS_PERCENTAGE = 2,
        CSS_EMS = 3,
        CSS_EXS = 4,
        CSS_CHS = 5,
        CSS_REMS = 6,
        CSS_PX = 7,
        CSS_CM = 8,
        CSS_MM = 9,
        CSS_IN = 10,
        CSS_PT = 11,
        CSS_PC = 12,
        CSS_DEG = 13,
        CSS_RAD = 14,
        CSS_GRAD = 15,
        CSS_MS = 16,
        CSS_S = 17,
        CSS_HZ = 18,
        CSS_KHZ = 19,
        CSS_DIMENSION = 20,
        CSS_STRING = 21,
        CSS_URI = 22,
        CSS_IDENT = 23,
        CSS_ATTR = 24,
        CSS_COUNTER = 25,
        CSS_RECT = 26,
        CSS_RGBCOLOR = 27,
        CSS_DPI = 28,
        CSS_DPCM = 29,
    };

    CSSPrimitiveValue();
    CSSPrimitiveValue(const CSSPrimitiveValue& other);
    // Null unless the other value is a primitive value.
    CSSPrimitiveValue(const CSSValue& other);
    CSSPrimitiveValue(CSSPrimitiveValueImpl* impl);
    CSSPrimitiveValue& operator=(const CSSPrimitiveValue& other);
    CSSPrimitiveValue& operator=(const CSSValue& other);
    ~CSSPrimitiveValue();

    unsigned short primitiveType() const;
    // A value that is not numeric throws CSSException SYNTAX_ERR.
    void setFloatValue(unsigned short unitType, float floatValue);
    // Only the value's own unit type is answered; no conversion between units is made, any
    // other type throws CSSException SYNTAX_ERR.
    float getFloatValue(unsigned short unitType) const;
    // A value that is not a string, URI, identifier or attr throws CSSException SYNTAX_ERR.
    void setStringValue(unsigned short stringType, const DOMString& stringValue);
    // The text of string, URI and attr values; null for every other type, identifiers included.
    DOMString getStringValue() const;
    Counter getCounterValue() const;
    Rect getRectValue() const;
    RGBColor getRGBColorValue() const;

private:
    CSSPrimitiveValueImpl* primitive() const;
};

class ORVEL_EXPORT Counter {
public:
    Counter();
    Counter(const Counter& other);
    Counter(CounterImpl* impl);
    Counter& operator=(const Counter& other);
    ~Counter();

    DOMString identifier() const;
    // The name of the counter's list style ("decimal").
    DOMString listStyle() const;
    DOMString separator() const;

    CounterImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

private:
    CounterImpl* impl;
};

class ORVEL_EXPORT Rect {
public:
    Rect();
    Rect(const Rect& other);
    Rect(RectImpl* impl);
    Rect& operator=(const Rect& other);
    ~Rect();

    CSSPrimitiveValue top() const;
    CSSPrimitiveValue right() const;
    CSSPrimitiveValue bottom() const;
    CSSPrimitiveValue left() const;

    RectImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

private:
    RectImpl* impl;
};

// A colour as a value: alpha in the top byte, then red, green and blue.
class ORVEL_EXPORT RGBColor {
public:
    // Transparent black.
    RGBColor();
    RGBColor(unsigned int color);
    RGBColor(const RGBColor& other);
    RGBColor& operator=(const RGBColor& other);
    ~RGBColor();

    // Each call makes a new dimension value with the component, 0 to 255; 0 for every
    // component of a fully transparent colour.
    CSSPrimitiveValue red() const;
    CSSPrimitiveValue green() const;
    CSSPrimitiveValue blue() const;

    unsigned int color() const { return m_color; }

private:
    unsigned int m_color;
};

} // namespace DOM

#endif
