#ifndef ORVEL_TESTS_PART_QUESTIONING_INTERPRETER_H
#define ORVEL_TESTS_PART_QUESTIONING_INTERPRETER_H

#include "platform/sarv/interpreter.h"

#include <functional>

// An interpreter whose time-limit question runs the test's code, with the engine refusing entries.
class QuestioningInterpreter : public Sarv::Interpreter {
public:
    std::function<void()> whileAsking;
    bool shouldInterruptScript() override
    {
        if (whileAsking)
            whileAsking();
        return true;
    }
};

#endif
