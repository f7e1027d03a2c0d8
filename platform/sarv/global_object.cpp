#include "platform/sarv/global_object.h"

#include "platform/sarv/engine_raw_access_p.h"
#include "platform/sarv/host_p.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"
#include "platform/sarv/lookup.h"

#include <cstring>

namespace Sarv {

const ClassInfo JSGlobalObject::info = {"global", &JSObject::info, nullptr, nullptr};

namespace {

const char* const readerKey = "\xFF"
                              "SarvReader";

// Data properties of the raw store are always plain: writable, and configurable unless DontDelete, so that
// the engine's redeclaration of a global function finds what it expects.
constexpr duk_uint_t tombstoneFlags
    = DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE | DUK_DEFPROP_SET_CONFIGURABLE;

} // namespace

JSGlobalObject::JSGlobalObject(const JSValue& prototype)
    : JSObject(prototype, ObjectFace::Exotic)
{
    hostData()->global = this;
    EngineHeap* heap = EngineHeap::current();
    duk_context* ctx = heap->base();
    // The reader's one link is the script face: the engine reads a proxy met in a chain through its raw
    // table, so reads through the reader see exactly the raw store, with no trap and no allocation. The
    // face's own raw prototype stays null, so nothing is inherited on the way.
    duk_push_bare_object(ctx);
    duk_push_heapptr(ctx, engineObject());
    duk_set_prototype(ctx, -2);
    m_reader = duk_get_heapptr(ctx, -1);
    duk_push_heapptr(ctx, hostData()->target);
    duk_swap_top(ctx, -2);
    duk_put_prop_string(ctx, -2, readerKey);
    duk_pop(ctx);
}

JSGlobalObject::~JSGlobalObject() = default;

JSGlobalObject::RawState JSGlobalObject::pushRaw(const Identifier& name) const
{
    EngineHeap* heap = EngineHeap::current();
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, m_reader);
    EngineHeap::pushKey(ctx, name);
    duk_get_prop(ctx, -2);
    duk_remove(ctx, -2);
    if (duk_is_undefined(ctx, -1)) {
        // Undefined is also the value of a declared but unset variable.
        duk_push_heapptr(ctx, m_reader);
        EngineHeap::pushKey(ctx, name);
        const bool present = duk_has_prop(ctx, -2);
        duk_pop(ctx);
        return present ? RawState::Present : RawState::Absent;
    }
    if (duk_is_object(ctx, -1) && duk_get_heapptr(ctx, -1) == heap->tombstone())
        return RawState::Tombstone;
    return RawState::Present;
}

bool JSGlobalObject::rawGet(const Identifier& name, JSValue& value, bool& accessor) const
{
    EngineHeap* heap = EngineHeap::current();
    accessor = false;
    if (!heap || !m_reader || !engineObject() || name.isHidden())
        return false;
    EntryScope scope;
    duk_context* ctx = heap->base();
    const bool present = pushRaw(name) == RawState::Present;
    if (present) {
        const auto pair = m_accessors.constFind(name.rep());
        accessor = pair != m_accessors.constEnd() && duk_is_object(ctx, -1) && duk_get_heapptr(ctx, -1) == pair.value();
        if (!accessor)
            value = heap->toValue(ctx, -1);
    }
    duk_pop(ctx);
    return present;
}

bool JSGlobalObject::rawAttributes(const Identifier& name, int& attr) const
{
    JSValue value;
    bool accessor = false;
    if (!rawGet(name, value, accessor))
        return false;
    return engineOwnAttributes(engineObject(), name, attr);
}

bool JSGlobalObject::defineRaw(const Identifier& name, unsigned flags, const JSValue& value, void* engineValue)
{
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !engineObject() || name.isHidden())
        return false;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, engineObject());
    EngineHeap::pushKey(ctx, name);
    if (engineValue)
        duk_push_heapptr(ctx, engineValue);
    else
        heap->push(ctx, value);
    // Forced: the layer's writes replace what a declaration left, whatever its flags.
    duk_def_prop(ctx, -3, flags | DUK_DEFPROP_FORCE);
    duk_pop(ctx);
    return true;
}

void JSGlobalObject::rawPut(const Identifier& name, const JSValue& value, int attr)
{
    if (!defineRaw(name, definitionFlags(attr), value))
        return;
    if (attr & ReadOnly)
        m_readOnly.insert(name.rep());
    else
        m_readOnly.remove(name.rep());
    m_accessors.remove(name.rep());
}

