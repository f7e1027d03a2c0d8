/*
 * Values sit in an engine array found through the holder's target, and every access goes through
 * pushHeldArray. A slot is taken by the first set of a defined value, kept across later sets and
 * handed back by the destructor.
 */
#include "platform/sarv/held_value.h"

#include "platform/sarv/host_p.h"

namespace Sarv {

const char* const heldArrayKey = "\xFF"
                                 "SarvHeld";

namespace {

// Pushes the holder's hidden array, made on first use; false when the holder's script side is gone.
bool pushHeldArray(EngineHeap* heap, JSObject* holder, bool create)
{
    HostData* data = holder->hostData();
    // finalizeHost nulls the target, so this test must precede the push. False leaves the stack as
    // it was; true leaves just the array for the caller to pop.
    if (!heap || !data || data->finalized || !data->target)
        return false;
    duk_context* ctx = heap->base();
    duk_push_heapptr(ctx, data->target);
    duk_get_prop_string(ctx, -1, heldArrayKey);
    if (!duk_is_array(ctx, -1)) {
        duk_pop(ctx);
        if (!create) {
            duk_pop(ctx);
            return false;
        }
        duk_push_array(ctx);
        // The put consumes one reference; the duplicate stays as the result.
        duk_dup_top(ctx);
        duk_put_prop_string(ctx, -3, heldArrayKey);
    }
    duk_remove(ctx, -2);
    return true;
}

} // namespace

HeldValue::HeldValue(JSObject* holder)
    : m_holder(holder)
{
    Q_ASSERT_X(holder && holder->hostData(), "Sarv::HeldValue", "the holder must be a host object");
}

HeldValue::~HeldValue()
{
    if (m_slot < 0)
        return;
    EngineHeap* heap = EngineHeap::current();
    // When finalizeHost deletes the holder, finalized is already set and the destructor stops
    // here.
    if (!pushHeldArray(heap, m_holder, false))
        return;
    // Overwriting drops the array's reference, so a free slot keeps nothing alive.
    duk_push_undefined(heap->base());
    duk_put_prop_index(heap->base(), -2, duk_uarridx_t(m_slot));
    duk_pop(heap->base());
    m_holder->hostData()->heldFree.push_back(m_slot);
}

void HeldValue::set(const JSValue& value)
{
    EngineHeap* heap = EngineHeap::current();
    // An unset value already reads as undefined, so no slot is spent.
    if (m_slot < 0 && value.isUndefined())
        return;
    if (!pushHeldArray(heap, m_holder, true))
        return;
    HostData* data = m_holder->hostData();
    if (m_slot < 0) {
        // With slots 0 to 2 used and 1 freed, the next set takes 1, the one after it 3.
        if (!data->heldFree.empty()) {
            m_slot = data->heldFree.back();
            data->heldFree.pop_back();
        } else {
            m_slot = data->heldNext++;
        }
    }
    heap->push(heap->base(), value);
    duk_put_prop_index(heap->base(), -2, duk_uarridx_t(m_slot));
    duk_pop(heap->base());
}

JSValue HeldValue::get() const
{
    EngineHeap* heap = EngineHeap::current();
    if (m_slot < 0 || !pushHeldArray(heap, m_holder, false))
        return JSValue();
    // toValue may make a handle, which needs an open scope to be anchored in.
    EntryScope scope;
    duk_context* ctx = heap->base();
    duk_get_prop_index(ctx, -1, duk_uarridx_t(m_slot));
    JSValue result = heap->toValue(ctx, -1);
    duk_pop_2(ctx);
    return result;
}

} // namespace Sarv
