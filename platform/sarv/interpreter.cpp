#include "platform/sarv/interpreter.h"

#include "platform/sarv/builtins_p.h"

#include "platform/sarv/collector.h"
#include "platform/sarv/engine_call_p.h"
#include "platform/sarv/engine_raw_access_p.h"
#include "platform/sarv/global_object.h"
#include "platform/sarv/native_object.h"

namespace Sarv {

namespace {

// Error.prototype's "sourceURL" and "line": the error dialog prints "line + 1", so "line" is zero-based.
duk_ret_t errorSourceURL(duk_context* ctx)
{
    duk_push_this(ctx);
    duk_get_prop_string(ctx, -1, "fileName");
    return 1;
}

duk_ret_t errorLine(duk_context* ctx)
{
    duk_push_this(ctx);
    duk_get_prop_string(ctx, -1, "lineNumber");
    if (duk_is_number(ctx, -1))
        duk_push_number(ctx, duk_get_number(ctx, -1) - 1);
    else
        duk_push_undefined(ctx);
    return 1;
}

void defineErrorAccessor(duk_context* ctx, duk_idx_t prototype, const char* name, duk_c_function getter)
{
    prototype = duk_normalize_index(ctx, prototype);
    duk_push_string(ctx, name);
    duk_push_c_function(ctx, getter, 0);
    duk_def_prop(ctx, prototype,
        DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_ENUMERABLE | DUK_DEFPROP_HAVE_CONFIGURABLE
            | DUK_DEFPROP_CONFIGURABLE);
}

const char* const s_errorConstructors[7]
    = {"Error", "EvalError", "RangeError", "ReferenceError", "SyntaxError", "TypeError", "URIError"};

} // namespace

namespace {

// The ECMAScript 5.1 globals a host global gets from its realm, with their standard attributes. The
// engine's other globals (its own namespace, Proxy, Reflect, Symbol, the buffer and encoding types,
// globalThis) stay out of page script's reach.
const struct {
    const char* name;
    int attr;
} s_standardGlobals[] = {
    {"NaN", ReadOnly | DontEnum | DontDelete},
    {"Infinity", ReadOnly | DontEnum | DontDelete},
    {"undefined", ReadOnly | DontEnum | DontDelete},
    {"eval", DontEnum},
    {"parseInt", DontEnum},
    {"parseFloat", DontEnum},
    {"isNaN", DontEnum},
    {"isFinite", DontEnum},
    {"decodeURI", DontEnum},
    {"decodeURIComponent", DontEnum},
    {"encodeURI", DontEnum},
    {"encodeURIComponent", DontEnum},
    {"escape", DontEnum},
    {"unescape", DontEnum},
    {"Object", DontEnum},
    {"Function", DontEnum},
    {"Array", DontEnum},
    {"String", DontEnum},
    {"Boolean", DontEnum},
    {"Number", DontEnum},
    {"Date", DontEnum},
    {"RegExp", DontEnum},
    {"Error", DontEnum},
    {"EvalError", DontEnum},
    {"RangeError", DontEnum},
    {"ReferenceError", DontEnum},
    {"SyntaxError", DontEnum},
    {"TypeError", DontEnum},
    {"URIError", DontEnum},
    {"Math", DontEnum},
    {"JSON", DontEnum},
};

// Makes a new realm thread for d: its own built-ins, patched, and as global either the host global (which
// receives the standard globals) or the thread's own plain one. The previous realm thread and its helpers
// go once nothing runs on them.
void buildRealm(InterpreterPrivate* d, EngineHeap* heap)
{
    EntryScope scope;
    duk_context* base = heap->base();
    // A thread with a fresh global environment is a realm: its own global object and built-ins.
    duk_push_thread_new_globalenv(base);
    duk_context* ctx = duk_get_context(base, -1);
    const int slot = heap->pinEngineValue(base, -1);
    duk_pop(base);
    if (d->thread) {
        for (const auto& helper : d->helpers)
            heap->releaseThread(helper.first, helper.second);
        d->helpers.clear();
        heap->releaseThread(d->thread, d->threadSlot);
    }
    d->thread = ctx;
    d->threadSlot = slot;
    heap->registerThread(ctx, d->q);
    d->globalExec->setContext(ctx);

    patchBuiltins(ctx);
    duk_push_global_object(ctx);
    auto builtin = [&](const char* name, JSValue& constructor, JSValue* prototype) {
        duk_get_prop_string(ctx, -1, name);
        constructor = heap->toValue(ctx, -1);
        if (prototype) {
            duk_get_prop_string(ctx, -1, "prototype");
            *prototype = heap->toValue(ctx, -1);
            duk_pop(ctx);
        }
        duk_pop(ctx);
    };
    duk_get_prop_string(ctx, -1, "Function");
    d->function = JSValue(heap->adopt<FunctionConstructor>(ctx, -1));
    duk_get_prop_string(ctx, -1, "prototype");
    d->functionPrototype = heap->toValue(ctx, -1);
    duk_pop_2(ctx);
    builtin("Object", d->object, &d->objectPrototype);
    duk_get_prop_string(ctx, -1, "Object");
    duk_get_prop_string(ctx, -1, "prototype");
    duk_get_prop_string(ctx, -1, "toString");
    d->objectToString = heap->toValue(ctx, -1);
    duk_pop_3(ctx);
    builtin("Array", d->array, &d->arrayPrototype);
    for (int type = GeneralError; type <= URIError; ++type) {
        JSValue constructor;
        builtin(s_errorConstructors[type], constructor, &d->errorPrototypes[type]);
    }
    duk_get_prop_string(ctx, -1, "Error");
    duk_get_prop_string(ctx, -1, "prototype");
    defineErrorAccessor(ctx, -1, "sourceURL", &errorSourceURL);
    defineErrorAccessor(ctx, -1, "line", &errorLine);
    duk_pop_2(ctx);

    if (JSGlobalObject* global = d->hostGlobal) {
        for (const auto& standard : s_standardGlobals) {
            duk_get_prop_string(ctx, -1, standard.name);
            global->putDirect(Identifier(standard.name), heap->toValue(ctx, -1), standard.attr);
            duk_pop(ctx);
        }
        duk_pop(ctx);
        // The same script face for every realm the object serves, so other frames' references stay valid.
        duk_push_heapptr(ctx, global->engineObject());
        duk_set_global_object(ctx);
        d->global = JSValue(global);
        global->markTableNames();
    } else {
        d->global = heap->toValue(ctx, -1);
        duk_pop(ctx);
    }
}

} // namespace

Interpreter::Interpreter(JSGlobalObject* global)
    : d(std::make_unique<InterpreterPrivate>())
{
    assertGuiThread();
    EngineHeap* heap = EngineHeap::instance();
    heap->addInterpreter(this);
    d->q = this;
    d->hostGlobal = global;
    d->globalExec = std::make_unique<ExecState>(this, nullptr);
    if (global)
        global->setInterpreter(this);

    EntryScope scope;
    duk_context* base = heap->base();
    duk_push_array(base);
    d->keepAliveSlot = heap->pinEngineValue(base, -1);
    duk_pop(base);
    duk_push_array(base);
    d->recentSlot = heap->pinEngineValue(base, -1);
    d->recentArray = duk_get_heapptr(base, -1);
    duk_pop(base);
    buildRealm(d.get(), heap);
}

Interpreter::~Interpreter()
{
    EngineHeap* heap = EngineHeap::current();
    d->globalExec->clearException();
    if (d->hostGlobal && d->hostGlobal->interpreter() == this)
        d->hostGlobal->setInterpreter(nullptr);
    {
        // The values go first: they unpin their handles while the heap still knows them.
        InterpreterPrivate cleared;
        std::swap(d->global, cleared.global);
        std::swap(d->object, cleared.object);
        std::swap(d->function, cleared.function);
        std::swap(d->array, cleared.array);
        std::swap(d->objectPrototype, cleared.objectPrototype);
        std::swap(d->functionPrototype, cleared.functionPrototype);
        std::swap(d->arrayPrototype, cleared.arrayPrototype);
        for (int i = 0; i < 7; ++i)
            std::swap(d->errorPrototypes[i], cleared.errorPrototypes[i]);
        std::swap(d->objectToString, cleared.objectToString);
    }
    if (heap && d->thread) {
        heap->releasePinSlot(d->keepAliveSlot);
        heap->releasePinSlot(d->recentSlot);
        for (const auto& helper : d->helpers)
            heap->releaseThread(helper.first, helper.second);
        heap->releaseThread(d->thread, d->threadSlot);
        heap->removeInterpreter(this);
    }
    EngineHeap::destroyIfIdle();
}

void Interpreter::initGlobalObject()
{
    assertGuiThread();
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !d->thread)
        return;
    buildRealm(d.get(), heap);
}

