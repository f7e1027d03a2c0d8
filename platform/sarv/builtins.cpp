/*
 * Swaps a realm's reflection built-ins and its UTC date text functions for C++ ones. patchBuiltins
 * installs them and stores on each the function it replaces; patched() picks its case by the
 * running function's magic number, answers for exotic host objects from their own map, slots and
 * prototype, and otherwise forwards the call. Errors raised in C++ wait on the frame's exec until
 * rethrowPending carries them into the engine, so its place between a lookup and the pushed result
 * matters. The date functions run on their own, outside patched().
 */
#include "platform/sarv/builtins_p.h"

#include "platform/sarv/error.h"
#include "platform/sarv/host_p.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"
#include "platform/sarv/lookup.h"

#include <QByteArray>

#include <cmath>

namespace Sarv {

namespace {

// The engine reads a proxy's own raw table in these built-ins instead of asking its traps. Each realm's
// copy is replaced by one that handles host objects through C++ and calls the saved original otherwise.
enum Patch {
    // The values travel as each function's magic number and are cast back in patched(), so a new
    // entry needs both a row in patchBuiltins and a case there.
    DefineProperty,
    DefineProperties,
    DefineGetter,
    DefineSetter,
    GetOwnPropertyDescriptor,
    LookupGetter,
    LookupSetter,
    HasOwnProperty,
    PropertyIsEnumerable,
    GetPrototypeOf,
    SetPrototypeOf,
    IsPrototypeOf,
    FunctionToString,
    Freeze,
    Seal,
    PreventExtensions,
    DateToUTCString
};

// Duktape hides keys that begin with the byte 0xFF from scripts, so page code can neither list the
// saved function nor reach it by name.
const char* const originalKey = "\xFF"
                                "SarvOriginal";
// The realm's own Date.prototype.getTime, kept on the date text replacement: it reads the time of a
// Date, and refuses anything else, whatever a page later writes over Date.prototype.
const char* const getTimeKey = "\xFF"
                               "SarvGetTime";

// Null for a value that is no host object and also for a host object that is not exotic; callers
// leave both to the engine.
JSObject* exoticHostAt(duk_context* ctx, duk_idx_t index)
{
    JSObject* host = hostAt(ctx, index);
    return host && host->hostData()->exotic() ? host : nullptr;
}

// The pointer outlives the pop because the call itself still holds its this value.
JSObject* thisHost(duk_context* ctx)
{
    duk_push_this(ctx);
    JSObject* host = exoticHostAt(ctx, -1);
    duk_pop(ctx);
    return host;
}

// Calls the saved original with this call's this and arguments.
duk_ret_t callOriginal(duk_context* ctx)
{
    // Read before the pushes below, which would raise it. It equals the argument count fixed at
    // installation, so hasOwnProperty() called with nothing forwards one undefined. The stack then
    // holds function, this and arguments in the order duk_call_method expects.
    const duk_idx_t count = duk_get_top(ctx);
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, originalKey);
    duk_remove(ctx, -2);
    duk_push_this(ctx);
    for (duk_idx_t i = 0; i < count; ++i)
        duk_dup(ctx, i);
    duk_call_method(ctx, count);
    return 1;
}

// Converts a copy, because duk_to_string changes the value in place and the caller's stack entry
// must stay as it was. For an object key the conversion can run script and throw.
Identifier keyAt(EngineHeap* heap, duk_context* ctx, duk_idx_t index)
{
    duk_dup(ctx, index);
    duk_to_string(ctx, -1);
    const Identifier name = heap->identifierAt(ctx, -1);
    duk_pop(ctx);
    return name;
}

// The attributes a slot stands for: the own map's, a table entry's, or none for computed properties.
int slotAttributes(JSObject* object, const Identifier& name, const PropertySlot& slot)
{
    int attr = None;
    if (object->getDirectAttributes(name, attr))
        return attr;
    // The Function bit is not one of the attributes a descriptor reports, so it is masked out of
    // the table entry.
    if (const HashEntry* entry = slot.staticEntry())
        return entry->attr & ~Function;
    return None;
}

// Reads one field of the descriptor at index: -1 absent, else 0 or 1.
int descriptorFlag(duk_context* ctx, duk_idx_t index, const char* field)
{
    // The test follows the descriptor's prototype chain, so an inherited field counts as present.
    if (!duk_has_prop_string(ctx, index, field))
        return -1;
    duk_get_prop_string(ctx, index, field);
    const int value = duk_to_boolean(ctx, -1) ? 1 : 0;
    duk_pop(ctx);
    return value;
}

// Object.defineProperty on a host object: a value or an accessor pair into its own map. Absent fields keep
// an existing property's attributes and are false for a new one, as for any object.
void defineOnHost(HostCallFrame& frame, duk_context* ctx, JSObject* host, const Identifier& name, duk_idx_t descriptor)
{
    if (!duk_is_object(ctx, descriptor)) {
        throwError(&frame.exec, TypeError, UString("property description must be an object"));
        frame.rethrowPending(ctx);
    }
    // DefineProperties passes -1, which would point at something else as soon as a field is
    // pushed.
    descriptor = duk_normalize_index(ctx, descriptor);
    // Starts with every restriction set, for a name that is not in the map yet: {value: 1} alone
    // then creates a read-only, hidden, permanent property. For a known name the call below puts
    // the present attributes here.
    int existing = ReadOnly | DontEnum | DontDelete;
    const bool known = host->getDirectAttributes(name, existing);
    // The bits are the reverse of the descriptor fields: "enumerable: true" gives 0, "enumerable:
    // false" gives DontEnum, and an absent field keeps the bit from existing.
    auto attribute = [&](const char* field, int bit) {
        const int flag = descriptorFlag(ctx, descriptor, field);
        if (flag < 0)
            return existing & bit;
        return flag ? 0 : bit;
    };
    const int attr = attribute("enumerable", DontEnum) | attribute("configurable", DontDelete);
    if (known && (existing & DontDelete)) {
        // A permanent property keeps its kind; only its value may change, unless it is read-only.
        if (existing & ReadOnly) {
            throwError(&frame.exec, TypeError, UString("cannot redefine property: ") + name.ustring());
            frame.rethrowPending(ctx);
        }
    }
    if (duk_has_prop_string(ctx, descriptor, "get") || duk_has_prop_string(ctx, descriptor, "set")) {
        JSValue getter, setter;
        // The present pair is loaded first, so a descriptor with only "set" replaces the setter
        // and keeps an earlier getter.
        host->getDirectAccessors(name, getter, setter);
        if (duk_has_prop_string(ctx, descriptor, "get")) {
            duk_get_prop_string(ctx, descriptor, "get");
            getter = frame.heap->toValue(ctx, -1);
            duk_pop(ctx);
        }
        if (duk_has_prop_string(ctx, descriptor, "set")) {
            duk_get_prop_string(ctx, descriptor, "set");
            setter = frame.heap->toValue(ctx, -1);
            duk_pop(ctx);
        }
        host->defineGetterSetter(&frame.exec, name, getter.getObject(), setter.getObject(), attr);
        return;
    }
    // Begins with the current value, so {enumerable: false} on an existing property changes its
    // attributes and leaves its value.
    JSValue value = host->getDirect(name);
    if (duk_has_prop_string(ctx, descriptor, "value")) {
        duk_get_prop_string(ctx, descriptor, "value");
        value = frame.heap->toValue(ctx, -1);
        duk_pop(ctx);
    }
    host->putDirect(name, value, attr | attribute("writable", ReadOnly));
}

// Leaves exactly one value on the stack, a descriptor object or undefined. An accessor pair is
// read from the own map and its getter is not run; only a data property has its value fetched
// through the slot.
void pushDescriptor(HostCallFrame& frame, duk_context* ctx, JSObject* host, const Identifier& name)
{
    PropertySlot slot;
    if (!host->getOwnPropertySlot(&frame.exec, name, slot)) {
        // A lookup that raised an error may also come back as not found, so the error is passed on
        // before undefined is pushed.
        frame.rethrowPending(ctx);
        duk_push_undefined(ctx);
        return;
    }
    const int attr = slotAttributes(host, name, slot);
    duk_push_object(ctx);
    JSValue getter, setter;
    if (host->getDirectAccessors(name, getter, setter)) {
        frame.heap->push(ctx, getter);
        duk_put_prop_string(ctx, -2, "get");
        frame.heap->push(ctx, setter);
        duk_put_prop_string(ctx, -2, "set");
    } else {
        const JSValue value = slot.getValue(&frame.exec, host, name);
        frame.rethrowPending(ctx);
        frame.heap->push(ctx, value);
        duk_put_prop_string(ctx, -2, "value");
        // Attributes turn back into fields by negation: DontEnum alone gives writable true,
        // enumerable false, configurable true.
        duk_push_boolean(ctx, !(attr & ReadOnly));
        duk_put_prop_string(ctx, -2, "writable");
    }
    duk_push_boolean(ctx, !(attr & DontEnum));
    duk_put_prop_string(ctx, -2, "enumerable");
    duk_push_boolean(ctx, !(attr & DontDelete));
    duk_put_prop_string(ctx, -2, "configurable");
}

// __lookupGetter__ and __lookupSetter__ along a chain that starts at a host object.
void pushInheritedAccessor(
    HostCallFrame& frame, duk_context* ctx, JSObject* host, const Identifier& name, bool wantSetter)
{
    JSValue level(host);
    // The depth limit ends the walk even on a chain that never reaches a null prototype.
    for (int depth = 0; level.isObject() && depth < 10000; ++depth) {
        JSValue getter, setter;
        if (level.getObject()->getDirectAccessors(name, getter, setter)) {
            frame.heap->push(ctx, wantSetter ? setter : getter);
            return;
        }
        PropertySlot slot;
        // A level that owns the name as something other than an accessor hides any accessor
        // further up, so the answer is undefined.
        if (level.getObject()->getOwnPropertySlot(&frame.exec, name, slot))
            break;
        level = level.getObject()->prototype();
    }
    // Passes on an error that a slot lookup in the loop raised, instead of answering undefined.
    frame.rethrowPending(ctx);
    duk_push_undefined(ctx);
}

// Where a case needs a HostCallFrame, it is built after the host check, so forwarded calls do
// without one. By Duktape's convention, returning 1 makes the top of the stack the result and
// returning 0 gives undefined.
duk_ret_t patched(duk_context* ctx)
{
    const Patch patch = Patch(duk_get_current_magic(ctx));
    switch (patch) {
    case DefineProperty: {
        JSObject* host = exoticHostAt(ctx, 0);
        if (!host)
            return callOriginal(ctx);
        HostCallFrame frame(ctx);
        defineOnHost(frame, ctx, host, keyAt(frame.heap, ctx, 1), 2);
        duk_dup(ctx, 0);
        return 1;
    }
    case DefineProperties: {
        JSObject* host = exoticHostAt(ctx, 0);
        if (!host)
            return callOriginal(ctx);
        HostCallFrame frame(ctx);
        duk_to_object(ctx, 1);
        duk_enum(ctx, 1, DUK_ENUM_OWN_PROPERTIES_ONLY);
        // duk_next leaves the key at -2 and the descriptor at -1; both must be popped so that the
        // enumerator is on top again for the next step. Properties are defined one at a time, so
        // an error in a later one leaves the earlier ones in place.
        while (duk_next(ctx, -1, 1)) {
            defineOnHost(frame, ctx, host, keyAt(frame.heap, ctx, -2), -1);
            duk_pop_2(ctx);
        }
        duk_pop(ctx);
        duk_dup(ctx, 0);
        return 1;
    }
    case DefineGetter:
    case DefineSetter: {
        JSObject* host = thisHost(ctx);
        if (!host)
            return callOriginal(ctx);
        HostCallFrame frame(ctx);
        const Identifier name = keyAt(frame.heap, ctx, 0);
        const JSValue function = frame.heap->toValue(ctx, 1);
        if (!function.isObject() || !function.getObject()->implementsCall()) {
            throwError(&frame.exec, TypeError, UString("the accessor is not a function"));
            frame.rethrowPending(ctx);
        }
        JSValue getter, setter;
        // Loads both halves so that setting one keeps the other.
        host->getDirectAccessors(name, getter, setter);
        (patch == DefineGetter ? getter : setter) = function;
        // None makes the accessor enumerable and deletable, as __defineGetter__ and
        // __defineSetter__ do on any object.
        host->defineGetterSetter(&frame.exec, name, getter.getObject(), setter.getObject(), None);
        return 0;
    }
    case GetOwnPropertyDescriptor: {
        JSObject* host = exoticHostAt(ctx, 0);
        if (!host)
            return callOriginal(ctx);
        HostCallFrame frame(ctx);
        pushDescriptor(frame, ctx, host, keyAt(frame.heap, ctx, 1));
        return 1;
    }
    case LookupGetter:
    case LookupSetter: {
        JSObject* host = thisHost(ctx);
        if (!host)
            return callOriginal(ctx);
        HostCallFrame frame(ctx);
        pushInheritedAccessor(frame, ctx, host, keyAt(frame.heap, ctx, 0), patch == LookupSetter);
        return 1;
    }
    case HasOwnProperty:
    case PropertyIsEnumerable: {
        JSObject* host = thisHost(ctx);
        if (!host)
            return callOriginal(ctx);
        HostCallFrame frame(ctx);
        const Identifier name = keyAt(frame.heap, ctx, 0);
        PropertySlot slot;
        bool found = false;
        bool ok = false;
        // A key such as "7" goes to the lookup by index. 4294967295 is one more than the largest
        // array index, so that key is looked up by name although it fits in 32 bits.
        const uint32_t index = name.toStrictUInt32(&ok);
        if (ok && index != 4294967295u)
            found = host->getOwnPropertySlot(&frame.exec, index, slot);
        else
            found = host->getOwnPropertySlot(&frame.exec, name, slot);
        frame.rethrowPending(ctx);
        // The attributes are asked for by name even when the slot was found by index. A property
        // with neither an own map entry nor a table entry has none and so counts as enumerable.
        if (found && patch == PropertyIsEnumerable)
            found = !(slotAttributes(host, name, slot) & DontEnum);
        duk_push_boolean(ctx, found);
        return 1;
    }
    case GetPrototypeOf: {
        JSObject* host = exoticHostAt(ctx, 0);
        if (!host)
            return callOriginal(ctx);
        HostCallFrame frame(ctx);
        frame.heap->push(ctx, host->prototype());
        return 1;
    }
    case SetPrototypeOf: {
        JSObject* host = exoticHostAt(ctx, 0);
        if (!host)
            return callOriginal(ctx);
        HostCallFrame frame(ctx);
        const JSValue prototype = frame.heap->toValue(ctx, 1);
        if (!prototype.isObject() && !prototype.isNull()) {
            throwError(&frame.exec, TypeError, UString("object prototype may only be an object or null"));
            frame.rethrowPending(ctx);
        }
        host->setPrototype(&frame.exec, prototype);
        // An error left by setPrototype has to surface here, before the object is returned as if
        // the change had been made.
        frame.rethrowPending(ctx);
        duk_dup(ctx, 0);
        return 1;
    }
    case IsPrototypeOf: {
        // A host on either side is enough to take the C++ path: a plain object may be asked about
        // a host value, and a host about a plain one.
        if (!thisHost(ctx) && !exoticHostAt(ctx, 0))
            return callOriginal(ctx);
        HostCallFrame frame(ctx);
        duk_push_this(ctx);
        const JSValue self = frame.heap->toValue(ctx, -1);
        duk_pop(ctx);
        const JSValue value = frame.heap->toValue(ctx, 0);
        bool found = false;
        if (value.isObject() && self.isObject()) {
            // Starts one level above the value, so an object is not its own prototype. Levels are
            // compared by pointer, which relies on one engine object having one JSObject handle.
            JSValue level = value.getObject()->prototype();
            for (int depth = 0; level.isObject() && depth < 10000 && !found; ++depth) {
                found = level.getObject() == self.getObject();
                level = level.getObject()->prototype();
            }
        }
        duk_push_boolean(ctx, found);
        return 1;
    }
    case FunctionToString: {
        JSObject* host = thisHost(ctx);
        if (!host || !host->implementsCall())
            return callOriginal(ctx);
        // The engine throws for a proxy; scripts that print functions get the usual native form.
        EngineHeap::pushString(
            ctx, QLatin1String("function ") + host->className().qstring() + QLatin1String("() { [native code] }"));
        return 1;
    }
    case Freeze:
    case Seal:
    case PreventExtensions:
        // Host objects stay as they are: their properties come from C++.
        if (exoticHostAt(ctx, 0)) {
            duk_dup(ctx, 0);
            return 1;
        }
        return callOriginal(ctx);
    // This value only selects dateToUTCString at installation; functions that run patched() do not
    // carry it.
    case DateToUTCString:
        break;
    }
    return 0;
}

// The RFC 1123 form of a time, which cookie and HTTP date parsers read ("Sun, 09 Sep 2001 01:46:40 GMT");
// the engine's own text is an ISO form that they do not. The calendar is the proleptic Gregorian one of
// the language, year 0 included, so a year is written with at least four digits and a sign when negative.
QByteArray utcDateText(double milliseconds)
{
    static const char* const weekdays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
    static const char* const months[]
        = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The caller has ruled out NaN, and a Date's time is a whole number of at most 8.64e15 either
    // way, so the cast loses nothing.
    const qint64 time = qint64(milliseconds);
    const qint64 msPerDay = 86400000;
    qint64 days = time / msPerDay;
    qint64 inDay = time % msPerDay;
    // C++ division rounds toward zero, so times before 1970 need a step down: -1 ms gives day 0
    // and -1, corrected to day -1 and 86399999, the last millisecond of 1969.
    if (inDay < 0) {
        inDay += msPerDay;
        --days;
    }
    // Days since 1970-01-01 to a civil date, counting in 400-year eras from 0000-03-01.
    const qint64 shifted = days + 719468;
    // Taking off 146096 first makes the division round down for negatives: shifted -1 gives era -1
    // and day 146096 of it, so the day of the era is never negative.
    const qint64 era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const qint64 dayOfEra = shifted - era * 146097;
    // Takes the leap days out before dividing by 365. For 1000000000000 ms, days is 11574 and
    // shifted 731042, which gives era 5, day 557 of the era and year 1 of the era.
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // With years that begin in March the leap day comes last, and month starts follow one formula
    // of 153 days per five months. Continuing the example, day 192 of the year gives month 6 from
    // March and day 192 - 184 + 1 = 9: 9 September.
    const qint64 monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February close a year that began the March before, so they belong to the next
    // calendar year.
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // Day 0 was a Thursday, hence the order of the table. The second remainder lifts negatives
    // into range: day -1 gives 6, "Wed".
    const int weekday = int(((days % 7) + 7) % 7);
    const int seconds = int(inDay / 1000);
    // Pads the absolute value and leaves the sign for later, so year -5 is written "-0005".
    const QByteArray yearText = QByteArray::number(qAbs(year)).rightJustified(4, '0');
    return QByteArray(weekdays[weekday]) + ", " + QByteArray::number(day).rightJustified(2, '0') + ' '
        + months[month - 1] + ' ' + (year < 0 ? "-" : "") + yearText + ' '
        + QByteArray::number(seconds / 3600).rightJustified(2, '0') + ':'
        + QByteArray::number(seconds / 60 % 60).rightJustified(2, '0') + ':'
        + QByteArray::number(seconds % 60).rightJustified(2, '0') + " GMT";
}

duk_ret_t dateToUTCString(duk_context* ctx)
{
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, getTimeKey);
    duk_remove(ctx, -2);
    duk_push_this(ctx);
    // Throws the engine's own TypeError for a this that is not a Date.
    duk_call_method(ctx, 0);
    const double time = duk_get_number(ctx, -1);
    duk_pop(ctx);
    // An invalid Date must leave here, since converting NaN to an integer is undefined in C++.
    if (std::isnan(time)) {
        duk_push_string(ctx, "Invalid Date");
        return 1;
    }
    duk_push_string(ctx, utcDateText(time).constData());
    return 1;
}

} // namespace

