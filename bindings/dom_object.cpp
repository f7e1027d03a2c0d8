#include "bindings/dom_object.h"

#include "bindings/script_interpreter.h"
#include "platform/sarv/error.h"

namespace Sarv {

DOMObject::DOMObject(const JSValue& prototype, ObjectFace face)
    : JSObject(prototype, face)
{
}

DOMObject::DOMObject(JSObject* prototype, ObjectFace face)
    : JSObject(prototype, face)
{
}

DOMObject::~DOMObject() = default;

UString DOMObject::toString(ExecState*) const
{
    return UString(QLatin1String("[object ") + className().qstring() + QLatin1Char(']'));
}

void DOMObject::ownPropertiesChanged(bool nowEmpty)
{
    if (m_cacheOwner)
        m_cacheOwner->wrapperPropertiesChanged(this, nowEmpty);
}

DOMConstructorObject::DOMConstructorObject(ExecState* exec, JSObject* interfacePrototype, JSObject* ownPrototype)
    : DOMObject(JSValue(ownPrototype ? ownPrototype : ObjectPrototype::self(exec)))
{
    putDirect(ExecState::propertyNames().prototype, JSValue(interfacePrototype), ReadOnly | DontDelete);
}

DOMFunction::DOMFunction(ExecState* exec, const Identifier& name, int token, int params)
    : InternalFunctionImp(exec->lexicalInterpreter()->builtinFunctionPrototype(), name, params)
    , m_token(token)
{
}

bool DOMFunction::checkThisObject(ExecState* exec, JSObject* thisObj, const ClassInfo* expected)
{
    if (thisObj && thisObj->inherits(expected))
        return true;
    const QString actual = thisObj ? thisObj->className().qstring() : QStringLiteral("undefined");
    throwError(exec, TypeError,
        UString(QLatin1String("Attempt at calling a function that expects a ") + QLatin1String(expected->className)
            + QLatin1String(" on a ") + actual));
    return false;
}

JSValue constantGetter(ExecState*, JSObject*, const Identifier&, const PropertySlot& slot)
{
    return jsNumber(slot.staticEntry()->value);
}

void addTableNames(const HashTable* table, PropertyNameArray& names, PropertyMode mode)
{
    if (!table)
        return;
    for (int i = 0; i < table->size; ++i) {
        const HashEntry& entry = table->entries[i];
        if (entry.key && (mode == IncludeDontEnum || !(entry.attr & DontEnum)))
            names.add(Identifier(entry.key));
    }
}

JSObject* cachedGlobalObject(ExecState* exec, const Identifier& hiddenName)
{
    // Directly on the global: a prototype's hidden names are not this interpreter's.
    return exec->lexicalInterpreter()->globalObject()->hiddenObject(hiddenName);
}

void storeGlobalObject(ExecState* exec, const Identifier& hiddenName, JSObject* object)
{
    exec->lexicalInterpreter()->globalObject()->put(exec, hiddenName, JSValue(object), DontEnum | Internal);
}

bool DOMConstantTableObject::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticConstantSlot<DOMObject>(exec, constants(), this, name, slot);
}

void DOMConstantTableObject::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // Internal writes are the bindings' own and replace whatever is there.
    if ((attr & Internal) || !Lookup::findEntry(constants(), name))
        DOMObject::put(exec, name, value, attr);
}

void DOMConstantTableObject::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    addTableNames(constants(), names, mode);
    DOMObject::getOwnPropertyNames(exec, names, mode);
}

} // namespace Sarv
