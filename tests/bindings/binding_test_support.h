#ifndef TESTS_BINDINGS_BINDING_TEST_SUPPORT_H
#define TESTS_BINDINGS_BINDING_TEST_SUPPORT_H

// A frame's script environment without a part (a window-like global and its interpreter), and a small
// binding written in the bindings' own pattern: a wrapper with a value table, a derived wrapper searching
// its table and then its base's, prototypes with method tables, and a pseudo-constructor.

#include "bindings/dom_wrapper_object.h"
#include "bindings/script_interpreter.h"
#include "core/shared.h"
#include "platform/sarv/global_object.h"

#include <QString>

#include <memory>

namespace orvel {
class ChildFrame;
}

// A global and its interpreter, with the exception constructors and the sample constructor on the global.
struct ScriptFrame {
    explicit ScriptFrame(orvel::ChildFrame* frame = nullptr);
    ~ScriptFrame();

    Sarv::ExecState* exec() const { return interpreter->globalExec(); }
    // The completion value as a string; "<throw: ...>" for an exception.
    QString evaluate(const QString& code);
    void setGlobal(const char* name, const Sarv::JSValue& value);

    Sarv::JSGlobalObject* global = nullptr;
    std::unique_ptr<Sarv::ScriptInterpreter> interpreter;
};

// Collects until a run frees nothing.
void collectAll();

// The implementation object: reference counted, counting the live ones.
class SampleImpl : public orvel::Shared<SampleImpl> {
public:
    explicit SampleImpl(const QString& label)
        : label(label)
    {
        ++s_alive;
    }
    ~SampleImpl();

    QString label;
    // The code the "raise" method reports, as a DOM operation reports its failure.
    int failureCode = 0;
    static int s_alive;
    // Set by each destructor: whether some interpreter's map still held an entry for the dying object.
    static bool s_entryLeftAtDeath;
};

// Holds one reference on a new implementation for a test's whole run, also when a check fails early.
struct SampleRef {
    explicit SampleRef(const QString& label)
        : impl(new SampleImpl(label))
    {
        impl->ref();
    }
    ~SampleRef() { impl->deref(); }
    SampleRef(const SampleRef&) = delete;
    SampleRef& operator=(const SampleRef&) = delete;
    SampleImpl* const impl;
};

class SampleWrapper : public Sarv::DOMWrapperObject<SampleImpl> {
public:
    enum { Label, Kind, HiddenNote, Describe, Sum, Raise };
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    SampleWrapper(Sarv::ExecState* exec, SampleImpl* impl);
    ~SampleWrapper() override;

    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    using Sarv::DOMObject::getOwnPropertySlot;
    void put(Sarv::ExecState* exec, const Sarv::Identifier& name, const Sarv::JSValue& value,
        int attr = Sarv::None) override;
    using Sarv::DOMObject::put;
    void getOwnPropertyNames(Sarv::ExecState* exec, Sarv::PropertyNameArray& names, Sarv::PropertyMode mode) override;

    Sarv::JSValue getValueProperty(Sarv::ExecState* exec, int token) const;
    void putValueProperty(Sarv::ExecState* exec, int token, const Sarv::JSValue& value, int attr);
    static Sarv::JSValue callMethod(
        Sarv::ExecState* exec, SampleWrapper* self, int token, const Sarv::List& args, int& exceptionCode);

    static int s_alive;

protected:
    SampleWrapper(Sarv::JSObject* prototype, SampleImpl* impl);
};

class SampleItem : public SampleWrapper {
public:
    enum { Detail = 100, ItemOnly };
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    SampleItem(Sarv::ExecState* exec, SampleImpl* impl);

    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    using SampleWrapper::getOwnPropertySlot;
    void put(Sarv::ExecState* exec, const Sarv::Identifier& name, const Sarv::JSValue& value,
        int attr = Sarv::None) override;
    using SampleWrapper::put;

    Sarv::JSValue getValueProperty(Sarv::ExecState* exec, int token) const;
    void putValueProperty(Sarv::ExecState* exec, int token, const Sarv::JSValue& value, int attr);
    static Sarv::JSValue callMethod(
        Sarv::ExecState* exec, SampleItem* self, int token, const Sarv::List& args, int& exceptionCode);
};

class SampleProto : public Sarv::DOMObject {
public:
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }
    explicit SampleProto(Sarv::ExecState* exec);
    static Sarv::JSObject* self(Sarv::ExecState* exec);
    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    using Sarv::DOMObject::getOwnPropertySlot;
};

class SampleItemProto : public Sarv::DOMObject {
public:
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }
    explicit SampleItemProto(Sarv::ExecState* exec);
    static Sarv::JSObject* self(Sarv::ExecState* exec);
    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    using Sarv::DOMObject::getOwnPropertySlot;
};

class SampleConstructor : public Sarv::DOMConstructorObject {
public:
    explicit SampleConstructor(Sarv::ExecState* exec);
    static Sarv::JSObject* self(Sarv::ExecState* exec);
};

Sarv::JSValue wrapSample(Sarv::ExecState* exec, SampleImpl* impl);
Sarv::JSValue wrapSampleItem(Sarv::ExecState* exec, SampleImpl* impl);

#endif
