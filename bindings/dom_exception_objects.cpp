/*
 * Builds the script objects for DOM errors and turns a numeric error code into a pending script
 * exception. raiseDOMException finds the family a code belongs to, strips that family's offset,
 * creates the error object and then fills in its name, message and code. DOM and Range errors get
 * their own script classes, while CSS, Events and XPath errors use the general error object. A
 * zero code or an exception that is already pending leaves everything unchanged. The prototype
 * objects also hold the constants that scripts compare code with.
 */
#include "bindings/dom_exception_objects.h"

#include "bindings/binding_conversions.h"
#include "dom-api/dom_exception.h"
#include "platform/sarv/error.h"
#include "platform/sarv/exec_state.h"

#include "dom_exception.table.h"
#include "range_exception.table.h"

#include <cstdio>

namespace Sarv {

// The instance, its prototype and its constructor share one class name but have separate infos.
// Just the prototype's info has a table, as the constants live there.
const ClassInfo JSDOMException::info = {"DOMException", nullptr, nullptr, nullptr};
const ClassInfo DOMExceptionProto::info = {"DOMException", nullptr, &DOMExceptionProtoTable, nullptr};
const ClassInfo DOMExceptionPseudoCtor::info = {"DOMException", nullptr, nullptr, nullptr};
const ClassInfo RangeException::info = {"RangeException", nullptr, nullptr, nullptr};
const ClassInfo RangeExceptionProto::info = {"RangeException", nullptr, &RangeExceptionProtoTable, nullptr};
const ClassInfo RangeExceptionPseudoCtor::info = {"RangeException", nullptr, nullptr, nullptr};

// ---- DOMException ----

JSDOMException::JSDOMException(ExecState* exec)
    : DOMObject(JSValue(DOMExceptionProto::self(exec)))
{
}

DOMExceptionProto::DOMExceptionProto(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMExceptionProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMException.constant_table");
    return cacheGlobalObject<DOMExceptionProto>(exec, name);
}

// One object is passed in both roles: as the prototype of the instances and as the constructor's
// own prototype. The constants can therefore be read on a caught exception and on DOMException
// itself.
DOMExceptionPseudoCtor::DOMExceptionPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, DOMExceptionProto::self(exec), DOMExceptionProto::self(exec))
{
}

JSObject* DOMExceptionPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMException.constructor");
    return cacheGlobalObject<DOMExceptionPseudoCtor>(exec, name);
}

// ---- RangeException ----

RangeException::RangeException(ExecState* exec)
    : DOMObject(JSValue(RangeExceptionProto::self(exec)))
{
}

RangeExceptionProto::RangeExceptionProto(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* RangeExceptionProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("RangeException.constant_table");
    return cacheGlobalObject<RangeExceptionProto>(exec, name);
}

// Uses its prototype object twice, in the same way as DOMExceptionPseudoCtor.
RangeExceptionPseudoCtor::RangeExceptionPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, RangeExceptionProto::self(exec), RangeExceptionProto::self(exec))
{
}

JSObject* RangeExceptionPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("RangeException.constructor");
    return cacheGlobalObject<RangeExceptionPseudoCtor>(exec, name);
}

// ---- Raising ----

void raiseDOMException(ExecState* exec, int code)
{
    // The first error of an operation is the one scripts see.
    if (code == 0 || exec->hadException())
        return;

    enum class Family { Range, CSS, Events, XPath, DOM };
    // DOM is the default because its codes have no offset and no test of their own. A code that no
    // other family claims is reported as a DOM error with its number unchanged.
    Family family = Family::DOM;
    int familyCode = code;
    DOM::DOMString exceptionName;
    const char* typeWord = "DOM";
    if (DOM::RangeException::isRangeExceptionCode(code)) {
        family = Family::Range;
        // Each of the four other families has its codes moved up by an offset so that one int can
        // carry them all. A code of offset + 2 becomes 2, the number scripts know.
        familyCode = code - DOM::RangeException::_EXCEPTION_OFFSET;
        exceptionName = DOM::RangeException::codeAsString(familyCode);
        typeWord = "DOM Range";
    } else if (DOM::CSSException::isCSSExceptionCode(code)) {
        family = Family::CSS;
        familyCode = code - DOM::CSSException::_EXCEPTION_OFFSET;
        exceptionName = DOM::CSSException::codeAsString(familyCode);
        typeWord = "CSS";
    } else if (DOM::EventException::isEventExceptionCode(code)) {
        family = Family::Events;
        familyCode = code - DOM::EventException::_EXCEPTION_OFFSET;
        exceptionName = DOM::EventException::codeAsString(familyCode);
        typeWord = "DOM Events";
    } else if (DOM::XPathException::isXPathExceptionCode(code)) {
        family = Family::XPath;
        familyCode = code - DOM::XPathException::_EXCEPTION_OFFSET;
        exceptionName = DOM::XPathException::codeAsString(familyCode);
        typeWord = "XPath";
    } else {
        exceptionName = DOM::DOMException::codeAsString(code);
    }

    // The first two classes are created and set as the exception by hand; throwError does both for
    // the rest.
    JSObject* error = nullptr;
    if (family == Family::Range) {
        error = new RangeException(exec);
        exec->setException(JSValue(error));
    } else if (family == Family::DOM) {
        error = new JSDOMException(exec);
        exec->setException(JSValue(error));
    } else {
        char message[100];
        // The byte array is a named local so that constData stays valid during the formatting
        // below.
        const QByteArray name = exceptionName.string().toLatin1();
        // A code without a known name still gets a readable text: CSS code 7 would give "CSS
        // Exception 7", and with a name N it would be "N: CSS Exception 7". snprintf cuts text
        // that does not fit the buffer and still terminates it.
        if (name.isEmpty())
            std::snprintf(message, sizeof message, "%s Exception %d", typeWord, familyCode);
        else
            std::snprintf(message, sizeof message, "%s: %s Exception %d", name.constData(), typeWord, familyCode);
        error = throwError(exec, GeneralError, UString(message));
    }
    if (!error)
        return;

    const CommonIdentifiers& names = ExecState::propertyNames();
    // The properties are set after the exception is already pending. That works because error
    // points to the very object the script will catch. For a Range error the name becomes "DOM
    // Range Exception".
    error->put(exec, names.name, jsString(QString(QLatin1String(typeWord)) + QLatin1String(" Exception")));
    error->put(exec, names.message, jsString(UString(exceptionName)));
    // The number without its offset is stored, so that it equals the constants of the family.
    error->put(exec, Identifier("code"), jsNumber(familyCode));
}

} // namespace Sarv
