/*
 * Carries script values and calls between the engine and other components through the
 * ScriptableExtension interface. An engine object going out is entered in the export table and
 * known outside by its id, and ScriptableOperations, the single owner of those ids, checks the
 * caller and performs the operations asked on them. A foreign object coming in becomes a cached
 * WrapScriptableObject, which turns property access and calls into requests to its owner. Objects
 * travel with counted references, so a reference taken for a value has to be released or handed to
 * a wrapper. Two file-wide pointers, set and restored by scope objects, name the part that is
 * sharing objects and the component that is asking for a root object.
 */
#include "bindings/scriptable_bridge.h"

#include "bindings/dom_node.h"
#include "bindings/script_interpreter.h"
#include "bindings/script_proxy.h"
#include "bindings/window.h"
#include "core/document_impl.h"
#include "core/node_impl.h"
#include "dom-api/dom_node.h"
#include "html/html_part_container_element_impl.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "platform/sarv/collector.h"
#include "platform/sarv/error.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"
#include "platform/vessa/part.h"
#include "settings/orvel_logging.h"

#include <QHash>
#include <QMetaObject>

namespace Sarv {

using Vessa::ScriptableExtension;
using HostObject = ScriptableExtension::Object;
using HostFunctionRef = ScriptableExtension::FunctionRef;

namespace {

// One shared engine object. The owner is the part whose script shared it: every operation on the
// object must pass that part's cross-frame check.
struct ExportEntry {
    // Kept alive by the collector protection that registerSharedObject takes, not by this pointer.
    JSObject* object = nullptr;
    // The references held by other components. An object shared without one stands at 0 and stays
    // in the table until a release.
    int count = 0;
    // Becomes null when the part is destroyed, and from then on callerMayReach refuses everyone.
    QPointer<OrvelPart> owner;
};

// The two hashes mirror each other, so sharing an object again finds its first id; an entry must
// be added to or removed from both together. 0 is not a valid id: the lookup in ids gives 0 for an
// object it lacks, and lastId is raised before use, so the first id is 1.
struct ExportTable {
    QHash<quint64, ExportEntry> entries;
    QHash<JSObject*, quint64> ids;
    // Ids are never reused, so a stale id can only miss.
    quint64 lastId = 0;
};

ExportTable& exportTable()
{
    // Allocated once and not destroyed, so a wrapper or part that goes late in the process still
    // finds it.
    static ExportTable* table = new ExportTable;
    return *table;
}

// The wrapper caches: one live wrapper per foreign object and per foreign member.
QHash<HostObject, WrapScriptableObject*>& objectWrappers()
{
    // The cache holds plain pointers and does not protect the wrappers from collection; a wrapper
    // takes its own entry out when it is destroyed.
    static auto* cache = new QHash<HostObject, WrapScriptableObject*>;
    return *cache;
}

QHash<HostFunctionRef, WrapScriptableObject*>& memberWrappers()
{
    // Keyed by base object and member name together, so the same member name on two objects gives
    // two wrappers.
    static auto* cache = new QHash<HostFunctionRef, WrapScriptableObject*>;
    return *cache;
}

// The part an object shared now belongs to, set around every path that shares objects.
OrvelPart* s_exportingPart = nullptr;

// The component asking an OrvelPartScriptable for its root object: the framework's call carries no
// principal, so the property access that asks names it here.
ScriptableExtension* s_rootRequester = nullptr;

// Saves the requester it replaces and puts it back, so a request made while another is being
// answered leaves the outer one intact.
class RootRequest {
public:
    explicit RootRequest(ScriptableExtension* requester)
        : m_saved(s_rootRequester)
    {
        s_rootRequester = requester;
    }
    ~RootRequest() { s_rootRequester = m_saved; }
    RootRequest(const RootRequest&) = delete;
    RootRequest& operator=(const RootRequest&) = delete;

private:
    ScriptableExtension* m_saved;
};

void warn(const QString& message)
{
    qCWarning(orvelLoggingCategory).noquote() << message;
}

OrvelPart* partOfExec(ExecState* exec)
{
    // Null when the executing interpreter is not a ScriptInterpreter or its part is gone.
    ScriptInterpreter* interpreter = ScriptInterpreter::of(exec);
    return interpreter ? interpreter->part() : nullptr;
}

bool isException(const QVariant& value)
{
    return value.userType() == qMetaTypeId<ScriptableExtension::Exception>();
}

bool isObject(const QVariant& value)
{
    return value.userType() == qMetaTypeId<HostObject>();
}

bool isFunctionRef(const QVariant& value)
{
    return value.userType() == qMetaTypeId<HostFunctionRef>();
}

QVariant hostNull()
{
    // A typed Null and not an invalid variant, because the wrapper's callAsFunction and construct
    // take an invalid answer for a failed call.
    return QVariant::fromValue(ScriptableExtension::Null());
}

// Whether the calling component may act on the shared entry: the check a script of the caller's
// part would pass on the window the object came from.
bool callerMayReach(ScriptableExtension* caller, const ExportEntry& entry)
{
    OrvelPart* owner = entry.owner;
    // An object that outlives its part is refused to every caller, since there is no window left
    // to check against.
    if (!owner)
        return false;
    OrvelPart* callerPart = partOfCaller(caller);
    if (!callerPart)
        return false;
    if (callerPart == owner)
        return true;
    // The direction matters: the owner's window is asked whether the caller's part may script it,
    // not the other way round.
    Window* window = Window::retrieveWindow(owner);
    return window && window->isSafeScript(callerPart);
}

const QString& xssFailure()
{
    static const QString text = QStringLiteral("XSS check failed");
    return text;
}

} // namespace

// While this lives, objects entered in the export table belong to part. An object already in the
// table keeps the owner it first got. A null part gives entries without an owner, which
// callerMayReach refuses. Scopes nest, because each restores the part it replaced.
SharedObjectOwner::SharedObjectOwner(OrvelPart* part)
    : m_saved(s_exportingPart)
{
    s_exportingPart = part;
}

SharedObjectOwner::~SharedObjectOwner()
{
    s_exportingPart = m_saved;
}

// Conversions.

QVariant toHostValue(const JSValue& value, bool reference)
{
    // With reference set, an object in the result carries a reference that the receiver has to
    // release; the flag makes no difference to numbers, booleans, strings, null and undefined.
    switch (value.type()) {
    case NumberType:
        return QVariant(value.getNumber());
    case BooleanType:
        return QVariant(value.getBoolean());
    case NullType:
        return hostNull();
    case StringType:
        return QVariant(value.getString().qstring());
    case ObjectType: {
        JSObject* object = value.getObject();
        // A wrapper goes out under its foreign owner and id instead of entering the export table,
        // so a foreign object is not wrapped once more each time it crosses.
        if (object->inherits(&WrapScriptableObject::info)) {
            auto* wrapper = static_cast<WrapScriptableObject*>(object);
            if (!wrapper->owner()) {
                warn(QStringLiteral("export of an object of a destroyed extension. Returning null"));
                return hostNull();
            }
            const QVariant result = QVariant::fromValue(HostObject(wrapper->owner(), wrapper->objectId()));
            if (reference)
                ScriptableExtension::acquireValue(result);
            return result;
        }
        return shareObject(object, reference);
    }
    default:
        return QVariant::fromValue(ScriptableExtension::Undefined());
    }
}

JSValue fromHostValue(ExecState* exec, const QVariant& value, bool own)
{
    // Function references and objects are tried before the plain types because they may carry a
    // reference. With own set, the reference that came with the value passes to this side; without
    // it, the reference stays with the giver, as with call arguments.
    if (isFunctionRef(value)) {
        const JSValue member = wrapForeignFunctionMember(exec, value);
        // The wrapper holds an acquisition of its own, and a read of an engine member holds none:
        // a reference handed over with the value would never be let go.
        if (own)
            ScriptableExtension::releaseValue(value);
        return member;
    }
    if (isObject(value))
        return wrapForeignObject(exec, value, own);
    const int type = value.userType();
    if (type == qMetaTypeId<ScriptableExtension::Null>())
        return jsNull();
    if (type == qMetaTypeId<ScriptableExtension::Undefined>())
        return jsUndefined();
    if (type == QMetaType::Bool)
        return jsBoolean(value.toBool());
    if (type == QMetaType::QString)
        return jsString(value.toString());
    // Strings were taken above, so "12" stays a string and is not turned into the number 12.
    // canConvert speaks only for the type, so ok is still needed to tell whether this particular
    // value converted.
    if (!isException(value) && value.canConvert<double>()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return jsNumber(number);
    }
    // A value of an unknown type becomes null with a line in the log; the script sees no
    // exception.
    QString shown;
    QDebug(&shown) << value;
    warn(QStringLiteral("conversion from %1 failed").arg(shown.trimmed()));
    return jsNull();
}

QVariant shareObject(JSObject* object, bool reference)
{
    return QVariant::fromValue(registerSharedObject(object, reference));
}

QVariant shareFunctionMember(JSObject* base, const QString& memberName, bool reference)
{
    // The reference counts on the base object, not on the function. The name is looked up again at
    // each call, so a member replaced in the meantime is called in its new form.
    return QVariant::fromValue(HostFunctionRef(registerSharedObject(base, reference), memberName));
}

HostObject registerSharedObject(JSObject* object, bool reference)
{
    // Sharing one object twice with reference set gives the same id both times and a count of 2,
    // so two releases are needed before it leaves the table.
    ExportTable& table = exportTable();
    quint64 id = table.ids.value(object);
    if (!id) {
        id = ++table.lastId;
        ExportEntry entry;
        entry.object = object;
        // Set only when the entry is made; a later share of the same object by another part does
        // not change who is asked for access.
        entry.owner = s_exportingPart;
        table.entries.insert(id, entry);
        table.ids.insert(object, id);
        // The table holds the object until its id leaves: another component may name it any time.
        Collector::protect(JSValue(object));
    }
    if (reference)
        ++table.entries[id].count;
    return HostObject(ScriptableOperations::instance(), id);
}

JSObject* sharedObjectById(quint64 id)
{
    const ExportTable& table = exportTable();
    auto it = table.entries.constFind(id);
    return it == table.entries.constEnd() ? nullptr : it->object;
}

JSObject* sharedObjectOf(const HostObject& object)
{
    // The owner tells an engine id from a foreign one. Components number their objects on their
    // own, so the id alone could match an unrelated entry.
    if (object.owner != ScriptableOperations::instance())
        return nullptr;
    return sharedObjectById(object.objId);
}

int exportCountOf(JSObject* object)
{
    const ExportTable& table = exportTable();
    const quint64 id = table.ids.value(object);
    // -1 means that the object is not in the table, which differs from 0, an entry without outside
    // references.
    return id ? table.entries.value(id).count : -1;
}

JSValue wrapForeignObject(ExecState* exec, const QVariant& value, bool own)
{
    const HostObject object = value.value<HostObject>();
    // An engine object that comes back is returned as itself, so a script comparing it with the
    // original finds them identical.
    if (JSObject* engineObject = sharedObjectOf(object))
        return JSValue(engineObject);
    if (!object.owner)
        return jsNull();
    WrapScriptableObject* wrapper = objectWrappers().value(object);
    // Reusing the live wrapper keeps identity for foreign objects too: two reads that answer the
    // same owner and id give the script the same object.
    if (!wrapper) {
        wrapper
            = new WrapScriptableObject(exec, object.owner, object.objId, WrapScriptableObject::KindObject, QString());
        objectWrappers().insert(object, wrapper);
    }
    // Done for a cached wrapper as well as a new one, since each owned value brings a reference of
    // its own.
    if (own)
        wrapper->grantAcquisition();
    return JSValue(wrapper);
}

JSValue wrapForeignFunctionMember(ExecState* exec, const QVariant& value)
{
    const HostFunctionRef reference = value.value<HostFunctionRef>();
    // A member of an engine object is read here and now, so the script gets the function itself. A
    // foreign member is only named by its wrapper, which asks the owner when it is used.
    if (JSObject* base = sharedObjectOf(reference.base)) {
        EntryScope scope;
        return base->get(exec, Identifier(reference.field));
    }
    if (!reference.base.owner)
        return jsNull();
    WrapScriptableObject* wrapper = memberWrappers().value(reference);
    if (!wrapper) {
        wrapper = new WrapScriptableObject(exec, reference.base.owner, reference.base.objId,
            WrapScriptableObject::KindFunctionMember, reference.field);
        memberWrappers().insert(reference, wrapper);
    }
    return JSValue(wrapper);
}

QVariant makeHostException(const QString& message)
{
    warn(message);
    return QVariant::fromValue(ScriptableExtension::Exception(message));
}

QVariant completionToHostValue(ExecState* exec, const JSValue& value)
{
    // A normal result leaves with a reference that the receiver has to release.
    if (!exec->hadException())
        return toHostValue(value, true);
    const JSValue exception = exec->exception();
    // Cleared before the message is read, so that the hadException test below can only mean a
    // failure of that read.
    exec->clearException();
    QString message = QStringLiteral("Sarv exception");
    // Stays the text when the thrown value is not an object, or when its message is undefined or
    // throws on being read.
    if (JSObject* object = exception.getObject()) {
        const JSValue text = object->get(exec, Identifier("message"));
        if (!exec->hadException() && !text.isUndefined())
            message = text.toString(exec).qstring();
        exec->clearException();
    }
    return makeHostException(message);
}

HostArgs hostArgsFromList(const List& args)
{
    // Each object among the arguments gets a reference, which releaseHostArgs takes back after the
    // call. A callee that wants to keep an argument has to acquire it itself.
    HostArgs result;
    for (int i = 0; i < args.size(); ++i)
        result.append(toHostValue(args.at(i), true));
    return result;
}

void releaseHostArgs(const HostArgs& args)
{
    for (const QVariant& value : args)
        ScriptableExtension::releaseValue(value);
}

List listFromHostArgs(ExecState* exec, const HostArgs& args)
{
    List result;
    // The arguments' references stay with the calling component, which releases them after the
    // call, so nothing is taken over here.
    for (const QVariant& value : args)
        result.append(fromHostValue(exec, value, false));
    return result;
}

ScriptableExtension* callerExtension(ExecState* exec)
{
    OrvelPart* part = partOfExec(exec);
    return part ? ScriptableExtension::childObject(part) : nullptr;
}

OrvelPart* partOfCaller(ScriptableExtension* caller)
{
    // Walks up the hosts to the nearest engine part, so a component embedded in a page acts with
    // the access of the part that hosts it. Null when no engine part is found on the way.
    for (ScriptableExtension* at = caller; at; at = at->host()) {
        if (auto* engine = qobject_cast<OrvelPartScriptable*>(at))
            return engine->part();
    }
    return nullptr;
}

ExecState* execStateOfCaller(ScriptableExtension* caller)
{
    OrvelPart* part = partOfCaller(caller);
    ScriptProxy* proxy = part ? part->jScript() : nullptr;
    // interpreter() builds the environment on first use, so asking on behalf of a part that has
    // run no script yet creates its window.
    ScriptInterpreter* interpreter = proxy ? proxy->interpreter() : nullptr;
    return interpreter ? interpreter->globalExec() : nullptr;
}

namespace {

// The root object of a foreign extension, asked as the script of exec; false when it has none.
bool rootObjectOf(ExecState* exec, ScriptableExtension* foreign, HostObject* root)
{
    if (!foreign)
        return false;
    QVariant answer;
    {
        // The requester is named only while rootObject() runs; OrvelPartScriptable::rootObject
        // reads it to decide whether to give its window out.
        RootRequest request(callerExtension(exec));
        answer = foreign->rootObject();
    }
    // An answer that is not an object is of no use here but may still hold a reference, as a
    // function reference does, so it is released.
    if (!isObject(answer)) {
        ScriptableExtension::releaseValue(answer);
        return false;
    }
    *root = answer.value<HostObject>();
    return root->owner != nullptr;
}

} // namespace

bool getRootProperty(ExecState* exec, ScriptableExtension* foreign, const Identifier& name, PropertySlot& slot)
{
    HostObject root;
    // Once this succeeds, a reference to the root is held and has to be released after the read,
    // whether the property was found or not.
    if (!rootObjectOf(exec, foreign, &root))
        return false;
    // The principal is the calling script's component: the owner checks it like any other access.
    const QVariant value = root.owner->get(callerExtension(exec), root.objId, name.qstring());
    bool found = false;
    // An exception from the owner counts as "not found": the slot stays untouched and the script
    // gets no error.
    if (!isException(value)) {
        slot.setValueSlot(nullptr, fromHostValue(exec, value, true));
        found = true;
    }
    // The owner is tested again because foreign code has run since the root was obtained.
    if (root.owner)
        root.owner->release(root.objId);
    return found;
}

bool putRootProperty(ExecState* exec, ScriptableExtension* foreign, const Identifier& name, const JSValue& value)
{
    HostObject root;
    if (!rootObjectOf(exec, foreign, &root))
        return false;
    QVariant hostValue;
    {
        // The scope covers the conversion alone: an object in the value is shared in the name of
        // the calling script's part, whatever the foreign component does during the put.
        SharedObjectOwner exporting(partOfExec(exec));
        hostValue = toHostValue(value, true);
    }
    const bool done = root.owner->put(callerExtension(exec), root.objId, name.qstring(), hostValue);
    // Gives back the reference taken for the transfer; a component that stores the object needs
    // one of its own.
    ScriptableExtension::releaseValue(hostValue);
    if (root.owner)
        root.owner->release(root.objId);
    return done;
}

// WrapScriptableObject.

const ClassInfo WrapScriptableObject::info = {" WrapScriptableObject", nullptr, nullptr, nullptr};

WrapScriptableObject::WrapScriptableObject(
    ExecState* exec, ScriptableExtension* owner, quint64 objId, Kind kind, const QString& member)
    : JSObject(jsNull(), ObjectFace::ExoticCallable)
    , m_owner(owner)
    , m_ownerKey(owner)
    , m_objId(objId)
    , m_member(member)
    , m_kind(kind)
{
    // The wrapper takes a reference of its own, apart from any that came with the value. m_owner
    // reads as null once the extension is destroyed, while m_ownerKey keeps the pointer it was
    // cached under.
    Q_UNUSED(exec);
    if (owner)
        owner->acquire(objId);
}

WrapScriptableObject::~WrapScriptableObject()
{
    // References are given back only while the extension still exists; a destroyed one has nobody
    // left to take them.
    if (m_owner) {
        for (int i = 0; i < m_refCount; ++i)
            m_owner->release(m_objId);
    }
    if (m_kind == KindObject) {
        auto& cache = objectWrappers();
        // Looked up by m_ownerKey because m_owner may be null by now. An entry that already
        // belongs to another wrapper is left alone.
        auto it = cache.find(HostObject(m_ownerKey, m_objId));
        if (it != cache.end() && it.value() == this)
            cache.erase(it);
    } else {
        auto& cache = memberWrappers();
        auto it = cache.find(HostFunctionRef(HostObject(m_ownerKey, m_objId), m_member));
        if (it != cache.end() && it.value() == this)
            cache.erase(it);
    }
}

bool WrapScriptableObject::resolveReference(ExecState* exec, ScriptableExtension** owner, quint64* objId) const
{
    // Finds the object an operation should act on. An object wrapper answers with its own pair at
    // once, while a member wrapper has to ask its owner what the member is at present. The outputs
    // are written along the way, so they mean something only after true, and the pair carries no
    // reference for the caller to release.
    if (!m_owner)
        return false;
    *owner = m_owner;
    *objId = m_objId;
    if (m_kind == KindObject)
        return true;
    ScriptableExtension* principal = callerExtension(exec);
    QString member = m_member;
    // A member that names another member is followed; a chain that comes back to itself would
    // never end, so it is cut off.
    for (int depth = 0; depth < 32; ++depth) {
        // If member "a" answers with a reference to "b" on another base, and "b" answers with an
        // object, the second round returns that object. Every read is made in the name of the
        // calling script, also when the chain crosses into another component.
        const QVariant answer = (*owner)->get(principal, *objId, member);
        if (isObject(answer)) {
            const HostObject target = answer.value<HostObject>();
            // The answer carries a reference that nobody keeps.
            ScriptableExtension::releaseValue(answer);
            if (!target.owner)
                return false;
            *owner = target.owner;
            *objId = target.objId;
            return true;
        }
        // A plain value or an exception is not something to operate on, so the member does not
        // resolve.
        if (!isFunctionRef(answer)) {
            ScriptableExtension::releaseValue(answer);
            return false;
        }
        const HostFunctionRef next = answer.value<HostFunctionRef>();
        ScriptableExtension::releaseValue(answer);
        if (!next.base.owner)
            return false;
        *owner = next.base.owner;
        *objId = next.base.objId;
        member = next.field;
    }
    // After 32 reads without an object the member counts as unresolved, like one that does not
    // exist.
    return false;
}

UString WrapScriptableObject::toString(ExecState*) const
{
    // Made from what the wrapper holds, without asking the component, so it also works after the
    // extension is gone. A member reads like "[function ImportedScriptable:Player/play]".
    const QString className
        = m_owner ? QString::fromLatin1(m_owner->metaObject()->className()) : QStringLiteral("detached");
    if (m_kind == KindObject)
        return UString(QStringLiteral("[object ImportedScriptable:%1]").arg(className));
    return UString(QStringLiteral("[function ImportedScriptable:%1/%2]").arg(className, m_member));
}

JSValue WrapScriptableObject::toPrimitive(ExecState* exec, JSType) const
{
    // The type hint is ignored: a foreign object turns into its descriptive string in arithmetic
    // too, and no foreign valueOf is called.
    return jsString(toString(exec));
}

bool WrapScriptableObject::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Hidden names are kept on the wrapper itself and are not sent to the component; put does the
    // same.
    if (name.isHidden())
        return JSObject::getOwnPropertySlot(exec, name, slot);
    ScriptableExtension* owner = nullptr;
    quint64 objId = 0;
    if (!resolveReference(exec, &owner, &objId))
        return false;
    const QVariant answer = owner->get(callerExtension(exec), objId, name.qstring());
    // Reported as a missing property, so the lookup goes on as for any absent name and the script
    // sees no exception.
    if (isException(answer))
        return false;
    slot.setValueSlot(this, fromHostValue(exec, answer, true));
    return true;
}

