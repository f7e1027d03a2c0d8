#ifndef SARV_NATIVE_OBJECT_H
#define SARV_NATIVE_OBJECT_H

#include "platform/sarv/object.h"

namespace Sarv {

// The C++ handle of an object that script made (a listener, a filter, a payload, a plain object or array).
// There is one handle per engine object: a second crossing finds the first handle while it is pinned, so
// two C++ holders of one script object see one JSObject*. The handle goes when no value pins it and no
// open entry scope anchors it; the script object itself lives on while script refers to it.
class NativeObject : public JSObject {
public:
    const ClassInfo* classInfo() const override;
    UString className() const override; // the engine's class: "Object", "Array", "Function" ...

protected:
    friend class EngineHeap;
    NativeObject() = default;

private:
    void lastReferenceGone() override;
};

// Array access on any script array handle.
class ArrayInstance {
public:
    static const ClassInfo info;
    static bool isArray(const JSObject* object);
    static unsigned length(ExecState* exec, const JSObject* array);
    static JSValue getItem(ExecState* exec, const JSObject* array, unsigned index);
};

// Whether a script object is an ordinary object: made by a literal, Object.create or a script
// constructor, and neither callable nor an array, error, buffer, date, regular expression or boxed
// primitive.
bool isPlainScriptObject(const JSObject* object);

// The realm's Function constructor, with the form the bindings compile handler text through.
class FunctionConstructor : public NativeObject {
public:
    using JSObject::construct;
    // args: parameter names, then the body. Compiles "function name(params) { body }" so that the body's
    // first line is document line lineNumber of sourceURL; gives the function, or null with the
    // SyntaxError pending.
    JSObject* construct(
        ExecState* exec, const List& args, const Identifier& functionName, const UString& sourceURL, int lineNumber);

private:
    friend class EngineHeap;
    FunctionConstructor() = default;
};

} // namespace Sarv

#endif
