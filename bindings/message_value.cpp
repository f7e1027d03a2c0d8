/*
 * Copies script values between interpreters and delivers them as "message" events. cloneValueInto
 * does the copying, recursing through arrays and plain objects, and JSMessageData::create wraps
 * the result for an event to hold. A DelayedPostMessage keeps its payload until execute runs,
 * which checks the target origin, copies the payload once more into the receiving interpreter and
 * dispatches. Failure shows as an exception pending in exec; a returned undefined alone does not
 * tell it from a copied undefined.
 */
#include "bindings/message_value.h"

#include "bindings/binding_conversions.h"
#include "bindings/script_interpreter.h"
#include "bindings/script_proxy.h"
#include "core/document_impl.h"
#include "core/page_origin.h"
#include "core/ref_ptr.h"
#include "part/orvel_part.h"
#include "platform/sarv/collector.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/native_object.h"
#include "platform/sarv/object.h"
#include "platform/sarv/property_slot.h"
#include "settings/orvel_logging.h"

namespace Sarv {

namespace {
const int DataCloneError = 25;
}

JSValue cloneValueInto(ExecState* exec, Interpreter* target, const JSValue& value, CloneVisitingSet& visiting)
{
    if (exec->hadException())
        return jsUndefined();
    switch (value.type()) {
    case UndefinedType:
    case NullType:
    case BooleanType:
    case NumberType:
    case StringType:
        return value;
    case ObjectType:
        break;
    default:
        raiseDOMException(exec, DataCloneError);
        return jsUndefined();
    }

    JSObject* source = value.getObject();
    // Asked before the cycle test, so an object that copies itself does not enter the visiting
    // set.
    if (JSObject* own = source->valueClone(target))
        return JSValue(own);
    // With a.me = a, the second visit to a finds it here and raises 25. In [b, b] the first b has
    // been removed again before the second is reached, so both are copied.
    if (visiting.contains(source)) {
        raiseDOMException(exec, DataCloneError);
        return jsUndefined();
    }
    visiting.insert(source);
    JSObject* copy = nullptr;
    if (ArrayInstance::isArray(source))
        copy = target->constructEmptyArray(exec);
    else if (isPlainScriptObject(source))
        copy = target->constructEmptyObject(exec);
    if (!copy) {
        // The refused object stays in the set; the caller's set goes with its call.
        raiseDOMException(exec, DataCloneError);
        return jsUndefined();
    }
    // Held while the members are copied: the copy is reachable from nothing else yet.
    const JSValue result(copy);
    Collector::protect(result);
    PropertyNameArray names;
    source->getOwnPropertyNames(exec, names, EnumerableOnly);
    for (const Identifier& name : names) {
        // get may run a getter that throws. The nested call then answers undefined at its first
        // test, and the check below leaves the loop before that undefined is stored.
        const JSValue member = cloneValueInto(exec, target, source->get(exec, name), visiting);
        if (exec->hadException())
            break;
        copy->put(exec, name, member, None);
    }
    // A break above also lands here, so protect and unprotect stay paired and the set is left as
    // it was found. From here on the caller must protect the result if it is to last.
    Collector::unprotect(result);
    visiting.remove(source);
    if (exec->hadException())
        return jsUndefined();
    return result;
}

JSValue cloneMessageValue(ExecState* exec, const JSValue& value)
{
    CloneVisitingSet visiting;
    return cloneValueInto(exec, exec->dynamicInterpreter(), value, visiting);
}

JSMessageData::JSMessageData(const JSValue& payload)
    : m_payload(payload)
{
    // Balanced by the destructor. The class deletes copying; a copied object would unprotect once
    // more than was protected.
    Collector::protect(m_payload);
}

JSMessageData::~JSMessageData()
{
    Collector::unprotect(m_payload);
}

JSMessageData* JSMessageData::create(ExecState* exec, Interpreter* target, const JSValue& value)
{
    CloneVisitingSet visiting;
    const JSValue copy = cloneValueInto(exec, target, value, visiting);
    if (exec->hadException())
        return nullptr;
    return new JSMessageData(copy);
}

JSValue messageDataValue(const DOM::MessageEventImpl::Data* data)
{
    // dynamic_cast gives null for null data as well as for another kind, so both end in undefined.
    if (const auto* script = dynamic_cast<const JSMessageData*>(data))
        return script->payload();
    return jsUndefined();
}

DelayedPostMessage::DelayedPostMessage(
    Vessa::ReadOnlyPart* sourcePart, const QString& sourceOrigin, const QString& targetOrigin, const JSValue& payload)
    : m_sourceOrigin(sourceOrigin)
    , m_targetOrigin(targetOrigin)
    , m_payload(payload)
    , m_sourcePart(sourcePart)
{
    Collector::protect(m_payload);
}

DelayedPostMessage::~DelayedPostMessage()
{
    Collector::unprotect(m_payload);
}

bool DelayedPostMessage::execute(Window* window)
{
    OrvelPart* part = window->part();
    if (!part)
        return true;
    DOM::DocumentImpl* document = part->xmlDocImpl();
    ScriptProxy* proxy = part->jScript();
    if (!document || !proxy || !proxy->interpreter())
        return true;
    // The comparison is made at delivery, with the document in the window by then, which need not
    // be the one there when the message was posted.
    if (m_targetOrigin != QLatin1String("*")) {
        // Scheme, host and port alone: an opaque document or a domain set by script plays no part.
        VirelBase::RefPtr<DOM::PageOrigin> target(DOM::PageOrigin::create(m_targetOrigin));
        DOM::PageOrigin* actual = document->origin();
        if (!actual || !target->equalsIgnoringDomain(*actual)) {
            qCWarning(orvelLoggingCategory).noquote()
                << "PostMessage XSS check failed;"
                << "target mask:" << m_targetOrigin << "actual:" << (actual ? actual->toString() : QString())
                << "source:" << m_sourceOrigin;
            return true;
        }
    }
    EntryScope scope;
    VirelBase::RefPtr<DOM::MessageEventImpl> event(new DOM::MessageEventImpl());
    Interpreter* interpreter = proxy->interpreter();
    ExecState* exec = interpreter->globalExec();
    // A payload that cannot be copied still makes the event, with no data.
    VirelBase::RefPtr<DOM::MessageEventImpl::Data> data(JSMessageData::create(exec, interpreter, m_payload));
    // exec belongs to the receiving page, so the failed copy's exception is cleared before a
    // listener can run.
    if (exec->hadException())
        exec->clearException();
    // m_sourcePart is a QPointer: if the sending part was destroyed while the message waited, the
    // event gets a null source.
    event->initMessageEvent(DOM::DOMString("message"), false, false, data.get(), DOM::DOMString(m_sourceOrigin),
        DOM::DOMString(), m_sourcePart.data());
    document->dispatchWindowEventObject(event.get());
    return true;
}

} // namespace Sarv