void WrapScriptableObject::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    if (name.isHidden()) {
        JSObject::put(exec, name, value, attr);
        return;
    }
    ScriptableExtension* owner = nullptr;
    quint64 objId = 0;
    // A write to a wrapper that no longer resolves is dropped without an exception.
    if (!resolveReference(exec, &owner, &objId))
        return;
    QVariant hostValue;
    {
        SharedObjectOwner exporting(partOfExec(exec));
        hostValue = toHostValue(value, true);
    }
    owner->put(callerExtension(exec), objId, name.qstring(), hostValue);
    ScriptableExtension::releaseValue(hostValue);
}

bool WrapScriptableObject::deleteProperty(ExecState* exec, const Identifier& name)
{
    ScriptableExtension* owner = nullptr;
    quint64 objId = 0;
    if (!resolveReference(exec, &owner, &objId))
        return false;
    return owner->removeProperty(callerExtension(exec), objId, name.qstring());
}

JSValue WrapScriptableObject::callAsFunction(ExecState* exec, JSObject*, const List& args)
{
    // Unlike the other operations, this does not resolve a member first: the owner gets the base
    // and the name together, so it can call the member with its base object as this.
    static const UString failure("Call to plugin function failed");
    if (!m_owner)
        return JSValue(throwError(exec, GeneralError, failure));
    HostArgs hostArgs;
    {
        SharedObjectOwner exporting(partOfExec(exec));
        hostArgs = hostArgsFromList(args);
    }
    ScriptableExtension* principal = callerExtension(exec);
    const QVariant answer = m_kind == KindFunctionMember
        ? m_owner->callFunctionReference(principal, m_objId, m_member, hostArgs)
        : m_owner->callAsFunction(principal, m_objId, hostArgs);
    releaseHostArgs(hostArgs);
    // The script gets a fixed error text; the message in a host exception is not passed on to it.
    if (!answer.isValid() || isException(answer))
        return JSValue(throwError(exec, GeneralError, failure));
    return fromHostValue(exec, answer, true);
}

