/*
 * Gives scripts their view of CSS values: plain values, primitive values, value lists, and the
 * colours, rects and counters a primitive value can hold. A property read goes through the class's
 * lookup table, which turns the name into a token, and getValueProperty or callMethod then
 * switches on that token. Names missing from a table pass to the base class, so lists and
 * primitive values also answer what a plain value does. The wrap functions turn a null pointer
 * into script null and take other wrappers from the interpreter's cache, whereas colours and their
 * components are wrapped afresh on every read.
 */
#include "bindings/css_values.h"

#include "css/css_names.h"
#include "css/css_value_impl.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"

#include "counter.table.h"
#include "css_primitive_value.table.h"
#include "css_primitive_value_constructor.table.h"
#include "css_primitive_value_proto.table.h"
#include "css_value.table.h"
#include "css_value_constructor.table.h"
#include "css_value_list.table.h"
#include "rect.table.h"
#include "rgb_color.table.h"

namespace Sarv {

// No record here refers to another, although primitive values and lists derive from DOMCSSValue in
// C++. Their inherited names are found by the fallback in getOwnPropertySlot, not through these
// records.
const ClassInfo DOMCSSValue::info = {"CSSValue", nullptr, &DOMCSSValueTable, nullptr};
const ClassInfo DOMCSSPrimitiveValue::info = {"CSSPrimitiveValue", nullptr, &DOMCSSPrimitiveValueTable, nullptr};
const ClassInfo DOMCSSPrimitiveValueProto::info
    = {"DOMCSSPrimitiveValue", nullptr, &DOMCSSPrimitiveValueProtoTable, nullptr};
const ClassInfo DOMCSSValueList::info = {"CSSValueList", nullptr, &DOMCSSValueListTable, nullptr};
const ClassInfo DOMRGBColor::info = {"RGBColor", nullptr, &DOMRGBColorTable, nullptr};
const ClassInfo DOMRect::info = {"Rect", nullptr, &DOMRectTable, nullptr};
const ClassInfo DOMCounter::info = {"Counter", nullptr, &DOMCounterTable, nullptr};

namespace {

using DOM::CSSPrimitiveValueImpl;

// Unit codes travel as signed 32-bit numbers; one the value classes cannot even name is no unit of theirs.
bool isUnitCode(int code)
{
    // The setters narrow the code to unsigned short, so without this test 65537 would wrap to 1
    // and pass as another unit. A code within the range may still be refused by the value itself,
    // through the exception code.
    return code >= 0 && code <= 0xffff;
}

JSValue valueListItemGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    // The slot base is the list that getOwnPropertySlot passed to setCustomIndex, which is what
    // makes this cast valid. The item is fetched only when the slot is read.
    const auto* list = static_cast<DOMCSSValueList*>(slot.slotBase())->list();
    return wrapCSSValue(exec, list->item(slot.index()));
}

DOMObject* makeValueWrapper(ExecState* exec, void* impl)
{
    // The pointer must have been passed in as a CSSValueImpl, as wrapCSSValue does, because a cast
    // back from void performs no conversion between classes.
    auto* value = static_cast<DOM::CSSValueImpl*>(impl);
    if (value->isValueList())
        return new DOMCSSValueList(exec, static_cast<DOM::CSSValueListImpl*>(value));
    if (value->isPrimitiveValue())
        return new DOMCSSPrimitiveValue(exec, static_cast<CSSPrimitiveValueImpl*>(value));
    // Whatever is neither a list nor a primitive value gets the plain wrapper, with no more than
    // the properties common to all values.
    return new DOMCSSValue(exec, value);
}

} // namespace

// ---- Any value ----

DOMCSSValue::DOMCSSValue(ExecState* exec, DOM::CSSValueImpl* value)
    : DOMCSSValue(ObjectPrototype::self(exec), value)
{
}

// Lets a derived class supply its own prototype. Primitive values need this, since their methods
// live on DOMCSSPrimitiveValueProto.
DOMCSSValue::DOMCSSValue(JSObject* prototype, DOM::CSSValueImpl* value)
    : DOMWrapperObject<DOM::CSSValueImpl>(prototype, value)
{
}

