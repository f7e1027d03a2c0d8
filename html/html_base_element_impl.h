#ifndef ORVEL_HTML_HTML_BASE_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_BASE_ELEMENT_IMPL_H

#include "html/html_element_impl.h"

namespace DOM {

// Sets the document's base URL and base target while it is in the document.
class HTMLBaseElementImpl : public HTMLElementImpl {
public:
    explicit HTMLBaseElementImpl(DocumentImpl* document);

    quint32 id() const override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    void handleAttribute(AttributeEntry* entry) override;

    void applyBase();
    QString href() const { return m_href; }
    DOMString target() const { return m_target; }

private:
    QString m_href;
    DOMString m_target;
};

// Hands its http-equiv header to the document.
class HTMLMetaElementImpl : public HTMLElementImpl {
public:
    explicit HTMLMetaElementImpl(DocumentImpl* document);

    quint32 id() const override;
    void insertedIntoDocument() override;
    void handleAttribute(AttributeEntry* entry) override;

    void applyHttpEquiv();

private:
    DOMString m_httpEquiv;
    DOMString m_content;
};

// Sets the document title from its text whenever its children change.
class HTMLTitleElementImpl : public HTMLElementImpl {
public:
    explicit HTMLTitleElementImpl(DocumentImpl* document);

    quint32 id() const override;
    void childrenChanged() override;

    DOMString text() const;
    void setText(const DOMString& value);

private:
    DOMString m_text;
};

} // namespace DOM

#endif