JSObject* WrapScriptableObject::construct(ExecState* exec, const List& args)
{
    static const UString failure("Call to plugin ctor failed");
    ScriptableExtension* owner = nullptr;
    quint64 objId = 0;
    // callAsConstructor takes only an object id, so a member wrapper has to be resolved to the
    // object behind it before the call.
    if (!resolveReference(exec, &owner, &objId))
        return throwError(exec, GeneralError, failure);
    HostArgs hostArgs;
    {
        SharedObjectOwner exporting(partOfExec(exec));
        hostArgs = hostArgsFromList(args);
    }
    const QVariant answer = owner->callAsConstructor(callerExtension(exec), objId, hostArgs);
    releaseHostArgs(hostArgs);
    if (!answer.isValid() || isException(answer))
        return throwError(exec, GeneralError, failure);
    // toObject is there because the component may answer with a primitive, while the engine
    // expects an object from a construction.
    return fromHostValue(exec, answer, true).toObject(exec);
}

void WrapScriptableObject::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    // The wrapper's own names come first and the component's follow. When the member does not
    // resolve or the component refuses, the list simply ends after the first group.
    JSObject::getOwnPropertyNames(exec, names, mode);
    ScriptableExtension* owner = nullptr;
    quint64 objId = 0;
    if (!resolveReference(exec, &owner, &objId))
        return;
    QStringList listed;
    if (owner->enumerateProperties(callerExtension(exec), objId, &listed)) {
        for (const QString& name : qAsConst(listed))
            names.add(Identifier(name));
    }
}

