#ifndef TESTS_SARV_TEST_BINDING_H
#define TESTS_SARV_TEST_BINDING_H

// A small binding over a fake implementation, shaped like the real ones: a wrapper with a table, a
// prototype whose methods come from a table, a pseudo-constructor, a callable list and a callable
// constructor.

#include "platform/sarv/function.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/held_value.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/lookup.h"
#include "platform/sarv/object.h"

#include <QHash>
#include <QString>

// The implementation object: reference counted, counting the live ones.
class TestImpl {
public:
    explicit TestImpl(const QString& label)
        : label(label)
    {
        ++s_alive;
    }
    ~TestImpl() { --s_alive; }
    void ref() { ++m_refs; }
    void deref()
    {
        if (--m_refs == 0)
            delete this;
    }
    static int alive() { return s_alive; }

    QString label;

private:
    int m_refs = 0;
    static int s_alive;
};

// The wrapper of a TestImpl.
class TestNode : public Sarv::JSObject {
public:
    enum { Title, Label, Secret, Kind, Describe, Sum, Fail, CallBack };
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    TestNode(Sarv::ExecState* exec, TestImpl* impl);
    ~TestNode() override;

    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    using Sarv::JSObject::getOwnPropertySlot;
    void put(Sarv::ExecState* exec, const Sarv::Identifier& name, const Sarv::JSValue& value,
        int attr = Sarv::None) override;
    using Sarv::JSObject::put;
    void getOwnPropertyNames(Sarv::ExecState* exec, Sarv::PropertyNameArray& names, Sarv::PropertyMode mode) override;
    Sarv::UString toString(Sarv::ExecState* exec) const override;
    void ownPropertiesChanged(bool nowEmpty) override;

    TestImpl* impl() const { return m_impl; }
    Sarv::Interpreter* interpreter() const { return m_interpreter; }
    Sarv::JSValue getValueProperty(Sarv::ExecState* exec, int token) const;

    // The value this wrapper holds for scripts ("keep"), as a held value.
    Sarv::HeldValue kept;

    static int s_alive;
    // Set by each destructor: whether the wrapper's map entry was already gone when it released its
    // implementation.
    static bool s_entryGoneBeforeRelease;

private:
    TestImpl* m_impl;
    Sarv::Interpreter* m_interpreter;
};

// A wrapper whose defaultValue answers on its own.
class TestValueNode : public TestNode {
public:
    using TestNode::TestNode;
    Sarv::JSValue defaultValue(Sarv::ExecState* exec, Sarv::JSType hint) const override;
};

// The prototype of TestNode wrappers: methods from its table, made once and kept.
class TestNodeProto : public Sarv::JSObject {
public:
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }
    explicit TestNodeProto(Sarv::ExecState* exec);
    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    using Sarv::JSObject::getOwnPropertySlot;
    void getOwnPropertyNames(Sarv::ExecState* exec, Sarv::PropertyNameArray& names, Sarv::PropertyMode mode) override;

    // This interpreter's prototype, made on first use and kept on its global under a hidden name.
    static Sarv::JSObject* self(Sarv::ExecState* exec);
};

// A method object: its only state is its token.
class TestMethod : public Sarv::InternalFunctionImp {
public:
    TestMethod(Sarv::ExecState* exec, const Sarv::Identifier& name, int token, int params);
    Sarv::JSValue callAsFunction(Sarv::ExecState* exec, Sarv::JSObject* thisObj, const Sarv::List& args) override;

private:
    int m_token;
};

// The pseudo-constructor: not callable, with "prototype"; instanceof works when it says so.
class TestPseudoConstructor : public Sarv::JSObject {
public:
    TestPseudoConstructor(Sarv::ExecState* exec, bool withInstanceTest);
    bool implementsHasInstance() const override { return m_instanceTest; }

private:
    bool m_instanceTest;
};

// A callable list of numbers on the callable exotic face: list(i) and list[i] give item i.
class TestList : public Sarv::JSObject {
public:
    enum { Length, Name };
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }
    TestList(Sarv::ExecState* exec, int length);

    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    bool getOwnPropertySlot(Sarv::ExecState* exec, unsigned index, Sarv::PropertySlot& slot) override;
    void getOwnPropertyNames(Sarv::ExecState* exec, Sarv::PropertyNameArray& names, Sarv::PropertyMode mode) override;
    bool implementsCall() const override { return true; }
    Sarv::JSValue callAsFunction(Sarv::ExecState* exec, Sarv::JSObject* thisObj, const Sarv::List& args) override;

    // How the last lookup came in: "index <n>" or "name <text>".
    static QString s_lastLookup;

private:
    int m_length;
};

// A callable constructor on the plain face (like Option): TestMaker(label) makes a wrapper, with or
// without `new`.
class TestMaker : public Sarv::InternalFunctionImp {
public:
    explicit TestMaker(Sarv::ExecState* exec);
    bool implementsConstruct() const override { return true; }
    Sarv::JSObject* construct(Sarv::ExecState* exec, const Sarv::List& args) override;
    Sarv::JSValue callAsFunction(Sarv::ExecState* exec, Sarv::JSObject* thisObj, const Sarv::List& args) override;
};

// The factory: one wrapper per implementation object per interpreter, built with that interpreter's
// prototype; looks only at the executing interpreter's map.
Sarv::JSValue wrapTestImpl(Sarv::ExecState* exec, TestImpl* impl, bool withDefaultValue = false);
TestNode* cachedWrapper(Sarv::Interpreter* interpreter, TestImpl* impl);
// Removes the map entry of impl only if it points at wrapper.
void forgetTestWrapper(Sarv::Interpreter* interpreter, TestImpl* impl, TestNode* wrapper);
// Drops the interpreter's wrapper map (as a new document would) and its keep-alive set.
void clearTestWrappers(Sarv::Interpreter* interpreter);

// Puts TestNode (pseudo-constructor with an instance test), NoInstance (without one), TestMaker and
// makeList(n) on the interpreter's global.
void installTestBinding(Sarv::Interpreter& interpreter);

#endif
