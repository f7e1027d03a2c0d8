#include "platform/sarv/object.h"

#include "core/small_block_pool.h"
#include "platform/sarv/engine_call_p.h"
#include "platform/sarv/engine_raw_access_p.h"
#include "platform/sarv/error.h"
#include "platform/sarv/global_object.h"
#include "platform/sarv/host_p.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"
#include "platform/sarv/lookup.h"

namespace Sarv {

duk_uint_t definitionFlags(int attr)
{
    duk_uint_t flags = DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_HAVE_WRITABLE | DUK_DEFPROP_HAVE_ENUMERABLE
        | DUK_DEFPROP_HAVE_CONFIGURABLE;
    if (!(attr & ReadOnly))
        flags |= DUK_DEFPROP_WRITABLE;
    if (!(attr & DontEnum))
        flags |= DUK_DEFPROP_ENUMERABLE;
    if (!(attr & DontDelete))
        flags |= DUK_DEFPROP_CONFIGURABLE;
    if (attr & Internal)
        flags |= DUK_DEFPROP_FORCE;
    return flags;
}

void setAccessorSlot(PropertySlot& slot, JSObject* base, const JSValue& getter)
{
    if (getter.isObject())
        slot.setGetterSlot(base, getter.getObject());
    else
        slot.setUndefined(base);
}

const ClassInfo JSObject::info = {"Object", nullptr, nullptr, nullptr};

JSObject::JSObject() = default;

// Under the address sanitizer objects are heap blocks, so that its leak and use-after-free checks see them.
void* JSObject::operator new(std::size_t size)
{
#ifdef __SANITIZE_ADDRESS__
    return ::operator new(size);
#else
    return hostPool().allocate(size);
#endif
}

void JSObject::operator delete(void* block)
{
#ifdef __SANITIZE_ADDRESS__
    ::operator delete(block);
#else
    hostPool().free(block);
#endif
}

JSObject::~JSObject()
{
    Q_ASSERT(m_pins == 0);
}

const ClassInfo* JSObject::classInfo() const
{
    return &info;
}

UString JSObject::className() const
{
    const ClassInfo* info = classInfo();
    return UString(info ? info->className : "Object");
}

bool JSObject::inherits(const ClassInfo* wanted) const
{
    for (const ClassInfo* info = classInfo(); info; info = info->parentClass) {
        if (info == wanted)
            return true;
    }
    return false;
}

void JSObject::pinFirst()
{
    EngineHeap* heap = EngineHeap::current();
    if (heap && m_engineObject)
        heap->pinObject(this);
}

void JSObject::unpinLast()
{
    EngineHeap* heap = EngineHeap::current();
    if (heap && m_pinSlot >= 0) {
        // The pin may be the engine's last reference: its release can finalize this object at once, and
        // the finalizer must leave the deleting to the line below, which runs after it.
        ++m_anchors;
        heap->unpinObject(this);
        --m_anchors;
    }
    // A live host object that C++ stops pinning stays the engine's, as nearly every one does.
    if (!m_hasHost || m_host.finalized)
        EngineHeap::releaseIfUnreferenced(this); // may delete this
    EngineHeap::destroyIfIdle();
}

JSValue JSObject::prototype() const
{
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !m_engineObject)
        return jsNull();
    EntryScope scope;
    duk_context* ctx = heap->base();
    // A host object's link is on its target; the proxy's own stays null.
    duk_push_heapptr(ctx, m_hasHost ? m_host.target : m_engineObject);
    duk_get_prototype(ctx, -1);
    JSValue result = duk_is_object(ctx, -1) ? heap->toValue(ctx, -1) : jsNull();
    duk_pop_2(ctx);
    return result;
}

void JSObject::setPrototype(ExecState* exec, const JSValue& prototype)
{
    EngineCall engine(exec);
    if (!engine.ready(this))
        return;
    if (!prototype.isObject() && !prototype.isNull())
        return;
    for (JSValue link = prototype; link.isObject(); link = link.getObject()->prototype()) {
        if (link.getObject() == this) {
            throwError(exec, TypeError, UString("cyclic prototype value"));
            return;
        }
    }
    duk_context* ctx = engine.ctx;
    if (m_hasHost) {
        // Host targets link to their prototypes' targets, so the engine's instanceof walk over targets
        // reaches Object.prototype.
        duk_push_heapptr(ctx, m_host.target);
        pushPrototypeLink(ctx, prototype);
    } else {
        duk_push_heapptr(ctx, m_engineObject);
        if (prototype.isNull())
            duk_push_undefined(ctx);
        else
            engine.heap->push(ctx, prototype);
    }
    duk_set_prototype(ctx, -2);
    duk_pop(ctx);
}