// ScriptableOperations.

ScriptableOperations* ScriptableOperations::instance()
{
    // Its address is the mark by which sharedObjectOf knows engine objects, so there has to be
    // exactly one and it has to outlast every value that names it.
    static ScriptableOperations* operations = new ScriptableOperations;
    return operations;
}

ScriptableOperations::ScriptableOperations()
    : ScriptableExtension(nullptr)
{
}

ScriptableOperations::~ScriptableOperations() = default;

namespace {

const QString& noContext()
{
    static const QString text = QStringLiteral("No scripting context or frame");
    return text;
}

// The shared entry of an id; null for an id outside the table.
const ExportEntry* entryOf(quint64 id)
{
    const ExportTable& table = exportTable();
    auto it = table.entries.constFind(id);
    return it == table.entries.constEnd() ? nullptr : &it.value();
}

JSObject* globalOf(ExecState* exec)
{
    return exec->interpreter() ? exec->interpreter()->globalObject() : nullptr;
}

// For the operations that answer with a flag: the entry of the id when the caller has a script
// context and may reach it, with that context; null otherwise (a refusal by the check is logged).
const ExportEntry* entryAnsweringWithAFlag(ScriptableExtension* callerPrincipal, quint64 objId, ExecState** exec)
{
    *exec = execStateOfCaller(callerPrincipal);
    // A missing context and an unknown id both give null without a log line.
    if (!*exec)
        return nullptr;
    const ExportEntry* entry = entryOf(objId);
    if (!entry)
        return nullptr;
    if (!callerMayReach(callerPrincipal, *entry)) {
        warn(xssFailure());
        return nullptr;
    }
    return entry;
}

} // namespace

