/*
 * Implements the tagged script value: ownership of its payload first, then construction, then the
 * conversions and comparison. The type tag decides which union member is live, and strings and
 * objects are the two payloads that need releasing, by a destructor call or an unpin. Conversions
 * answer primitives directly where they can, borrow the engine for string-to-number and for
 * numbers that are not plain integers, and pass objects on to JSObject.
 */
#include "platform/sarv/value.h"

#include "platform/sarv/engine_call_p.h"
#include "platform/sarv/object.h"

#include <cmath>
#include <new>

namespace Sarv {

static_assert(sizeof(JSValue) == 16, "a script value is two words");
// The union reserves one pointer's worth of bytes for a string, and UString holds nothing but a
// QString.
static_assert(sizeof(QString) <= sizeof(void*), "a string payload fits the value");

namespace {

// The string is created by placement new in raw bytes, hence the launder. Valid only while the tag
// is StringType.
UString& stringPayload(unsigned char* storage)
{
    return *std::launder(reinterpret_cast<UString*>(storage));
}

const UString& stringPayload(const unsigned char* storage)
{
    return *std::launder(reinterpret_cast<const UString*>(storage));
}

} // namespace

JSValue::JSValue(JSObject* object)
    : m_type(object ? ObjectType : NullType)
    , m_object(object)
{
    // This pin is given back by the unpin in destroy(), or travels with the value when it is
    // moved.
    if (object)
        object->pin();
}

// Expects this value to hold no payload, since whatever is there gets overwritten. The source's
// emptied string still needs its destructor, so destroy() runs on it and leaves it undefined.
void JSValue::moveStringFrom(JSValue& other)
{
    new (m_string) UString(std::move(stringPayload(other.m_string)));
    m_type = StringType;
    other.destroy();
}

JSValue& JSValue::operator=(const JSValue& other)
{
    if (this != &other) {
        // The copy takes its own pin or string reference before the old payload is released, so
        // assigning an object over itself never drops its last pin in between.
        JSValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

JSValue& JSValue::operator=(JSValue&& other) noexcept
{
    // Without this test a self-move would destroy the payload and then read it back.
    if (this != &other) {
        destroy();
        new (this) JSValue(std::move(other));
    }
    return *this;
}

void JSValue::destroy()
{
    if (m_type == StringType)
        stringPayload(m_string).~UString();
    else if (m_type == ObjectType)
        m_object->unpin();
    // Resetting the tag makes a second destroy() do nothing, so the payload cannot be released
    // twice.
    m_type = UndefinedType;
}

// Releases nothing in this value, so it may be called only on one without a payload, as in the
// copy constructor. The tag is set last, once the payload exists.
void JSValue::copyFrom(const JSValue& other)
{
    switch (other.m_type) {
    case StringType:
        new (m_string) UString(stringPayload(other.m_string));
        break;
    case ObjectType:
        m_object = other.m_object;
        m_object->pin();
        break;
    default:
        m_number = other.m_number;
        break;
    }
    m_type = other.m_type;
}

JSValue JSValue::makeBoolean(bool value)
{
    JSValue result;
    result.m_type = BooleanType;
    // Copies and moves carry the payload as m_number, so all eight bytes are set before the
    // boolean takes its one.
    result.m_number = 0;
    result.m_boolean = value;
    return result;
}

JSValue JSValue::makeNumber(double value)
{
    JSValue result;
    result.m_type = NumberType;
    result.m_number = value;
    return result;
}

JSValue JSValue::makeString(const UString& value)
{
    JSValue result;
    new (result.m_string) UString(value);
    result.m_type = StringType;
    return result;
}

JSValue JSValue::makeString(UString&& value)
{
    JSValue result;
    new (result.m_string) UString(std::move(value));
    result.m_type = StringType;
    return result;
}

JSValue JSValue::makeNull()
{
    JSValue result;
    result.m_type = NullType;
    return result;
}

double JSValue::getNumber() const
{
    return m_type == NumberType ? m_number : qQNaN();
}

UString JSValue::getString() const
{
    return m_type == StringType ? stringPayload(m_string) : UString();
}

bool JSValue::getUInt32(uint32_t& value) const
{
    if (m_type != NumberType)
        return false;
    const double number = m_number;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    // 4294967295 passes, 4294967296 and 1.5 do not, and negative zero gives 0. On failure the
    // caller's variable is left untouched.
    if (!(number >= 0 && number <= 4294967295.0) || number != std::floor(number))
        return false;
    value = uint32_t(number);
    return true;
}

bool JSValue::toBoolean(ExecState* exec) const
{
    switch (m_type) {
    case BooleanType:
        return m_boolean;
    case NumberType:
        // NaN compares unequal to 0 and would count as true without its own test.
        return m_number != 0 && !std::isnan(m_number);
    case StringType:
        // Only the length matters: "0" and "false" are both true.
        return !stringPayload(m_string).isEmpty();
    case ObjectType:
        return m_object->toBoolean(exec);
    default:
        return false;
    }
}

namespace {

// A primitive conversion done by the engine, so that C++ reads a value exactly as script would.
template <class Convert>
auto convertPrimitive(ExecState* exec, const JSValue& value, Convert convert)
    -> decltype(convert(static_cast<duk_context*>(nullptr)))
{
    EngineCall engine(exec);
    using Result = decltype(convert(static_cast<duk_context*>(nullptr)));
    if (!engine.ready())
        return Result();
    engine.heap->push(engine.ctx, value);
    // The conversion works in place on the top slot, so the single pop restores the stack. Its
    // result must not depend on that slot, which is gone afterwards.
    Result result = convert(engine.ctx);
    duk_pop(engine.ctx);
    return result;
}

} // namespace

double JSValue::toNumber(ExecState* exec) const
{
    switch (m_type) {
    case UndefinedType:
    case UnspecifiedType:
        return qQNaN();
    case NullType:
        return 0;
    case BooleanType:
        return m_boolean ? 1 : 0;
    case NumberType:
        return m_number;
    case StringType: {
        const double number = convertPrimitive(exec, *this, [](duk_context* ctx) { return duk_to_number(ctx, -1); });
        return number;
    }
    case ObjectType:
        return m_object->toNumber(exec);
    }
    return qQNaN();
}

double JSValue::toInteger(ExecState* exec) const
{
    const double number = toNumber(exec);
    if (std::isnan(number))
        return 0;
    // Returned as they are, which keeps the sign of a negative zero and the infinities.
    if (number == 0 || std::isinf(number))
        return number;
    // Rounds toward zero: -2.7 becomes -floor(2.7), which is -2, where a plain floor would give
    // -3.
    return number < 0 ? -std::floor(-number) : std::floor(number);
}

namespace {

// ECMAScript's ToInt32 of a number: modulo 2^32, taken as signed.
int32_t numberToInt32(double number)
{
    if (std::isnan(number) || std::isinf(number))
        return 0;
    double integral = std::trunc(number);
    double modulo = std::fmod(integral, 4294967296.0);
    // fmod keeps the sign of its first operand. For -1 it gives -1, which becomes 4294967295 here
    // and reads as -1 again once signed.
    if (modulo < 0)
        modulo += 4294967296.0;
    // Goes through uint32_t because a double above 2147483647 has no defined direct conversion to
    // int32_t.
    return int32_t(uint32_t(modulo));
}

} // namespace

int32_t JSValue::toInt32(ExecState* exec) const
{
    return numberToInt32(toNumber(exec));
}

int32_t JSValue::toInt32(ExecState* exec, bool& ok) const
{
    // Converted once and used twice: on an object the conversion may run script, whose effects
    // must not happen a second time.
    const double number = toNumber(exec);
    ok = !std::isnan(number) && !std::isinf(number);
    return numberToInt32(number);
}

uint32_t JSValue::toUInt32(ExecState* exec) const
{
    // Same 32 bits read as unsigned, so -1 gives 4294967295.
    return uint32_t(numberToInt32(toNumber(exec)));
}

UString JSValue::toString(ExecState* exec) const
{
    switch (m_type) {
    case UndefinedType:
    case UnspecifiedType:
        return UString("undefined");
    case NullType:
        return UString("null");
    case BooleanType:
        return UString(m_boolean ? "true" : "false");
    case StringType:
        return stringPayload(m_string);
    case NumberType:
        // An integer within the range doubles hold exactly reads as its plain digits (negative zero as
        // "0"), which is what the engine prints for it: numbers passed as attribute values and the like
        // need no trip through the engine. Written out here: QString::number goes through the C locale's
        // formatting, which costs the attributes benchmark another 1 %.
        if (std::fabs(m_number) <= 9007199254740992.0 && m_number == std::trunc(m_number)) {
            // The bound of 2^53 makes this cast exact. NaN and the infinities fail the test above
            // and go to the engine.
            const qlonglong integer = qlonglong(m_number);
            quint64 magnitude = quint64(integer < 0 ? -integer : integer);
            char digits[24];
            int at = int(sizeof(digits));
            // Digits are filled in from the end of the buffer: -42 writes '2', '4', then '-'. The
            // loop runs at least once so that zero gets its digit. Sixteen digits and a sign are
            // the most that can occur.
            do {
                digits[--at] = char('0' + magnitude % 10);
                magnitude /= 10;
            } while (magnitude);
            if (integer < 0)
                digits[--at] = '-';
            return UString(QString::fromLatin1(digits + at, int(sizeof(digits)) - at));
        }
        // The engine's number formatting: the shortest digits that read back exactly, with its exponent rules.
        return convertPrimitive(exec, *this, [](duk_context* ctx) {
            duk_to_string(ctx, -1);
            return UString(EngineHeap::getString(ctx, -1));
        });
    case ObjectType:
        return m_object->toString(exec);
    }
    return UString();
}

JSObject* JSValue::toObject(ExecState* exec) const
{
    // No new pin is taken for the caller; the one held by this value is what keeps the object.
    if (m_type == ObjectType)
        return m_object;
    EngineCall engine(exec);
    if (!engine.ready())
        return nullptr;
    EngineHeap* heap = engine.heap;
    const JSValue self = *this;
    // Primitives become wrapper objects of exec's realm; undefined and null give the engine's TypeError.
    return engine.object(exec, [&](duk_context* ctx) {
        heap->push(ctx, self);
        duk_to_object(ctx, -1);
        // Tells Duktape that the one value on top of the stack is the result.
        return duk_ret_t(1);
    });
}

JSValue JSValue::toPrimitive(ExecState* exec, JSType preferredType) const
{
    if (m_type == ObjectType)
        return m_object->toPrimitive(exec, preferredType);
    return *this;
}

bool JSValue::strictEquals(const JSValue& other) const
{
    // No conversion takes place, so the number 1 and the string "1" differ.
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case BooleanType:
        return m_boolean == other.m_boolean;
    case NumberType:
        // The double comparison already follows script: NaN differs from itself, and 0 equals
        // negative zero.
        return m_number == other.m_number;
    case StringType:
        return stringPayload(m_string) == stringPayload(other.m_string);
    case ObjectType:
        return m_object == other.m_object;
    default:
        // Undefined and null have no payload, so equal tags are enough.
        return true;
    }
}

JSValue jsUndefined()
{
    return JSValue();
}

JSValue jsNull()
{
    return JSValue::makeNull();
}

JSValue jsBoolean(bool value)
{
    return JSValue::makeBoolean(value);
}

JSValue jsNumber(double value)
{
    return JSValue::makeNumber(value);
}

JSValue jsString(const UString& value)
{
    return JSValue::makeString(value);
}

JSValue jsString(UString&& value)
{
    return JSValue::makeString(std::move(value));
}

JSValue jsString(const QString& value)
{
    // The temporary UString selects the moving overload, so the text is shared once and not copied
    // again.
    return JSValue::makeString(UString(value));
}

JSValue jsString(const char* latin1)
{
    // A null pointer gives a string value holding the null string, not script null.
    return JSValue::makeString(UString(latin1));
}

} // namespace Sarv
