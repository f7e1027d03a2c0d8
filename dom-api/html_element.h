#ifndef ORVEL_DOM_API_HTML_ELEMENT_H
#define ORVEL_DOM_API_HTML_ELEMENT_H

// Handles of the HTML document model: the HTML element base of every typed element handle,
// collections and the HTML document. Attribute accessors read and write the element's
// attributes by id and never throw; on a null handle getters answer null, false or 0.

#include "dom-api/dom_document.h"
#include "dom-api/dom_element.h"

class OrvelView;

namespace DOM {

class HTMLCollectionImpl;
class HTMLDocumentImpl;
class HTMLElementImpl;

class ORVEL_EXPORT HTMLCollection {
public:
    HTMLCollection();
    HTMLCollection(const HTMLCollection& other);
    HTMLCollection(HTMLCollectionImpl* impl);
    // A new collection of the type over the base node, held by this handle alone.
    HTMLCollection(NodeImpl* base, int type);
    HTMLCollection& operator=(const HTMLCollection& other);
    ~HTMLCollection();

    unsigned long length() const;
    Node item(unsigned long index) const;
    Node namedItem(const DOMString& name) const;
    // The cursor lives in the collection: handles sharing one collection share it.
    Node firstItem() const;
    Node nextItem() const;
    Node nextNamedItem(const DOMString& name) const;
    Node base() const;

    HTMLCollectionImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

protected:
    HTMLCollectionImpl* impl;
};

// The controls of a form.
class ORVEL_EXPORT HTMLFormCollection : public HTMLCollection {
public:
    HTMLFormCollection(NodeImpl* form);
};

class ORVEL_EXPORT HTMLElement : public Element {
public:
    HTMLElement();
    HTMLElement(const HTMLElement& other);
    HTMLElement(HTMLElementImpl* impl);
    HTMLElement& operator=(const HTMLElement& other);
    // Takes the node only when it is an HTML element.
    HTMLElement& operator=(const Node& other);
    ~HTMLElement() override;

    DOMString id() const;
    void setId(const DOMString& value);
    DOMString title() const;
    void setTitle(const DOMString& value);
    DOMString lang() const;
    void setLang(const DOMString& value);
    DOMString dir() const;
    void setDir(const DOMString& value);
    DOMString className() const;
    void setClassName(const DOMString& value);

    DOMString innerHTML() const;
    void setInnerHTML(const DOMString& html);
    DOMString innerText() const;
    void setInnerText(const DOMString& text);
    // The element children, and every element below.
    HTMLCollection children() const;
    HTMLCollection all() const;
    // Unknown property names are ignored.
    void addCSSProperty(const DOMString& property, const DOMString& value);
    void removeCSSProperty(const DOMString& property);
    bool isContentEditable() const;
    // "true", "false" or "inherit".
    DOMString contentEditable() const;
    // Throws INVALID_STATE_ERR on a null handle.
    void setContentEditable(const DOMString& enabled);

protected:
    // Shares the node when its element id is the tag id; becomes null otherwise.
    void assignOther(const Node& other, int tagId);

    HTMLElementImpl* htmlElement() const;

    // The attribute accessor kinds, by combined attribute id.
    DOMString stringAttribute(unsigned id) const;
    void setStringAttribute(unsigned id, const DOMString& value);
    bool boolAttribute(unsigned id) const;
    void setBoolAttribute(unsigned id, bool value);
    long longAttribute(unsigned id) const;
    void setLongAttribute(unsigned id, long value);
    // Trimmed and resolved against the element's document; null when absent.
    DOMString urlAttribute(unsigned id) const;
};

class ORVEL_EXPORT HTMLDocument : public Document {
public:
    // A new, empty HTML document; a null handle, with a message, while the process has no
    // QGuiApplication.
    HTMLDocument();
    HTMLDocument(OrvelView* view);
    HTMLDocument(const HTMLDocument& other);
    HTMLDocument(HTMLDocumentImpl* impl);
    HTMLDocument& operator=(const HTMLDocument& other);
    // Takes an HTML document node; null for any other node. A null node throws NOT_FOUND_ERR.
    HTMLDocument& operator=(const Node& other);
    ~HTMLDocument() override;

    DOMString title() const;
    void setTitle(const DOMString& value);
    DOMString referrer() const;
    DOMString domain() const;
    DOMString lastModified() const;
    DOMString URL() const;
    // Trimmed and resolved against the document; the argument unchanged on a null handle.
    DOMString completeURL(const DOMString& url) const;
    HTMLElement body() const;
    void setBody(const HTMLElement& body);
    HTMLCollection images() const;
    HTMLCollection applets() const;
    HTMLCollection scripts() const;
    HTMLCollection links() const;
    HTMLCollection forms() const;
    HTMLCollection layers() const;
    HTMLCollection anchors() const;
    HTMLCollection all() const;
    DOMString cookie() const;
    void setCookie(const DOMString& value);
    void open();
    void close();
    void write(const DOMString& text);
    void writeln(const DOMString& text);
    NodeList getElementsByName(const DOMString& elementName);

private:
    HTMLDocumentImpl* htmlDocument() const;
};

} // namespace DOM

#endif
