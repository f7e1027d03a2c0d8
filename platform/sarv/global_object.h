#ifndef SARV_GLOBAL_OBJECT_H
#define SARV_GLOBAL_OBJECT_H

#include "platform/sarv/object.h"

#include <QHash>
#include <QSet>

namespace Sarv {

// How the engine's lookup of a global variable is answered (engine_raw_access_p.h).
enum class GlobalLookup;

// The global object of a realm with host behaviour (the window): an exotic host object whose own
// properties live where the engine itself puts global declarations, in the script face's own raw table,
// which no trap sees. The layer reads that table through a private reader object, marks deleted names
// with a tombstone (the engine cannot delete raw properties from C++), and makes sure every name the
// object reports present has a raw entry, so that a function declaration of that name has something to
// replace. Hidden names stay on the target, apart from script globals.
//
// Subclasses answer their tables and dynamic names in getOwnPropertySlot and put, and call the base for
// the own properties. An Interpreter built on the object makes it its realm's global.
class JSGlobalObject : public JSObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    explicit JSGlobalObject(const JSValue& prototype = jsNull());
    ~JSGlobalObject() override;

    // The own properties: declarations, assignments and layer writes alike.
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using JSObject::put;
    bool hasProperty(ExecState* exec, const Identifier& name) const override;
    using JSObject::hasProperty;
    bool deleteProperty(ExecState* exec, const Identifier& name) override;
    using JSObject::deleteProperty;
    // The own names in the order the engine keeps them; subclasses add their table names.
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

    // Empties the own property map for a new document: every own name reads as absent, the hidden names
    // and stand-ins on the target go, and the table names are marked again.
    void clearProperties();

    // Whether a script's read or assignment of a name the own store holds as a data property goes straight
    // to that store, as getOwnPropertySlot and put would take it; the script face then answers it without
    // them. A subclass that answers a name ahead of its own properties, or asks who is calling before it
    // reads or writes them, says false where that applies. The answer depends on the caller alone; it makes
    // no object, changes no property and throws nothing.
    virtual bool ownStoreAnswersScript(ExecState* exec);

    // The interpreter whose realm this is the global of (null before one is built on it).
    Interpreter* interpreter() const { return m_interpreter; }

    // Layer-internal: the raw store behind the own-map operations of JSObject.
    void setInterpreter(Interpreter* interpreter) { m_interpreter = interpreter; }
    // hasProperty as the engine asks it for identifiers and `in`: a name reported present gets a raw entry.
    bool hasForScript(ExecState* exec, const Identifier& name);
    void markTableNames();
    void ensureRawEntry(const Identifier& name);
    bool rawGet(const Identifier& name, JSValue& value, bool& accessor) const;
    bool rawAttributes(const Identifier& name, int& attr) const;
    void rawPut(const Identifier& name, const JSValue& value, int attr);
    void rawDefineAccessors(const Identifier& name, JSObject* getter, JSObject* setter, int attr);
    bool rawAccessors(const Identifier& name, JSValue& getter, JSValue& setter) const;
    void rawRemove(const Identifier& name);
    bool rawHasAny() const;
    // The plain object whose reads see the raw store alone, without traps.
    void* rawReader() const { return m_reader; }
    // For the get and set traps of the script face, on the engine thread context, whose argument at index
    // key is the name: the read (pushing the value) or the assignment (of the value at index value)
    // answered from the raw store, where getOwnPropertySlot or put would answer exactly so. False, with
    // nothing pushed or changed, where the full path must run.
    bool pushOwnValueForScript(void* context, int key);
    bool assignOwnValueForScript(void* context, int key, int value);
    // For the engine's own lookup of a global variable, whose entry in the raw store holds valueObject (null
    // when the value is no object) with the engine's writable flag engineWritable: whether the get and set
    // traps would answer it from that entry, as above: not at all, for a read only, or for a read and an
    // assignment.
    GlobalLookup ownStoreAnswersLookup(void* context, void* valueObject, bool engineWritable);
    // hiddenObject of the global, remembered per name while the slot holds the same host object: the
    // slot keeps it alive, and setting the slot or clearing the properties forgets it.
    JSObject* rememberedHiddenObject(const Identifier& hiddenName);
    void forgetHiddenObject(const Identifier& hiddenName) { m_hiddenObjects.remove(hiddenName.rep()); }

private:
    enum class RawState { Absent, Tombstone, Present };
    // Pushes the raw value of name on the heap's base thread and says what it is.
    RawState pushRaw(const Identifier& name) const;
    // Defines name on the raw store with the engine's definition flags, holding value or, when given, the
    // engine object engineValue.
    bool defineRaw(const Identifier& name, unsigned flags, const JSValue& value, void* engineValue = nullptr);
    void writeTombstone(const Identifier& name);
    // Pushes the raw value of the name at index key of context when it is a plain data property that the
    // traps may answer; pushes nothing and returns false otherwise.
    bool pushPlainRawValue(void* context, int key);
    void rawNames(PropertyNameArray& names, bool enumerableOnly) const;

    Interpreter* m_interpreter = nullptr;
    void* m_reader = nullptr;
    // Names the layer made read-only, checked against the engine's own flags before a write is ignored:
    // a declaration may have replaced one since.
    QSet<const IdentifierRep*> m_readOnly;
    // The accessor pairs the layer stored, each a small array; a raw value is a pair only while it is
    // still this very array.
    QHash<const IdentifierRep*, void*> m_accessors;
    // What rememberedHiddenObject answered; the name keeps its key from being reused for another.
    struct RememberedObject {
        Identifier name;
        JSObject* object;
    };
    QHash<const IdentifierRep*, RememberedObject> m_hiddenObjects;
};

} // namespace Sarv

#endif
