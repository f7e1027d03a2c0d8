#ifndef ORVEL_HTML_HTML_TEXT_LEVEL_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_TEXT_LEVEL_ELEMENT_IMPL_H

#include "html/html_element_impl.h"

namespace DOM {

// br: a line break with its clear attribute.
class HTMLBRElementImpl : public HTMLElementImpl {
public:
    explicit HTMLBRElementImpl(DocumentImpl* document);
    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;
    void attach() override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
};

// wbr: a word-break opportunity, rendered as an empty inline flow.
class HTMLWBRElementImpl : public HTMLElementImpl {
public:
    explicit HTMLWBRElementImpl(DocumentImpl* document);
    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void attach() override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
};

class HTMLFontElementImpl : public HTMLElementImpl {
public:
    explicit HTMLFontElementImpl(DocumentImpl* document);
    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;

    // The font-size keyword value id for a size attribute text ("+1" is large, 7 and up the extra-large one).
    static int fontSizeValueId(const DOMString& size);
};

// basefont: kept for the document model only; it affects no style.
class HTMLBaseFontElementImpl : public HTMLElementImpl {
public:
    explicit HTMLBaseFontElementImpl(DocumentImpl* document);
    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
};

} // namespace DOM

#endif
