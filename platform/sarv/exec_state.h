#ifndef SARV_EXEC_STATE_H
#define SARV_EXEC_STATE_H

#include "platform/sarv/identifier.h"
#include "platform/sarv/value.h"

namespace Sarv {

class Interpreter;

enum ComplType { Normal = 0, Break = 1, Continue = 2, ReturnValue = 3, Throw = 4, Interrupted = 5 };

// How a piece of code ended: Normal with its value, Throw with the thrown value (compile errors included),
// or Interrupted by the time limit or by an entry the heap refused.
struct Completion {
    ComplType type = Normal;
    JSValue value;

    Completion() = default;
    Completion(ComplType type, const JSValue& value = JSValue())
        : type(type)
        , value(value)
    {
    }
    ComplType complType() const { return type; }
};

// The names every binding reads.
struct CommonIdentifiers {
    Identifier constructor {"constructor"};
    Identifier length {"length"};
    Identifier message {"message"};
    Identifier name {"name"};
    Identifier prototype {"prototype"};
};

// The state of one entry into script: the interpreter, the engine thread it runs on and one pending
// exception.
class ExecState {
public:
    // Every host call and global lookup makes one.
    ExecState(Interpreter* interpreter, void* context)
        : m_interpreter(interpreter)
        , m_context(context)
    {
    }
    ExecState(const ExecState&) = delete;
    ExecState& operator=(const ExecState&) = delete;

    Interpreter* dynamicInterpreter() const { return m_interpreter; }
    Interpreter* lexicalInterpreter() const { return m_interpreter; }
    Interpreter* interpreter() const { return m_interpreter; }

    bool hadException() const { return m_hadException; }
    JSValue exception() const { return m_exception; }
    void setException(const JSValue& exception);
    void clearException();

    ComplType completionType() const { return m_completionType; }
    void setCompletionType(ComplType type) { m_completionType = type; }
    void clearCompletionType() { m_completionType = Normal; }

    static const CommonIdentifiers& propertyNames();

    // The state of the innermost call the engine is making into a host object, or null outside one: where
    // code that has no state of its own (a conversion) raises an error for the script that called.
    static ExecState* innermostHostCall();

    // Layer-internal: the engine thread (a duk_context); an interpreter's global exec follows its realm.
    void* context() const { return m_context; }
    void setContext(void* context) { m_context = context; }

private:
    Interpreter* m_interpreter;
    void* m_context;
    JSValue m_exception;
    bool m_hadException = false;
    ComplType m_completionType = Normal;
};

} // namespace Sarv

#endif
