#ifndef SARV_PROPERTY_SLOT_H
#define SARV_PROPERTY_SLOT_H

#include "platform/sarv/identifier.h"
#include "platform/sarv/value.h"

#include <QVector>

namespace Sarv {

class ExecState;
class JSObject;
struct HashEntry;

// Where a lookup found a property and how to read it. The getter runs only when the value is wanted, so a
// presence test ("p in o") reads nothing.
class PropertySlot {
public:
    // originalObject is the object the lookup started at (the wrapper), slotBase the one that answered.
    typedef JSValue (*GetValueFunc)(
        ExecState* exec, JSObject* originalObject, const Identifier& name, const PropertySlot& slot);
    // A getter whose value is always an object or null, answered without a value: the object lives at
    // least until the host call that asked returns (it is in a wrapper map, or new and anchored there),
    // so the script-facing read pushes it as it is, without the pin a value would take and let go.
    typedef JSObject* (*GetObjectFunc)(ExecState* exec, const PropertySlot& slot);

    PropertySlot() = default;

    // A value the lookup already has.
    void setValueSlot(JSObject* slotBase, const JSValue& value)
    {
        m_kind = Value;
        m_base = slotBase;
        m_value = value;
        m_getter = nullptr;
    }
    // A table entry read through the table's getter.
    void setStaticEntry(JSObject* slotBase, const HashEntry* entry, GetValueFunc getter)
    {
        m_kind = Custom;
        m_base = slotBase;
        m_entry = entry;
        m_getter = getter;
    }
    // A table entry read through an object getter.
    void setStaticObjectEntry(JSObject* slotBase, const HashEntry* entry, GetObjectFunc getter)
    {
        m_kind = ObjectEntry;
        m_base = slotBase;
        m_entry = entry;
        m_objectGetter = getter;
    }
    void setCustom(JSObject* slotBase, GetValueFunc getter)
    {
        m_kind = Custom;
        m_base = slotBase;
        m_getter = getter;
    }
    void setCustomIndex(JSObject* slotBase, unsigned index, GetValueFunc getter)
    {
        m_kind = Custom;
        m_base = slotBase;
        m_index = index;
        m_getter = getter;
    }
    // An accessor pair: the getter (may be null) is called with the original object as this.
    void setGetterSlot(JSObject* slotBase, JSObject* getterFunction)
    {
        m_kind = Getter;
        m_base = slotBase;
        m_value = JSValue(getterFunction);
        m_getter = nullptr;
    }
    // A plain data property of a host object's own map, read from its target only when the value is
    // wanted: the script-facing read pushes it straight from the target's table, so a method kept on a
    // prototype reaches the engine without a handle or a pin.
    void setOwnDataSlot(JSObject* slotBase)
    {
        m_kind = OwnData;
        m_base = slotBase;
        m_getter = nullptr;
    }
    void setUndefined(JSObject* slotBase)
    {
        m_kind = Value;
        m_base = slotBase;
        m_value = JSValue();
        m_getter = nullptr;
    }

    JSValue getValue(ExecState* exec, JSObject* originalObject, const Identifier& name) const;
    JSValue getValue(ExecState* exec, JSObject* originalObject, unsigned index) const;

    JSObject* slotBase() const { return m_base; }
    const HashEntry* staticEntry() const { return m_entry; }
    unsigned index() const { return m_index; }
    bool isGetter() const { return m_kind == Getter; }
    bool isOwnData() const { return m_kind == OwnData; }
    bool isObjectEntry() const { return m_kind == ObjectEntry; }
    // The object of an object entry, or null.
    JSObject* getObject(ExecState* exec) const { return m_objectGetter(exec, *this); }
    // The value of a value slot (and the getter function of a getter slot); an own data slot holds none.
    const JSValue& value() const { return m_value; }

private:
    enum Kind { Value, Custom, Getter, OwnData, ObjectEntry };
    Kind m_kind = Value;
    JSObject* m_base = nullptr;
    union {
        GetValueFunc m_getter = nullptr;
        GetObjectFunc m_objectGetter;
    };
    const HashEntry* m_entry = nullptr;
    unsigned m_index = 0;
    JSValue m_value;
};

// Which names getOwnPropertyNames lists: the enumerable ones (for-in, Object.keys) or every one.
enum PropertyMode { EnumerableOnly = 0, IncludeDontEnum = 1 };

// An ordered list of names without duplicates.
class PropertyNameArray {
public:
    void add(const Identifier& name)
    {
        if (!m_names.contains(name))
            m_names.append(name);
    }
    bool contains(const Identifier& name) const { return m_names.contains(name); }
    int size() const { return m_names.size(); }
    const Identifier& operator[](int index) const { return m_names.at(index); }
    QVector<Identifier>::const_iterator begin() const { return m_names.begin(); }
    QVector<Identifier>::const_iterator end() const { return m_names.end(); }

private:
    QVector<Identifier> m_names;
};

} // namespace Sarv

#endif
