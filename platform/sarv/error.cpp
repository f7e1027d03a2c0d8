#include "platform/sarv/error.h"

#include "platform/sarv/engine_call_p.h"

namespace Sarv {

JSObject* Error::create(ExecState* exec, ErrorType type, const UString& message)
{
    EngineCall engine(exec);
    if (!engine.ready())
        return nullptr;
    duk_context* ctx = engine.ctx;
    // The engine's codes follow ours one up. No C++ file goes with the error, so the engine blames the
    // innermost script activation for fileName and lineNumber.
    const QByteArray text = toEngineBytes(message.qstring());
    duk_push_error_object_raw(ctx, duk_errcode_t(type) + 1, nullptr, 0, "%s", text.constData());
    JSObject* error = engine.heap->handleFor(ctx, -1);
    duk_pop(ctx);
    return error;
}

JSObject* throwError(ExecState* exec, ErrorType type, const UString& message)
{
    JSObject* error = Error::create(exec, type, message);
    if (error)
        exec->setException(JSValue(error));
    return error;
}

} // namespace Sarv
