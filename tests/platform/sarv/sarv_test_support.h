#ifndef TESTS_SARV_TEST_SUPPORT_H
#define TESTS_SARV_TEST_SUPPORT_H

#include "platform/sarv/exec_state.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/object.h"

#include <QString>

#include <functional>

// An interpreter whose time-limit question answers as the test says, optionally doing something while the
// question is open.
class TestInterpreter : public Sarv::Interpreter {
public:
    bool shouldInterruptScript() override;

    int asked = 0;
    std::function<bool(int round)> answer = [](int) { return true; };
    std::function<void()> whileAsking;
};

// Evaluates code and gives its completion value converted to a string ("<throw: ...>" for an exception,
// "<interrupted>" for an interrupted run).
QString evaluateToString(Sarv::Interpreter& interpreter, const QString& code);

// A property of an object read as a string.
QString propertyText(Sarv::Interpreter& interpreter, const Sarv::JSValue& object, const char* name);

#endif
