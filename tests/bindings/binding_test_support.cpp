/*
 * Implements a small script binding and the bare interpreter environment it runs in. A property
 * read or write on a wrapper goes through a static table to a token, and the token selects a
 * branch in getValueProperty or putValueProperty; method calls are found on the prototype objects
 * and reach callMethod the same way. SampleItem layers its own table over SampleWrapper's, and its
 * prototype object sits above SampleProto's in the same order. Static counters track live
 * implementations and wrappers, so a test can run collectAll and then see what has died.
 */
#include "binding_test_support.h"

#include "bindings/dom_exception_objects.h"
#include "platform/sarv/collector.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/list.h"

#include "sample.table.h"
#include "sample_item.table.h"
#include "sample_item_proto.table.h"
#include "sample_proto.table.h"

using namespace Sarv;

int SampleImpl::s_alive = 0;
bool SampleImpl::s_entryLeftAtDeath = false;
int SampleWrapper::s_alive = 0;

// SampleItem's info points at SampleWrapper's, mirroring the C++ inheritance. The prototype infos
// are not linked this way; their relation exists only in the script prototype chain set up by
// their constructors.
const ClassInfo SampleWrapper::info = {"Sample", nullptr, &SampleTable, nullptr};
const ClassInfo SampleItem::info = {"SampleItem", &SampleWrapper::info, &SampleItemTable, nullptr};
const ClassInfo SampleProto::info = {"SamplePrototype", nullptr, &SampleProtoTable, nullptr};
const ClassInfo SampleItemProto::info = {"SampleItemPrototype", nullptr, &SampleItemProtoTable, nullptr};

// ---- ScriptFrame ----

ScriptFrame::ScriptFrame(orvel::ChildFrame* frame)
{
    // The order below matters: the interpreter is built on the global, and globalExec(), which the
    // constructor objects need, comes from the interpreter. The scope lasts to the end of the body
    // and so covers all of these allocations.
    EntryScope scope;
    global = new JSGlobalObject;
    interpreter = std::make_unique<ScriptInterpreter>(global, frame);
    ExecState* exec = interpreter->globalExec();
    global->put(exec, Identifier("DOMException"), JSValue(DOMExceptionPseudoCtor::self(exec)), DontEnum);
    global->put(exec, Identifier("RangeException"), JSValue(RangeExceptionPseudoCtor::self(exec)), DontEnum);
    global->put(exec, Identifier("Sample"), JSValue(SampleConstructor::self(exec)), DontEnum);
}

// Only the interpreter is owned here, through its unique_ptr; global is a plain pointer that this
// struct does not delete.
ScriptFrame::~ScriptFrame() = default;

// A thrown value is turned into text rather than passed on, so a script running "throw 1" gives
// "<throw: 1>". Completions that are neither normal nor a throw show their numeric type, which
// keeps them apart from ordinary results.
QString ScriptFrame::evaluate(const QString& code)
{
    const Completion completion = interpreter->evaluate(UString("test.js"), 1, UString(code));
    ExecState* exec = interpreter->globalExec();
    switch (completion.type) {
    case Normal:
        return completion.value.toString(exec).qstring();
    case Throw:
        return QStringLiteral("<throw: %1>").arg(completion.value.toString(exec).qstring());
    default:
        return QStringLiteral("<completion %1>").arg(int(completion.type));
    }
}

void ScriptFrame::setGlobal(const char* name, const JSValue& value)
{
    global->put(exec(), Identifier(name), value);
}

void collectAll()
{
    // collect() runs before the bound is tested, so at most 21 collections happen: the last is
    // made with runs at 20, after which the test fails. The bound ends the loop even if every run
    // keeps reporting progress.
    for (int runs = 0; Collector::collect() && runs < 20; ++runs) { }
}

// ---- SampleImpl ----

SampleImpl::~SampleImpl()
{
    // Cleared first because the flag is static: it must describe this object's death, not an
    // earlier one. The loop then asks each interpreter for a wrapper under this address, and one
    // hit is enough to set it.
    s_entryLeftAtDeath = false;
    for (const ScriptInterpreter* interpreter : ScriptInterpreter::interpreters())
        s_entryLeftAtDeath = s_entryLeftAtDeath || interpreter->cachedWrapper(this);
    --s_alive;
}

// ---- SampleWrapper ----

SampleWrapper::SampleWrapper(ExecState* exec, SampleImpl* impl)
    : SampleWrapper(SampleProto::self(exec), impl)
{
}

// Lets a derived wrapper supply its own prototype. The public constructor delegates here and
// SampleItem passes through too, so each wrapper is counted exactly once, and s_alive covers both
// kinds.
SampleWrapper::SampleWrapper(JSObject* prototype, SampleImpl* impl)
    : DOMWrapperObject<SampleImpl>(prototype, impl)
{
    ++s_alive;
}

