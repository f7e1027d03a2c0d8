#ifndef ORVEL_BINDINGS_WINDOW_FUNC_H
#define ORVEL_BINDINGS_WINDOW_FUNC_H

// The function object behind a method name of the window's table. It holds only the method's id, so a
// method taken from one window and called on another acts on the window it is called on.

#include "bindings/dom_object.h"
#include "platform/vessa/window_args.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class OrvelPart;

namespace Sarv {

class WindowFunc : public DOMFunction {
public:
    WindowFunc(ExecState* exec, const Identifier& name, int token, int params);
    JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List& args) override;

    // What "prompt" shows: a text input dialog. Tests answer it here instead; the hook gets the
    // title, the label and the default text, and answers whether the dialog was accepted and the
    // text. An empty function shows the dialog again.
    using PromptHook
        = std::function<bool(const QString& title, const QString& label, const QString& text, QString* answer)>;
    static void setPromptHook(const PromptHook& hook);
};

// What another window's "eval" answers to a script: the code runs in that window, its global object as
// this and its scope for declarations, and answers or throws there as the engine's own eval would. The
// engine's eval runs in the scope of whoever calls it, whichever realm it came from. It follows the
// window's part, and a page of another origin loaded there meanwhile refuses the call.
class OtherWindowEval : public InternalFunctionImp {
public:
    OtherWindowEval(ExecState* exec, OrvelPart* part);
    JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List& args) override;

private:
    QPointer<OrvelPart> m_part;
};

// The window arguments of a features text of window.open, on a screen of the given geometry and a
// style whose frames are frameWidth pixels wide. An empty text keeps every default.
Vessa::WindowArgs parseWindowFeatures(const QString& features, const QRect& screen, int frameWidth);

} // namespace Sarv

#endif
