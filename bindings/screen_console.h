#ifndef ORVEL_BINDINGS_SCREEN_CONSOLE_H
#define ORVEL_BINDINGS_SCREEN_CONSOLE_H

// Two small objects of the window: "screen", which describes the screen that shows the running script's
// component, and "console", whose logging functions send a page's messages to the engine's log category.
// The window makes each on the first read of its name and keeps it.

#include "bindings/dom_object.h"

namespace Sarv {

class Screen : public JSObject {
public:
    enum { Height = 0, Width, ColorDepth, PixelDepth, AvailLeft, AvailTop, AvailHeight, AvailWidth };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    explicit Screen(ExecState* exec);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
};

class Console : public JSObject {
public:
    enum { Assert = 0, Log, Debug, Info, Warn, Error, Clear };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    explicit Console(ExecState* exec);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
    // Logs through the engine's category; always undefined.
    static JSValue callMethod(ExecState* exec, int token, const List& args);
};

// A console function. It works whatever its this object is: pages pass console.log around as a plain
// function.
class ConsoleFunc : public DOMFunction {
public:
    ConsoleFunc(ExecState* exec, const Identifier& name, int token, int params);
    JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List& args) override;
};

// The text a console function logs for its arguments: a leading string is a format in which "%d", "%i"
// and "%f" take the next argument when it is a number and "%s" when it is a string; a directive whose
// argument is missing or of another kind stays as written. Arguments no directive took follow, each after
// a space, in their string form.
QString formatConsoleMessage(ExecState* exec, const List& args);

} // namespace Sarv

#endif
