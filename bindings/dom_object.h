#ifndef ORVEL_BINDINGS_DOM_OBJECT_H
#define ORVEL_BINDINGS_DOM_OBJECT_H

// The ground every script binding stands on: the wrapper base, the pseudo-constructor and method bases,
// and the lookup, write and prototype steps each bound interface repeats over its static tables.
//
// An interface follows one pattern. Its wrapper answers its value table (and then its base interface's)
// through getStaticValueSlot and lookupPut; its prototype answers its method table through
// getStaticFunctionSlot, making each method object once; prototypes, constructor objects and constant
// tables live once per interpreter on the global object under hidden names (cacheGlobalObject); and every
// method is a DOMMethod, which checks the this-object's class before it runs.

#include "bindings/binding_conversions.h"
#include "platform/sarv/function.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/lookup.h"
#include "platform/sarv/object.h"

namespace Sarv {

class ScriptInterpreter;

// The base of every wrapper, prototype and constructor object of the bindings.
class DOMObject : public JSObject {
public:
    ~DOMObject() override;

    // "[object " + class name + "]".
    UString toString(ExecState* exec) const override;

    // A wrapper in an interpreter's wrapper map that carries properties set by scripts stays alive while the
    // interpreter keeps its map; a bare one may be collected and rebuilt. The layer reports the own map
    // turning non-empty or empty, and this enters the wrapper into its interpreter's keep-alive set or takes
    // it out. Objects in no map (prototypes, exception objects) are never kept this way.
    void ownPropertiesChanged(bool nowEmpty) override;

    // The interpreter whose wrapper map holds this object, or null.
    ScriptInterpreter* cacheOwner() const { return m_cacheOwner; }

protected:
    explicit DOMObject(const JSValue& prototype, ObjectFace face = ObjectFace::Exotic);
    // A prototype the caller keeps alive, as an interpreter's own prototypes are on its global.
    explicit DOMObject(JSObject* prototype, ObjectFace face = ObjectFace::Exotic);

private:
    friend class ScriptInterpreter;
    ScriptInterpreter* m_cacheOwner = nullptr;
};

// A pseudo-constructor: the window's Node, DOMException and the like. Not callable, with its interface's
// prototype as its read-only, permanent "prototype", so instanceof works through the default test.
class DOMConstructorObject : public DOMObject {
public:
    bool implementsHasInstance() const override { return true; }

protected:
    // ownPrototype: the object's own prototype link (null: the realm's Object.prototype).
    DOMConstructorObject(ExecState* exec, JSObject* interfacePrototype, JSObject* ownPrototype = nullptr);
};

// An object whose own names are the constants of its class record's table, as numbers: the exception
// prototypes and the constant tables of the interfaces. A constant is read-only, so a write to it is
// ignored and no own property shadows it unseen; other names are ordinary own properties.
class DOMConstantTableObject : public DOMObject {
public:
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

protected:
    using DOMObject::DOMObject;

private:
    const HashTable* constants() const { return classInfo()->propHashTable; }
};

// A method object: an engine function whose only state is its table token.
class DOMFunction : public InternalFunctionImp {
public:
    int token() const { return m_token; }

    // False, with the type error "Attempt at calling a function that expects a <expected> on a <class of
    // thisObj>" pending, when thisObj is not of the expected class or below it.
    static bool checkThisObject(ExecState* exec, JSObject* thisObj, const ClassInfo* expected);

protected:
    DOMFunction(ExecState* exec, const Identifier& name, int token, int params);

private:
    int m_token;
};

// The method dispatcher of an interface: checks that this is a Wrapper (its class record or one below it),
// runs Wrapper::callMethod(exec, wrapper, token, args, exceptionCode) and raises the DOM exception code the
// member left.
template <class Wrapper> class DOMMethod : public DOMFunction {
public:
    DOMMethod(ExecState* exec, const Identifier& name, int token, int params)
        : DOMFunction(exec, name, token, params)
    {
    }

    JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List& args) override
    {
        if (!checkThisObject(exec, thisObj, &Wrapper::info))
            return exec->exception();
        int exceptionCode = 0;
        const JSValue result = Wrapper::callMethod(exec, static_cast<Wrapper*>(thisObj), token(), args, exceptionCode);
        raiseDOMException(exec, exceptionCode);
        return result;
    }
};

// ---- Slot getters ----

// A value table entry: the wrapper's getValueProperty(exec, token).
template <class ThisImp>
JSValue staticValueGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    return static_cast<ThisImp*>(slot.slotBase())->getValueProperty(exec, slot.staticEntry()->value);
}

// A constant table entry: its value as a number.
JSValue constantGetter(ExecState* exec, JSObject* originalObject, const Identifier& name, const PropertySlot& slot);

