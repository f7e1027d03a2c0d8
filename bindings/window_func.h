#ifndef ORVEL_BINDINGS_WINDOW_FUNC_H
#define ORVEL_BINDINGS_WINDOW_FUNC_H

// The function object behind a method name of the window's table. It holds only the method's id, so a
// method taken from one window and called on another acts on the window it is called on.
//
// FIXME: only the timer methods are wired; the dialogs, geometry, scrolling, messages and window opening
// come with the other window functions.

#include "bindings/dom_object.h"

namespace Sarv {

class WindowFunc : public DOMFunction {
public:
    WindowFunc(ExecState* exec, const Identifier& name, int token, int params);
    JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List& args) override;

    // Whether the window's table serves id through this class yet.
    static bool isWired(int id);
};

} // namespace Sarv

#endif