QVariant ScriptableOperations::callAsFunction(ScriptableExtension* callerPrincipal, quint64 objId, const ArgList& args)
{
    // The function runs in the caller's script context with the caller's global object as this.
    // The context, the entry and the access are checked in that order, each with its own message,
    // before any script runs.
    ExecState* exec = execStateOfCaller(callerPrincipal);
    if (!exec)
        return makeHostException(noContext());
    const ExportEntry* entry = entryOf(objId);
    if (!entry || !entry->object->implementsCall())
        return makeHostException(QStringLiteral("Call on a non-object or non-calleable"));
    if (!callerMayReach(callerPrincipal, *entry))
        return makeHostException(xssFailure());
    EntryScope scope;
    // Objects in the result are shared in the name of the part that owns the function, not of the
    // caller, so later access to them is checked against the owner.
    SharedObjectOwner exporting(entry->owner);
    // Taken out of the entry before the call: script may share or release objects, and a change to
    // the table can invalidate the entry pointer.
    JSObject* function = entry->object;
    const JSValue result = function->call(exec, globalOf(exec), listFromHostArgs(exec, args));
    return completionToHostValue(exec, result);
}

QVariant ScriptableOperations::callAsConstructor(
    ScriptableExtension* callerPrincipal, quint64 objId, const ArgList& args)
{
    ExecState* exec = execStateOfCaller(callerPrincipal);
    if (!exec)
        return makeHostException(noContext());
    const ExportEntry* entry = entryOf(objId);
    if (!entry || !entry->object->implementsConstruct())
        return makeHostException(QStringLiteral("new on a non-constructor"));
    if (!callerMayReach(callerPrincipal, *entry))
        return makeHostException(xssFailure());
    EntryScope scope;
    SharedObjectOwner exporting(entry->owner);
    JSObject* constructor = entry->object;
    JSObject* made = constructor->construct(exec, listFromHostArgs(exec, args));
    // A construction that failed may give null; undefined stands in for it, and
    // completionToHostValue looks at the pending exception before the value.
    return completionToHostValue(exec, made ? JSValue(made) : jsUndefined());
}