namespace {

// Runs fn(ctx, heap) as a protected operation with this object pushed first; fn leaves one value.
template <class Fn>
JSValue onObject(ExecState* exec, const JSObject* object, Fn&& fn, const JSValue& fallback = JSValue())
{
    EngineCall engine(exec);
    if (!engine.ready(object))
        return fallback;
    void* self = object->engineObject();
    EngineHeap* heap = engine.heap;
    return engine.value(
        exec,
        [&](duk_context* ctx) {
            duk_push_heapptr(ctx, self);
            return fn(ctx, heap);
        },
        fallback);
}

} // namespace

namespace {

JSValue nativeGet(ExecState* exec, const JSObject* self, const Identifier& name)
{
    return onObject(exec, self, [&](duk_context* ctx, EngineHeap*) {
        EngineHeap::pushKey(ctx, name);
        duk_get_prop(ctx, -2);
        return duk_ret_t(1);
    });
}

JSValue nativeGet(ExecState* exec, const JSObject* self, unsigned index)
{
    return onObject(exec, self, [&](duk_context* ctx, EngineHeap*) {
        duk_get_prop_index(ctx, -1, duk_uarridx_t(index));
        return duk_ret_t(1);
    });
}

void nativePut(ExecState* exec, JSObject* self, const Identifier& name, const JSValue& value, int attr)
{
    onObject(exec, self, [&](duk_context* ctx, EngineHeap* heap) {
        EngineHeap::pushKey(ctx, name);
        heap->push(ctx, value);
        if (attr == None)
            duk_put_prop(ctx, -3);
        else
            duk_def_prop(ctx, -3, definitionFlags(attr));
        return duk_ret_t(0);
    });
}

void nativePut(ExecState* exec, JSObject* self, unsigned index, const JSValue& value, int attr)
{
    if (attr != None) {
        nativePut(exec, self, Identifier::from(index), value, attr);
        return;
    }
    onObject(exec, self, [&](duk_context* ctx, EngineHeap* heap) {
        heap->push(ctx, value);
        duk_put_prop_index(ctx, -2, duk_uarridx_t(index));
        return duk_ret_t(0);
    });
}

bool nativeHasProperty(ExecState* exec, const JSObject* self, const Identifier& name)
{
    return onObject(exec, self, [&](duk_context* ctx, EngineHeap*) {
        EngineHeap::pushKey(ctx, name);
        duk_push_boolean(ctx, duk_has_prop(ctx, -2));
        return duk_ret_t(1);
    }).getBoolean();
}

bool nativeDeleteProperty(ExecState* exec, JSObject* self, const Identifier& name)
{
    return onObject(exec, self, [&](duk_context* ctx, EngineHeap*) {
        // The engine's C interface deletes as strict code does, throwing for a property that cannot go;
        // C++ callers get false for it, as sloppy script does.
        EngineHeap::pushKey(ctx, name);
        duk_get_prop_desc(ctx, -2, 0);
        bool deletable = true;
        if (duk_is_object(ctx, -1)) {
            duk_get_prop_string(ctx, -1, "configurable");
            deletable = duk_to_boolean(ctx, -1);
            duk_pop(ctx);
        }
        duk_pop(ctx);
        if (deletable) {
            EngineHeap::pushKey(ctx, name);
            duk_del_prop(ctx, -2);
        }
        duk_push_boolean(ctx, deletable);
        return duk_ret_t(1);
    }).getBoolean();
}

} // namespace

namespace {

bool isExoticHost(const JSObject* object)
{
    const HostData* data = object->hostData();
    return data && data->exotic();
}

// The engine object that holds an object's own properties and hidden slots: a host object's target, or
// the object itself.
void* storageOf(const JSObject* object)
{
    const HostData* data = object->hostData();
    if (data)
        return data->target;
    return object->engineObject();
}

// Pushes the own descriptor of name on the object at index, or undefined. No script runs: the engine has
// no descriptor trap for proxies.
void pushOwnDescriptor(duk_context* ctx, duk_idx_t index, const Identifier& name)
{
    index = duk_normalize_index(ctx, index);
    EngineHeap::pushKey(ctx, name);
    duk_get_prop_desc(ctx, index, 0);
}

// The value of the own data property name of the engine object storage, or undefined.
JSValue ownValue(EngineHeap* heap, void* storage, const Identifier& name)
{
    EntryScope scope;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, storage);
    pushOwnDescriptor(ctx, -1, name);
    JSValue result;
    if (duk_is_object(ctx, -1)) {
        duk_get_prop_string(ctx, -1, "value");
        result = heap->toValue(ctx, -1);
        duk_pop(ctx);
    }
    duk_pop_2(ctx);
    return result;
}

// Defines the key and value on top of the stack on the target below them. Stored writable and configurable:
// the layer enforces ReadOnly and DontDelete itself, so that the engine's checks of proxies against their
// targets never object.
void defineOnTarget(duk_context* ctx, int attr)
{
    duk_def_prop(ctx, -3,
        DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_SET_CONFIGURABLE
            | ((attr & DontEnum) ? DUK_DEFPROP_CLEAR_ENUMERABLE : DUK_DEFPROP_SET_ENUMERABLE) | DUK_DEFPROP_FORCE);
}

