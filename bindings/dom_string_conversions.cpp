// The script strings' conversions from and to DOM strings. The engine layer declares them and leaves them
// here, so that it does not depend on the DOM core; the null rules are the bindings'.

#include "bindings/binding_conversions.h"
#include "core/dom_string.h"
#include "core/memory_budget.h"
#include "platform/sarv/error.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/identifier.h"
#include "platform/sarv/ustring.h"

namespace Sarv {

namespace {

QString scriptText(const DOM::DOMString& string)
{
    // A null DOM string reaches scripts as the empty string; one the engine cannot hold, as the null string.
    if (string.isNull())
        return QString(QLatin1String(""));
    if (string.length() > unsigned(UString::maxUChars))
        return QString();
    return QString(string.unicode(), int(string.length()));
}

} // namespace

UString::UString(const DOM::DOMString& string)
    : m_string(scriptText(string))
{
}

DOM::DOMString UString::domString() const
{
    // Past the page's budget the call that asked raises a RangeError and goes on with the null string,
    // so that a page copying a huge string over and over is stopped before it takes the process's
    // memory.
    if (!admitPageText(nullptr, m_string.size()))
        return DOM::DOMString();
    return DOM::DOMString(m_string);
}

BorrowedDOMString::BorrowedDOMString(ExecState* exec, const JSValue& value)
    : m_text(value.toString(exec))
    , m_body(DOM::DOMStringImpl::ShallowCopy, m_text.data(), unsigned(m_text.size()))
{
    // The same answer as the copy would have had: a text the page may not hold reads as null here too.
    if (!m_text.isNull() && admitPageText(nullptr, m_text.size()))
        m_string = DOM::DOMString(&m_body);
}

bool admitPageText(ExecState* exec, qint64 units)
{
    DOM::MemoryBudget* budget = DOM::MemoryBudget::current();
    if (!budget || budget->admits(sizeof(DOM::DOMStringImpl) + quint64(units) * sizeof(QChar)))
        return true;
    if (!exec)
        exec = ExecState::innermostHostCall();
    if (exec && !exec->hadException()) {
        throwError(exec, RangeError,
            UString(QStringLiteral("Out of memory: a text of %1 characters is past the page's limit of %2 bytes")
                        .arg(units)
                        .arg(budget->limit())));
    }
    return false;
}

Identifier::Identifier(const DOM::DOMString& string)
    : Identifier(UString(string))
{
}

DOM::DOMString Identifier::domString() const
{
    return ustring().domString();
}

} // namespace Sarv