QVariant ScriptableOperations::callFunctionReference(
    ScriptableExtension* callerPrincipal, quint64 objId, const QString& f, const ArgList& args)
{
    ExecState* exec = execStateOfCaller(callerPrincipal);
    if (!exec)
        return makeHostException(noContext());
    const ExportEntry* entry = entryOf(objId);
    if (!entry)
        return makeHostException(QStringLiteral("Call with an invalid base"));
    if (!callerMayReach(callerPrincipal, *entry))
        return makeHostException(xssFailure());
    EntryScope scope;
    SharedObjectOwner exporting(entry->owner);
    JSObject* base = entry->object;
    const JSValue member = base->get(exec, Identifier(f));
    JSObject* function = member.getObject();
    if (exec->hadException() || !function || !function->implementsCall()) {
        // Reading the member may have run a getter that threw. The caller gets the general
        // message, and the exception must not stay behind in its context.
        exec->clearException();
        return makeHostException(QStringLiteral("Reference did not resolve to a function"));
    }
    // The base object is passed as this, so the function sees the object it was read from.
    const JSValue result = function->call(exec, base, listFromHostArgs(exec, args));
    return completionToHostValue(exec, result);
}

bool ScriptableOperations::hasProperty(ScriptableExtension* callerPrincipal, quint64 objId, const QString& propName)
{
    ExecState* exec = execStateOfCaller(callerPrincipal);
    if (!exec) {
        // Called for the log line it writes; the variant is dropped because the answer here is a
        // flag.
        makeHostException(noContext());
        return false;
    }
    const ExportEntry* entry = entryOf(objId);
    if (!entry) {
        warn(QStringLiteral("hasProperty on a non-object"));
        return false;
    }
    if (!callerMayReach(callerPrincipal, *entry)) {
        warn(xssFailure());
        return false;
    }
    EntryScope scope;
    return entry->object->hasProperty(exec, Identifier(propName));
}