// The own property of a script object as a slot: accessors as getter slots, data as value slots.
bool nativeOwnSlot(const JSObject* object, const Identifier& name, PropertySlot& slot)
{
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !object->engineObject())
        return false;
    EntryScope scope;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, object->engineObject());
    pushOwnDescriptor(ctx, -1, name);
    bool found = false;
    if (duk_is_object(ctx, -1)) {
        found = true;
        JSObject* self = const_cast<JSObject*>(object);
        if (duk_has_prop_string(ctx, -1, "get") || duk_has_prop_string(ctx, -1, "set")) {
            duk_get_prop_string(ctx, -1, "get");
            const JSValue getter = heap->toValue(ctx, -1);
            duk_pop(ctx);
            setAccessorSlot(slot, self, getter);
        } else {
            duk_get_prop_string(ctx, -1, "value");
            slot.setValueSlot(self, heap->toValue(ctx, -1));
            duk_pop(ctx);
        }
    }
    duk_pop_2(ctx);
    return found;
}

// Whether a script object's own property blocks or takes an assignment: 1 written through a setter, -1
// read-only, 0 a plain data property or none.
int nativeAssignment(
    ExecState* exec, JSObject* object, JSObject* receiver, const Identifier& name, const JSValue& value, bool& found)
{
    EngineHeap* heap = EngineHeap::current();
    found = false;
    if (!heap || !object->engineObject())
        return 0;
    EntryScope scope;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, object->engineObject());
    pushOwnDescriptor(ctx, -1, name);
    int outcome = 0;
    JSValue setter;
    if (duk_is_object(ctx, -1)) {
        found = true;
        if (duk_has_prop_string(ctx, -1, "get") || duk_has_prop_string(ctx, -1, "set")) {
            duk_get_prop_string(ctx, -1, "set");
            setter = heap->toValue(ctx, -1);
            duk_pop(ctx);
            outcome = setter.isObject() ? 1 : -1;
        } else {
            duk_get_prop_string(ctx, -1, "writable");
            outcome = duk_to_boolean(ctx, -1) ? 0 : -1;
            duk_pop(ctx);
        }
    }
    duk_pop_2(ctx);
    if (outcome == 1)
        setter.getObject()->call(exec, receiver, List {value});
    return outcome;
}

void callSetter(ExecState* exec, JSObject* holder, JSObject* receiver, const Identifier& name, const JSValue& value)
{
    JSValue getter, setter;
    if (holder->getDirectAccessors(name, getter, setter) && setter.isObject())
        setter.getObject()->call(exec, receiver, List {value});
}

} // namespace

JSValue PropertySlot::getValue(ExecState* exec, JSObject* originalObject, const Identifier& name) const
{
    switch (m_kind) {
    case Value:
        return m_value;
    case Custom:
        return m_getter ? m_getter(exec, originalObject, name, *this) : JSValue();
    case Getter:
        return m_value.isObject() ? m_value.getObject()->call(exec, originalObject, List()) : JSValue();
    case OwnData:
        return m_base->getDirect(name);
    case ObjectEntry:
        return JSValue(m_objectGetter(exec, *this));
    }
    return JSValue();
}

JSValue PropertySlot::getValue(ExecState* exec, JSObject* originalObject, unsigned index) const
{
    return getValue(exec, originalObject, Identifier::from(index));
}

bool JSObject::getOwnPropertySlot(ExecState*, const Identifier& name, PropertySlot& slot)
{
    if (!isExoticHost(this))
        return nativeOwnSlot(this, name, slot);
    const auto entry = m_host.own.constFind(name.rep());
    if (entry == m_host.own.constEnd())
        return false;
    if (entry->accessor) {
        JSValue getter, setter;
        getDirectAccessors(name, getter, setter);
        setAccessorSlot(slot, this, getter);
        return true;
    }
    slot.setOwnDataSlot(this);
    return true;
}

bool JSObject::getOwnPropertySlot(ExecState* exec, unsigned index, PropertySlot& slot)
{
    return getOwnPropertySlot(exec, Identifier::from(index), slot);
}

