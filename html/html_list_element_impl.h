#ifndef ORVEL_HTML_HTML_LIST_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_LIST_ELEMENT_IMPL_H

#include "html/html_element_impl.h"

namespace DOM {

// The list elements: the legacy type attributes become list-style-type, item numbers go to the
// list-item renderer.
class HTMLUListElementImpl : public HTMLElementImpl {
public:
    explicit HTMLUListElementImpl(DocumentImpl* document);

    quint32 id() const override;
    void handleAttribute(AttributeEntry* entry) override;
    // The number of the first item.
    virtual int start() const { return 1; }
};

class HTMLOListElementImpl : public HTMLUListElementImpl {
public:
    explicit HTMLOListElementImpl(DocumentImpl* document);

    quint32 id() const override;
    void handleAttribute(AttributeEntry* entry) override;
    int start() const override { return m_start; }

private:
    int m_start = 1;
};

class HTMLLIElementImpl : public HTMLElementImpl {
public:
    explicit HTMLLIElementImpl(DocumentImpl* document);

    quint32 id() const override;
    void attach() override;
    void handleAttribute(AttributeEntry* entry) override;
    // Whether an ol or ul encloses the item; dir and menu do not count.
    bool hasListAncestor() const;

private:
    // The renderer keeps the value attribute as an int with a has-value flag.
    void passValueToRenderer();
};

class HTMLDirectoryElementImpl : public HTMLElementImpl {
public:
    explicit HTMLDirectoryElementImpl(DocumentImpl* document);
    quint32 id() const override;
};

class HTMLMenuElementImpl : public HTMLElementImpl {
public:
    explicit HTMLMenuElementImpl(DocumentImpl* document);
    quint32 id() const override;
};

class HTMLDListElementImpl : public HTMLElementImpl {
public:
    explicit HTMLDListElementImpl(DocumentImpl* document);
    quint32 id() const override;
};

} // namespace DOM

#endif