JSObject* Interpreter::globalObject() const
{
    return d->global.getObject();
}

ExecState* Interpreter::globalExec()
{
    return d->globalExec.get();
}

Completion Interpreter::evaluate(const UString& sourceURL, int baseLine, const UString& code, const JSValue& thisValue)
{
    assertGuiThread();
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !d->thread || heap->refusesEntries())
        return Completion(Interrupted);
    // The realm thread, or a helper when it is busy lower on the stack (a nested event loop, or this
    // realm's script calling into another that calls back here).
    duk_context* ctx = heap->entryThread(d->thread);

    EntryScope scope;
    ThreadEntry entry(heap, ctx);
    const duk_idx_t top = duk_get_top(ctx);
    // Leading newlines make every line the engine reports a document line, for errors raised at once and
    // for functions of this script called later alike.
    QString source(qMax(baseLine, 1) - 1, QLatin1Char('\n'));
    source += code.qstring();
    const QByteArray bytes = toEngineBytes(source);

    EngineHeap::pushString(ctx, sourceURL.qstring());
    if (duk_pcompile_lstring_filename(ctx, 0, bytes.constData(), duk_size_t(bytes.size())) != 0) {
        Completion completion(Throw, heap->toValue(ctx, -1));
        duk_pop(ctx);
        return completion;
    }
    if (thisValue.isObject() && thisValue.getObject()->engineObject())
        heap->push(ctx, thisValue);
    else
        duk_push_undefined(ctx); // program code then runs with the global object as this
    const duk_int_t rc = duk_pcall_method(ctx, 0);
    if (rc != DUK_EXEC_SUCCESS)
        heap->replaceCapFailure(ctx);
    JSValue result = heap->toValue(ctx, -1);
    duk_pop(ctx);
    Q_ASSERT(duk_get_top(ctx) == top);
    Q_UNUSED(top);
    if (rc == DUK_EXEC_SUCCESS)
        return Completion(Normal, result);
    if (heap->stopping())
        return Completion(Interrupted);
    return Completion(Throw, result);
}