namespace {

// The prototype of a host object when that is a host object too, found from the raw link of its target
// without a handle or a pin: true with the answer in next (null for no prototype), false where the walk
// must take the general way (a script object in the chain, or no heap).
bool hostPrototypeOf(JSObject* object, JSObject*& next)
{
    HostData* data = object->hostData();
    EngineHeap* heap = EngineHeap::current();
    if (!data || !data->target || !heap)
        return false;
    duk_context* ctx = heap->base();
    void* link = rawPrototypeOf(ctx, data->target);
    if (!link) {
        next = nullptr;
        return true;
    }
    if (link != data->prototypeLink) {
        duk_push_heapptr(ctx, link);
        JSObject* host = hostAt(ctx, -1);
        duk_pop(ctx);
        // Host targets link to their prototypes' targets; anything else is a script object.
        if (!host || !host->hostData() || host->hostData()->target != link)
            return false;
        data->prototypeLink = link;
        data->prototypeHost = host;
    }
    next = data->prototypeHost;
    return true;
}

// The own lookup at each level of the chain from object, by name or by index.
template <class Key> bool lookUpChain(JSObject* object, ExecState* exec, const Key& key, PropertySlot& slot)
{
    // The object itself is held by its caller; only the levels above it need holding while the walk runs,
    // and a pin costs engine writes.
    if (object->getOwnPropertySlot(exec, key, slot))
        return true;
    if (exec && exec->hadException())
        return false;
    // Along host prototypes (the bindings' prototype objects) each level is held by the link of the one
    // below, and their lookups run no script that could change a link: no holding is needed.
    int depth = 0;
    for (JSObject* next = nullptr; depth < 10000 && hostPrototypeOf(object, next); ++depth) {
        if (!next)
            return false;
        object = next;
        if (object->getOwnPropertySlot(exec, key, slot))
            return true;
        if (exec && exec->hadException())
            return false;
    }
    JSValue level = object->prototype();
    // A bound on the walk guards against a chain that C++ could not see closing.
    for (int depth = 0; level.isObject() && depth < 10000; ++depth) {
        if (level.getObject()->getOwnPropertySlot(exec, key, slot))
            return true;
        if (exec && exec->hadException())
            return false;
        level = level.getObject()->prototype();
    }
    return false;
}

} // namespace

bool JSObject::getPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return lookUpChain(this, exec, name, slot);
}

bool JSObject::getPropertySlot(ExecState* exec, unsigned index, PropertySlot& slot)
{
    return lookUpChain(this, exec, index, slot);
}

JSValue JSObject::get(ExecState* exec, const Identifier& name) const
{
    if (!isExoticHost(this))
        return nativeGet(exec, this, name);
    JSObject* self = const_cast<JSObject*>(this);
    PropertySlot slot;
    if (self->getPropertySlot(exec, name, slot))
        return slot.getValue(exec, self, name);
    return JSValue();
}

JSValue JSObject::get(ExecState* exec, unsigned index) const
{
    if (!isExoticHost(this))
        return nativeGet(exec, this, index);
    JSObject* self = const_cast<JSObject*>(this);
    PropertySlot slot;
    if (self->getPropertySlot(exec, index, slot))
        return slot.getValue(exec, self, index);
    return JSValue();
}

bool JSObject::assignedThroughPrototypes(ExecState* exec, const Identifier& name, const JSValue& value)
{
    // An assignment meets inherited setters and read-only names first.
    JSValue level = prototype();
    for (int depth = 0; level.isObject() && depth < 10000; ++depth) {
        JSObject* holder = level.getObject();
        if (isExoticHost(holder)) {
            const auto inherited = holder->m_host.own.constFind(name.rep());
            if (inherited != holder->m_host.own.constEnd()) {
                if (inherited->accessor) {
                    callSetter(exec, holder, this, name, value);
                    return true;
                }
                return (inherited->attr & ReadOnly) != 0;
            }
        } else {
            bool found = false;
            if (nativeAssignment(exec, holder, this, name, value, found) != 0)
                return true;
            if (found)
                return false;
        }
        level = holder->prototype();
    }
    return false;
}

void JSObject::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    if (!isExoticHost(this)) {
        nativePut(exec, this, name, value, attr);
        return;
    }
    if (name.isHidden()) {
        setHiddenSlot(name, value);
        return;
    }
    const auto entry = m_host.own.constFind(name.rep());
    if (entry != m_host.own.constEnd()) {
        if (entry->accessor && attr == None) {
            callSetter(exec, this, this, name, value);
            return;
        }
        if ((entry->attr & ReadOnly) && !(attr & Internal))
            return;
        putDirect(name, value, attr == None ? entry->attr : (attr & ~Internal));
        return;
    }
    if (attr == None && assignedThroughPrototypes(exec, name, value))
        return;
    putDirect(name, value, attr & ~Internal);
}

void JSObject::put(ExecState* exec, unsigned index, const JSValue& value, int attr)
{
    if (!isExoticHost(this)) {
        nativePut(exec, this, index, value, attr);
        return;
    }
    put(exec, Identifier::from(index), value, attr);
}

bool JSObject::hasProperty(ExecState* exec, const Identifier& name) const
{
    if (!isExoticHost(this))
        return nativeHasProperty(exec, this, name);
    PropertySlot slot;
    return const_cast<JSObject*>(this)->getPropertySlot(exec, name, slot);
}

bool JSObject::hasProperty(ExecState* exec, unsigned index) const
{
    if (!isExoticHost(this))
        return nativeHasProperty(exec, this, Identifier::from(index));
    PropertySlot slot;
    return const_cast<JSObject*>(this)->getPropertySlot(exec, index, slot);
}

