#ifndef SARV_OBJECT_H
#define SARV_OBJECT_H

#include "platform/sarv/host_data.h"
#include "platform/sarv/identifier.h"
#include "platform/sarv/property_slot.h"
#include "platform/sarv/value.h"

#include <cstddef>
#include <memory>

namespace Sarv {

class ExecState;
class Interpreter;
class JSGlobalObject;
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

// A script object seen from C++. Host objects (made by C++ subclasses) answer scripts through their
// virtuals; handles of script objects (NativeObject) forward every operation to the engine. Every
// operation that can run script (getters, setters, conversions, calls) is a protected call that leaves a
// script error pending on the ExecState and gives a fallback.
//
// A host object belongs to the engine: it lives while its script face is reachable, and its finalizer
// deletes it, so its JSObject* is stable for its whole life. Its destructor may release implementation
// references and remove map entries, but must not run script, create objects or dispatch events.
class JSObject {
public:
    JSObject(const JSObject&) = delete;
    JSObject& operator=(const JSObject&) = delete;
    virtual ~JSObject();

    static const ClassInfo info;
    virtual const ClassInfo* classInfo() const;
    virtual UString className() const;
    bool inherits(const ClassInfo* info) const;
    bool isHostObject() const { return m_hasHost; }

    JSValue prototype() const;
    // A prototype that would close a cycle is refused with a TypeError.
    void setPrototype(ExecState* exec, const JSValue& prototype);

    // Own lookups: tables, dynamic names and the own map. The index form is asked for array-index names
    // ("0", never "00"); by default it asks the name form.
    virtual bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot);
    virtual bool getOwnPropertySlot(ExecState* exec, unsigned index, PropertySlot& slot);
    // The own lookup of this object and then of its prototype chain.
    bool getPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot);
    bool getPropertySlot(ExecState* exec, unsigned index, PropertySlot& slot);

    // Final: a script's read of a host object asks getPropertySlot itself (so that a plain own value
    // goes to the engine without a handle), and an override here would answer C++ callers only.
    virtual JSValue get(ExecState* exec, const Identifier& name) const final;
    virtual JSValue get(ExecState* exec, unsigned index) const;
    // attr None is a script's assignment (read-only names are ignored silently); other attributes define
    // the property; Internal replaces a property whatever its ReadOnly bit.
    virtual void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None);
    virtual void put(ExecState* exec, unsigned index, const JSValue& value, int attr = None);
    virtual bool hasProperty(ExecState* exec, const Identifier& name) const;
    virtual bool hasProperty(ExecState* exec, unsigned index) const;
    // False for a property that cannot go (DontDelete); true otherwise, also for an absent one.
    virtual bool deleteProperty(ExecState* exec, const Identifier& name);
    virtual bool deleteProperty(ExecState* exec, unsigned index);
    // The own names: the own map's and, in overrides, the table's and dynamic ones.
    virtual void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode);

    // The own map, without tables or getters.
    JSValue getDirect(const Identifier& name) const;
    // Whether the own map holds name, and its attributes.
    bool getDirectAttributes(const Identifier& name, int& attr) const;
    void putDirect(const Identifier& name, const JSValue& value, int attr = None);
    void removeDirect(const Identifier& name);
    bool hasOwnProperties() const;
    // An accessor pair in the own map; either function may be null.
    void defineGetterSetter(
        ExecState* exec, const Identifier& name, JSObject* getter, JSObject* setter, int attr = None);
    // The own accessor pair of name, or false.
    bool getDirectAccessors(const Identifier& name, JSValue& getter, JSValue& setter) const;
    // Called when a host object's own map turns non-empty or empty; hidden slots do not count.
    virtual void ownPropertiesChanged(bool nowEmpty) { Q_UNUSED(nowEmpty); }

    // Values this object keeps alive, under hidden names: real references the collector follows, so a
    // cycle through them is collected.
    void setHiddenSlot(const Identifier& hiddenName, const JSValue& value);
    JSValue getHiddenSlot(const Identifier& hiddenName) const;
    // The object under a hidden name, or null, without a handle: it lives while the slot holds it.
    JSObject* hiddenObject(const Identifier& hiddenName) const;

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

    // Seen as undefined by C++ callers only; scripts always see objects as objects.
    virtual bool masqueradeAsUndefined() const { return false; }
    // A copy for another interpreter (structured clones); null: not clonable.
    virtual JSObject* valueClone(Interpreter* target) const
    {
        Q_UNUSED(target);
        return nullptr;
    }

    // A protected call from C++: this object with thisObj (null: undefined) and args. A script error becomes
    // exec's pending exception and the result undefined; an interrupted call gives undefined too.
    JSValue call(ExecState* exec, JSObject* thisObj, const List& args);
    // The same with one argument, as an event listener is called, many times a dispatch: no list is made,
    // and the result is read only when wanted (else undefined). Without wantResult a script error is
    // anchored in the caller's scope.
    JSValue callWithArgument(ExecState* exec, JSObject* thisObj, const JSValue& argument, bool wantResult);

    // Layer-internal: the engine object and its pin count.
    void* engineObject() const { return m_engineObject; }
    // Only the first pin and the last release reach the heap; the counts between stay here.
    void pin()
    {
        if (m_pins++ == 0)
            pinFirst();
    }
    void unpin()
    {
        Q_ASSERT(m_pins > 0);
        if (--m_pins == 0)
            unpinLast();
    }
    int pinCount() const { return m_pins; }

    // Layer-internal: the host record (target, own-map index); null for handles of script objects.
    HostData* hostData() const { return m_hasHost ? const_cast<HostData*>(&m_host) : nullptr; }

    // Wrappers are made by the thousand and read one in many, spread through a large document: their blocks
    // come from pages of their own, on huge pages, rather than from among everything else on the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

protected:
    // A host object with the given prototype (null or undefined: none) and face, anchored in the innermost
    // entry scope.
    explicit JSObject(const JSValue& prototype, ObjectFace face = ObjectFace::Exotic);
    // The same for a prototype the caller keeps alive: no value pins it for the construction, which the
    // bindings, making a wrapper on a prototype their global holds, would pay for every wrapper.
    explicit JSObject(JSObject* prototype, ObjectFace face = ObjectFace::Exotic);
    // A handle of a script object.
    JSObject();
    // An assignment of name that an inherited setter took or an inherited read-only name refused.
    bool assignedThroughPrototypes(ExecState* exec, const Identifier& name, const JSValue& value);
    // hiddenObject read from the slot itself, without what a global remembers.
    JSObject* lookUpHiddenObject(const Identifier& hiddenName) const;

private:
    friend class EngineHeap;
    friend class JSObjectAccess;
    // Called when neither a pin nor an anchor holds the C++ side any more.
    virtual void lastReferenceGone() { }
    void pinFirst();
    void unpinLast();
    // Enters name into a host object's own-map index.
    void noteOwnProperty(const Identifier& name, int attr, bool accessor);

    void* m_engineObject = nullptr;
    int m_pins = 0;
    int m_pinSlot = -1;
    int m_anchors = 0;
    const bool m_hasHost = false;
    // In the object rather than a block of its own, beside the fields every trap reads; a handle leaves it
    // empty.
    HostData m_host;
};

} // namespace Sarv

#endif
