#ifndef ORVEL_TESTS_CORE_TEST_TOKENIZER_H
#define ORVEL_TESTS_CORE_TEST_TOKENIZER_H

#include "parser/tokenizer.h"

#include <QStringList>

namespace DOM {
class DocumentImpl;
class NodeImpl;
} // namespace DOM

// A tokenizer for document tests: "<name>" opens an element (made by the document's factory),
// "</name>" closes the current one, everything else is text. It records what it was asked.
class TestTokenizer : public orvel::Tokenizer {
    Q_OBJECT
public:
    explicit TestTokenizer(DOM::DocumentImpl* document);
    ~TestTokenizer() override;

    void begin() override { log << QStringLiteral("begin"); }
    void write(const orvel::TokenizerInputString& input, bool appendData) override;
    void end() override { }
    void finish() override;
    bool hasPendingScripts() override { return pendingScripts; }
    bool isRunningScript() override { return false; }
    void resumePendingScripts() override { }

    // Installs the maker of this class for every document; the previous maker comes back on reset.
    static void install();
    static void uninstall();
    // The tokenizer most recently made, null once it is deleted.
    static TestTokenizer* current;
    static QStringList* deletions;

    QStringList log;
    bool pendingScripts = false;

private:
    DOM::DocumentImpl* m_document;
    DOM::NodeImpl* m_current;
};

#endif