bool DOMCSSValue::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMCSSValue, DOMObject>(exec, &DOMCSSValueTable, this, name, slot);
}

void DOMCSSValue::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // A value's text is not replaced from scripts, but the assigned object still sees its string
    // conversion, as a page may rely on.
    if (name == Identifier("cssText") && !(attr & Internal)) {
        // The conversion can run script code, such as an object's own toString, so the call
        // matters even though its result is dropped.
        value.toString(exec);
        return;
    }
    DOMObject::put(exec, name, value, attr);
}

JSValue DOMCSSValue::getValueProperty(ExecState*, int token) const
{
    switch (token) {
    case CssText:
        return jsString(UString(impl()->cssText()));
    case CssValueType:
        return jsNumber(double(impl()->cssValueType()));
    }
    return jsUndefined();
}

// ---- Primitive values ----

DOMCSSPrimitiveValue::DOMCSSPrimitiveValue(ExecState* exec, CSSPrimitiveValueImpl* value)
    : DOMCSSValue(DOMCSSPrimitiveValueProto::self(exec), value)
{
}

CSSPrimitiveValueImpl* DOMCSSPrimitiveValue::primitive() const
{
    // Holds because the constructor accepts nothing but a CSSPrimitiveValueImpl; the base class
    // keeps it under the general type.
    return static_cast<CSSPrimitiveValueImpl*>(impl());
}

bool DOMCSSPrimitiveValue::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // A token has meaning only together with the table it came from. Names in this table go to
    // this class's getValueProperty, while others, cssText among them, are looked up again by
    // DOMCSSValue in its own table.
    return getStaticValueSlot<DOMCSSPrimitiveValue, DOMCSSValue>(exec, &DOMCSSPrimitiveValueTable, this, name, slot);
}

JSValue DOMCSSPrimitiveValue::getValueProperty(ExecState*, int token) const
{
    if (token == PrimitiveType)
        return jsNumber(double(primitive()->primitiveType()));
    return jsUndefined();
}

// Runs a method found on the prototype, with the wrapper it was called on as self. Failures are
// reported through exceptionCode, with undefined as the result.
JSValue DOMCSSPrimitiveValue::callMethod(
    ExecState* exec, DOMCSSPrimitiveValue* self, int token, const List& args, int& exceptionCode)
{
    CSSPrimitiveValueImpl* value = self->primitive();
    switch (token) {
    case SetFloatValue: {
        // Both arguments are converted before the unit is checked, so script conversions run even
        // for a unit that is then refused. The conversion wraps at 32 bits: 4294967297 arrives as
        // 1 and is taken as unit 1, while 65536 or -1 is a syntax error.
        const int unit = args[0].toInt32(exec);
        const double number = args[1].toNumber(exec);
        if (!isUnitCode(unit)) {
            exceptionCode = CSSPrimitiveValueImpl::SyntaxError;
            return jsUndefined();
        }
        value->setFloatValue((unsigned short)unit, number, exceptionCode);
        return jsUndefined();
    }
    case GetFloatValue:
        // The unit is read, as the interface takes one, but the number comes in the value's own unit.
        args[0].toInt32(exec);
        return jsNumber(value->floatValue());
    case SetStringValue: {
        const int unit = args[0].toInt32(exec);
        const DOM::DOMString text = args[1].toString(exec).domString();
        if (!isUnitCode(unit)) {
            exceptionCode = CSSPrimitiveValueImpl::SyntaxError;
            return jsUndefined();
        }
        value->setStringValue((unsigned short)unit, text, exceptionCode);
        return jsUndefined();
    }
    case GetStringValue: {
        // Only strings, URIs and attr values are asked for their text. Any other type, a number
        // for instance, yields an empty string and sets no exception code.
        const unsigned short type = value->primitiveType();
        if (type == CSSPrimitiveValueImpl::CSS_STRING || type == CSSPrimitiveValueImpl::CSS_URI
            || type == CSSPrimitiveValueImpl::CSS_ATTR)
            return jsString(UString(value->stringValue()));
        return jsString("");
    }
    case GetCounterValue:
        // For counters and rects alike, a null pointer from the value reaches the script as null,
        // without an exception.
        return wrapCounter(exec, value->counterValue());
    case GetRectValue:
        return wrapRect(exec, value->rectValue());
    case GetRGBColorValue:
        // rgbColor() is 0 for every other unit: all three components read 0.
        return JSValue(new DOMRGBColor(exec, value->rgbColor()));
    }
    return jsUndefined();
}