bool JSObject::deleteProperty(ExecState* exec, const Identifier& name)
{
    if (!isExoticHost(this))
        return nativeDeleteProperty(exec, this, name);
    const auto entry = m_host.own.constFind(name.rep());
    if (entry == m_host.own.constEnd()) {
        // Names of the class tables are permanent when their entries say so.
        for (const ClassInfo* info = classInfo(); info; info = info->parentClass) {
            const HashEntry* tableEntry = Lookup::findEntry(info->propHashTable, name);
            if (tableEntry)
                return !(tableEntry->attr & DontDelete);
        }
        return true;
    }
    if (entry->attr & DontDelete)
        return false;
    removeDirect(name);
    return true;
}

bool JSObject::deleteProperty(ExecState* exec, unsigned index)
{
    return deleteProperty(exec, Identifier::from(index));
}

void JSObject::getOwnPropertyNames(ExecState*, PropertyNameArray& names, PropertyMode mode)
{
    if (isExoticHost(this)) {
        for (const Identifier& name : std::as_const(m_host.order)) {
            if (mode == IncludeDontEnum || !(m_host.own.value(name.rep()).attr & DontEnum))
                names.add(name);
        }
        return;
    }
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !m_engineObject)
        return;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, m_engineObject);
    duk_enum(ctx, -1,
        DUK_ENUM_OWN_PROPERTIES_ONLY | DUK_ENUM_NO_PROXY_BEHAVIOR
            | (mode == IncludeDontEnum ? DUK_ENUM_INCLUDE_NONENUMERABLE : 0));
    while (duk_next(ctx, -1, 0)) {
        names.add(heap->identifierAt(ctx, -1));
        duk_pop(ctx);
    }
    duk_pop_2(ctx);
}

JSValue JSObject::getDirect(const Identifier& name) const
{
    if (name.isHidden())
        return getHiddenSlot(name);
    if (m_hasHost && m_host.global) {
        JSValue value;
        bool accessor = false;
        return m_host.global->rawGet(name, value, accessor) && !accessor ? value : JSValue();
    }
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !storageOf(this))
        return JSValue();
    if (isExoticHost(this)) {
        const auto entry = m_host.own.constFind(name.rep());
        if (entry == m_host.own.constEnd() || entry->accessor)
            return JSValue();
        // The index says the target has it as a plain data property, so its own table holds the value:
        // read there, without the engine's general property path.
        EntryScope scope;
        duk_context* ctx = heap->base();
        EngineHeap::pushKey(ctx, name);
        JSValue value;
        if (pushRawOwnValue(ctx, m_host.target, -1) == RawOwnEntry::Data) {
            value = heap->toValue(ctx, -1);
            duk_pop(ctx);
        } else {
            duk_push_heapptr(ctx, m_host.target);
            duk_dup(ctx, -2);
            duk_get_prop(ctx, -2);
            value = heap->toValue(ctx, -1);
            duk_pop_2(ctx);
        }
        duk_pop(ctx);
        return value;
    }
    return ownValue(heap, storageOf(this), name);
}

bool engineOwnAttributes(void* object, const Identifier& name, int& attr)
{
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !object)
        return false;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, object);
    pushOwnDescriptor(ctx, -1, name);
    bool found = false;
    if (duk_is_object(ctx, -1)) {
        found = true;
        attr = None;
        const struct {
            const char* field;
            int bit;
        } flags[] = {{"writable", ReadOnly}, {"enumerable", DontEnum}, {"configurable", DontDelete}};
        for (const auto& flag : flags) {
            // An accessor has no "writable"; it is not read-only for that.
            if (duk_has_prop_string(ctx, -1, flag.field)) {
                duk_get_prop_string(ctx, -1, flag.field);
                if (!duk_to_boolean(ctx, -1))
                    attr |= flag.bit;
                duk_pop(ctx);
            }
        }
    }
    duk_pop_2(ctx);
    return found;
}

bool JSObject::getDirectAttributes(const Identifier& name, int& attr) const
{
    if (m_hasHost && m_host.global)
        return m_host.global->rawAttributes(name, attr);
    if (isExoticHost(this)) {
        const auto entry = m_host.own.constFind(name.rep());
        if (entry == m_host.own.constEnd())
            return false;
        attr = entry->attr;
        return true;
    }
    return engineOwnAttributes(storageOf(this), name, attr);
}

void JSObject::putDirect(const Identifier& name, const JSValue& value, int attr)
{
    if (name.isHidden()) {
        setHiddenSlot(name, value);
        return;
    }
    if (m_hasHost && m_host.global) {
        m_host.global->rawPut(name, value, attr & ~Internal);
        return;
    }
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !storageOf(this))
        return;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, storageOf(this));
    EngineHeap::pushKey(ctx, name);
    heap->push(ctx, value);
    if (!isExoticHost(this)) {
        duk_def_prop(ctx, -3, definitionFlags(attr | Internal));
        duk_pop(ctx);
        return;
    }
    defineOnTarget(ctx, attr);
    duk_pop(ctx);
    noteOwnProperty(name, attr & ~Internal, false);
}

