#include "platform/sarv/native_object.h"

#include "platform/sarv/engine_call_p.h"
#include "platform/sarv/function.h"
#include "platform/sarv/list.h"

namespace Sarv {

void recordFunctionSource(duk_context* ctx, duk_idx_t function, const QString& name, const QString& parameters,
    const QString& body, const QString& sourceURL, int line);

namespace {
const ClassInfo s_nativeObjectInfo = {"Object", &JSObject::info, nullptr, nullptr};
}

const ClassInfo ArrayInstance::info = {"Array", &JSObject::info, nullptr, nullptr};

const ClassInfo* NativeObject::classInfo() const
{
    if (ArrayInstance::isArray(this))
        return &ArrayInstance::info;
    return &s_nativeObjectInfo;
}

UString NativeObject::className() const
{
    // Objects of the other built-in classes (Date, RegExp ...) answer "Object": only the messages of
    // the bindings' type errors read this name, and scripts that ask for an object's class get it from
    // the engine's own Object.prototype.toString.
    EngineHeap* heap = EngineHeap::current();
    if (!heap || !engineObject())
        return UString("Object");
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, engineObject());
    const char* name = duk_is_array(ctx, -1) ? "Array"
        : duk_is_function(ctx, -1)           ? "Function"
        : duk_is_error(ctx, -1)              ? "Error"
                                             : "Object";
    duk_pop(ctx);
    return UString(name);
}

void NativeObject::lastReferenceGone()
{
    delete this;
}

bool ArrayInstance::isArray(const JSObject* object)
{
    EngineHeap* heap = EngineHeap::current();
    if (!object || !heap || !object->engineObject())
        return false;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, object->engineObject());
    const bool array = duk_is_array(ctx, -1);
    duk_pop(ctx);
    return array;
}

namespace {

// Whether the object at the top of the stack carries an internal value of a built-in class: dates,
// regular expressions and the boxed primitives keep theirs under hidden names, whatever realm made them.
// The test runs protected: a proxy may throw.
duk_ret_t hasInternalValue(duk_context* ctx, void*)
{
    const bool internal = duk_has_prop_string(ctx, -1,
                              "\x82"
                              "Value")
        || duk_has_prop_string(ctx, -1,
            "\x82"
            "Bytecode");
    duk_push_boolean(ctx, internal);
    return 1;
}

bool isBuiltinInstance(duk_context* ctx)
{
    duk_dup_top(ctx);
    // A failed test counts as a built-in: such an object is better refused than copied.
    const bool builtin
        = duk_safe_call(ctx, hasInternalValue, nullptr, 1, 1) != DUK_EXEC_SUCCESS || duk_get_boolean(ctx, -1);
    duk_pop(ctx);
    return builtin;
}

} // namespace

bool isPlainScriptObject(const JSObject* object)
{
    EngineHeap* heap = EngineHeap::current();
    if (!object || !heap || !object->engineObject() || !dynamic_cast<const NativeObject*>(object))
        return false;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, object->engineObject());
    const bool plain = duk_is_object(ctx, -1) && !duk_is_callable(ctx, -1) && !duk_is_array(ctx, -1)
        && !duk_is_error(ctx, -1) && !duk_is_buffer_data(ctx, -1) && !duk_is_thread(ctx, -1) && !isBuiltinInstance(ctx);
    duk_pop(ctx);
    return plain;
}

unsigned ArrayInstance::length(ExecState* exec, const JSObject* array)
{
    if (!array)
        return 0;
    return array->get(exec, ExecState::propertyNames().length).toUInt32(exec);
}

JSValue ArrayInstance::getItem(ExecState* exec, const JSObject* array, unsigned index)
{
    return array ? array->get(exec, index) : JSValue();
}

JSObject* FunctionConstructor::construct(
    ExecState* exec, const List& args, const Identifier& functionName, const UString& sourceURL, int lineNumber)
{
    EngineCall engine(exec);
    if (!engine.ready(this))
        return nullptr;
    QString parameters;
    for (int i = 0; i + 1 < args.size(); ++i) {
        if (i)
            parameters += QLatin1Char(',');
        parameters += args.at(i).toString(exec).qstring();
        if (exec->hadException())
            return nullptr;
    }
    const QString body = args.size() ? args.at(args.size() - 1).toString(exec).qstring() : QString();
    if (exec->hadException())
        return nullptr;
    // The header shares the body's first line, so that the body's lines are document lines; the newline
    // before the closing brace ends a line comment the body may end with.
    QString source(qMax(lineNumber, 1) - 1, QLatin1Char('\n'));
    source += QLatin1String("(function ") + functionName.qstring() + QLatin1Char('(') + parameters
        + QLatin1String(") {") + body + QLatin1String("\n})");
    const QByteArray bytes = toEngineBytes(source);
    const QString fileName = sourceURL.qstring();
    const QString name = functionName.qstring();
    return engine.object(exec, [&](duk_context* ctx) {
        EngineHeap::pushString(ctx, fileName);
        duk_compile_lstring_filename(ctx, DUK_COMPILE_EVAL, bytes.constData(), duk_size_t(bytes.size()));
        duk_call(ctx, 0);
        recordFunctionSource(ctx, -1, name, parameters, body, fileName, lineNumber);
        return duk_ret_t(1);
    });
}

} // namespace Sarv