SampleWrapper::~SampleWrapper()
{
    --s_alive;
}

bool SampleWrapper::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<SampleWrapper, DOMObject>(exec, &SampleTable, this, name, slot);
}

void SampleWrapper::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // A name the table does not handle falls through to the base and is stored as on a plain DOM
    // object.
    if (!lookupPut<SampleWrapper>(exec, name, value, attr, &SampleTable, this))
        DOMObject::put(exec, name, value, attr);
}

void SampleWrapper::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    addTableNames(&SampleTable, names, mode);
    DOMObject::getOwnPropertyNames(exec, names, mode);
}

JSValue SampleWrapper::getValueProperty(ExecState*, int token) const
{
    switch (token) {
    case Label:
        return jsString(impl()->label);
    case Kind:
        return jsNumber(7);
    case HiddenNote:
        return jsString("note");
    }
    return JSValue();
}

// Label is the one token with an effect; a write to any other is dropped silently. The value is
// converted to a string first, so assigning 5 stores "5".
void SampleWrapper::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    if (token == Label)
        impl()->label = value.toString(exec).qstring();
}

JSValue SampleWrapper::callMethod(ExecState* exec, SampleWrapper* self, int token, const List& args, int& exceptionCode)
{
    switch (token) {
    case Describe:
        // The two-argument arg() fills both places in one pass, so a label that itself contains
        // "%2" is not substituted again. Label "a" with argument 1 gives "a 1".
        return jsString(QStringLiteral("%1 %2").arg(self->impl()->label, args.at(0).toString(exec).qstring()));
    case Sum:
        return jsNumber(args.at(0).toNumber(exec) + args.at(1).toNumber(exec));
    case Raise:
        // A DOM operation that fails reports its code; the dispatcher raises it afterwards.
        exceptionCode = args.at(0).toInt32(exec);
        return jsString("ignored");
    }
    return JSValue();
}

// ---- SampleItem ----

SampleItem::SampleItem(ExecState* exec, SampleImpl* impl)
    : SampleWrapper(SampleItemProto::self(exec), impl)
{
}

bool SampleItem::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<SampleItem, SampleWrapper>(exec, &SampleItemTable, this, name, slot);
}

void SampleItem::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    if (!lookupPut<SampleItem>(exec, name, value, attr, &SampleItemTable, this))
        SampleWrapper::put(exec, name, value, attr);
}

JSValue SampleItem::getValueProperty(ExecState* exec, int token) const
{
    // Detail starts at 100, clear of the base tokens 0 to 5, so any token not matched here can go
    // to the base without being mistaken for another.
    if (token == Detail)
        return jsString("detail of " + impl()->label);
    return SampleWrapper::getValueProperty(exec, token);
}

// Detail reaches the base as 100, which is not Label, so writing it changes nothing.
void SampleItem::putValueProperty(ExecState* exec, int token, const JSValue& value, int attr)
{
    SampleWrapper::putValueProperty(exec, token, value, attr);
}

// Handles only the item's own method; the inherited ones are found on SampleProto and dispatched
// with SampleWrapper as the receiver type.
JSValue SampleItem::callMethod(ExecState*, SampleItem* self, int token, const List&, int&)
{
    if (token == ItemOnly)
        return jsString("item " + self->impl()->label);
    return JSValue();
}

// ---- Prototypes and constructor ----

SampleProto::SampleProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* SampleProto::self(ExecState* exec)
{
    // The hidden name is built once and is the key handed to cacheGlobalObject, so each kind of
    // cached object needs a distinct one.
    static const Identifier name = Identifier::hidden("Sample.prototype");
    return cacheGlobalObject<SampleProto>(exec, name);
}

bool SampleProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMMethod<SampleWrapper>, DOMObject>(exec, &SampleProtoTable, this, name, slot);
}

// Taking SampleProto as its prototype is what lets an item find describe-style methods of the base
// after its own table has missed.
SampleItemProto::SampleItemProto(ExecState* exec)
    : DOMObject(JSValue(SampleProto::self(exec)))
{
}

JSObject* SampleItemProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("SampleItem.prototype");
    return cacheGlobalObject<SampleItemProto>(exec, name);
}

bool SampleItemProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMMethod<SampleItem>, DOMObject>(exec, &SampleItemProtoTable, this, name, slot);
}

SampleConstructor::SampleConstructor(ExecState* exec)
    : DOMConstructorObject(exec, SampleProto::self(exec))
{
}

JSObject* SampleConstructor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("Sample.constructor");
    return cacheGlobalObject<SampleConstructor>(exec, name);
}

JSValue wrapSample(ExecState* exec, SampleImpl* impl)
{
    return findOrMakeWrapper<SampleWrapper>(exec, impl);
}

JSValue wrapSampleItem(ExecState* exec, SampleImpl* impl)
{
    return findOrMakeWrapper<SampleItem>(exec, impl);
}
