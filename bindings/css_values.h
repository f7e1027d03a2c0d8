#ifndef ORVEL_BINDINGS_CSS_VALUES_H
#define ORVEL_BINDINGS_CSS_VALUES_H

// The script face of CSS values: any value, primitive values with their unit types and typed accessors,
// value lists, and the colour, rect and counter objects primitive values hand out. The unit codes are the
// engine's own (CSS_PX is 7), as the value classes number them.

#include "bindings/dom_wrapper_object.h"

#include <QRgb>

namespace DOM {
class CSSPrimitiveValueImpl;
class CSSValueImpl;
class CSSValueListImpl;
class CounterImpl;
class RectImpl;
} // namespace DOM

namespace Sarv {

class DOMCSSValue : public DOMWrapperObject<DOM::CSSValueImpl> {
public:
    enum { CssText = 0, CssValueType = 1 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMCSSValue(ExecState* exec, DOM::CSSValueImpl* value);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;

    JSValue getValueProperty(ExecState* exec, int token) const;

protected:
    DOMCSSValue(JSObject* prototype, DOM::CSSValueImpl* value);
};

class DOMCSSPrimitiveValue : public DOMCSSValue {
public:
    enum {
        PrimitiveType = 0,
        SetFloatValue = 1,
        GetFloatValue = 2,
        SetStringValue = 3,
        GetStringValue = 4,
        GetCounterValue = 5,
        GetRectValue = 6,
        GetRGBColorValue = 7,
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMCSSPrimitiveValue(ExecState* exec, DOM::CSSPrimitiveValueImpl* value);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMCSSValue::getOwnPropertySlot;

    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(
        ExecState* exec, DOMCSSPrimitiveValue* self, int token, const List& args, int& exceptionCode);

    DOM::CSSPrimitiveValueImpl* primitive() const;
};

class DOMCSSPrimitiveValueProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMCSSPrimitiveValueProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class DOMCSSValueList : public DOMCSSValue {
public:
    enum { Item = 0, Length = 1 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMCSSValueList(ExecState* exec, DOM::CSSValueListImpl* list);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMCSSValue::getOwnPropertySlot;

    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMCSSValueList* self, int token, const List& args, int& exceptionCode);

    DOM::CSSValueListImpl* list() const;
};

// A copy of a colour, not tied to the value it came from.
class DOMRGBColor : public DOMObject {
public:
    enum { Red = 0, Green = 1, Blue = 2 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMRGBColor(ExecState* exec, QRgb color);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;

    JSValue getValueProperty(ExecState* exec, int token) const;
    QRgb color() const { return m_color; }

private:
    QRgb m_color;
};

class DOMRect : public DOMWrapperObject<DOM::RectImpl> {
public:
    enum { Top = 0, Right = 1, Bottom = 2, Left = 3 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMRect(ExecState* exec, DOM::RectImpl* rect);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;

    JSValue getValueProperty(ExecState* exec, int token) const;
};

class DOMCounter : public DOMWrapperObject<DOM::CounterImpl> {
public:
    enum { Identifier_ = 0, ListStyle = 1, Separator = 2 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMCounter(ExecState* exec, DOM::CounterImpl* counter);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;

    JSValue getValueProperty(ExecState* exec, int token) const;
};

// The one wrapper of each object in the executing interpreter; null for none. A value list gets the list
// wrapper, a primitive value the primitive one, any other value the plain one.
JSValue wrapCSSValue(ExecState* exec, DOM::CSSValueImpl* value);
JSValue wrapRect(ExecState* exec, DOM::RectImpl* rect);
JSValue wrapCounter(ExecState* exec, DOM::CounterImpl* counter);

// The value-type and unit-type codes as read-only constants, as a CSSValue and a CSSPrimitiveValue
// constructor would carry them. Neither is callable nor a constructor; each is made once per interpreter
// on request. The window offers neither: its table names no CSSValue.
class CSSValueConstructor : public DOMConstantTableObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit CSSValueConstructor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class CSSPrimitiveValueConstructor : public DOMConstantTableObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit CSSPrimitiveValueConstructor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

} // namespace Sarv

#endif
