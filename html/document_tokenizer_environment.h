#ifndef ORVEL_HTML_DOCUMENT_TOKENIZER_ENVIRONMENT_H
#define ORVEL_HTML_DOCUMENT_TOKENIZER_ENVIRONMENT_H

#include "parser/tokenizer_environment.h"

#include <QObject>

namespace DOM {
class DocumentImpl;
}

namespace orvel {

// What the HTML tokenizer of a document asks of that document, its loader, its view and the
// component behind the view. The tokenizer holds it as its Qt child, so it never outlives it.
class DocumentTokenizerEnvironment : public QObject, public TokenizerEnvironment {
    Q_OBJECT
public:
    explicit DocumentTokenizerEnvironment(DOM::DocumentImpl* document);

    bool scriptingEnabled() const override;
    QString encoding() const override;
    // Kept, and handed to the component's script proxy for the listeners of the tag's attributes.
    void setEventHandlerLineNumber(int line) override;
    void executeScript(const QString& fileName, int line, const QString& code) override;
    QString documentURL() const override;
    QString completeURL(const QString& url) const override;
    bool bodyIsFrameset() const override;
    bool hasPendingStyleSheets() const override;
    bool hasLayoutPending() const override { return false; }
    CachedScript* requestScript(const QString& url, const QString& charset) override;
    CachedObject* requestImage(const QString& url) override;
    CachedObject* requestStyleSheet(const QString& url, const QString& charset) override;
    void registerPreload(CachedObject* object) override;

    int eventHandlerLineNumber() const { return m_eventHandlerLine; }

private:
    DOM::DocumentImpl* m_document;
    int m_eventHandlerLine = 0;
};

} // namespace orvel

#endif
