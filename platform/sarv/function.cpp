/*
 * Builds host functions and rescopes compiled ones. The constructors give a host function its
 * script-visible properties and, for FunctionPrototype, the realm's Function.prototype.
 * recordFunctionSource leaves a compiled function's text on the function object itself, and
 * withScope reads that record to compile the text again inside with blocks over the scope objects.
 * A function without the record cannot be rescoped, so recording has to come first.
 */
#include "platform/sarv/function.h"

#include "platform/sarv/engine_call_p.h"
#include "platform/sarv/host_p.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"

namespace Sarv {

const ClassInfo InternalFunctionImp::info = {"Function", &JSObject::info, nullptr, nullptr};
const ClassInfo FunctionImp::info = {"Function", &JSObject::info, nullptr, nullptr};

namespace {

// What FunctionConstructor::construct compiled, kept on the function for withScope.
const char* const sourceKey = "\xFF"
                              "SarvSource";

} // namespace

InternalFunctionImp::InternalFunctionImp(
    JSObject* functionPrototype, const Identifier& name, int length, ObjectFace face)
    : JSObject(JSValue(functionPrototype), face)
    , m_name(name)
{
    const int fixed = ReadOnly | DontEnum | DontDelete;
    // Only the plain face gets a script-visible name; on any other face just length is defined and
    // the name stays in m_name.
    if (face == ObjectFace::PlainFunction) {
        putDirect(ExecState::propertyNames().name, jsString(name.ustring()), ReadOnly | DontEnum);
        putDirect(ExecState::propertyNames().length, jsNumber(length), fixed);
    } else {
        putDirect(ExecState::propertyNames().length, jsNumber(length), fixed);
    }
}

FunctionPrototype::FunctionPrototype(ExecState* exec, const Identifier& name, int length)
    : InternalFunctionImp(exec && exec->interpreter() ? exec->interpreter()->builtinFunctionPrototype() : nullptr, name,
        length, ObjectFace::ExoticCallable)
{
}

JSObject* ObjectPrototype::self(ExecState* exec)
{
    return exec && exec->interpreter() ? exec->interpreter()->builtinObjectPrototype() : nullptr;
}

void recordFunctionSource(duk_context* ctx, duk_idx_t function, const QString& name, const QString& parameters,
    const QString& body, const QString& sourceURL, int line)
{
    // Made absolute first, since the pushes below would shift a relative index: the -1 withScope
    // passes would come to mean the new array.
    function = duk_normalize_index(ctx, function);
    duk_push_array(ctx);
    const QString parts[4] = {name, parameters, body, sourceURL};
    for (int i = 0; i < 4; ++i) {
        EngineHeap::pushString(ctx, parts[i]);
        duk_put_prop_index(ctx, -2, duk_uarridx_t(i));
    }
    duk_push_int(ctx, line);
    duk_put_prop_index(ctx, -2, 4);
    duk_put_prop_string(ctx, function, sourceKey);
}

JSObject* FunctionImp::withScope(ExecState* exec, const ScopeChain& scope) const
{
    EngineCall engine(exec);
    if (!engine.ready(this))
        return nullptr;
    duk_context* ctx = engine.ctx;
    duk_push_heapptr(ctx, engineObject());
    duk_get_prop_string(ctx, -1, sourceKey);
    if (!duk_is_array(ctx, -1)) {
        duk_pop_2(ctx);
        return nullptr;
    }
    QString parts[4];
    for (int i = 0; i < 4; ++i) {
        duk_get_prop_index(ctx, -1, duk_uarridx_t(i));
        parts[i] = EngineHeap::getString(ctx, -1);
        duk_pop(ctx);
    }
    duk_get_prop_index(ctx, -1, 4);
    const int line = duk_get_int(ctx, -1);
    duk_pop_3(ctx);

    // The with blocks belong to an outer function, so the handler's own `arguments` is untouched and a
    // strict body is allowed; the header shares the body's first line, so lines stay document lines.
    QString source(qMax(line, 1) - 1, QLatin1Char('\n'));
    source += QLatin1String("(function(){");
    // Later scopes nest deeper, so their names win: two objects give
    // with(arguments[0])with(arguments[1]), and a name found in both resolves to object 1.
    for (int i = 0; i < scope.size(); ++i)
        source += QStringLiteral("with(arguments[%1])").arg(i);
    // The newline before the closing brace keeps a line comment at the end of the body from
    // swallowing it.
    source += QLatin1String("return function ") + parts[0] + QLatin1Char('(') + parts[1] + QLatin1String(") {")
        + parts[2] + QLatin1String("\n};})");
    const QByteArray bytes = toEngineBytes(source);
    const QString fileName = parts[3];
    EngineHeap* heap = engine.heap;
    JSObject* result = engine.object(exec, [&](duk_context* ctx) {
        EngineHeap::pushString(ctx, fileName);
        duk_compile_lstring_filename(ctx, DUK_COMPILE_EVAL, bytes.constData(), duk_size_t(bytes.size()));
        // Running the eval code yields the outer function; calling that with the scope objects as
        // arguments yields the handler, closed over them.
        duk_call(ctx, 0);
        duk_push_undefined(ctx);
        for (int i = 0; i < scope.size(); ++i)
            heap->push(ctx, JSValue(scope.at(i)));
        duk_call_method(ctx, duk_idx_t(scope.size()));
        // The copy records the unwrapped text, so a further withScope on it starts from that text
        // without these scopes.
        recordFunctionSource(ctx, -1, parts[0], parts[1], parts[2], fileName, line);
        return duk_ret_t(1);
    });
    return result;
}

} // namespace Sarv
