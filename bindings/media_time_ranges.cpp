/*
 * Gives scripts their view of a media element's time-range lists and its error. getJSTimeRanges
 * and getJSMediaError turn a record into its cached wrapper; property reads then go through a
 * static lookup table to getValueProperty, which asks the wrapped record. The start and end calls
 * sit on the time-range prototype and reach the record through the this-object. The error's
 * constants come from one table shared by its prototype and its constructor, and the constructor
 * carries that prototype as its "prototype" property.
 */
#include "bindings/media_time_ranges.h"

#include "core/ref_ptr.h"
#include "platform/sarv/error.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"

#include "media_error.table.h"
#include "media_error_constants.table.h"
#include "time_ranges.table.h"
#include "time_ranges_proto.table.h"

namespace orvel {

using namespace Sarv;

const ClassInfo JSTimeRanges::info = {"TimeRanges", nullptr, &JSTimeRangesTable, nullptr};
const ClassInfo JSTimeRangesPrototype::info = {"TimeRangesPrototype", nullptr, &JSTimeRangesPrototypeTable, nullptr};
const ClassInfo JSMediaError::info = {"MediaError", nullptr, &JSMediaErrorTable, nullptr};
const ClassInfo JSMediaErrorPrototype::info = {"MediaErrorPrototype", nullptr, &JSMediaErrorConstantsTable, nullptr};
const ClassInfo JSMediaErrorConstructor::info
    = {"MediaErrorConstructor", nullptr, &JSMediaErrorConstantsTable, nullptr};

// ---- Time ranges ----

JSTimeRanges::JSTimeRanges(ExecState* exec, TimeRanges* ranges)
    : DOMWrapperObject<TimeRanges>(JSTimeRangesPrototype::self(exec), ranges)
{
}

bool JSTimeRanges::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<JSTimeRanges, DOMObject>(exec, &JSTimeRangesTable, this, name, slot);
}

void JSTimeRanges::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // lookupPut answers true for a name in the table, and the empty putValueProperty drops the
    // value, so list.length = 5 changes nothing. Other names become ordinary properties.
    if (!lookupPut<JSTimeRanges>(exec, name, value, attr, &JSTimeRangesTable, this))
        DOMObject::put(exec, name, value, attr);
}

JSValue JSTimeRanges::getValueProperty(ExecState*, int token) const
{
    return token == Length ? jsNumber(double(impl()->length())) : jsUndefined();
}

JSTimeRangesPrototype::JSTimeRangesPrototype(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* JSTimeRangesPrototype::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("JSTimeRanges.prototype");
    return cacheGlobalObject<JSTimeRangesPrototype>(exec, name);
}

bool JSTimeRangesPrototype::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<JSTimeRangesPrototypeFunction, DOMObject>(
        exec, &JSTimeRangesPrototypeTable, this, name, slot);
}

JSValue JSTimeRangesPrototypeFunction::callAsFunction(ExecState* exec, JSObject* thisObj, const List& args)
{
    // The static_cast below has no run-time check of its own, so start.call({}) must be stopped
    // here.
    if (!thisObj || !thisObj->inherits(&JSTimeRanges::info))
        return JSValue(throwError(exec, TypeError));
    TimeRanges* ranges = static_cast<JSTimeRanges*>(thisObj)->impl();
    bool ok = false;
    const int32_t index = (args.size() > 0 ? args[0] : jsUndefined()).toInt32(exec, ok);
    // Tested before ok, so an exception thrown while the argument is converted is kept and not
    // replaced by code 17.
    if (exec->hadException())
        return jsUndefined();
    if (!ok) {
        raiseDOMException(exec, 17);
        return jsUndefined();
    }
    // A negative index becomes a huge one and is out of range, never counted from the end.
    int exceptionCode = 0;
    // A token other than Start is taken as End, so a third function in the table would need its
    // own branch here.
    const float edge = token() == JSTimeRanges::Start ? ranges->start(unsigned(index), exceptionCode)
                                                      : ranges->end(unsigned(index), exceptionCode);
    // Runs after a successful call too, with code 0, so it relies on 0 raising nothing.
    raiseDOMException(exec, exceptionCode);
    // Widening keeps the float's own value: an edge held as 0.1f reaches the script as
    // 0.10000000149011612.
    return jsNumber(double(edge));
}

JSValue getJSTimeRanges(ExecState* exec, TimeRanges* ranges)
{
    if (!ranges)
        return jsNull();
    // Keeps the record alive while its wrapper is found or made; a record that arrives
    // unreferenced has no other owner until then.
    const VirelBase::RefPtr<TimeRanges> hold(ranges);
    return ScriptInterpreter::cacheWrapper<JSTimeRanges>(exec, ranges);
}

// ---- Media errors ----

JSMediaError::JSMediaError(ExecState* exec, MediaError* error)
    : DOMWrapperObject<MediaError>(JSMediaErrorPrototype::self(exec), error)
{
}

bool JSMediaError::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<JSMediaError, DOMObject>(exec, &JSMediaErrorTable, this, name, slot);
}

void JSMediaError::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    if (lookupPut<JSMediaError>(exec, name, value, attr, &JSMediaErrorTable, this))
        return;
    // A plain assignment to a constant's name would otherwise add an own property to the error and
    // hide the prototype's constant. A put with attributes set gets past this test and is stored.
    if (attr == None && Lookup::findEntry(&JSMediaErrorConstantsTable, name))
        return;
    DOMObject::put(exec, name, value, attr);
}

JSValue JSMediaError::getValueProperty(ExecState* exec, int token) const
{
    switch (token) {
    case Code:
        return jsNumber(double(impl()->code()));
    case Constructor:
        return JSValue(JSMediaErrorConstructor::self(exec));
    }
    return jsUndefined();
}

JSMediaErrorPrototype::JSMediaErrorPrototype(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* JSMediaErrorPrototype::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("JSMediaError.prototype");
    return cacheGlobalObject<JSMediaErrorPrototype>(exec, name);
}

JSMediaErrorConstructor::JSMediaErrorConstructor(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
    // Fetching the prototype here builds it first if need be. The prototype's constructor does not
    // ask for this object in return, so the two cannot recurse.
    putDirect(ExecState::propertyNames().prototype, JSValue(JSMediaErrorPrototype::self(exec)), None);
}

JSObject* JSMediaErrorConstructor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("MediaError.constructor");
    return cacheGlobalObject<JSMediaErrorConstructor>(exec, name);
}

JSValue getJSMediaError(ExecState* exec, MediaError* error)
{
    if (!error)
        return jsNull();
    const VirelBase::RefPtr<MediaError> hold(error);
    return ScriptInterpreter::cacheWrapper<JSMediaError>(exec, error);
}

} // namespace orvel
