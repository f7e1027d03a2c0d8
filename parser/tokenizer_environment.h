#ifndef ORVEL_PARSER_TOKENIZER_ENVIRONMENT_H
#define ORVEL_PARSER_TOKENIZER_ENVIRONMENT_H

#include "core/dom_string.h"

#include <QString>

namespace orvel {

class CachedObject;
class CachedScript;

// What the HTML tokenizer and its preload scanner use of the document, its loader, the view and
// the component showing it. A document tokenizer has one; a fragment tokenizer has none and
// then runs no scripts and requests nothing.
class TokenizerEnvironment {
public:
    virtual ~TokenizerEnvironment() = default;

    // Component and script environment.
    virtual bool scriptingEnabled() const = 0;
    // The encoding in use, passed as charset of requested scripts and sheets.
    virtual QString encoding() const = 0;
    // Line reported for event-handler code created from the token being handed over.
    virtual void setEventHandlerLineNumber(int line) = 0;
    virtual void executeScript(const QString& fileName, int line, const QString& code) = 0;

    // Document.
    virtual QString documentURL() const = 0;
    virtual QString completeURL(const QString& url) const = 0;
    virtual bool bodyIsFrameset() const = 0;
    // Style sheets still loading, unless the document is told to ignore them.
    virtual bool hasPendingStyleSheets() const = 0;

    // View.
    virtual bool hasLayoutPending() const = 0;

    // Loader; null when refused. The returned objects belong to the cache.
    virtual CachedScript* requestScript(const QString& url, const QString& charset) = 0;
    virtual CachedObject* requestImage(const QString& url) = 0;
    virtual CachedObject* requestStyleSheet(const QString& url, const QString& charset) = 0;
    virtual void registerPreload(CachedObject* object) = 0;
};

} // namespace orvel

#endif
