#ifndef ORVEL_TESTS_COMMON_IDLE_TOKENIZER_H
#define ORVEL_TESTS_COMMON_IDLE_TOKENIZER_H

#include "parser/tokenizer.h"

// A parser that reads nothing and runs no script: tests derive from it to count the one notice they watch.
class IdleTokenizer : public orvel::Tokenizer {
public:
    void begin() override { }
    void write(const orvel::TokenizerInputString&, bool) override { }
    void end() override { }
    void finish() override { }
    bool hasPendingScripts() override { return false; }
    bool isRunningScript() override { return false; }
    void resumePendingScripts() override { }
};

#endif