DOMCSSPrimitiveValueProto::DOMCSSPrimitiveValueProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMCSSPrimitiveValueProto::self(ExecState* exec)
{
    // The hidden name is the key under which the prototype is kept after its first creation. It
    // has to differ from the key of every other cached object, or self() would return an object of
    // the wrong class.
    static const Identifier name = Identifier::hidden("DOMCSSPrimitiveValue.prototype");
    return cacheGlobalObject<DOMCSSPrimitiveValueProto>(exec, name);
}

bool DOMCSSPrimitiveValueProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // The table's functions are bound to DOMMethod for DOMCSSPrimitiveValue, which leads a call to
    // callMethod above with the entry's token.
    return getStaticFunctionSlot<DOMMethod<DOMCSSPrimitiveValue>, DOMObject>(
        exec, &DOMCSSPrimitiveValueProtoTable, this, name, slot);
}

// ---- Value lists ----

DOMCSSValueList::DOMCSSValueList(ExecState* exec, DOM::CSSValueListImpl* list)
    : DOMCSSValue(ObjectPrototype::self(exec), list)
{
}

DOM::CSSValueListImpl* DOMCSSValueList::list() const
{
    return static_cast<DOM::CSSValueListImpl*>(impl());
}

bool DOMCSSValueList::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Table names are tried first, then indices, then the names of a plain value. Lists have no
    // prototype of their own here, so this one table serves both the length value and the item
    // method.
    if (Lookup::findEntry(&DOMCSSValueListTable, name)) {
        return getStaticPropertySlot<DOMMethod<DOMCSSValueList>, DOMCSSValueList, DOMCSSValue>(
            exec, &DOMCSSValueListTable, this, name, slot);
    }
    bool isIndex = false;
    const unsigned index = name.toStrictUInt32(&isIndex);
    // The number means something only if isIndex was set. In a list of three, 0 to 2 are answered
    // here, and 3 goes on to the base lookup like any other name.
    if (isIndex && index < list()->length()) {
        slot.setCustomIndex(this, index, &valueListItemGetter);
        return true;
    }
    return DOMCSSValue::getOwnPropertySlot(exec, name, slot);
}

JSValue DOMCSSValueList::getValueProperty(ExecState*, int token) const
{
    if (token == Length)
        return jsNumber(double(list()->length()));
    return jsUndefined();
}

JSValue DOMCSSValueList::callMethod(ExecState* exec, DOMCSSValueList* self, int token, const List& args, int&)
{
    // The index is not checked here: -1 becomes 4294967295 and is handed to item() as it is. If
    // item() returns null, the script gets null.
    if (token == Item)
        return wrapCSSValue(exec, self->list()->item(unsigned(args[0].toInt32(exec))));
    return jsUndefined();
}

// ---- Colours, rects and counters ----

DOMRGBColor::DOMRGBColor(ExecState* exec, QRgb color)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
    , m_color(color)
{
}

bool DOMRGBColor::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMRGBColor, DOMObject>(exec, &DOMRGBColorTable, this, name, slot);
}

JSValue DOMRGBColor::getValueProperty(ExecState* exec, int token) const
{
    // Each component is an integer from 0 to 255. The colour 0xff336699 gives 51 for red, 102 for
    // green and 153 for blue; the alpha part is not read.
    int component = 0;
    switch (token) {
    case Red:
        component = qRed(m_color);
        break;
    case Green:
        component = qGreen(m_color);
        break;
    case Blue:
        component = qBlue(m_color);
        break;
    default:
        return jsUndefined();
    }
    // A fresh number value on every read, outside the wrapper cache.
    return JSValue(new DOMCSSPrimitiveValue(
        exec, new CSSPrimitiveValueImpl(double(component), CSSPrimitiveValueImpl::CSS_NUMBER)));
}

