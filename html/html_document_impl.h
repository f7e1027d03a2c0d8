#ifndef ORVEL_HTML_HTML_DOCUMENT_IMPL_H
#define ORVEL_HTML_HTML_DOCUMENT_IMPL_H

#include "core/document_impl.h"

#include <QMap>

namespace DOM {

class HTMLCollectionImpl;
class HTMLMapElementImpl;

// The document of pages loaded as HTML, and of XHTML pages, which go through the HTML tokenizer in
// XHTML mode. It chooses its modes from the doctype, keeps the page's cookies, referrer and image maps,
// and ends the stream with the title, the window load event and a rendering update.
class HTMLDocumentImpl : public DocumentImpl {
    Q_OBJECT
public:
    explicit HTMLDocumentImpl(OrvelView* view = nullptr);
    ~HTMLDocumentImpl() override;

    ElementImpl* createElement(const DOMString& name, int* exceptionCode = nullptr) override;
    bool isHTMLDocument() const override { return true; }
    void close() override;
    orvel::Tokenizer* makeTokenizer() override;
    void chooseParseMode() override { resetParseModes(); }
    // Beside a doctype and comments an HTML document holds its html element and nothing else,
    // so the tree builder makes the html element itself when content comes first.
    bool childAllowed(NodeImpl* child) const override;

    // The HTML tokenizer over this document and its view.
    virtual orvel::Tokenizer* createTokenizer();
    // Before the first text of the page: the defaults of a page without doctype, unless one is there.
    void resetParseModes();
    // The modes a doctype asks for; ignored until resetParseModes ran.
    void changeModes(int parseMode, int htmlMode);
    // Set by the component right after creating the document: every page kind but XHTML.
    void setHTMLRequested(bool requested) { m_htmlRequested = requested; }
    bool htmlRequested() const { return m_htmlRequested; }
    bool modesDetermined() const { return m_modesDetermined; }

    // Once the content is loaded, forms that may have stored logins ask the component for them.
    void fillStoredFormData();
    void contentLoaded() override { fillStoredFormData(); }
    void setHasPasswordField(bool has) { m_hasPasswordField = has; }
    bool hasPasswordField() const { return m_hasPasswordField; }

    DOMString referrer() const;
    DOMString lastModified() const;
    DOMString cookie() const;
    // Reads only the view and the URL, so the header equivalent may call it on any document.
    void setCookie(const DOMString& value);

    void setBody(ElementImpl* element, int& exceptionCode);
    // The frame a link or form without a target of its own opens in, as the page's base element set it.
    DOMString baseTarget() const { return m_baseTarget; }
    void setBaseTarget(const DOMString& target) { m_baseTarget = target; }
    ElementImpl* activeElement() const;

    // Image maps by name. A map leaves only its own entry, so that one of two maps of the same name
    // going away does not hide the other.
    void addMap(const QString& name, HTMLMapElementImpl* map);
    void removeMap(const QString& name, HTMLMapElementImpl* map);
    HTMLMapElementImpl* findMap(const DOMString& useMap) const;

    // New lists rooted at the document; the caller takes the reference.
    NodeListImpl* getElementsByName(const DOMString& name);
    HTMLCollectionImpl* images();
    HTMLCollectionImpl* applets();
    HTMLCollectionImpl* forms();
    HTMLCollectionImpl* layers();
    HTMLCollectionImpl* links();
    HTMLCollectionImpl* anchors();
    HTMLCollectionImpl* scripts();
    HTMLCollectionImpl* all();

private:
    void setModeFlags(bool htmlNames, int previousParseMode);

    QMap<QString, HTMLMapElementImpl*> m_maps;
    DOMString m_baseTarget;
    bool m_hasPasswordField = false;
    bool m_htmlRequested = false;
    bool m_modesDetermined = false;
};

} // namespace DOM

#endif