void JSGlobalObject::rawDefineAccessors(const Identifier& name, JSObject* getter, JSObject* setter, int attr)
{
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !engineObject())
        return;
    // Raw accessors would be called by the reader; the pair is stored as a value and known to the layer.
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, engineObject());
    EngineHeap::pushKey(ctx, name);
    duk_push_array(ctx);
    heap->push(ctx, JSValue(getter));
    duk_put_prop_index(ctx, -2, 0);
    heap->push(ctx, JSValue(setter));
    duk_put_prop_index(ctx, -2, 1);
    void* pair = duk_get_heapptr(ctx, -1);
    duk_def_prop(ctx, -3, definitionFlags(attr & ~ReadOnly) | DUK_DEFPROP_FORCE);
    duk_pop(ctx);
    m_accessors.insert(name.rep(), pair);
    m_readOnly.remove(name.rep());
}

bool JSGlobalObject::rawAccessors(const Identifier& name, JSValue& getter, JSValue& setter) const
{
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !m_reader || !m_accessors.contains(name.rep()))
        return false;
    EntryScope scope;
    duk_context* ctx = heap->base();
    bool found = false;
    if (pushRaw(name) == RawState::Present && duk_is_object(ctx, -1)
        && duk_get_heapptr(ctx, -1) == m_accessors.value(name.rep())) {
        found = true;
        duk_get_prop_index(ctx, -1, 0);
        getter = heap->toValue(ctx, -1);
        duk_get_prop_index(ctx, -2, 1);
        setter = heap->toValue(ctx, -1);
        duk_pop_2(ctx);
    }
    duk_pop(ctx);
    return found;
}

void JSGlobalObject::writeTombstone(const Identifier& name)
{
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !defineRaw(name, tombstoneFlags, JSValue(), heap->tombstone()))
        return;
    m_readOnly.remove(name.rep());
    m_accessors.remove(name.rep());
}

void JSGlobalObject::rawRemove(const Identifier& name)
{
    JSValue value;
    bool accessor = false;
    if (rawGet(name, value, accessor))
        writeTombstone(name);
}

void JSGlobalObject::ensureRawEntry(const Identifier& name)
{
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !m_reader || name.isHidden())
        return;
    const RawState state = pushRaw(name);
    duk_pop(heap->base());
    if (state == RawState::Absent)
        writeTombstone(name);
}

void JSGlobalObject::rawNames(PropertyNameArray& names, bool enumerableOnly) const
{
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !engineObject())
        return;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, engineObject());
    duk_enum(ctx, -1,
        DUK_ENUM_OWN_PROPERTIES_ONLY | DUK_ENUM_NO_PROXY_BEHAVIOR
            | (enumerableOnly ? 0 : DUK_ENUM_INCLUDE_NONENUMERABLE));
    // Values through the reader: the enumerator would read them through the traps.
    while (duk_next(ctx, -1, 0)) {
        duk_push_heapptr(ctx, m_reader);
        duk_dup(ctx, -2);
        duk_get_prop(ctx, -2);
        const bool tombstone = duk_is_object(ctx, -1) && duk_get_heapptr(ctx, -1) == heap->tombstone();
        duk_pop_2(ctx);
        if (!tombstone)
            names.add(heap->identifierAt(ctx, -1));
        duk_pop(ctx);
    }
    duk_pop_2(ctx);
}

bool JSGlobalObject::rawHasAny() const
{
    PropertyNameArray names;
    rawNames(names, false);
    return names.size() > 0;
}

void JSGlobalObject::markTableNames()
{
    // A name the object reports present must have a raw entry, or the engine's redeclaration of a global
    // function of that name reads through a null pointer; tombstones give it one that reads as absent.
    for (const ClassInfo* info = classInfo(); info; info = info->parentClass) {
        const HashTable* table = info->propHashTable;
        if (!table)
            continue;
        for (int i = 0; i < table->size; ++i) {
            if (table->entries[i].key)
                ensureRawEntry(Identifier(table->entries[i].key));
        }
    }
}

bool JSGlobalObject::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    Q_UNUSED(exec);
    JSValue value;
    bool accessor = false;
    if (!rawGet(name, value, accessor))
        return false;
    if (accessor) {
        // Script accessors read with the window as this.
        JSValue getter, setter;
        rawAccessors(name, getter, setter);
        setAccessorSlot(slot, this, getter);
        return true;
    }
    slot.setValueSlot(this, value);
    return true;
}