bool Interpreter::collect()
{
    return Collector::collect();
}

JSObject* Interpreter::builtinObject() const
{
    return d->object.getObject();
}

FunctionConstructor* Interpreter::builtinFunction() const
{
    return static_cast<FunctionConstructor*>(d->function.getObject());
}

JSObject* Interpreter::builtinArray() const
{
    return d->array.getObject();
}

JSObject* Interpreter::builtinObjectPrototype() const
{
    return d->objectPrototype.getObject();
}

JSObject* Interpreter::builtinFunctionPrototype() const
{
    return d->functionPrototype.getObject();
}

JSObject* Interpreter::builtinArrayPrototype() const
{
    return d->arrayPrototype.getObject();
}

JSObject* Interpreter::builtinErrorPrototype(ErrorType type) const
{
    if (type < GeneralError || type > URIError)
        type = GeneralError;
    return d->errorPrototypes[type].getObject();
}

JSObject* Interpreter::constructEmptyObject(ExecState*)
{
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !d->thread)
        return nullptr;
    // Made on this interpreter's own thread, so it gets this realm's Object.prototype whichever thread runs.
    duk_push_object(d->thread);
    JSObject* object = heap->handleFor(d->thread, -1);
    duk_pop(d->thread);
    return object;
}

JSObject* Interpreter::constructEmptyArray(ExecState*, unsigned length)
{
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !d->thread)
        return nullptr;
    duk_push_array(d->thread);
    if (length)
        duk_set_length(d->thread, -1, duk_size_t(length));
    JSObject* array = heap->handleFor(d->thread, -1);
    duk_pop(d->thread);
    return array;
}

void Interpreter::startTimeoutCheck()
{
    if (EngineHeap* heap = EngineHeap::current())
        heap->startTimeoutCheck(this, qint64(m_timeoutTime));
}