DOMRect::DOMRect(ExecState* exec, DOM::RectImpl* rect)
    : DOMWrapperObject<DOM::RectImpl>(ObjectPrototype::self(exec), rect)
{
}

bool DOMRect::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMRect, DOMObject>(exec, &DOMRectTable, this, name, slot);
}

JSValue DOMRect::getValueProperty(ExecState* exec, int token) const
{
    // The sides are CSS values themselves and go through the wrapper cache, unlike the components
    // of a colour. A side that is null reads as null.
    switch (token) {
    case Top:
        return wrapCSSValue(exec, impl()->top());
    case Right:
        return wrapCSSValue(exec, impl()->right());
    case Bottom:
        return wrapCSSValue(exec, impl()->bottom());
    case Left:
        return wrapCSSValue(exec, impl()->left());
    }
    return jsUndefined();
}

DOMCounter::DOMCounter(ExecState* exec, DOM::CounterImpl* counter)
    : DOMWrapperObject<DOM::CounterImpl>(ObjectPrototype::self(exec), counter)
{
}

bool DOMCounter::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMCounter, DOMObject>(exec, &DOMCounterTable, this, name, slot);
}

JSValue DOMCounter::getValueProperty(ExecState*, int token) const
{
    switch (token) {
    // The trailing underscore keeps the enumerator from hiding the type Identifier, which the
    // member signatures use.
    case Identifier_:
        return jsString(UString(impl()->identifier()));
    case ListStyle:
        // The list style is turned into its name, so all three properties of a counter read as
        // strings.
        return jsString(UString(DOM::listStyleTypeName(impl()->listStyle())));
    case Separator:
        return jsString(UString(impl()->separator()));
    }
    return jsUndefined();
}

// ---- Factories ----

JSValue wrapCSSValue(ExecState* exec, DOM::CSSValueImpl* value)
{
    // Null has to be caught before the cache is asked, because makeValueWrapper calls methods on
    // the value to choose its class.
    if (!value)
        return jsNull();
    // The wrapper class depends on the value, hence the factory function. Rects and counters have
    // one class each and name it as a template argument instead.
    return ScriptInterpreter::cacheWrapper(exec, value, &makeValueWrapper);
}

JSValue wrapRect(ExecState* exec, DOM::RectImpl* rect)
{
    if (!rect)
        return jsNull();
    return ScriptInterpreter::cacheWrapper<DOMRect>(exec, rect);
}

JSValue wrapCounter(ExecState* exec, DOM::CounterImpl* counter)
{
    if (!counter)
        return jsNull();
    return ScriptInterpreter::cacheWrapper<DOMCounter>(exec, counter);
}

// ---- Constant objects ----

const ClassInfo CSSValueConstructor::info = {"CSSValueConstructor", nullptr, &CSSValueConstructorTable, nullptr};
const ClassInfo CSSPrimitiveValueConstructor::info
    = {"CSSPrimitiveValueConstructor", nullptr, &CSSPrimitiveValueConstructorTable, nullptr};

CSSValueConstructor::CSSValueConstructor(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* CSSValueConstructor::self(ExecState* exec)
{
    // Built on the first request and found again under this name later, so repeated calls in one
    // interpreter give the same object.
    static const Identifier name = Identifier::hidden("cssValue.constructor");
    return cacheGlobalObject<CSSValueConstructor>(exec, name);
}

CSSPrimitiveValueConstructor::CSSPrimitiveValueConstructor(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* CSSPrimitiveValueConstructor::self(ExecState* exec)
{
    // Must stay distinct from the key used by CSSValueConstructor, since both objects are kept by
    // the same mechanism.
    static const Identifier name = Identifier::hidden("cssPrimitiveValue.constructor");
    return cacheGlobalObject<CSSPrimitiveValueConstructor>(exec, name);
}

} // namespace Sarv