void JSObject::noteOwnProperty(const Identifier& name, int attr, bool accessor)
{
    const bool wasEmpty = m_host.own.isEmpty();
    auto entry = m_host.own.find(name.rep());
    if (entry == m_host.own.end()) {
        entry = m_host.own.insert(name.rep(), OwnEntry());
        m_host.order.append(name);
    }
    entry->attr = attr;
    entry->accessor = accessor;
    m_host.placeholders.remove(name.rep());
    if (wasEmpty)
        ownPropertiesChanged(false);
}

void JSObject::removeDirect(const Identifier& name)
{
    if (m_hasHost && m_host.global) {
        m_host.global->rawRemove(name);
        return;
    }
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !storageOf(this))
        return;
    if (isExoticHost(this) && !m_host.own.contains(name.rep()))
        return;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, storageOf(this));
    EngineHeap::pushKey(ctx, name);
    if (isExoticHost(this)) {
        duk_del_prop(ctx, -2); // configurable on the target, so this cannot throw
        duk_pop(ctx);
        m_host.own.remove(name.rep());
        m_host.order.removeOne(name);
        if (m_host.own.isEmpty())
            ownPropertiesChanged(true);
        return;
    }
    // A script object's property goes even when it is not configurable, as the own map's owner wants.
    duk_push_undefined(ctx);
    duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_CONFIGURABLE | DUK_DEFPROP_FORCE);
    EngineHeap::pushKey(ctx, name);
    duk_del_prop(ctx, -2);
    duk_pop(ctx);
}

bool JSObject::hasOwnProperties() const
{
    if (m_hasHost && m_host.global)
        return m_host.global->rawHasAny();
    if (isExoticHost(this))
        return !m_host.own.isEmpty();
    PropertyNameArray names;
    const_cast<JSObject*>(this)->getOwnPropertyNames(nullptr, names, IncludeDontEnum);
    return names.size() > 0;
}

void JSObject::defineGetterSetter(ExecState* exec, const Identifier& name, JSObject* getter, JSObject* setter, int attr)
{
    Q_UNUSED(exec);
    if (m_hasHost && m_host.global && !name.isHidden()) {
        m_host.global->rawDefineAccessors(name, getter, setter, attr & ~Internal);
        return;
    }
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !storageOf(this) || name.isHidden())
        return;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, storageOf(this));
    EngineHeap::pushKey(ctx, name);
    if (!isExoticHost(this)) {
        duk_uint_t flags = DUK_DEFPROP_FORCE
            | ((attr & DontEnum) ? DUK_DEFPROP_CLEAR_ENUMERABLE : DUK_DEFPROP_SET_ENUMERABLE)
            | ((attr & DontDelete) ? DUK_DEFPROP_CLEAR_CONFIGURABLE : DUK_DEFPROP_SET_CONFIGURABLE);
        if (getter) {
            heap->push(ctx, JSValue(getter));
            flags |= DUK_DEFPROP_HAVE_GETTER;
        }
        if (setter) {
            heap->push(ctx, JSValue(setter));
            flags |= DUK_DEFPROP_HAVE_SETTER;
        }
        duk_def_prop(ctx, -2 - (getter ? 1 : 0) - (setter ? 1 : 0), flags);
        duk_pop(ctx);
        return;
    }
    // The pair lives on the target as a small array, so that reading it needs no descriptor.
    duk_push_array(ctx);
    heap->push(ctx, JSValue(getter));
    duk_put_prop_index(ctx, -2, 0);
    heap->push(ctx, JSValue(setter));
    duk_put_prop_index(ctx, -2, 1);
    defineOnTarget(ctx, attr);
    duk_pop(ctx);
    noteOwnProperty(name, attr & ~(Internal | ReadOnly), true);
}

bool JSObject::getDirectAccessors(const Identifier& name, JSValue& getter, JSValue& setter) const
{
    if (m_hasHost && m_host.global)
        return m_host.global->rawAccessors(name, getter, setter);
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !storageOf(this))
        return false;
    EntryScope scope;
    duk_context* ctx = heap->base();
    if (isExoticHost(this)) {
        const auto entry = m_host.own.constFind(name.rep());
        if (entry == m_host.own.constEnd() || !entry->accessor)
            return false;
        duk_push_heapptr(ctx, m_host.target);
        EngineHeap::pushKey(ctx, name);
        duk_get_prop(ctx, -2);
        duk_get_prop_index(ctx, -1, 0);
        getter = heap->toValue(ctx, -1);
        duk_get_prop_index(ctx, -2, 1);
        setter = heap->toValue(ctx, -1);
        duk_pop_n(ctx, 4);
        return true;
    }
    duk_push_heapptr(ctx, storageOf(this));
    pushOwnDescriptor(ctx, -1, name);
    bool found = false;
    if (duk_is_object(ctx, -1) && (duk_has_prop_string(ctx, -1, "get") || duk_has_prop_string(ctx, -1, "set"))) {
        found = true;
        duk_get_prop_string(ctx, -1, "get");
        getter = heap->toValue(ctx, -1);
        duk_get_prop_string(ctx, -2, "set");
        setter = heap->toValue(ctx, -1);
        duk_pop_2(ctx);
    }
    duk_pop_2(ctx);
    return found;
}