void Interpreter::stopTimeoutCheck()
{
    if (EngineHeap* heap = EngineHeap::current())
        heap->stopTimeoutCheck(this);
}

namespace {

// Pushes the array the interpreter keeps in the pin array's slot.
bool pushPinnedArray(InterpreterPrivate* d, EngineHeap* heap, int slot)
{
    if (!heap || !d->thread || slot < 0)
        return false;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, heap->pinArray());
    duk_get_prop_index(ctx, -1, duk_uarridx_t(slot));
    duk_remove(ctx, -2);
    return true;
}

// Pushes the interpreter's keep-alive array.
bool pushKeepAliveArray(InterpreterPrivate* d, EngineHeap* heap)
{
    return pushPinnedArray(d, heap, d->keepAliveSlot);
}

} // namespace

void Interpreter::keepAlive(JSObject* object)
{
    EngineHeap* heap = EngineHeap::current();
    if (!object || !object->engineObject() || d->keptAlive.contains(object) || !pushKeepAliveArray(d.get(), heap))
        return;
    int slot;
    if (!d->freeKeepAliveSlots.empty()) {
        slot = d->freeKeepAliveSlots.back();
        d->freeKeepAliveSlots.pop_back();
    } else {
        slot = d->keepAliveNext++;
    }
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, object->engineObject());
    duk_put_prop_index(ctx, -2, duk_uarridx_t(slot));
    duk_pop(ctx);
    d->keptAlive.insert(object, slot);
}

void Interpreter::releaseKeptAlive(JSObject* object)
{
    const auto entry = d->keptAlive.find(object);
    if (entry == d->keptAlive.end())
        return;
    const int slot = entry.value();
    d->keptAlive.erase(entry);
    d->freeKeepAliveSlots.push_back(slot);
    EngineHeap* heap = EngineHeap::current();
    if (!pushKeepAliveArray(d.get(), heap))
        return;
    duk_push_undefined(heap->base());
    duk_put_prop_index(heap->base(), -2, duk_uarridx_t(slot));
    duk_pop(heap->base());
}

void Interpreter::releaseAllKeptAlive()
{
    d->keptAlive.clear();
    d->freeKeepAliveSlots.clear();
    d->keepAliveNext = 0;
    EngineHeap* heap = EngineHeap::current();
    if (!pushKeepAliveArray(d.get(), heap))
        return;
    duk_set_length(heap->base(), -1, 0);
    duk_pop(heap->base());
}

bool Interpreter::isKeptAlive(JSObject* object) const
{
    return d->keptAlive.contains(object);
}

void Interpreter::keepRecent(JSObject* object)
{
    if (!keepsRecentObjects() || !object || !object->engineObject())
        return;
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !d->thread || d->recentSlot < 0)
        return;
    duk_context* ctx = heap->base();
    const int at = d->recentNext;
    d->recentNext = (at + 1) % recentBudget;
    d->recentCount = qMin(d->recentCount + 1, recentBudget);
    duk_push_heapptr(ctx, object->engineObject());
    // The object this replaces may be freed here, and its destructor run: callers hold nothing that it
    // could change. Every wrapper the bindings make comes here, and the ring is written in place once its
    // slots exist; the pin keeps the array, so its address stays good.
    if (!rawArrayPut(ctx, d->recentArray, duk_uarridx_t(at), -1)) {
        duk_push_heapptr(ctx, d->recentArray);
        duk_dup(ctx, -2);
        duk_put_prop_index(ctx, -2, duk_uarridx_t(at));
        duk_pop(ctx);
    }
    duk_pop(ctx);
}

void Interpreter::releaseRecent()
{
    EngineHeap* heap = EngineHeap::current();
    if (!d->recentCount || !pushPinnedArray(d.get(), heap, d->recentSlot))
        return;
    d->recentNext = 0;
    d->recentCount = 0;
    duk_set_length(heap->base(), -1, 0);
    duk_pop(heap->base());
}

int Interpreter::recentCount() const
{
    return d->recentCount;
}

void Interpreter::mark(bool wholeHeap)
{
    Q_UNUSED(wholeHeap);
    if (releasesRecentAtCollection())
        releaseRecent();
}

bool Interpreter::isScriptBlocked()
{
    EngineHeap* heap = EngineHeap::current();
    return heap && heap->refusesEntries();
}

} // namespace Sarv
