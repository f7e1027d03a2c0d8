#ifndef SARV_VALUE_H
#define SARV_VALUE_H

#include "platform/sarv/ustring.h"

#include <cstdint>

namespace Sarv {

class ExecState;
class JSObject;

enum JSType { UnspecifiedType = 0, UndefinedType, NullType, BooleanType, NumberType, StringType, ObjectType };

// A script value held by C++: undefined, null, a boolean, a number, a string or an object. An object held
// in a value is pinned, so the engine keeps it while the value exists.
class JSValue {
public:
    JSValue()
        : m_type(UndefinedType)
    {
    }
    JSValue(JSObject* object); // null pointer: null
    // C++ copies, moves and drops values all the time, mostly without a string or an object in them: those
    // take no call.
    JSValue(const JSValue& other)
        : m_type(UndefinedType)
    {
        if (other.m_type < StringType) {
            m_number = other.m_number; // copies whichever payload is there
            m_type = other.m_type;
        } else {
            copyFrom(other);
        }
    }
    JSValue(JSValue&& other) noexcept
        : m_type(UndefinedType)
    {
        if (other.m_type == StringType) {
            moveStringFrom(other);
            return;
        }
        m_type = other.m_type;
        m_number = other.m_number;
        other.m_type = UndefinedType; // an object's pin moves along
    }
    JSValue& operator=(const JSValue& other);
    JSValue& operator=(JSValue&& other) noexcept;
    ~JSValue()
    {
        if (m_type >= StringType)
            destroy();
    }

    static JSValue makeBoolean(bool value);
    static JSValue makeNumber(double value);
    static JSValue makeString(const UString& value);
    static JSValue makeString(UString&& value);
    static JSValue makeNull();

    JSType type() const { return JSType(m_type); }
    bool isUndefined() const { return m_type == UndefinedType; }
    bool isNull() const { return m_type == NullType; }
    bool isUndefinedOrNull() const { return m_type == UndefinedType || m_type == NullType; }
    bool isBoolean() const { return m_type == BooleanType; }
    bool isNumber() const { return m_type == NumberType; }
    bool isString() const { return m_type == StringType; }
    bool isObject() const { return m_type == ObjectType; }

    // The payload as stored, without conversion: false, NaN, the null string or null for another type.
    bool getBoolean() const { return m_type == BooleanType && m_boolean; }
    double getNumber() const;
    UString getString() const;
    JSObject* getObject() const { return m_type == ObjectType ? m_object : nullptr; }
    // True only for a number that is exactly an unsigned 32-bit integer (the rule for list lengths).
    bool getUInt32(uint32_t& value) const;

    // The conversions of ECMAScript, computed by the engine so that C++ and script agree. Those that may run
    // script (on objects) leave a script error pending on exec and give the fallback: false, NaN (0 for the
    // integer forms), the null string, null or undefined.
    bool toBoolean(ExecState* exec) const;
    double toNumber(ExecState* exec) const;
    double toInteger(ExecState* exec) const;
    int32_t toInt32(ExecState* exec) const;
    int32_t toInt32(ExecState* exec, bool& ok) const; // ok false for NaN and the infinities
    uint32_t toUInt32(ExecState* exec) const;
    float toFloat(ExecState* exec) const { return float(toNumber(exec)); }
    UString toString(ExecState* exec) const;
    JSObject* toObject(ExecState* exec) const; // undefined and null: a TypeError and null
    JSValue toPrimitive(ExecState* exec, JSType preferredType = UnspecifiedType) const;

    // Strict equality, with objects compared by identity.
    bool strictEquals(const JSValue& other) const;

private:
    void destroy();
    void copyFrom(const JSValue& other);
    void moveStringFrom(JSValue& other);

    uint8_t m_type;
    union {
        bool m_boolean;
        double m_number;
        JSObject* m_object;
        alignas(8) unsigned char m_string[sizeof(void*)];
    };
};

JSValue jsUndefined();
JSValue jsNull();
JSValue jsBoolean(bool value);
JSValue jsNumber(double value);
JSValue jsString(const UString& value);
// A text made for the value moves into it, without the two atomic counts of a copy.
JSValue jsString(UString&& value);
JSValue jsString(const QString& value);
JSValue jsString(const char* latin1);

} // namespace Sarv

#endif