void JSObject::setHiddenSlot(const Identifier& hiddenName, const JSValue& value)
{
    Q_ASSERT(hiddenName.isHidden());
    if (m_hasHost && m_host.global)
        m_host.global->forgetHiddenObject(hiddenName);
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !storageOf(this))
        return;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, storageOf(this));
    EngineHeap::pushKey(ctx, hiddenName);
    heap->push(ctx, value);
    defineOnTarget(ctx, DontEnum);
    duk_pop(ctx);
}

JSValue JSObject::getHiddenSlot(const Identifier& hiddenName) const
{
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !storageOf(this))
        return JSValue();
    // Own slots only: a prototype's slots are not the object's. A host object keeps them as plain data on
    // its target, read straight from its table: the bindings ask for their per-interpreter prototypes on
    // the global for every wrapper they make.
    if (!m_hasHost)
        return ownValue(heap, storageOf(this), hiddenName);
    EntryScope scope;
    duk_context* ctx = heap->base();
    EngineHeap::pushKey(ctx, hiddenName);
    JSValue result;
    const RawOwnEntry entry = pushRawOwnValue(ctx, storageOf(this), -1);
    if (entry == RawOwnEntry::Data) {
        result = heap->toValue(ctx, -1);
        duk_pop(ctx);
    }
    duk_pop(ctx);
    if (entry == RawOwnEntry::Other)
        return ownValue(heap, storageOf(this), hiddenName);
    return result;
}

JSObject* JSObject::hiddenObject(const Identifier& hiddenName) const
{
    // The bindings ask the global for their per-realm prototypes for every wrapper they make: a global
    // remembers its answers until the slot changes.
    if (m_hasHost && m_host.global)
        return m_host.global->rememberedHiddenObject(hiddenName);
    return lookUpHiddenObject(hiddenName);
}

JSObject* JSObject::lookUpHiddenObject(const Identifier& hiddenName) const
{
    EngineHeap* heap = EngineHeap::current();
    if (!m_hasHost || !heap || !storageOf(this))
        return getHiddenSlot(hiddenName).getObject();
    duk_context* ctx = heap->base();
    EngineHeap::pushKey(ctx, hiddenName);
    const RawOwnEntry entry = pushRawOwnValue(ctx, storageOf(this), -1);
    if (entry != RawOwnEntry::Data) {
        duk_pop(ctx);
        return entry == RawOwnEntry::Other ? getHiddenSlot(hiddenName).getObject() : nullptr;
    }
    // Host objects are found through their own record; anything else needs a handle.
    JSObject* host = duk_is_object(ctx, -1) ? hostAt(ctx, -1) : nullptr;
    const bool object = duk_is_object(ctx, -1);
    duk_pop_2(ctx);
    if (host)
        return host;
    return object ? getHiddenSlot(hiddenName).getObject() : nullptr;
}

namespace {

// ES5.1 [[DefaultValue]] for host objects, with one difference: the realm's own Object.prototype.toString
// means the object's C++ toString, so overrides in C++ show in script conversions.
JSValue hostDefaultValue(ExecState* exec, const JSObject* object, JSType hint)
{
    const Identifier toStringName("toString");
    const Identifier valueOfName("valueOf");
    const Identifier* order[2] = {&valueOfName, &toStringName};
    if (hint == StringType)
        std::swap(order[0], order[1]);
    Interpreter* interpreter = exec ? exec->interpreter() : nullptr;
    JSObject* builtinToString = interpreter ? interpreter->d_func()->objectToString.getObject() : nullptr;
    for (const Identifier* name : order) {
        const JSValue function = object->get(exec, *name);
        if (exec->hadException())
            return JSValue();
        JSObject* callable = function.getObject();
        if (!callable || !callable->implementsCall())
            continue;
        if (*name == toStringName && callable == builtinToString)
            return jsString(object->toString(exec));
        const JSValue result = callable->call(exec, const_cast<JSObject*>(object), List());
        if (exec->hadException() || exec->completionType() == Interrupted)
            return JSValue();
        if (!result.isObject())
            return result;
    }
    throwError(exec, TypeError, UString("cannot convert the object to a primitive value"));
    return JSValue();
}

} // namespace

JSValue JSObject::defaultValue(ExecState* exec, JSType hint) const
{
    if (m_hasHost && m_host.exotic())
        return hostDefaultValue(exec, this, hint);
    const duk_int_t engineHint = hint == NumberType ? DUK_HINT_NUMBER
        : hint == StringType                        ? DUK_HINT_STRING
                                                    : DUK_HINT_NONE;
    return onObject(exec, this, [&](duk_context* ctx, EngineHeap*) {
        duk_to_primitive(ctx, -1, engineHint);
        return duk_ret_t(1);
    });
}

JSValue JSObject::toPrimitive(ExecState* exec, JSType preferredType) const
{
    return defaultValue(exec, preferredType);
}