void JSGlobalObject::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    if (name.isHidden()) {
        setHiddenSlot(name, value);
        return;
    }
    JSValue current;
    bool accessor = false;
    if (rawGet(name, current, accessor)) {
        if (accessor && attr == None) {
            JSValue getter, setter;
            if (rawAccessors(name, getter, setter) && setter.isObject())
                setter.getObject()->call(exec, this, List {value});
            return;
        }
        if (!accessor && m_readOnly.contains(name.rep()) && !(attr & Internal)) {
            int existing = None;
            if (engineOwnAttributes(engineObject(), name, existing) && (existing & ReadOnly))
                return;
            m_readOnly.remove(name.rep());
        }
        if (attr == None && !accessor) {
            // An assignment keeps the flags the declaration or the layer gave the name.
            defineRaw(name, DUK_DEFPROP_HAVE_VALUE, value);
            return;
        }
        rawPut(name, value, attr & ~Internal);
        return;
    }
    if (attr == None && assignedThroughPrototypes(exec, name, value))
        return;
    rawPut(name, value, attr & ~Internal);
}

bool JSGlobalObject::hasProperty(ExecState* exec, const Identifier& name) const
{
    JSValue value;
    bool accessor = false;
    if (rawGet(name, value, accessor))
        return true;
    return JSObject::hasProperty(exec, name);
}

bool JSGlobalObject::hasForScript(ExecState* exec, const Identifier& name)
{
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !m_reader || name.isHidden())
        return hasProperty(exec, name);
    const RawState state = pushRaw(name);
    duk_pop(heap->base());
    if (state == RawState::Present)
        return true;
    if (!hasProperty(exec, name))
        return false;
    // A global declaration of a name reported present replaces the raw entry the engine then looks for;
    // without one the engine reads through a null pointer. Frame names and named items get theirs here.
    if (state == RawState::Absent)
        writeTombstone(name);
    return true;
}

bool JSGlobalObject::ownStoreAnswersScript(ExecState* exec)
{
    Q_UNUSED(exec);
    return true;
}

bool JSGlobalObject::pushPlainRawValue(void* context, int key)
{
    auto* ctx = static_cast<duk_context*>(context);
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !m_reader || !engineObject() || !duk_is_string(ctx, key) || duk_is_symbol(ctx, key))
        return false;
    duk_size_t length = 0;
    const char* bytes = duk_get_lstring(ctx, key, &length);
    // Names that may be array indices go to the index virtuals, and "__proto__" is the prototype link.
    if (!bytes || !length || (bytes[0] >= '0' && bytes[0] <= '9')
        || (length == 9 && std::memcmp(bytes, "__proto__", 9) == 0))
        return false;
    if (pushRawOwnValue(ctx, engineObject(), key) != RawOwnEntry::Data)
        return false;
    // Tombstones read as absent, and an accessor pair is stored as an array the layer knows.
    if (duk_is_object(ctx, -1) && (duk_get_heapptr(ctx, -1) == heap->tombstone() || !m_accessors.isEmpty())) {
        duk_pop(ctx);
        return false;
    }
    return true;
}

bool JSGlobalObject::pushOwnValueForScript(void* context, int key)
{
    auto* ctx = static_cast<duk_context*>(context);
    if (!pushPlainRawValue(ctx, key))
        return false;
    ExecState exec(interpreterFor(ctx), ctx);
    if (!ownStoreAnswersScript(&exec)) {
        duk_pop(ctx);
        return false;
    }
    return true;
}

bool JSGlobalObject::assignOwnValueForScript(void* context, int key, int value)
{
    auto* ctx = static_cast<duk_context*>(context);
    if (!pushPlainRawValue(ctx, key))
        return false;
    duk_pop(ctx);
    // A name the layer made read-only is checked against the engine's flags on the full path.
    if (!m_readOnly.isEmpty() && m_readOnly.contains(EngineHeap::current()->identifierAt(ctx, key).rep()))
        return false;
    ExecState exec(interpreterFor(ctx), ctx);
    if (!ownStoreAnswersScript(&exec))
        return false;
    // An assignment keeps the flags the declaration or the layer gave the name.
    return setRawOwnValue(ctx, engineObject(), key, value);
}

