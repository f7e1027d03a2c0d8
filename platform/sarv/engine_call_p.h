#ifndef SARV_ENGINE_CALL_P_H
#define SARV_ENGINE_CALL_P_H

#include "platform/sarv/heap_p.h"

namespace Sarv {

// The heap and engine thread an operation of exec runs on; false once the heap is gone or for a handle
// detached from it.
struct EngineCall {
    EngineHeap* heap = nullptr;
    duk_context* ctx = nullptr;

    // The thread is exec's own, or a helper of its interpreter when that one is busy lower on the stack.
    explicit EngineCall(ExecState* exec)
        : heap(EngineHeap::current())
    {
        if (heap && exec)
            ctx = heap->entryThread(static_cast<duk_context*>(exec->context()));
    }
    bool ready() const { return heap && ctx; }
    bool ready(const JSObject* object) const { return ready() && object->engineObject(); }

    // Runs fn(ctx), which leaves one value, as a protected call; gives that value, or on failure reports it
    // on exec and gives fallback. The result's handles are pinned by the value, so an inner scope suffices.
    template <class Fn> JSValue value(ExecState* exec, Fn&& fn, const JSValue& fallback = JSValue())
    {
        EntryScope scope;
        // The thread stays entered until its result is read: a realm retired meanwhile (a new page
        // replaced the one whose script called) would otherwise go as the call returns.
        ThreadEntry entry(heap, ctx);
        const duk_idx_t top = duk_get_top(ctx);
        JSValue result = fallback;
        if (heap->safeCall(ctx, 0, 1, std::forward<Fn>(fn)) == DUK_EXEC_SUCCESS)
            result = heap->toValue(ctx, -1);
        else
            heap->reportFailure(exec, ctx);
        duk_pop(ctx);
        Q_ASSERT(duk_get_top(ctx) == top);
        Q_UNUSED(top);
        return result;
    }

    // As value(), for a result no one reads: nothing is converted, so no scope of its own is opened, and the
    // error of a failure is anchored in the caller's.
    template <class Fn> void discard(ExecState* exec, Fn&& fn)
    {
        // As in value(): entered until a failure's error is read.
        ThreadEntry entry(heap, ctx);
        if (heap->safeCall(ctx, 0, 1, std::forward<Fn>(fn)) != DUK_EXEC_SUCCESS)
            heap->reportFailure(exec, ctx);
        duk_pop(ctx);
    }

    // As value(), for an object result the caller receives as a raw pointer: it is anchored in the
    // caller's scope, not in one of the operation's own.
    template <class Fn> JSObject* object(ExecState* exec, Fn&& fn)
    {
        // As in value(): entered until the result is read.
        ThreadEntry entry(heap, ctx);
        JSObject* result = nullptr;
        if (heap->safeCall(ctx, 0, 1, std::forward<Fn>(fn)) == DUK_EXEC_SUCCESS) {
            if (duk_is_object(ctx, -1))
                result = heap->handleFor(ctx, -1);
        } else {
            heap->reportFailure(exec, ctx);
        }
        duk_pop(ctx);
        return result;
    }
};

} // namespace Sarv

#endif
