#ifndef ORVEL_BINDINGS_XPATH_OBJECTS_H
#define ORVEL_BINDINGS_XPATH_OBJECTS_H

// The script face of XPath: results, compiled expressions and the document's namespace resolvers, their
// prototypes and the window's constructor objects with the result-type constants, and the resolver a
// script supplies as a function or as an object with a lookupNamespaceURI method.

#include "bindings/dom_wrapper_object.h"
#include "xpath/xpath_result_impl.h"

namespace Sarv {

class JSXPathNSResolver;

class XPathResultConstants : public DOMConstantTableObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit XPathResultConstants(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class XPathResult : public DOMWrapperObject<orvel::XPathResultImpl> {
public:
    enum {
        ResultType = 0,
        NumberValue = 1,
        StringValue = 2,
        BooleanValue = 3,
        SingleNodeValue = 4,
        InvalidIteratorState = 5,
        SnapshotLength = 6,
        IterateNext = 7,
        SnapshotItem = 8,
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    XPathResult(ExecState* exec, orvel::XPathResultImpl* result);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;
    // A read the result's type does not allow raises the XPath exception the result reports.
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, XPathResult* self, int token, const List& args, int& exceptionCode);
};

class XPathResultProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit XPathResultProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class XPathResultPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit XPathResultPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;
};

// A compiled expression. When it was compiled with a script's resolver, the wrapper keeps that resolver's
// script object alive (a hidden slot, so a cycle through the resolver's closure is still collected) and
// the resolver reads it from here; once the wrapper dies, the resolver resolves nothing.
class XPathExpression : public DOMWrapperObject<orvel::XPathExpressionImpl> {
public:
    enum { Evaluate = 0 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    XPathExpression(ExecState* exec, orvel::XPathExpressionImpl* expression);
    ~XPathExpression() override;

    void keepResolver(JSXPathNSResolver* resolver);
    JSValue keptResolver() const;

    static JSValue callMethod(ExecState* exec, XPathExpression* self, int token, const List& args, int& exceptionCode);

private:
    JSXPathNSResolver* m_scriptResolver = nullptr;
};

class XPathExpressionProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit XPathExpressionProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class XPathExpressionPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit XPathExpressionPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class XPathNSResolver : public DOMWrapperObject<orvel::XPathNSResolverImpl> {
public:
    enum { LookupNamespaceURI = 0 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    XPathNSResolver(ExecState* exec, orvel::XPathNSResolverImpl* resolver);

    static JSValue callMethod(ExecState* exec, XPathNSResolver* self, int token, const List& args, int& exceptionCode);
};

class XPathNSResolverProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit XPathNSResolverProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class XPathNSResolverPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit XPathNSResolverPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// A resolver a script supplies: a function called with the prefix, or an object asked through its
// lookupNamespaceURI method. It pins nothing. While the document call that made it runs, it uses the
// caller's object; an expression wrapper that keeps it takes the object over. Once that wrapper or the
// interpreter is gone, every prefix resolves to nothing.
class JSXPathNSResolver : public orvel::XPathNSResolverImpl {
public:
    JSXPathNSResolver(JSObject* scriptObject, Interpreter* interpreter);

    DOM::DOMString lookupNamespaceURI(const DOM::DOMString& prefix) override;
    int resolverKind() const override { return 1; }

    // The object it calls, or null.
    JSValue scriptObject() const;
    // The creating call is over: the caller's object may go at any time from now on.
    void endCall() { m_callObject = nullptr; }
    void attachTo(XPathExpression* holder) { m_holder = holder; }
    void detach() { m_holder = nullptr; }

private:
    JSObject* m_callObject;
    XPathExpression* m_holder = nullptr;
    Interpreter* m_interpreter;
};

// The resolver a script value stands for: none for a value that is no object, the implementation behind a
// resolver wrapper, else a new script resolver over the object (count 0: the caller takes it).
orvel::XPathNSResolverImpl* toXPathNSResolver(ExecState* exec, const JSValue& value);

// The document's createExpression, createNSResolver and evaluate.
JSValue documentCreateExpression(ExecState* exec, DOM::DocumentImpl& document, const List& args, int& exceptionCode);
JSValue documentCreateNSResolver(ExecState* exec, DOM::DocumentImpl& document, const List& args);
JSValue documentEvaluate(ExecState* exec, DOM::DocumentImpl& document, const List& args, int& exceptionCode);

} // namespace Sarv

#endif
