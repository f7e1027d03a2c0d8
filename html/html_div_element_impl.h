#ifndef ORVEL_HTML_HTML_DIV_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_DIV_ELEMENT_IMPL_H

#include "html/html_generic_element_impl.h"

namespace DOM {

// The div and p elements: their align attribute becomes the text alignment.
class HTMLDivElementImpl : public HTMLGenericElementImpl {
public:
    HTMLDivElementImpl(DocumentImpl* document, quint16 tagId);

    void handleAttribute(AttributeEntry* entry) override;
};

// The horizontal rule: alignment and width as attributes come, colour, size and shading at attach.
class HTMLHRElementImpl : public HTMLElementImpl {
public:
    explicit HTMLHRElementImpl(DocumentImpl* document);

    quint32 id() const override;
    void attach() override;
    void handleAttribute(AttributeEntry* entry) override;
};

class HTMLMarqueeElementImpl : public HTMLElementImpl {
public:
    explicit HTMLMarqueeElementImpl(DocumentImpl* document);

    quint32 id() const override;
    void handleAttribute(AttributeEntry* entry) override;
    // The shortest step delay the marquee scroller may use, in milliseconds.
    int minimumDelay() const { return m_minimumDelay; }

private:
    int m_minimumDelay = 60;
};

// The layer and ilayer elements of old pages: positioned blocks; a layer is reachable by its name.
class HTMLLayerElementImpl : public HTMLDivElementImpl {
public:
    HTMLLayerElementImpl(DocumentImpl* document, quint16 tagId);

    NodeImpl* addChild(NodeImpl* child) override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    void handleAttribute(AttributeEntry* entry) override;
    void removeIdFromDocument(const DOMString& value) override;
    void addIdToDocument(const DOMString& value) override;

private:
    DOMString m_name;
    bool m_pagePositioned = false;
    bool m_hasDivChild = false;
};

} // namespace DOM

#endif
