#include "bindings/window_func.h"

#include "bindings/script_interpreter.h"
#include "bindings/window.h"
#include "bindings/window_qobject.h"
#include "platform/sarv/list.h"

namespace Sarv {

namespace {

// What "setTimeout" and "setInterval" schedule. A function gets the call's arguments from the third on;
// called with the function alone it gets none.
JSValue installTimer(ExecState* exec, WindowQObject* owner, const List& args, bool repeating)
{
    if (args.isEmpty() || !owner)
        return jsUndefined();
    // One argument: a single run after the minimum interval, for both methods.
    const bool singleShot = args.size() < 2 || !repeating;
    const int interval = args.size() < 2 ? 4 : args.at(1).toInt32(exec);
    const JSValue first = args.at(0);
    if (first.isString())
        return jsNumber(owner->installTimeout(first.getString().qstring(), interval, singleShot));
    JSObject* function = first.getObject();
    if (!function || !function->implementsCall())
        return jsUndefined();
    List arguments;
    for (int i = 2; i < args.size(); ++i)
        arguments.append(args.at(i));
    return jsNumber(owner->installTimeout(first, arguments, interval, singleShot));
}

} // namespace

WindowFunc::WindowFunc(ExecState* exec, const Identifier& name, int token, int params)
    : DOMFunction(exec, name, token, params)
{
}

bool WindowFunc::isWired(int id)
{
    switch (id) {
    case Window::SetTimeout:
    case Window::SetInterval:
    case Window::ClearTimeout:
    case Window::ClearInterval:
        return true;
    default:
        return false;
    }
}

JSValue WindowFunc::callAsFunction(ExecState* exec, JSObject* thisObj, const List& args)
{
    if (!checkThisObject(exec, thisObj, &Window::info))
        return exec->exception();
    auto* window = static_cast<Window*>(thisObj);
    if (!window->part())
        return jsUndefined();
    // The timer methods act only for script of this window or of a frame that may reach it.
    ScriptInterpreter* active = ScriptInterpreter::of(exec);
    if ((!active || active->part() != window->part()) && !window->isSafeScript(exec))
        return jsUndefined();

    WindowQObject* owner = window->timerOwner();
    switch (token()) {
    case Window::SetTimeout:
        return installTimer(exec, owner, args, false);
    case Window::SetInterval:
        return installTimer(exec, owner, args, true);
    case Window::ClearTimeout:
    case Window::ClearInterval:
        if (owner)
            owner->clearTimeout(args.at(0).toInt32(exec));
        return jsUndefined();
    }
    return jsUndefined();
}

} // namespace Sarv