// Whatever functions the realm holds at this moment become the saved originals, so the call
// belongs before any page script that could overwrite them.
void patchBuiltins(duk_context* ctx)
{
    const struct {
        const char* holder; // a global, or "Object.prototype" and kin
        const char* name;
        Patch patch;
        // Doubles as the fixed argument count of the C function: the engine fills missing
        // arguments with undefined, so a handler may read index 0 up to length - 1 without
        // checking the stack.
        duk_idx_t length;
    } patches[] = {
        {"Object", "defineProperty", DefineProperty, 3},
        {"Object", "defineProperties", DefineProperties, 2},
        {"Object.prototype", "__defineGetter__", DefineGetter, 2},
        {"Object.prototype", "__defineSetter__", DefineSetter, 2},
        {"Object", "getOwnPropertyDescriptor", GetOwnPropertyDescriptor, 2},
        {"Object.prototype", "__lookupGetter__", LookupGetter, 1},
        {"Object.prototype", "__lookupSetter__", LookupSetter, 1},
        {"Object.prototype", "hasOwnProperty", HasOwnProperty, 1},
        {"Object.prototype", "propertyIsEnumerable", PropertyIsEnumerable, 1},
        {"Object", "getPrototypeOf", GetPrototypeOf, 1},
        {"Object", "setPrototypeOf", SetPrototypeOf, 2},
        {"Object.prototype", "isPrototypeOf", IsPrototypeOf, 1},
        {"Function.prototype", "toString", FunctionToString, 0},
        {"Object", "freeze", Freeze, 1},
        {"Object", "seal", Seal, 1},
        {"Object", "preventExtensions", PreventExtensions, 1},
        {"Date.prototype", "toUTCString", DateToUTCString, 0},
        {"Date.prototype", "toGMTString", DateToUTCString, 0},
    };
    duk_push_global_object(ctx);
    for (const auto& patch : patches) {
        const QByteArray holder(patch.holder);
        const int dot = holder.indexOf('.');
        // A dotted holder takes two steps, "Date.prototype" through Date to its prototype; the
        // outer object is then removed, so one holder lies above the global object in both cases.
        duk_get_prop_string(ctx, -1, (dot < 0 ? holder : holder.left(dot)).constData());
        if (dot >= 0) {
            duk_get_prop_string(ctx, -1, holder.mid(dot + 1).constData());
            duk_remove(ctx, -2);
        }
        duk_get_prop_string(ctx, -1, patch.name);
        // A built-in this realm lacks is skipped; the value found and the holder both go, to leave
        // the global object on top for the next row.
        if (!duk_is_function(ctx, -1)) {
            duk_pop_2(ctx);
            continue;
        }
        duk_push_c_function(ctx, patch.patch == DateToUTCString ? &dateToUTCString : &patched, patch.length);
        duk_set_magic(ctx, -1, patch.patch);
        duk_dup(ctx, -2);
        duk_put_prop_string(ctx, -2, originalKey);
        if (patch.patch == DateToUTCString) {
            // The stack is now holder, original, replacement, so -3 is Date.prototype, and the
            // getTime saved is the one it has now.
            duk_get_prop_string(ctx, -3, "getTime");
            duk_put_prop_string(ctx, -2, getTimeKey);
        }
        duk_remove(ctx, -2);
        // The replacement takes the original's place with its attributes: writable, configurable, hidden.
        duk_push_string(ctx, patch.name);
        // duk_def_prop takes the key below the value, and the name was pushed last. After the swap
        // the holder is at -3; the force flag lets the definition succeed even over a property
        // that is not configurable.
        duk_swap_top(ctx, -2);
        duk_def_prop(ctx, -3,
            DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE
                | DUK_DEFPROP_SET_CONFIGURABLE | DUK_DEFPROP_FORCE);
        duk_pop(ctx);
    }
    duk_pop(ctx);
}

} // namespace Sarv