QVariant ScriptableOperations::get(ScriptableExtension* callerPrincipal, quint64 objId, const QString& propName)
{
    ExecState* exec = execStateOfCaller(callerPrincipal);
    if (!exec)
        return makeHostException(noContext());
    const ExportEntry* entry = entryOf(objId);
    if (!entry)
        return makeHostException(QStringLiteral("get on a non-object"));
    if (!callerMayReach(callerPrincipal, *entry))
        return makeHostException(xssFailure());
    EntryScope scope;
    SharedObjectOwner exporting(entry->owner);
    JSObject* object = entry->object;
    const JSValue value = object->get(exec, Identifier(propName));
    JSObject* function = value.getObject();
    // A function leaves as base and name, not as an object of its own, so a later call still has
    // its base for this. Reading "play" gives a reference to this id and "play", with one more
    // count on this id.
    if (!exec->hadException() && function && function->implementsCall())
        return shareFunctionMember(object, propName, true);
    return completionToHostValue(exec, value);
}

bool ScriptableOperations::put(
    ScriptableExtension* callerPrincipal, quint64 objId, const QString& propName, const QVariant& value)
{
    ExecState* exec = nullptr;
    const ExportEntry* entry = entryAnsweringWithAFlag(callerPrincipal, objId, &exec);
    if (!entry)
        return false;
    EntryScope scope;
    // The value's reference remains with the caller, which releases it after the put.
    entry->object->put(exec, Identifier(propName), fromHostValue(exec, value, false), None);
    if (exec->hadException()) {
        // The exec state is the caller's, so a leftover exception would show up in whatever it
        // runs next.
        exec->clearException();
        return false;
    }
    return true;
}

bool ScriptableOperations::removeProperty(ScriptableExtension* callerPrincipal, quint64 objId, const QString& propName)
{
    ExecState* exec = nullptr;
    const ExportEntry* entry = entryAnsweringWithAFlag(callerPrincipal, objId, &exec);
    if (!entry)
        return false;
    EntryScope scope;
    const bool removed = entry->object->deleteProperty(exec, Identifier(propName));
    if (exec->hadException()) {
        exec->clearException();
        return false;
    }
    return removed;
}

bool ScriptableOperations::enumerateProperties(ScriptableExtension* callerPrincipal, quint64 objId, QStringList* result)
{
    ExecState* exec = nullptr;
    const ExportEntry* entry = entryAnsweringWithAFlag(callerPrincipal, objId, &exec);
    if (!entry)
        return false;
    EntryScope scope;
    // Covers the whole prototype chain, nearest object first. A name that several objects on the
    // chain list is appended once for each of them.
    for (JSObject* at = entry->object; at; at = at->prototype().getObject()) {
        PropertyNameArray names;
        at->getOwnPropertyNames(exec, names, EnumerableOnly);
        for (const Identifier& name : names)
            result->append(name.qstring());
    }
    // True also when nothing was listed; false is kept for a refused or unknown object.
    return true;
}