// A method entry: the method object kept on the object the table belongs to, made on first read with the
// entry's attributes; its "length" is the entry's parameter count.
template <class FuncImp>
JSValue methodGetter(ExecState* exec, JSObject*, const Identifier& name, const PropertySlot& slot)
{
    JSObject* holder = slot.slotBase();
    const HashEntry* entry = slot.staticEntry();
    int attr = 0;
    if (holder->getDirectAttributes(name, attr))
        return holder->getDirect(name);
    JSObject* method = new FuncImp(exec, name, entry->value, entry->params);
    holder->putDirect(name, JSValue(method), entry->attr & ~Function);
    return JSValue(method);
}

// ---- Lookup over own and base tables ----

// Methods of a prototype table; anything else goes to ParentImp's lookup (the own map, for a prototype).
// A method once made (or replaced by a script) is an own property and answers from there.
template <class FuncImp, class ParentImp>
bool getStaticFunctionSlot(
    ExecState* exec, const HashTable* table, ParentImp* thisObj, const Identifier& name, PropertySlot& slot)
{
    const HashEntry* entry = Lookup::findEntry(table, name);
    int attr = 0;
    if (entry && (entry->attr & Function) && !thisObj->getDirectAttributes(name, attr)) {
        slot.setStaticEntry(thisObj, entry, &methodGetter<FuncImp>);
        return true;
    }
    return thisObj->ParentImp::getOwnPropertySlot(exec, name, slot);
}

// Values of a wrapper table, then ParentImp's lookup (the base interface's table, then the own map).
template <class ThisImp, class ParentImp>
bool getStaticValueSlot(
    ExecState* exec, const HashTable* table, ThisImp* thisObj, const Identifier& name, PropertySlot& slot)
{
    const HashEntry* entry = Lookup::findEntry(table, name);
    if (entry && !(entry->attr & Function)) {
        slot.setStaticEntry(thisObj, entry, &staticValueGetter<ThisImp>);
        return true;
    }
    return thisObj->ParentImp::getOwnPropertySlot(exec, name, slot);
}

// Values and methods of one table, then ParentImp's lookup.
template <class FuncImp, class ThisImp, class ParentImp>
bool getStaticPropertySlot(
    ExecState* exec, const HashTable* table, ThisImp* thisObj, const Identifier& name, PropertySlot& slot)
{
    const HashEntry* entry = Lookup::findEntry(table, name);
    if (entry && (entry->attr & Function))
        return getStaticFunctionSlot<FuncImp, ParentImp>(exec, table, thisObj, name, slot);
    if (entry) {
        slot.setStaticEntry(thisObj, entry, &staticValueGetter<ThisImp>);
        return true;
    }
    return thisObj->ParentImp::getOwnPropertySlot(exec, name, slot);
}

// Constants of a table, then ParentImp's lookup.
template <class ParentImp>
bool getStaticConstantSlot(
    ExecState* exec, const HashTable* table, ParentImp* thisObj, const Identifier& name, PropertySlot& slot)
{
    if (const HashEntry* entry = Lookup::findEntry(table, name)) {
        slot.setStaticEntry(thisObj, entry, &constantGetter);
        return true;
    }
    return thisObj->ParentImp::getOwnPropertySlot(exec, name, slot);
}

// A write to a table name: read-only entries are ignored silently, the others go to the wrapper's
// putValueProperty(exec, token, value, attr). False for method entries and names the table lacks, which
// the caller hands to its base's put (the base table, then a plain property).
template <class ThisImp>
bool lookupPut(
    ExecState* exec, const Identifier& name, const JSValue& value, int attr, const HashTable* table, ThisImp* thisObj)
{
    const HashEntry* entry = Lookup::findEntry(table, name);
    if (!entry || (entry->attr & Function))
        return false;
    if (!(entry->attr & ReadOnly))
        thisObj->putValueProperty(exec, entry->value, value, attr);
    return true;
}

// The names of a table for enumeration: the enumerable ones, or all of them.
void addTableNames(const HashTable* table, PropertyNameArray& names, PropertyMode mode);

// ---- Per-interpreter objects under hidden names ----

// The object kept under hiddenName on the global object of exec's interpreter, made with new T(exec) on
// first use and stored there not enumerable and internal. Scripts can neither reach nor replace it, and it
// goes with the global's properties when the page changes.
JSObject* cachedGlobalObject(ExecState* exec, const Identifier& hiddenName);
void storeGlobalObject(ExecState* exec, const Identifier& hiddenName, JSObject* object);

template <class T> JSObject* cacheGlobalObject(ExecState* exec, const Identifier& hiddenName)
{
    if (JSObject* existing = cachedGlobalObject(exec, hiddenName))
        return existing;
    JSObject* object = new T(exec);
    storeGlobalObject(exec, hiddenName, object);
    return object;
}

} // namespace Sarv

#endif
