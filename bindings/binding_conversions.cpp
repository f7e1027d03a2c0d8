/*
 * Turns script values into DOM strings, Qt variants and text for messages. The conversions that
 * take an ExecState can run page script and leave an exception pending there, while
 * valueToDebugString takes none and only reads what the value already holds. exceptionToString
 * uses that plain form for ordinary values and reads properties or the string conversion for
 * errors it recognises, setting the pending exception aside meanwhile.
 */
#include "bindings/binding_conversions.h"
#include "bindings/dom_exception_objects.h"

#include "platform/sarv/exec_state.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/object.h"
#include "platform/zi18n/zi18n.h"

namespace Sarv {

JSValue jsStringOrNull(const DOM::DOMString& string)
{
    if (string.isNull())
        return jsNull();
    return jsString(UString(string));
}

DOM::DOMString valueToStringWithNullCheck(ExecState* exec, const JSValue& value)
{
    if (value.isNull())
        return DOM::DOMString();
    // An object's conversion may throw, so callers test exec->hadException() before they use the
    // result.
    return value.toString(exec).domString();
}

QVariant valueToVariant(ExecState* exec, const JSValue& value)
{
    switch (value.type()) {
    case NumberType:
        return QVariant(value.toNumber(exec));
    case BooleanType:
        return QVariant(value.toBoolean(exec));
    case StringType:
        return QVariant(value.toString(exec).qstring());
    default:
        return QVariant();
    }
}

QString valueToDebugString(const JSValue& value)
{
    switch (value.type()) {
    case NumberType:
        // Six significant digits: 1234567 reads as 1.23457e+06.
        return QString::number(value.getNumber(), 'g', 6);
    case BooleanType:
        return value.getBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    case NullType:
        return QStringLiteral("null");
    case StringType:
        // Quotes inside the string are not escaped, so the result is for reading, not for parsing
        // back.
        return QLatin1Char('"') + value.getString().qstring() + QLatin1Char('"');
    case ObjectType:
        return QLatin1String("[object ") + value.getObject()->className().qstring() + QLatin1Char(']');
    default:
        return QStringLiteral("undefined");
    }
}

namespace {

// The built-in error prototype an object directly derives from, or -1.
int builtinErrorKind(ExecState* exec, JSObject* object)
{
    // Only the direct prototype counts. An object whose prototype merely derives from a built-in
    // error prototype gives -1 and is then reported by its class name.
    const JSObject* prototype = object->prototype().getObject();
    if (!prototype)
        return -1;
    Interpreter* interpreter = exec->lexicalInterpreter();
    // Relies on the ErrorType values running without a gap from GeneralError to URIError.
    for (int kind = GeneralError; kind <= URIError; ++kind) {
        if (prototype == interpreter->builtinErrorPrototype(ErrorType(kind)))
            return kind;
    }
    return -1;
}

} // namespace

QString exceptionToString(ExecState* exec, const JSValue& value)
{
    JSObject* object = value.getObject();
    const int kind = object ? builtinErrorKind(exec, object) : -1;
    // A DOM or range exception would read "[object DOMException]", which says nothing of what went wrong.
    const bool domException
        = object && (object->inherits(&JSDOMException::info) || object->inherits(&RangeException::info));
    if (kind < 0 && !domException)
        return valueToDebugString(value);

    // Reading the error may run its getters; what they throw must not replace the exception being reported.
    const bool hadException = exec->hadException();
    // Copied out before the clearing, and put back at the end only if there was one.
    const JSValue pending = exec->exception();
    exec->clearException();
    QString text;
    if (domException) {
        const CommonIdentifiers& names = ExecState::propertyNames();
        text = QStringLiteral("%1: %2 (code %3)")
                   .arg(object->get(exec, names.name).toString(exec).qstring(),
                       object->get(exec, names.message).toString(exec).qstring())
                   .arg(object->get(exec, Identifier("code")).toInt32(exec));
    } else if (kind == SyntaxError) {
        const QString url = object->get(exec, Identifier("sourceURL")).toString(exec).qstring();
        // "line" is zero-based, so that this prints the document line.
        const int line = object->get(exec, Identifier("line")).toInt32(exec) + 1;
        text = zi18nd("orvel5", "Parse error at %1 line %2", url.toHtmlEscaped(), line);
    } else {
        text = object->toString(exec).qstring();
    }
    // Drops whatever the reads above threw, also when nothing was pending before, so that exec
    // ends as it began.
    exec->clearException();
    if (hadException)
        exec->setException(pending);
    return text;
}

} // namespace Sarv
