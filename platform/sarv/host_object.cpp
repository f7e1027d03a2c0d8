#include "platform/sarv/host_p.h"

#include "platform/sarv/engine_raw_access_p.h"
#include "platform/sarv/error.h"
#include "platform/sarv/global_object.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"

namespace Sarv {

const char* const hostPointerKey = "\xFF"
                                   "SarvHost";
const char* const prototypeProxyKey = "\xFF"
                                      "SarvPrototypeProxy";

namespace {

JSObject* hostOfTarget(duk_context* ctx, duk_idx_t index)
{
    return hostAt(ctx, index);
}

// The key of a trap as the C++ virtuals want it: an array index (numbers and canonical index strings) or a
// name. Symbols other than the three the traps answer give isSymbol.
struct TrapKey {
    bool isIndex = false;
    bool isSymbol = false;
    unsigned index = 0;
    Identifier name;
};

// The get path has answered symbols before it asks, and says so with noSymbol.
TrapKey trapKey(EngineHeap* heap, duk_context* ctx, duk_idx_t index, bool noSymbol = false)
{
    TrapKey key;
    if (duk_is_number(ctx, index)) {
        const double number = duk_get_number(ctx, index);
        if (number >= 0 && number < 4294967295.0 && number == double(unsigned(number))) {
            key.isIndex = true;
            key.index = unsigned(number);
            return key;
        }
        duk_dup(ctx, index);
        key.name = heap->identifierAt(ctx, -1);
        duk_pop(ctx);
        return key;
    }
    if (!noSymbol && duk_is_symbol(ctx, index)) {
        key.isSymbol = true;
        return key;
    }
    key.name = heap->identifierAt(ctx, index);
    // Only a name that starts with a digit can be an index; most are words.
    const QString& text = key.name.qstring();
    if (text.isEmpty() || text.at(0).unicode() < '0' || text.at(0).unicode() > '9')
        return key;
    bool ok = false;
    const uint32_t value = key.name.toStrictUInt32(&ok);
    if (ok && value != 4294967295u) {
        key.isIndex = true;
        key.index = value;
    }
    return key;
}

JSValue thisValueFor(ExecState& exec, EngineHeap* heap, duk_context* ctx, duk_idx_t index)
{
    // An undefined or null this is the global object, other primitives become objects.
    if (duk_is_undefined(ctx, index) || duk_is_null(ctx, index)) {
        Interpreter* interpreter = exec.interpreter();
        return interpreter ? JSValue(interpreter->globalObject()) : JSValue();
    }
    const JSValue value = heap->toValue(ctx, index);
    return value.isObject() ? value : JSValue(value.toObject(&exec));
}

List argumentsOf(EngineHeap* heap, duk_context* ctx, duk_idx_t array)
{
    List args;
    const duk_size_t length = duk_get_length(ctx, array);
    for (duk_size_t i = 0; i < length; ++i) {
        duk_get_prop_index(ctx, array, duk_uarridx_t(i));
        args.append(heap->toValue(ctx, -1));
        duk_pop(ctx);
    }
    return args;
}

// Pushes the own data property that the string at index key names on holder, read from its target's
// table; false, with nothing pushed, where the table does not hold it so (a global's raw store, a key
// that is no string), which leaves the read to the slot.
bool pushOwnData(duk_context* ctx, JSObject* holder, duk_idx_t key)
{
    const HostData* data = holder->hostData();
    if (!data || data->global || !data->target)
        return false;
    return pushRawOwnValue(ctx, data->target, key) == RawOwnEntry::Data;
}

// ---- Traps: (target, key, receiver) and kin ----

// The one name of the get and set traps that answers the prototype link rather than a property.
const Identifier& protoName()
{
    static const Identifier name("__proto__");
    return name;
}

// What the get trap answers for the key at index keyIndex on host, whose target is target, pushed as one
// value: the trap itself and the engine's read of a layer proxy (sarv_host_get) both come here. The
// engine's read hands over only keys it has seen are no symbols, and says so with noSymbol.
void pushHostGetOf(duk_context* ctx, JSObject* host, void* target, duk_idx_t keyIndex, bool noSymbol)
{
    if (!host) {
        duk_push_undefined(ctx); // a dying object answers undefined
        return;
    }
    // A global variable the script reads is answered from the raw store, without a name or a virtual.
    if (JSGlobalObject* global = host->hostData()->global) {
        if (global->pushOwnValueForScript(ctx, keyIndex))
            return;
    }
    HostCallFrame frame(ctx);
    EngineHeap* heap = frame.heap;
    if (!noSymbol && duk_is_symbol(ctx, keyIndex)) {
        switch (heap->wellKnownSymbol(duk_get_heapptr(ctx, keyIndex))) {
        case EngineHeap::ToPrimitiveSymbol:
            duk_push_heap_stash(ctx);
            duk_get_prop_index(ctx, -1, ToPrimitiveFunction);
            duk_remove(ctx, -2);
            return;
        case EngineHeap::ToStringTagSymbol:
            EngineHeap::pushString(ctx, host->className().qstring());
            return;
        case EngineHeap::HasInstanceSymbol:
            // Without an instance test the engine's own TypeError stands.
            if (!host->implementsHasInstance() && !host->implementsCall()) {
                duk_push_undefined(ctx);
                return;
            }
            duk_push_heap_stash(ctx);
            duk_get_prop_index(ctx, -1, HasInstanceFunction);
            duk_remove(ctx, -2);
            return;
        case EngineHeap::NoSymbol:
            duk_push_heapptr(ctx, target);
            duk_dup(ctx, keyIndex);
            duk_get_prop(ctx, -2);
            duk_remove(ctx, -2);
            return;
        }
    }
    const TrapKey key = trapKey(heap, ctx, keyIndex, true);
    JSValue result;
    if (key.isIndex) {
        result = host->get(&frame.exec, key.index);
    } else if (key.name == protoName()) {
        result = host->prototype();
    } else {
        // What get by name answers, but a plain data property found in an own map (a method a prototype
        // keeps once made, a script's expando) goes from its holder's target straight to the engine,
        // without a handle and the pin it would take.
        PropertySlot slot;
        if (host->getPropertySlot(&frame.exec, key.name, slot)) {
            if (slot.isOwnData() && !frame.exec.hadException() && pushOwnData(ctx, slot.slotBase(), keyIndex))
                return;
            if (slot.isObjectEntry() && !frame.exec.hadException()) {
                JSObject* object = slot.getObject(&frame.exec);
                frame.rethrowPending(ctx);
                if (!object)
                    duk_push_null(ctx);
                else if (void* pointer = object->engineObject())
                    duk_push_heapptr(ctx, pointer);
                else
                    duk_push_undefined(ctx); // a host object already finalized
                return;
            }
            result = slot.getValue(&frame.exec, host, key.name);
        }
    }
    frame.rethrowPending(ctx);
    heap->push(ctx, result);
}

duk_ret_t trapGet(duk_context* ctx)
{
    pushHostGetOf(ctx, hostOfTarget(ctx, 0), duk_get_heapptr(ctx, 0), 1, false);
    return 1;
}

// What the set trap does for the key at index keyIndex and the value at index valueIndex on host, whose
// target sits at index targetIndex: the trap itself and the engine's write to a layer proxy
// (sarv_host_put) both come here. It always succeeds: read-only names are ignored silently, in strict code
// too. The engine's write hands over only keys it has seen are no symbols, and says so with noSymbol.
void hostPutOf(
    duk_context* ctx, JSObject* host, duk_idx_t targetIndex, duk_idx_t keyIndex, duk_idx_t valueIndex, bool noSymbol)
{
    if (!host)
        return;
    // A global variable the script assigns is written into the raw store, without a name or a virtual.
    if (JSGlobalObject* global = host->hostData()->global) {
        if (global->assignOwnValueForScript(ctx, keyIndex, valueIndex))
            return;
    }
    HostCallFrame frame(ctx);
    EngineHeap* heap = frame.heap;
    if (!noSymbol && duk_is_symbol(ctx, keyIndex)) {
        duk_dup(ctx, keyIndex);
        duk_dup(ctx, valueIndex);
        duk_put_prop(ctx, targetIndex);
        return;
    }
    // Symbols have been answered above, or were never handed over.
    const TrapKey key = trapKey(heap, ctx, keyIndex, true);
    const JSValue value = heap->toValue(ctx, valueIndex);
    if (!key.isIndex && key.name == protoName()) {
        if (value.isObject() || value.isNull())
            host->setPrototype(&frame.exec, value);
    } else if (key.isIndex) {
        host->put(&frame.exec, key.index, value);
    } else {
        host->put(&frame.exec, key.name, value);
    }
    frame.rethrowPending(ctx);
}

duk_ret_t trapSet(duk_context* ctx)
{
    hostPutOf(ctx, hostOfTarget(ctx, 0), 0, 1, 2, false);
    duk_push_true(ctx);
    return 1;
}

// has and deleteProperty: a boolean question to the host object, symbols answered by the target.
template <class ByIndex, class ByName, class OnTarget>
duk_ret_t askHost(duk_context* ctx, bool whenDying, ByIndex byIndex, ByName byName, OnTarget onTarget)
{
    JSObject* host = hostOfTarget(ctx, 0);
    if (!host) {
        duk_push_boolean(ctx, whenDying);
        return 1;
    }
    HostCallFrame frame(ctx);
    if (duk_is_symbol(ctx, 1)) {
        duk_push_boolean(ctx, onTarget(ctx));
        return 1;
    }
    const TrapKey key = trapKey(frame.heap, ctx, 1);
    const bool answer = key.isIndex ? byIndex(host, &frame.exec, key.index) : byName(host, &frame.exec, key.name);
    frame.rethrowPending(ctx);
    duk_push_boolean(ctx, answer);
    return 1;
}

// Whether the key at index names a live entry of the global's raw store: the question the engine asks
// before each read or write of a global variable, answered without making a name. Symbols, and strings
// that may be array indices (which go to the index virtuals), are left to the full path.
bool rawStoreHas(JSGlobalObject* global, duk_context* ctx, duk_idx_t index)
{
    void* reader = global->rawReader();
    if (!reader || !duk_is_string(ctx, index) || duk_is_symbol(ctx, index))
        return false;
    duk_size_t length = 0;
    const char* bytes = duk_get_lstring(ctx, index, &length);
    if (!bytes || !length || (bytes[0] >= '0' && bytes[0] <= '9'))
        return false;
    if (pushRawOwnValue(ctx, global->engineObject(), index) != RawOwnEntry::Data)
        return false;
    EngineHeap* heap = EngineHeap::current();
    const bool present = !(duk_is_object(ctx, -1) && heap && duk_get_heapptr(ctx, -1) == heap->tombstone());
    duk_pop(ctx);
    return present;
}

duk_ret_t trapHas(duk_context* ctx)
{
    if (JSObject* host = hostOfTarget(ctx, 0)) {
        JSGlobalObject* global = host->hostData()->global;
        if (global && rawStoreHas(global, ctx, 1)) {
            duk_push_true(ctx);
            return 1;
        }
    }
    return askHost(
        ctx, false, [](JSObject* host, ExecState* exec, unsigned index) { return host->hasProperty(exec, index); },
        [](JSObject* host, ExecState* exec, const Identifier& name) {
            if (JSGlobalObject* global = host->hostData()->global)
                return global->hasForScript(exec, name);
            return host->hasProperty(exec, name);
        },
        [](duk_context* ctx) { return bool(duk_has_prop(ctx, 0)); });
}

duk_ret_t trapDelete(duk_context* ctx)
{
    // False makes the engine throw its TypeError in strict code.
    return askHost(
        ctx, true, [](JSObject* host, ExecState* exec, unsigned index) { return host->deleteProperty(exec, index); },
        [](JSObject* host, ExecState* exec, const Identifier& name) { return host->deleteProperty(exec, name); },
        [](duk_context* ctx) { return bool(duk_del_prop(ctx, 0)); });
}

duk_ret_t trapOwnKeys(duk_context* ctx)
{
    JSObject* host = hostOfTarget(ctx, 0);
    duk_push_array(ctx);
    if (!host)
        return 1;
    HostCallFrame frame(ctx);
    PropertyNameArray all;
    host->getOwnPropertyNames(&frame.exec, all, IncludeDontEnum);
    frame.rethrowPending(ctx);
    PropertyNameArray enumerable;
    host->getOwnPropertyNames(&frame.exec, enumerable, EnumerableOnly);
    frame.rethrowPending(ctx);
    HostData* data = host->hostData();
    const duk_idx_t result = duk_get_top_index(ctx);
    duk_uarridx_t at = 0;
    for (const Identifier& name : all) {
        if (name.isHidden())
            continue;
        // The engine lists only names the target has, so names that live in tables or come from the
        // object get a stand-in there; lookups never see it.
        const bool isEnumerable = enumerable.contains(name);
        if (!data->own.contains(name.rep())) {
            auto placeholder = data->placeholders.find(name.rep());
            if (placeholder == data->placeholders.end() || placeholder.value() != isEnumerable) {
                EngineHeap::pushKey(ctx, name);
                duk_push_heap_stash(ctx);
                duk_get_prop_index(ctx, -1, PlaceholderValue);
                duk_remove(ctx, -2);
                duk_def_prop(ctx, 0,
                    DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_SET_CONFIGURABLE
                        | (isEnumerable ? DUK_DEFPROP_SET_ENUMERABLE : DUK_DEFPROP_CLEAR_ENUMERABLE)
                        | DUK_DEFPROP_FORCE);
                data->placeholders.insert(name.rep(), isEnumerable);
            }
        }
        EngineHeap::pushKey(ctx, name);
        duk_put_prop_index(ctx, result, at++);
    }
    return 1;
}

duk_ret_t trapApply(duk_context* ctx)
{
    // (target, thisArgument, argumentsArray)
    JSObject* host = hostOfTarget(ctx, 0);
    if (!host)
        return 0;
    HostCallFrame frame(ctx);
    const JSValue thisValue = thisValueFor(frame.exec, frame.heap, ctx, 1);
    const List args = argumentsOf(frame.heap, ctx, 2);
    const JSValue result = host->callAsFunction(&frame.exec, thisValue.getObject(), args);
    frame.rethrowPending(ctx);
    frame.heap->push(ctx, result);
    return 1;
}

duk_ret_t constructHost(duk_context* ctx, JSObject* host, const List& args)
{
    HostCallFrame frame(ctx);
    if (!host->implementsConstruct()) {
        throwError(
            &frame.exec, TypeError, UString(host->className().qstring() + QLatin1String(" is not a constructor")));
        frame.rethrowPending(ctx);
        return 0;
    }
    JSObject* object = host->construct(&frame.exec, args);
    frame.rethrowPending(ctx);
    if (!object) {
        throwError(&frame.exec, TypeError, UString("the constructor made no object"));
        frame.rethrowPending(ctx);
    }
    frame.heap->push(ctx, JSValue(object));
    return 1;
}

duk_ret_t trapConstruct(duk_context* ctx)
{
    // (target, argumentsArray, newTarget)
    JSObject* host = hostOfTarget(ctx, 0);
    if (!host)
        return 0;
    EntryScope scope;
    const List args = argumentsOf(EngineHeap::current(), ctx, 1);
    return constructHost(ctx, host, args);
}

// The plain function face: one trampoline for calls and constructions.
duk_ret_t plainFunctionTrampoline(duk_context* ctx)
{
    duk_push_current_function(ctx);
    JSObject* host = hostAt(ctx, -1);
    duk_pop(ctx);
    if (!host)
        return 0;
    EngineHeap* heap = EngineHeap::current();
    const duk_idx_t count = duk_get_top(ctx);
    if (duk_is_constructor_call(ctx)) {
        EntryScope scope;
        List args;
        for (duk_idx_t i = 0; i < count; ++i)
            args.append(heap->toValue(ctx, i));
        return constructHost(ctx, host, args);
    }
    HostCallFrame frame(ctx);
    // Every method call of a page comes here: the arguments move into the list, which holds a few in
    // itself and takes more in one allocation.
    List args;
    args.reserve(int(count));
    for (duk_idx_t i = 0; i < count; ++i)
        args.append(heap->toValue(ctx, i));
    // A host object as this (a method called on a wrapper, the common case) is held by the call itself.
    duk_push_this(ctx);
    JSObject* thisObject = hostAt(ctx, -1);
    JSValue thisValue;
    if (!thisObject) {
        thisValue = thisValueFor(frame.exec, heap, ctx, -1);
        thisObject = thisValue.getObject();
    }
    duk_pop(ctx);
    const JSValue result = host->callAsFunction(&frame.exec, thisObject, args);
    frame.rethrowPending(ctx);
    heap->push(ctx, result);
    return 1;
}

// The shared answer to Symbol.toPrimitive: (hint), this = the host object.
duk_ret_t hostToPrimitive(duk_context* ctx)
{
    duk_push_this(ctx);
    JSObject* host = hostAt(ctx, -1);
    if (!host)
        return 0;
    HostCallFrame frame(ctx);
    const QString hint = EngineHeap::getString(ctx, 0);
    const JSType type = hint == QLatin1String("number") ? NumberType
        : hint == QLatin1String("string")               ? StringType
                                                        : UnspecifiedType;
    JSValue result = host->toPrimitive(&frame.exec, type);
    frame.rethrowPending(ctx);
    if (result.isObject()) {
        throwError(&frame.exec, TypeError, UString("cannot convert the object to a primitive value"));
        frame.rethrowPending(ctx);
    }
    frame.heap->push(ctx, result);
    return 1;
}

// The shared answer to Symbol.hasInstance: (value), this = the host constructor.
duk_ret_t hostHasInstance(duk_context* ctx)
{
    duk_push_this(ctx);
    JSObject* host = hostAt(ctx, -1);
    if (!host)
        return 0;
    HostCallFrame frame(ctx);
    const bool result = host->hasInstance(&frame.exec, frame.heap->toValue(ctx, 0));
    frame.rethrowPending(ctx);
    duk_push_boolean(ctx, result);
    return 1;
}

// The finalizer on each target. Targets are reachable only through their proxies, so it runs once the
// script face is gone (or when the heap ends). It clears the pointer first: a trap that still reaches the
// dying object answers undefined.
duk_ret_t finalizeHost(duk_context* ctx)
{
    JSObject* host = hostAt(ctx, 0);
    // An object inheriting from a host object finds the finalizer through its chain; it is not the host.
    if (!host || host->hostData()->target != duk_get_heapptr(ctx, 0))
        return 0;
    duk_memory_functions functions;
    duk_get_memory_functions(ctx, &functions);
    auto* heap = static_cast<EngineHeap*>(functions.udata);
    EngineHeap::unmarkHostTarget(duk_get_heapptr(ctx, 0));
    if (!setRawOwnPointer(ctx, duk_get_heapptr(ctx, 0), heap->hostKeyString(), nullptr)) {
        duk_push_pointer(ctx, nullptr);
        duk_put_prop_string(ctx, 0, hostPointerKey);
    }
    heap->hostFinalized();
    HostData* data = host->hostData();
    data->finalized = true;
    data->target = nullptr;
    JSObjectAccess::engineObject(host) = nullptr;
    // C++ may still hold it at shutdown, or while it releases the last pin; it goes with that pin.
    if (!JSObjectAccess::pins(host) && !JSObjectAccess::anchors(host))
        delete host;
    return 0;
}

void pushHandler(duk_context* ctx, bool callable)
{
    duk_push_object(ctx);
    const struct {
        const char* name;
        duk_c_function function;
    } traps[] = {
        {"has", &trapHas},
        {"get", &trapGet},
        {"set", &trapSet},
        {"deleteProperty", &trapDelete},
        {"ownKeys", &trapOwnKeys},
    };
    // The engine calls each trap with exactly its arguments: taken as they come, they need no adjusting of
    // the stack on every call.
    for (const auto& trap : traps) {
        duk_push_c_function(ctx, trap.function, DUK_VARARGS);
        duk_put_prop_string(ctx, -2, trap.name);
    }
    if (callable) {
        duk_push_c_function(ctx, &trapApply, 3);
        duk_put_prop_string(ctx, -2, "apply");
        duk_push_c_function(ctx, &trapConstruct, 3);
        duk_put_prop_string(ctx, -2, "construct");
    }
}

// The host of a proxy's target that the engine hands over itself: its block knows its host while it lives.
JSObject* hostOfHandedTarget(void* target)
{
    JSObject* host = target ? EngineHeap::markedHost(target) : nullptr;
    return host && host->hostData()->target == target ? host : nullptr;
}

} // namespace

void pushHostGet(duk_context* ctx, void* target, duk_idx_t key)
{
    pushHostGetOf(ctx, hostOfHandedTarget(target), target, key, true);
}

void hostPut(duk_context* ctx, void* target, duk_idx_t targetIndex, duk_idx_t key, duk_idx_t value)
{
    hostPutOf(ctx, hostOfHandedTarget(target), targetIndex, key, value, true);
}

namespace {
quintptr* s_hostCallSlot = nullptr;
HostCallFrame* s_innermostFrame = nullptr;
} // namespace

ExecState* ExecState::innermostHostCall()
{
    return s_innermostFrame ? &s_innermostFrame->exec : nullptr;
}

void Interpreter::setHostCallSlot(quintptr* slot)
{
    s_hostCallSlot = slot;
}

quintptr* Interpreter::hostCallSlot()
{
    return s_hostCallSlot;
}

HostCallFrame::HostCallFrame(duk_context* ctx)
    : heap(EngineHeap::current())
    , entry(heap, ctx)
    , exec(interpreterFor(ctx), ctx)
    , outer(s_innermostFrame)
{
    s_innermostFrame = this;
    if (s_hostCallSlot) {
        outerTag = *s_hostCallSlot;
        *s_hostCallSlot = exec.interpreter() ? exec.interpreter()->hostCallTag() : 0;
    }
}

HostCallFrame::~HostCallFrame()
{
    // Also when an engine error unwinds the call: the engine throws C++ exceptions.
    if (s_hostCallSlot)
        *s_hostCallSlot = outerTag;
    s_innermostFrame = outer;
}

void HostCallFrame::rethrowPending(duk_context* ctx)
{
    if (!exec.hadException())
        return;
    heap->push(ctx, exec.exception());
    exec.clearException();
    duk_throw(ctx);
}

JSObject* hostAt(duk_context* ctx, duk_idx_t index)
{
    if (!duk_is_object(ctx, index))
        return nullptr;
    EngineHeap* heap = EngineHeap::current();
    void* pointer = duk_get_heapptr(ctx, index);
    JSObject* host = nullptr;
    if (heap) {
        // This runs in every trap and every conversion of an object, so no property is read: the block of
        // a target (of the function, for the plain face) knows its host until the finalizer has run, and a
        // proxy is known by its target.
        host = EngineHeap::markedHost(pointer);
        if (!host) {
            if (void* target = rawProxyTarget(pointer))
                host = EngineHeap::markedHost(target);
        }
    } else {
        duk_get_prop_string(ctx, index, hostPointerKey);
        host = static_cast<JSObject*>(duk_get_pointer(ctx, -1));
        duk_pop(ctx);
    }
    if (!host)
        return nullptr;
    // The key is inherited by objects made with a host object as prototype; they are not that object.
    if (pointer != JSObjectAccess::engineObject(host) && pointer != host->hostData()->target)
        return nullptr;
    return host;
}

void pushPrototypeLink(duk_context* ctx, const JSValue& prototype)
{
    pushPrototypeLink(ctx, prototype.getObject());
}

void pushPrototypeLink(duk_context* ctx, JSObject* object)
{
    if (!object || !object->engineObject()) {
        // The engine's "no prototype" is undefined here; it refuses null with an error no one would catch.
        duk_push_undefined(ctx);
        return;
    }
    HostData* data = object->hostData();
    if (data && data->exotic() && data->target) {
        duk_push_heapptr(ctx, data->target);
        // Instances link to the target and reach the host object through it, also once nothing else
        // holds the proxy (the global that cached the prototype was cleared for a new page): the
        // target keeps its proxy, so the host object's engine object lives as long as its target.
        if (!data->targetKeepsProxy) {
            duk_push_heapptr(ctx, object->engineObject());
            duk_put_prop_string(ctx, -2, prototypeProxyKey);
            data->targetKeepsProxy = true;
        }
    } else {
        duk_push_heapptr(ctx, object->engineObject());
    }
}

JSObject::JSObject(const JSValue& prototype, ObjectFace face)
    : JSObject(prototype.getObject(), face)
{
}

JSObject::JSObject(JSObject* prototype, ObjectFace face)
    : m_hasHost(true)
{
    assertGuiThread();
    EngineHeap* heap = EngineHeap::instance();
    duk_context* ctx = heap->base();
    m_host.face = face;
    {
        const HostBlocks hostBlocks(heap);
        if (face == ObjectFace::Exotic)
            duk_push_bare_object(ctx);
        else
            duk_push_c_function(ctx, &plainFunctionTrampoline, DUK_VARARGS);
        const duk_idx_t target = duk_get_top_index(ctx);
        pushPrototypeLink(ctx, prototype);
        duk_set_prototype(ctx, target);
        // Every host object is made here, wrappers by the thousand: the records go straight into the fresh
        // target's table, and the finalizer and handlers come from the heap rather than from stash lookups.
        defineHostRecords(ctx, target, heap->hostKeyString(), this, heap->hostFinalizer());
        m_host.target = duk_get_heapptr(ctx, target);
        EngineHeap::markHostTarget(m_host.target, this);
        if (face != ObjectFace::PlainFunction) {
            duk_push_heapptr(ctx, heap->proxyHandler(face == ObjectFace::ExoticCallable));
            duk_push_proxy(ctx, 0);
        }
    }
    m_engineObject = duk_get_heapptr(ctx, -1);
    heap->hostCreated();
    heap->anchor(ctx, -1, this);
    duk_pop(ctx);
}

void EngineHeap::setUpHostSupport()
{
    duk_context* ctx = m_base;
    duk_push_heap_stash(ctx);
    pushHandler(ctx, false);
    m_proxyHandlers[0] = duk_get_heapptr(ctx, -1);
    duk_put_prop_index(ctx, -2, PlainHandler);
    pushHandler(ctx, true);
    m_proxyHandlers[1] = duk_get_heapptr(ctx, -1);
    duk_put_prop_index(ctx, -2, CallableHandler);
    setHostProxyHandlers(m_proxyHandlers[0], m_proxyHandlers[1]);
    duk_push_c_function(ctx, &finalizeHost, 2);
    m_hostFinalizer = duk_get_heapptr(ctx, -1);
    duk_put_prop_index(ctx, -2, HostFinalizer);
    duk_push_c_function(ctx, &hostToPrimitive, 1);
    duk_put_prop_index(ctx, -2, ToPrimitiveFunction);
    duk_push_c_function(ctx, &hostHasInstance, 1);
    duk_put_prop_index(ctx, -2, HasInstanceFunction);
    // The stand-in value of placeholders: one object no script ever gets.
    duk_push_bare_object(ctx);
    duk_put_prop_index(ctx, -2, PlaceholderValue);
    duk_push_array(ctx);
    duk_put_prop_index(ctx, -2, KeyArray);
    duk_push_bare_object(ctx);
    m_tombstone = duk_get_heapptr(ctx, -1);
    duk_put_prop_index(ctx, -2, TombstoneValue);
    duk_push_array(ctx);
    duk_put_prop_index(ctx, -2, CachedKeyArray);
    duk_push_string(ctx, hostPointerKey);
    m_hostKeyString = duk_get_heapptr(ctx, -1);
    duk_put_prop_index(ctx, -2, HostKeyString);
    // The engine keys its well-known symbols as interned strings, so the get trap compares addresses.
    duk_eval_string(ctx, "[Symbol.toPrimitive, Symbol.toStringTag, Symbol.hasInstance]");
    for (int i = 0; i < 3; ++i) {
        duk_get_prop_index(ctx, -1, duk_uarridx_t(i));
        m_symbols[i] = duk_get_heapptr(ctx, -1);
        duk_pop(ctx);
    }
    duk_put_prop_index(ctx, -2, WellKnownSymbols);
    duk_pop(ctx);
}

EngineHeap::WellKnown EngineHeap::wellKnownSymbol(void* key) const
{
    if (key == m_symbols[0])
        return ToPrimitiveSymbol;
    if (key == m_symbols[1])
        return ToStringTagSymbol;
    if (key == m_symbols[2])
        return HasInstanceSymbol;
    return NoSymbol;
}

Identifier EngineHeap::identifierAt(duk_context* ctx, duk_idx_t index)
{
    void* string = duk_get_heapptr(ctx, index);
    KeyMemo& memo = m_keyMemo[(reinterpret_cast<quintptr>(string) >> 4) & (keyMemoSize - 1)];
    if (string && memo.string == string)
        return memo.name;
    const auto pinned = m_pinnedKeys.constFind(string);
    if (pinned != m_pinnedKeys.constEnd()) {
        memo.string = string;
        memo.name = pinned.value();
        return pinned.value();
    }
    duk_size_t length = 0;
    const char* bytes = duk_get_lstring(ctx, index, &length);
    if (!bytes)
        return Identifier(UString(duk_to_string(ctx, index)));
    const auto cached = m_keyCache.constFind(string);
    if (cached != m_keyCache.constEnd()) {
        memo.string = string;
        memo.name = cached.value();
        return cached.value();
    }
    // A script walking o['k' + i] meets ever new names; the cache starts over rather than grow.
    duk_push_heap_stash(m_base);
    duk_get_prop_index(m_base, -1, CachedKeyArray);
    if (m_keyCache.size() >= keyCacheLimit) {
        for (KeyMemo& entry : m_keyMemo)
            entry.string = nullptr;
        m_keyCache.clear();
        m_cachedKeyStrings.clear();
        m_cachedKeyCount = 0;
        duk_set_length(m_base, -1, 0);
    }
    const Identifier name(fromEngineBytes(bytes, length));
    m_keyCache.insert(string, name);
    memo.string = string;
    memo.name = name;
    duk_push_heapptr(m_base, string);
    duk_put_prop_index(m_base, -2, duk_uarridx_t(m_cachedKeyCount++));
    duk_pop_2(m_base);
    m_cachedKeyStrings.insert(name.rep(), string);
    return name;
}

void EngineHeap::pinKey(const Identifier& name)
{
    if (name.isHidden() || m_pinnedNames.contains(name.rep()))
        return;
    duk_context* ctx = m_base;
    duk_push_heap_stash(ctx);
    duk_get_prop_index(ctx, -1, KeyArray);
    pushKey(ctx, name);
    void* string = duk_get_heapptr(ctx, -1);
    m_pinnedKeys.insert(string, name);
    duk_put_prop_index(ctx, -2, duk_uarridx_t(m_keyCount++));
    duk_pop_2(ctx);
    m_pinnedNames.insert(name.rep(), string);
}

} // namespace Sarv
