#ifndef ORVEL_BINDINGS_SCRIPTABLE_BRIDGE_H
#define ORVEL_BINDINGS_SCRIPTABLE_BRIDGE_H

// How script objects cross between components that live side by side in one host: the engine's
// side of the scriptable extension, both ways.
//
// Outward, every engine part offers an OrvelPartScriptable whose root object is its window; the
// engine objects that cross are owned by the one ScriptableOperations extension and named there by
// opaque counter ids. An id is looked up only in the export table, never read as an address, and
// every operation on a shared object first checks the calling component against the window the
// object was shared from, with the window's cross-frame check.
//
// Inward, scripts see an object of another component as a WrapScriptableObject that forwards
// every read, write, call and construction to its owner.

#include "platform/sarv/object.h"
#include "platform/vessa/scriptable_extension.h"

#include <QPointer>

class OrvelPart;

namespace Sarv {

class ExecState;
class List;

using HostArgs = Vessa::ScriptableExtension::ArgList;

// Names the part whose script shares engine objects while it lives: each object entered into the
// export table then belongs to that part's window, and only components that pass the window's
// cross-frame check may act on it. Scopes nest.
class SharedObjectOwner {
public:
    explicit SharedObjectOwner(OrvelPart* part);
    ~SharedObjectOwner();
    SharedObjectOwner(const SharedObjectOwner&) = delete;
    SharedObjectOwner& operator=(const SharedObjectOwner&) = delete;

private:
    OrvelPart* m_saved;
};

// Script value to variant. With reference, an object handed out carries one reference that the
// receiver owns.
QVariant toHostValue(const JSValue& value, bool reference);
// Variant to script value. With own, the receiver takes over the reference the variant carries.
JSValue fromHostValue(ExecState* exec, const QVariant& value, bool own);

QVariant shareObject(JSObject* object, bool reference);
QVariant shareFunctionMember(JSObject* base, const QString& memberName, bool reference);
// Enters object into the export table (count 0 when new) and, with reference, raises its count.
Vessa::ScriptableExtension::Object registerSharedObject(JSObject* object, bool reference);
// The shared object of an id in the export table; null for any other id.
JSObject* sharedObjectById(quint64 id);
// The engine's own object behind an Object value; null when another extension owns it.
JSObject* sharedObjectOf(const Vessa::ScriptableExtension::Object& object);
// The export count of an engine object; -1 when it is not shared.
int exportCountOf(JSObject* object);

JSValue wrapForeignObject(ExecState* exec, const QVariant& value, bool own);
JSValue wrapForeignFunctionMember(ExecState* exec, const QVariant& value);

QVariant makeHostException(const QString& message);
QVariant completionToHostValue(ExecState* exec, const JSValue& value);

HostArgs hostArgsFromList(const List& args);
void releaseHostArgs(const HostArgs& args);
List listFromHostArgs(ExecState* exec, const HostArgs& args);

// The extension of the component whose interpreter runs exec; null when there is none.
Vessa::ScriptableExtension* callerExtension(ExecState* exec);
// The global exec state of the engine part the caller speaks for (its own or its nearest host
// that is an engine part); null without one or without scripting there.
ExecState* execStateOfCaller(Vessa::ScriptableExtension* caller);
OrvelPart* partOfCaller(Vessa::ScriptableExtension* caller);

// Property access on the root object of another component's extension, as the script of exec.
bool getRootProperty(ExecState* exec, Vessa::ScriptableExtension* foreign, const Identifier& name, PropertySlot& slot);
bool putRootProperty(
    ExecState* exec, Vessa::ScriptableExtension* foreign, const Identifier& name, const JSValue& value);

// An object of another component as scripts see it.
class WrapScriptableObject : public JSObject {
public:
    enum Kind { KindObject = 0, KindFunctionMember = 1 };

    WrapScriptableObject(
        ExecState* exec, Vessa::ScriptableExtension* owner, quint64 objId, Kind kind, const QString& member);
    ~WrapScriptableObject() override;

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    UString toString(ExecState* exec) const override;
    // A script's conversion to a primitive gives the text above, without asking the owner.
    JSValue toPrimitive(ExecState* exec, JSType preferredType = UnspecifiedType) const override;
    bool implementsCall() const override { return true; }
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using JSObject::put;
    bool deleteProperty(ExecState* exec, const Identifier& name) override;
    using JSObject::deleteProperty;
    bool implementsConstruct() const override { return true; }
    JSObject* construct(ExecState* exec, const List& args) override;
    JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List& args) override;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

    Vessa::ScriptableExtension* owner() const { return m_owner; }
    quint64 objectId() const { return m_objId; }
    Kind kind() const { return m_kind; }
    const QString& member() const { return m_member; }
    int acquisitionCount() const { return m_refCount; }
    // The wrapper took over one more reference of an incoming value.
    void grantAcquisition() { ++m_refCount; }

private:
    // The owner and id of the object this wrapper stands for, a member reference resolved; false
    // when it cannot be found.
    bool resolveReference(ExecState* exec, Vessa::ScriptableExtension** owner, quint64* objId) const;

    QPointer<Vessa::ScriptableExtension> m_owner;
    Vessa::ScriptableExtension* m_ownerKey;
    quint64 m_objId;
    QString m_member;
    Kind m_kind;
    int m_refCount = 1;
};

// The owner of every engine object shared with another component.
class ScriptableOperations : public Vessa::ScriptableExtension {
    Q_OBJECT
public:
    static ScriptableOperations* instance();
    ~ScriptableOperations() override;

    QVariant callAsFunction(ScriptableExtension* callerPrincipal, quint64 objId, const ArgList& args) override;
    QVariant callFunctionReference(
        ScriptableExtension* callerPrincipal, quint64 objId, const QString& f, const ArgList& args) override;
    QVariant callAsConstructor(ScriptableExtension* callerPrincipal, quint64 objId, const ArgList& args) override;
    bool hasProperty(ScriptableExtension* callerPrincipal, quint64 objId, const QString& propName) override;
    QVariant get(ScriptableExtension* callerPrincipal, quint64 objId, const QString& propName) override;
    bool put(
        ScriptableExtension* callerPrincipal, quint64 objId, const QString& propName, const QVariant& value) override;
    bool removeProperty(ScriptableExtension* callerPrincipal, quint64 objId, const QString& propName) override;
    bool enumerateProperties(ScriptableExtension* callerPrincipal, quint64 objId, QStringList* result) override;
    void acquire(quint64 objId) override;
    void release(quint64 objId) override;

private:
    ScriptableOperations();
};

// What a host or a hosted component reaches of a part's scripts.
class OrvelPartScriptable : public Vessa::ScriptableExtension {
    Q_OBJECT
public:
    explicit OrvelPartScriptable(OrvelPart* part);
    ~OrvelPartScriptable() override;

    OrvelPart* part() const { return m_part; }

    // The window, for a caller whose component may reach this part (the script asking through
    // getRootProperty or putRootProperty); Null for anyone else.
    QVariant rootObject() override;
    bool setException(ScriptableExtension* callerPrincipal, const QString& message) override;
    QVariant evaluateScript(ScriptableExtension* callerPrincipal, quint64 contextObjectId, const QString& code,
        ScriptLanguage language = ECMAScript) override;
    bool isScriptLanguageSupported(ScriptLanguage language) const override;
    void acquire(quint64 objId) override;
    void release(quint64 objId) override;
    QVariant encloserForKid(ScriptableExtension* kid) override;

private:
    OrvelPart* m_part;
};

} // namespace Sarv

#endif
