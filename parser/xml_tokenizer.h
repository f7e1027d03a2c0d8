#ifndef ORVEL_PARSER_XML_TOKENIZER_H
#define ORVEL_PARSER_XML_TOKENIZER_H

#include "loader/cached_object.h"
#include "parser/tokenizer.h"
#include "parser/xml_handler.h"
#include "parser/xml_incremental_source.h"

#include <QXmlSimpleReader>

class OrvelView;

namespace DOM {
class DocumentImpl;
class ElementImpl;
} // namespace DOM

namespace orvel {

class CachedScript;

// The tokenizer of every document that is not HTML: drives the SAX reader chunk by chunk, runs
// script elements in document order and replaces the content by an error page when the data is
// not well-formed.
class XMLTokenizer : public Tokenizer, public CachedObjectClient {
    Q_OBJECT
public:
    XMLTokenizer(DOM::DocumentImpl* document, OrvelView* view);
    ~XMLTokenizer() override;

    void begin() override;
    void write(const TokenizerInputString& input, bool appendData) override;
    void end() override;
    void finish() override;
    bool hasPendingScripts() override { return m_pendingScript; }
    bool isRunningScript() override { return m_executingScript; }
    void resumePendingScripts() override { }

    void notifyFinished(CachedObject* object) override;

    // Called by the handler when a script element ends.
    void runScriptElement(DOM::ElementImpl* element);

    const XMLHandler& handler() const { return m_handler; }

private:
    void executeScript(const QString& code);
    bool continueParse();
    void drainWrittenText();
    void showErrorDocument();

    DOM::DocumentImpl* m_document;
    OrvelView* m_view;
    CachedScript* m_pendingScript = nullptr;
    QString m_writtenText;
    XMLHandler m_handler;
    QXmlSimpleReader m_reader;
    XMLIncrementalSource m_source;
    bool m_noErrors = true;
    bool m_executingScript = false;
    bool m_finishRequested = false;
    bool m_insideWrite = false;
    // finish() came while a script was loading; it runs once the text behind the script is read.
    bool m_finishAfterScript = false;
    bool m_ended = false;
    // A parse step of the reader is on the stack.
    bool m_parsing = false;
};

} // namespace orvel

#endif
