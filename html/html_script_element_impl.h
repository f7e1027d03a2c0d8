#ifndef ORVEL_HTML_HTML_SCRIPT_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_SCRIPT_ELEMENT_IMPL_H

#include "html/html_element_impl.h"
#include "loader/cached_object.h"

#include <QString>

namespace orvel {
class CachedScript;
}

namespace DOM {

// The script tag. Elements the parser makes only answer whether their type is accepted: the tokenizer runs
// their scripts. Elements made through the document model run their inline text once they are in a document.
class HTMLScriptElementImpl : public HTMLElementImpl, public orvel::CachedObjectClient {
public:
    explicit HTMLScriptElementImpl(DocumentImpl* document);
    ~HTMLScriptElementImpl() override;

    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;

    void insertedIntoDocument() override;
    void removedFromDocument() override;
    void childrenChanged() override;
    void handleAttribute(AttributeEntry* entry) override;

    bool acceptsScriptType() const;
    // Data of the text and CDATA children in order; comments and elements give nothing.
    DOMString text() const;
    void setText(const DOMString& value);
    // Runs the text at most once, and only when the component has a script environment.
    void runScript(const QString& url, const DOMString& script);
    // Requests the script; a script the cache already holds may run before this returns.
    void startLoading(const DOMString& url);
    void notifyFinished(orvel::CachedObject* object) override;
    bool isLoading() const { return m_cachedScript; }

    bool isParserMade() const { return m_parserMade; }
    void setParserMade() { m_parserMade = true; }
    bool evaluated() const { return m_evaluated; }

    bool isSourceAttribute(const AttributeEntry* entry) const;
    // The src attribute trimmed and completed against the document.
    DOMString src() const;
    void setSrc(const DOMString& value);
    DOMString charset() const;
    void setCharset(const DOMString& value);
    DOMString type() const;
    void setType(const DOMString& value);
    bool defer() const;
    void setDefer(bool defer);
    // Kept for the public interface: for and event are never reflected.
    DOMString htmlFor() const { return DOMString(); }
    void setHtmlFor(const DOMString&) { }
    DOMString event() const { return DOMString(); }
    void setEvent(const DOMString&) { }

private:
    orvel::CachedScript* m_cachedScript = nullptr; // registered with as a client; the cache owns it
    bool m_parserMade = false;
    bool m_evaluated = false;
    bool m_hasFor = false;
};

} // namespace DOM

#endif
