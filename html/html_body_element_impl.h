#ifndef ORVEL_HTML_HTML_BODY_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_BODY_ELEMENT_IMPL_H

#include "core/style_sheet_source.h"
#include "css/css_style_sheet_impl.h"
#include "html/html_element_impl.h"

namespace DOM {

// The page body: colours, background and margins of its attributes become its style; the link colours, which apply to
// the anchors below it, go into a small sheet of its own; the page-level event attributes act on the window.
class HTMLBodyElementImpl : public HTMLElementImpl, public StyleSheetSource {
public:
    explicit HTMLBodyElementImpl(DocumentImpl* document);
    ~HTMLBodyElementImpl() override;

    quint32 id() const override;
    void handleAttribute(AttributeEntry* entry) override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    StyleSheetSource* styleSheetSource() override { return this; }
    StyleSheetImpl* sheet() const override { return m_linkSheet; }

    // The sheet of the link, vlink and alink colours; null until the first of them.
    CSSStyleSheetImpl* linkSheet() const { return m_linkSheet; }

    DOMString aLink() const;
    void setALink(const DOMString& value);
    DOMString bgColor() const;
    void setBgColor(const DOMString& value);
    DOMString link() const;
    void setLink(const DOMString& value);
    DOMString text() const;
    void setText(const DOMString& value);
    DOMString vLink() const;
    void setVLink(const DOMString& value);

private:
    void addLinkColorRule(const char* selector, const DOMString& value);

    CSSStyleSheetImpl* m_linkSheet = nullptr;
    bool m_backgroundSet = false;
    bool m_textColorSet = false;
};

class HTMLHeadElementImpl : public HTMLElementImpl {
public:
    explicit HTMLHeadElementImpl(DocumentImpl* document);
    quint32 id() const override;
};

class HTMLHtmlElementImpl : public HTMLElementImpl {
public:
    explicit HTMLHtmlElementImpl(DocumentImpl* document);
    quint32 id() const override;
};

} // namespace DOM

#endif
