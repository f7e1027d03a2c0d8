#ifndef SARV_OBJECT_H
#define SARV_OBJECT_H

#include "platform/sarv/identifier.h"
#include "platform/sarv/value.h"

namespace Sarv {

class ExecState;
class List;
struct HashTable;

// The record of a class: its name as scripts see it, its parent and its static property table.
struct ClassInfo {
    const char* className;
    const ClassInfo* parentClass;
    const HashTable* propHashTable;
    void* dummy;
};

// Property attribute bits, with the values the property tables are written in.
enum Attribute {
    None = 0,
    ReadOnly = 1 << 1,
    DontEnum = 1 << 2,
    DontDelete = 1 << 3,
    Internal = 1 << 4, // written by the engine or the bindings: replaces a property whatever its ReadOnly bit
    Function = 1 << 5 // marks method entries of tables
};

// A script object seen from C++. Its operations are those of the engine on the object's script face; every
// one that can run script (getters, setters, conversions, calls) is a protected call that leaves a script
// error pending on the ExecState and gives a fallback.
class JSObject {
public:
    JSObject(const JSObject&) = delete;
    JSObject& operator=(const JSObject&) = delete;
    virtual ~JSObject();

    static const ClassInfo info;
    virtual const ClassInfo* classInfo() const;
    virtual UString className() const;
    bool inherits(const ClassInfo* info) const;

    JSValue prototype() const;
    // A prototype that would close a cycle is refused with a TypeError.
    void setPrototype(ExecState* exec, const JSValue& prototype);

    virtual JSValue get(ExecState* exec, const Identifier& name) const;
    virtual JSValue get(ExecState* exec, unsigned index) const;
    virtual void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None);
    virtual void put(ExecState* exec, unsigned index, const JSValue& value, int attr = None);
    virtual bool hasProperty(ExecState* exec, const Identifier& name) const;
    virtual bool deleteProperty(ExecState* exec, const Identifier& name);

    virtual JSValue defaultValue(ExecState* exec, JSType hint) const;
    virtual JSValue toPrimitive(ExecState* exec, JSType preferredType = UnspecifiedType) const;
    virtual bool toBoolean(ExecState* exec) const;
    virtual double toNumber(ExecState* exec) const;
    virtual UString toString(ExecState* exec) const;

    virtual bool implementsCall() const;
    virtual JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List& args);
    virtual bool implementsConstruct() const;
    virtual JSObject* construct(ExecState* exec, const List& args);
    virtual bool implementsHasInstance() const;
    virtual bool hasInstance(ExecState* exec, const JSValue& value);
    bool isFunctionType() const { return implementsCall(); }

    // A protected call from C++: this object with thisObj (null: undefined) and args. A script error becomes
    // exec's pending exception and the result undefined; an interrupted call gives undefined too.
    JSValue call(ExecState* exec, JSObject* thisObj, const List& args);

    // Layer-internal: the engine object and its pin count.
    void* engineObject() const { return m_engineObject; }
    void pin();
    void unpin();
    int pinCount() const { return m_pins; }

protected:
    JSObject();

private:
    friend class EngineHeap;
    friend class JSObjectAccess;
    // Called when neither a pin nor an anchor holds the C++ side any more.
    virtual void lastReferenceGone() { }

    void* m_engineObject = nullptr;
    int m_pins = 0;
    int m_pinSlot = -1;
    int m_anchors = 0;
};

} // namespace Sarv

#endif
