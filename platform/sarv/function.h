#ifndef SARV_FUNCTION_H
#define SARV_FUNCTION_H

#include "platform/sarv/native_object.h"

#include <QVector>

namespace Sarv {

// A host function: method objects, constructors and the like. By default scripts see an ordinary engine
// function carrying the object, with "name" and a read-only, hidden, permanent "length"; calls go to
// callAsFunction, `new` to construct (a TypeError without implementsConstruct). A host function that needs
// a table of its own takes the callable exotic face.
class InternalFunctionImp : public JSObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    bool implementsCall() const override { return true; }
    const Identifier& functionName() const { return m_name; }

protected:
    // functionPrototype: the realm's Function.prototype (null: none).
    InternalFunctionImp(JSObject* functionPrototype, const Identifier& name = Identifier(), int length = 0,
        ObjectFace face = ObjectFace::PlainFunction);

private:
    Identifier m_name;
};

// The base of host constructors that need a table of their own (the typed arrays' BYTES_PER_ELEMENT):
// callable, on the callable exotic face, with the realm's Function.prototype as prototype.
class FunctionPrototype : public InternalFunctionImp {
protected:
    explicit FunctionPrototype(ExecState* exec, const Identifier& name = Identifier(), int length = 0);
};

// The realm's Object.prototype, for prototype objects of bindings.
class ObjectPrototype {
public:
    static JSObject* self(ExecState* exec);
};

// The objects an event handler's names resolve through besides its own: push adds a new innermost one.
class ScopeChain {
public:
    void push(JSObject* object) { m_objects.append(JSValue(object)); }
    int size() const { return m_objects.size(); }
    // 0 is the outermost object.
    JSObject* at(int index) const { return m_objects.at(index).getObject(); }

private:
    QVector<JSValue> m_objects;
};

// A function compiled from script text: the handle of an engine function.
class FunctionImp : public NativeObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    // The engine cannot change a compiled function's scope, so this compiles the function's text once more
    // inside the scope objects (outermost first) and gives the new function; its own names and
    // `arguments` stay its own, and a strict body stays strict. Only functions made through
    // FunctionConstructor::construct keep their text; for others, and on a compile error (pending on
    // exec), the answer is null.
    JSObject* withScope(ExecState* exec, const ScopeChain& scope) const;

protected:
    friend class EngineHeap;
    FunctionImp() = default;
};

} // namespace Sarv

#endif
