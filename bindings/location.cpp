#include "bindings/location.h"

#include "part/child_frame.h"
#include "platform/sarv/interpreter.h"

namespace Sarv {

const ClassInfo Location::info = {"Location", nullptr, nullptr, nullptr};

Location::Location(ExecState* exec, orvel::ChildFrame* frame)
    : DOMObject(JSValue(exec->interpreter()->builtinObjectPrototype()))
    , m_frame(frame)
{
}

} // namespace Sarv
