#ifndef ORVEL_HTML_HTML_TEXT_DOCUMENT_IMPL_H
#define ORVEL_HTML_HTML_TEXT_DOCUMENT_IMPL_H

#include "html/html_document_impl.h"
#include "parser/tokenizer.h"

namespace DOM {

// The document of plain-text pages: an HTML document whose text all goes, unparsed, into one pre
// element of a small skeleton.
class HTMLTextDocumentImpl : public HTMLDocumentImpl {
    Q_OBJECT
public:
    explicit HTMLTextDocumentImpl(OrvelView* view = nullptr);
    ~HTMLTextDocumentImpl() override;

    orvel::Tokenizer* createTokenizer() override;
};

} // namespace DOM

// Builds html > (head, body > pre) at the start and appends each written chunk as one text node
// to the first pre element of the document; no character is interpreted.
class HTMLTextTokenizer : public orvel::Tokenizer {
    Q_OBJECT
public:
    explicit HTMLTextTokenizer(DOM::DocumentImpl* document);
    ~HTMLTextTokenizer() override;

    void begin() override;
    void write(const orvel::TokenizerInputString& input, bool appendData) override;
    void end() override;
    void finish() override;
    bool hasPendingScripts() override { return false; }
    bool isRunningScript() override { return false; }
    void resumePendingScripts() override { }

private:
    DOM::DocumentImpl* m_document;
};

#endif