bool JSObject::toBoolean(ExecState*) const
{
    return true;
}

double JSObject::toNumber(ExecState* exec) const
{
    const JSValue primitive = toPrimitive(exec, NumberType);
    if (exec->hadException() || exec->completionType() == Interrupted)
        return qQNaN();
    return primitive.toNumber(exec);
}

UString JSObject::toString(ExecState* exec) const
{
    // Host objects convert like Object.prototype.toString unless their class says otherwise.
    if (m_hasHost && m_host.exotic())
        return UString(QLatin1String("[object ") + className().qstring() + QLatin1Char(']'));
    const JSValue primitive = toPrimitive(exec, StringType);
    if (exec->hadException() || exec->completionType() == Interrupted)
        return UString();
    return primitive.toString(exec);
}

bool JSObject::implementsCall() const
{
    if (m_hasHost)
        return false;
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !m_engineObject)
        return false;
    duk_push_heapptr(heap->base(), m_engineObject);
    const bool callable = duk_is_callable(heap->base(), -1);
    duk_pop(heap->base());
    return callable;
}

JSValue JSObject::callAsFunction(ExecState* exec, JSObject* thisObj, const List& args)
{
    if (m_hasHost) {
        throwError(exec, TypeError, UString(className().qstring() + QLatin1String(" is not a function")));
        return JSValue();
    }
    return call(exec, thisObj, args);
}

bool JSObject::implementsConstruct() const
{
    if (m_hasHost)
        return false;
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !m_engineObject)
        return false;
    duk_push_heapptr(heap->base(), m_engineObject);
    const bool constructable = duk_is_constructable(heap->base(), -1);
    duk_pop(heap->base());
    return constructable;
}

JSObject* JSObject::construct(ExecState* exec, const List& args)
{
    if (m_hasHost) {
        throwError(exec, TypeError, UString(className().qstring() + QLatin1String(" is not a constructor")));
        return nullptr;
    }
    EngineCall engine(exec);
    if (!engine.ready(this))
        return nullptr;
    void* self = m_engineObject;
    EngineHeap* heap = engine.heap;
    return engine.object(exec, [&](duk_context* ctx) {
        duk_push_heapptr(ctx, self);
        for (int i = 0; i < args.size(); ++i)
            heap->push(ctx, args.at(i));
        duk_new(ctx, duk_idx_t(args.size()));
        return duk_ret_t(1);
    });
}

bool JSObject::implementsHasInstance() const
{
    if (m_hasHost)
        return false;
    return implementsCall();
}

bool JSObject::hasInstance(ExecState* exec, const JSValue& value)
{
    if (m_hasHost) {
        // The value's chain against this constructor's "prototype", as the engine's own test does.
        const JSValue prototypeValue = get(exec, ExecState::propertyNames().prototype);
        if (exec->hadException())
            return false;
        if (!prototypeValue.isObject()) {
            throwError(exec, TypeError, UString("the constructor's prototype is not an object"));
            return false;
        }
        if (!value.isObject())
            return false;
        JSValue level = value.getObject()->prototype();
        for (int depth = 0; level.isObject() && depth < 10000; ++depth) {
            if (level.getObject() == prototypeValue.getObject())
                return true;
            level = level.getObject()->prototype();
        }
        return false;
    }
    return onObject(exec, this, [&](duk_context* ctx, EngineHeap* heap) {
        heap->push(ctx, value);
        duk_push_boolean(ctx, duk_instanceof(ctx, -1, -2));
        return duk_ret_t(1);
    }).getBoolean();
}

JSValue JSObject::call(ExecState* exec, JSObject* thisObj, const List& args)
{
    return onObject(exec, this, [&](duk_context* ctx, EngineHeap* heap) {
        if (thisObj && thisObj->engineObject())
            duk_push_heapptr(ctx, thisObj->engineObject());
        else
            duk_push_undefined(ctx);
        for (int i = 0; i < args.size(); ++i)
            heap->push(ctx, args.at(i));
        duk_call_method(ctx, duk_idx_t(args.size()));
        return duk_ret_t(1);
    });
}

JSValue JSObject::callWithArgument(ExecState* exec, JSObject* thisObj, const JSValue& argument, bool wantResult)
{
    EngineCall engine(exec);
    if (!engine.ready(this))
        return JSValue();
    void* self = m_engineObject;
    void* thisObject = thisObj ? thisObj->engineObject() : nullptr;
    EngineHeap* heap = engine.heap;
    auto callOnce = [&](duk_context* ctx) {
        duk_push_heapptr(ctx, self);
        if (thisObject)
            duk_push_heapptr(ctx, thisObject);
        else
            duk_push_undefined(ctx);
        heap->push(ctx, argument);
        duk_call_method(ctx, 1);
        return duk_ret_t(1);
    };
    if (wantResult)
        return engine.value(exec, std::move(callOnce));
    engine.discard(exec, std::move(callOnce));
    return JSValue();
}

} // namespace Sarv