void ScriptableOperations::acquire(quint64 objId)
{
    ExportTable& table = exportTable();
    auto it = table.entries.find(objId);
    // An id that has left the table is ignored, and the object is not brought back.
    if (it != table.entries.end())
        ++it->count;
}

void ScriptableOperations::release(quint64 objId)
{
    ExportTable& table = exportTable();
    auto it = table.entries.find(objId);
    if (it == table.entries.end())
        return;
    // With a count of 2, the first release leaves 1 and keeps the entry, and the second reaches 0
    // and removes it. An object shared without a reference starts at 0, so its first release
    // removes it.
    if (--it->count > 0)
        return;
    // Read out before the erase ends the iterator. The protection goes last, when neither hash
    // names the object any longer.
    JSObject* object = it->object;
    table.ids.remove(object);
    table.entries.erase(it);
    Collector::unprotect(JSValue(object));
}

// OrvelPartScriptable.

OrvelPartScriptable::OrvelPartScriptable(OrvelPart* part)
    : Vessa::ScriptableExtension(part)
    , m_part(part)
{
}

OrvelPartScriptable::~OrvelPartScriptable() = default;

QVariant OrvelPartScriptable::rootObject()
{
    ScriptProxy* proxy = m_part->jScript();
    if (!proxy)
        return hostNull();
    // Only a component that may reach this part gets its window.
    OrvelPart* requester = partOfCaller(s_rootRequester);
    // When nobody has named a requester through a RootRequest, there is no part to check and the
    // answer is Null.
    if (!requester || !m_part->checkFrameAccess(requester))
        return hostNull();
    ScriptInterpreter* interpreter = proxy->interpreter();
    if (!interpreter)
        return hostNull();
    EntryScope scope;
    SharedObjectOwner exporting(m_part);
    // The window leaves with a reference, which getRootProperty and putRootProperty release when
    // they are done.
    return shareObject(interpreter->globalObject(), true);
}

QVariant OrvelPartScriptable::encloserForKid(ScriptableExtension* kid)
{
    // The way goes from the extension to its part, from there to this part's frame record, and on
    // to the element that embeds it, whose wrapper is returned with a reference.
    auto* child = kid ? qobject_cast<Vessa::ReadOnlyPart*>(kid->parent()) : nullptr;
    ScriptProxy* proxy = m_part->jScript();
    ScriptInterpreter* interpreter = proxy ? proxy->interpreter() : nullptr;
    if (!child || !interpreter)
        return hostNull();
    orvel::ChildFrame* frame = m_part->frame(child);
    if (!frame) {
        warn(QStringLiteral("unable to find frame. Huh?"));
        return hostNull();
    }
    if (!frame->element) {
        warn(QStringLiteral("could not find the part container"));
        return hostNull();
    }
    EntryScope scope;
    SharedObjectOwner exporting(m_part);
    return toHostValue(getDOMNode(interpreter->globalExec(), frame->element.data()), true);
}

QVariant OrvelPartScriptable::evaluateScript(
    ScriptableExtension* callerPrincipal, quint64 contextObjectId, const QString& code, ScriptLanguage language)
{
    if (language != ECMAScript)
        return makeHostException(QStringLiteral("unsupported language"));
    OrvelPart* callingPart = partOfCaller(callerPrincipal);
    if (!callingPart)
        return makeHostException(QStringLiteral("failed to resolve principal"));
    // The context has to be an engine object that is already shared, since its id is looked up in
    // the export table.
    JSObject* context = sharedObjectById(contextObjectId);
    if (!context)
        return makeHostException(QStringLiteral("invalid object"));
    DOM::NodeImpl* node = toNode(JSValue(context));
    if (!node)
        return makeHostException(QStringLiteral("non-Node context"));
    // The code runs in the part of the node's own document, which need not be this part, and that
    // part is the one asked whether the caller may reach it.
    DOM::DocumentImpl* document = node->document();
    OrvelPart* destination = document ? document->part() : nullptr;
    if (destination && destination->checkFrameAccess(callingPart)) {
        // The node becomes this for the code. The script's value is dropped: Null tells the caller
        // only that the code was handed over to run, and a refusal is an exception.
        destination->executeScript(DOM::Node(node), code);
        return hostNull();
    }
    return makeHostException(destination ? xssFailure() : QStringLiteral("failed to resolve destination principal"));
}

bool OrvelPartScriptable::isScriptLanguageSupported(ScriptLanguage language) const
{
    return language == ECMAScript;
}

bool OrvelPartScriptable::setException(ScriptableExtension*, const QString& message)
{
    // The message only reaches the log, and false tells the component that no exception was set.
    warn(QStringLiteral("ignoring: %1").arg(message));
    return false;
}

void OrvelPartScriptable::acquire(quint64 objId)
{
    // Counts in the same export table, so a reference may be taken or released through this
    // extension or through ScriptableOperations with the same effect.
    ScriptableOperations::instance()->acquire(objId);
}

void OrvelPartScriptable::release(quint64 objId)
{
    ScriptableOperations::instance()->release(objId);
}

} // namespace Sarv
