// The script strings' conversions from and to DOM strings. The engine layer declares them and leaves them
// here, so that it does not depend on the DOM core; the null rules are the bindings'.

#include "core/dom_string.h"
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
    return DOM::DOMString(m_string);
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
