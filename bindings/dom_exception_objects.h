#ifndef ORVEL_BINDINGS_DOM_EXCEPTION_OBJECTS_H
#define ORVEL_BINDINGS_DOM_EXCEPTION_OBJECTS_H

// The objects scripts catch for DOM and range error codes, their prototypes with the code constants, and
// the window's DOMException and RangeException pseudo-constructors. Errors of the other families (CSS,
// events, XPath) are plain Error objects (raiseDOMException).

#include "bindings/dom_object.h"

namespace Sarv {

class JSDOMException : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit JSDOMException(ExecState* exec);
};

class DOMExceptionProto : public DOMConstantTableObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMExceptionProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class DOMExceptionPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMExceptionPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class RangeException : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit RangeException(ExecState* exec);
};

class RangeExceptionProto : public DOMConstantTableObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit RangeExceptionProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class RangeExceptionPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit RangeExceptionPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

} // namespace Sarv

#endif
