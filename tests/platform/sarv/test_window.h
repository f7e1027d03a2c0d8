#ifndef TESTS_SARV_TEST_WINDOW_H
#define TESTS_SARV_TEST_WINDOW_H

// A window shaped like the real one for the global-object tests: a table with "open" (a method) and
// "status" (a value kept in C++), one frame name and one named item answered as dynamic names, and the
// real window's lookup order: own properties first, then the table, then the dynamic names.

#include "platform/sarv/function.h"
#include "platform/sarv/global_object.h"
#include "platform/sarv/held_value.h"

#include <QString>

#include <functional>

class TestWindow : public Sarv::JSGlobalObject {
public:
    enum { Open, Status };
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    TestWindow();

    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    using Sarv::JSGlobalObject::getOwnPropertySlot;
    void put(Sarv::ExecState* exec, const Sarv::Identifier& name, const Sarv::JSValue& value,
        int attr = Sarv::None) override;
    using Sarv::JSGlobalObject::put;
    void getOwnPropertyNames(Sarv::ExecState* exec, Sarv::PropertyNameArray& names, Sarv::PropertyMode mode) override;
    bool ownStoreAnswersScript(Sarv::ExecState*) override { return !guarded; }

    // While set, the window answers every read with "guarded" and drops every write, as the real one does
    // for a script of another origin.
    bool guarded = false;

    // The window's status text, written through its table.
    QString status;
    // The names answered as a child frame and as a named item of the document.
    static const char* const frameName;
    static const char* const itemName;

private:
    Sarv::HeldValue m_open;
};

// A native function running a C++ callable: the tests' stand-in for bindings that call back into script.
class TestNative : public Sarv::InternalFunctionImp {
public:
    using Body = std::function<Sarv::JSValue(Sarv::ExecState* exec, const Sarv::List& args)>;
    TestNative(Sarv::ExecState* exec, const char* name, Body body);
    Sarv::JSValue callAsFunction(Sarv::ExecState* exec, Sarv::JSObject* thisObj, const Sarv::List& args) override;

    // Puts a new native under name on the interpreter's global.
    static void install(Sarv::Interpreter& interpreter, const char* name, Body body);

private:
    Body m_body;
};

#endif