GlobalLookup JSGlobalObject::ownStoreAnswersLookup(void* context, void* valueObject, bool engineWritable)
{
    auto* ctx = static_cast<duk_context*>(context);
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !m_reader || !engineObject())
        return GlobalLookup::Traps;
    // As pushPlainRawValue: tombstones read as absent, and an accessor pair is stored as an array.
    if (valueObject && (valueObject == heap->tombstone() || !m_accessors.isEmpty()))
        return GlobalLookup::Traps;
    ExecState exec(interpreterFor(ctx), ctx);
    if (!ownStoreAnswersScript(&exec))
        return GlobalLookup::Traps;
    // A name the layer made read-only has an entry the engine flags read-only: while there are such names,
    // the set trap checks those entries by name. Every other entry the set trap writes as it stands.
    if (!engineWritable && !m_readOnly.isEmpty())
        return GlobalLookup::Read;
    return GlobalLookup::ReadWrite;
}

GlobalLookup globalLookupFor(duk_context* ctx, void* target, void* valueObject, bool engineWritable)
{
    JSObject* host = EngineHeap::markedHost(target);
    JSGlobalObject* global = host ? host->hostData()->global : nullptr;
    if (!global)
        return GlobalLookup::Traps;
    return global->ownStoreAnswersLookup(ctx, valueObject, engineWritable);
}

bool JSGlobalObject::deleteProperty(ExecState* exec, const Identifier& name)
{
    JSValue value;
    bool accessor = false;
    if (!rawGet(name, value, accessor))
        return JSObject::deleteProperty(exec, name);
    int attr = None;
    if (engineOwnAttributes(engineObject(), name, attr) && (attr & DontDelete))
        return false;
    writeTombstone(name);
    return true;
}

void JSGlobalObject::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    Q_UNUSED(exec);
    rawNames(names, mode == EnumerableOnly);
}

JSObject* JSGlobalObject::rememberedHiddenObject(const Identifier& hiddenName)
{
    const auto remembered = m_hiddenObjects.constFind(hiddenName.rep());
    if (remembered != m_hiddenObjects.constEnd())
        return remembered->object;
    JSObject* object = lookUpHiddenObject(hiddenName);
    // Only a host object keeps its address for its whole life; anything else is reached through a handle.
    if (object && object->isHostObject())
        m_hiddenObjects.insert(hiddenName.rep(), RememberedObject {hiddenName, object});
    return object;
}

void JSGlobalObject::clearProperties()
{
    // Before anything can go: the hidden slots are emptied below, and with them what they kept alive.
    m_hiddenObjects.clear();
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !engineObject())
        return;
    PropertyNameArray names;
    rawNames(names, false);
    for (const Identifier& name : names)
        writeTombstone(name);
    m_readOnly.clear();
    m_accessors.clear();

    // The target keeps only the layer's own records: the host pointer, the reader, the held values and the
    // engine's internal keys (the finalizer). Hidden names, stand-ins and script-set symbols go.
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, hostData()->target);
    duk_push_array(ctx);
    duk_enum(ctx, -2,
        DUK_ENUM_OWN_PROPERTIES_ONLY | DUK_ENUM_INCLUDE_NONENUMERABLE | DUK_ENUM_INCLUDE_HIDDEN
            | DUK_ENUM_INCLUDE_SYMBOLS);
    duk_uarridx_t count = 0;
    while (duk_next(ctx, -1, 0)) {
        duk_size_t length = 0;
        const char* bytes = duk_get_lstring(ctx, -1, &length);
        const unsigned char lead = bytes && length ? static_cast<unsigned char>(bytes[0]) : 0;
        const bool layerKey = bytes
            && (std::strcmp(bytes, hostPointerKey) == 0 || std::strcmp(bytes, readerKey) == 0
                || std::strcmp(bytes, heldArrayKey) == 0 || std::strcmp(bytes, prototypeProxyKey) == 0);
        const bool internalKey = lead == 0x82;
        if (layerKey || internalKey) {
            duk_pop(ctx);
            continue;
        }
        duk_put_prop_index(ctx, -3, count++);
    }
    duk_pop(ctx);
    for (duk_uarridx_t i = 0; i < count; ++i) {
        duk_get_prop_index(ctx, -1, i);
        duk_del_prop(ctx, -3); // everything on the target is configurable
    }
    duk_pop_2(ctx);
    hostData()->placeholders.clear();
    markTableNames();
}

} // namespace Sarv
