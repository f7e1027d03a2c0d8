/*
 * Sets and clears the pending exception's value and flag together, so even an empty JSValue can be
 * pending.
 */
#include "platform/sarv/exec_state.h"

namespace Sarv {

void ExecState::setException(const JSValue& exception)
{
    m_exception = exception;
    m_hadException = true;
}

void ExecState::clearException()
{
    m_exception = JSValue();
    m_hadException = false;
}

const CommonIdentifiers& ExecState::propertyNames()
{
    static const CommonIdentifiers names;
    return names;
}

} // namespace Sarv
