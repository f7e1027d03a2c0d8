#ifndef ORVEL_HTML_HTML_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_ELEMENT_IMPL_H

#include "core/element_impl.h"

namespace DOM {

class CSSStyleDeclarationImpl;
class DocumentFragmentImpl;

// The phrase-level tags (a, b, span, ...) whose words run on with the text around them.
bool isInlineLevelTag(quint32 id);

// Base of every HTML element: the global attributes, the presentational attribute style and contentEditable.
class HTMLElementImpl : public ElementImpl {
public:
    explicit HTMLElementImpl(DocumentImpl* document);

    bool isHTMLElement() const override { return true; }
    DOMString namespaceURI() const override;
    bool isInline() const override;
    bool childAllowed(NodeImpl* newChild) const override;
    // An HTML element without a tabindex attribute reads 0, whatever index it had before.
    short tabIndex() const override { return hasExplicitTabIndex() ? ElementImpl::tabIndex() : 0; }
    void handleAttribute(AttributeEntry* entry) override;
    // After its style is recalculated, a render object that mirrors its element (a form control, a
    // table cell or column, an embedded part, a media player) takes the element's state up again.
    void recalcStyle(int change) override;

    // A childless element writes its end tag only when its tag requires one, so an empty br or p has none.
    DOMString toMarkup() const override;
    DOMString innerHTML() const;
    // The data of every text below the element in document order; element boundaries add nothing.
    DOMString innerText() const;
    // The markup parsed below a new fragment of this document as a page body would parse it, with html and body
    // dissolved into their content and head dropped. Referenced for the caller; null outside HTML documents.
    DocumentFragmentImpl* createContextualFragment(const DOMString& markup);
    void setInnerHTML(const DOMString& markup, int& exceptionCode);
    void setInnerText(const DOMString& text, int& exceptionCode);

    virtual DOMString contentEditable() const;
    virtual void addContentEditableStyle(AttributeEntry* entry);
    virtual void setContentEditable(const DOMString& text);

    // Presentational declarations: they go into the element's presentational declaration, never into the
    // style attribute's.
    void addCSSProperty(int propertyId, int valueId);
    void addCSSProperty(int propertyId, const DOMString& value);
    void removeCSSProperty(int propertyId);
    void addLengthAttributeStyle(
        int propertyId, const DOMString& text, bool numberOnly = false, bool multiLength = false);
    void addColorAttributeStyle(int propertyId, const DOMString& text);
    void addAlignAttributeStyle(const DOMString& text);

protected:
    // The copy cloneNode hands out: a new element of the same class (built from the document and the given
    // arguments) holding the caller's reference, with this element's attributes, state and, if deep, children.
    template <typename Element, typename... Args> NodeImpl* cloneElement(bool deep, Args... args)
    {
        auto* clone = new Element(document(), args...);
        clone->ref();
        finishClone(clone, deep);
        return clone;
    }

    // Compiles the attribute's code into the listener of the event; a null value removes it.
    void setEventHandlerAttribute(quint16 eventId, const DOMString& name, DOMStringImpl* value);

private:
    void setStyleAttribute(const DOMString& value);
    void setClassAttribute(DOMStringImpl* value);
    // The element's presentational declaration, made when missing.
    CSSStyleDeclarationImpl* presentationalDeclaration();
};

// Dissolves top-level html and body elements of a parsed fragment into their content and drops a head with its
// content, so that inserted markup never brings a second document structure along.
void cleanParsedFragment(DocumentFragmentImpl* fragment);

} // namespace DOM

#endif
