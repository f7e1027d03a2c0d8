#ifndef ORVEL_BINDINGS_BINDING_CONVERSIONS_H
#define ORVEL_BINDINGS_BINDING_CONVERSIONS_H

// Conversions between script values and the DOM's and Qt's types, the text of script errors, and the
// translation of the DOM's integer error codes into script exceptions.
//
// The null rules differ on purpose: UString(DOMString) turns a null DOM string into the empty script
// string, jsStringOrNull turns it into null, and valueToStringWithNullCheck turns the script null (only
// null; undefined gives "undefined") into the null DOM string.

#include "core/dom_string.h"
#include "core/dom_string_impl.h"
#include "platform/sarv/value.h"

#include <QVariant>

namespace Sarv {

class ExecState;

// Null for a null DOM string, else a script string.
JSValue jsStringOrNull(const DOM::DOMString& string);
// The null DOM string for the script null; every other value's string conversion.
DOM::DOMString valueToStringWithNullCheck(ExecState* exec, const JSValue& value);

// Whether the page of the script that is calling into the engine may have a DOM text of that many
// units more (core/memory_budget.h); when not, a RangeError is made pending on exec (or, without one,
// on the innermost call into the engine) and the caller does nothing with the text. Outside script
// every text is admitted. UString::domString asks it for every script string it converts.
bool admitPageText(ExecState* exec, qint64 units);

// A script string read as a DOM string for the length of one call, its units borrowed rather than copied:
// for a name or a key that the DOM only reads and copies whatever it keeps (the name tables copy a
// borrowed body). Null where UString::domString would give null, past the page's text budget included.
class BorrowedDOMString {
public:
    BorrowedDOMString(ExecState* exec, const JSValue& value);
    BorrowedDOMString(const BorrowedDOMString&) = delete;
    BorrowedDOMString& operator=(const BorrowedDOMString&) = delete;

    const DOM::DOMString& string() const { return m_string; }
    operator const DOM::DOMString&() const { return m_string; }

private:
    UString m_text;
    DOM::DOMStringImpl m_body;
    DOM::DOMString m_string;
};

// Numbers as double, booleans as bool, strings as QString; undefined, null and objects give an invalid
// variant.
QVariant valueToVariant(ExecState* exec, const JSValue& value);
// A short description of a value for messages: numbers with six significant digits, strings quoted,
// objects as "[object <class>]".
QString valueToDebugString(const JSValue& value);

// The text of a thrown value for the component's error reports. An error object of exec's realm reads as
// its string conversion, a syntax error as "Parse error at <URL, HTML-escaped> line <document line>";
// anything else as valueToDebugString. Reading the error leaves exec's pending exception as it was.
QString exceptionToString(ExecState* exec, const JSValue& value);

// Makes the script exception of an internal DOM error code pending on exec: a DOMException or
// RangeException object for those families, an Error of the family for CSS, event and XPath codes, each
// with "name", "message" and "code". Nothing happens for 0, nor while another exception is pending, which
// stays.
void raiseDOMException(ExecState* exec, int code);

} // namespace Sarv

#endif
