#include "platform/sarv/object.h"

#include "platform/sarv/engine_call_p.h"
#include "platform/sarv/error.h"
#include "platform/sarv/list.h"

namespace Sarv {

const ClassInfo JSObject::info = {"Object", nullptr, nullptr, nullptr};

JSObject::JSObject() = default;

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

void JSObject::pin()
{
    if (m_pins++ == 0) {
        EngineHeap* heap = EngineHeap::current();
        if (heap && m_engineObject)
            heap->pinObject(this);
    }
}

void JSObject::unpin()
{
    Q_ASSERT(m_pins > 0);
    if (--m_pins > 0)
        return;
    EngineHeap* heap = EngineHeap::current();
    if (heap && m_pinSlot >= 0)
        heap->unpinObject(this);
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
    duk_push_heapptr(ctx, m_engineObject);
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
    duk_push_heapptr(ctx, m_engineObject);
    engine.heap->push(ctx, prototype);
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

JSValue JSObject::get(ExecState* exec, const Identifier& name) const
{
    return onObject(exec, this, [&](duk_context* ctx, EngineHeap*) {
        EngineHeap::pushKey(ctx, name);
        duk_get_prop(ctx, -2);
        return duk_ret_t(1);
    });
}

JSValue JSObject::get(ExecState* exec, unsigned index) const
{
    return onObject(exec, this, [&](duk_context* ctx, EngineHeap*) {
        duk_get_prop_index(ctx, -1, duk_uarridx_t(index));
        return duk_ret_t(1);
    });
}

namespace {

// Attributes map onto a definition: ReadOnly, DontEnum and DontDelete clear writable, enumerable and
// configurable; Internal forces the write over whatever is there.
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

} // namespace

void JSObject::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    onObject(exec, this, [&](duk_context* ctx, EngineHeap* heap) {
        EngineHeap::pushKey(ctx, name);
        heap->push(ctx, value);
        if (attr == None)
            duk_put_prop(ctx, -3);
        else
            duk_def_prop(ctx, -3, definitionFlags(attr));
        return duk_ret_t(0);
    });
}

void JSObject::put(ExecState* exec, unsigned index, const JSValue& value, int attr)
{
    if (attr != None) {
        put(exec, Identifier::from(index), value, attr);
        return;
    }
    onObject(exec, this, [&](duk_context* ctx, EngineHeap* heap) {
        heap->push(ctx, value);
        duk_put_prop_index(ctx, -2, duk_uarridx_t(index));
        return duk_ret_t(0);
    });
}

bool JSObject::hasProperty(ExecState* exec, const Identifier& name) const
{
    return onObject(exec, this, [&](duk_context* ctx, EngineHeap*) {
        EngineHeap::pushKey(ctx, name);
        duk_push_boolean(ctx, duk_has_prop(ctx, -2));
        return duk_ret_t(1);
    }).getBoolean();
}

bool JSObject::deleteProperty(ExecState* exec, const Identifier& name)
{
    return onObject(exec, this, [&](duk_context* ctx, EngineHeap*) {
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

JSValue JSObject::defaultValue(ExecState* exec, JSType hint) const
{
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
    const JSValue primitive = toPrimitive(exec, StringType);
    if (exec->hadException() || exec->completionType() == Interrupted)
        return UString();
    return primitive.toString(exec);
}

bool JSObject::implementsCall() const
{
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
    return call(exec, thisObj, args);
}

bool JSObject::implementsConstruct() const
{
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
    return implementsCall();
}

bool JSObject::hasInstance(ExecState* exec, const JSValue& value)
{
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

} // namespace Sarv
