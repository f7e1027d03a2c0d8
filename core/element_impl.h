#ifndef ORVEL_CORE_ELEMENT_IMPL_H
#define ORVEL_CORE_ELEMENT_IMPL_H

#include "core/name_id_table.h"
#include "core/node_base_impl.h"
#include "core/node_ref.h"

namespace DOM {

class AttrImpl;
class AttributeEntry;
class NamedAttrMapImpl;

// Base of every element. Adds the name (a prefix of its own plus the name id that each
// subclass reports), the attribute map and the attribute interface by name, namespace, node
// and id. Every attribute change reaches the element class through handleAttribute and then
// attributeIdChanged.
class ElementImpl : public NodeBaseImpl {
public:
    explicit ElementImpl(DocumentImpl* document);
    ~ElementImpl() override = 0;

    bool hasQualifiedName(const NameIdTriple& name) const override;
    DOMString nodeName() const override { return tagName(); }
    unsigned short nodeType() const override { return ELEMENT_NODE; }
    bool hasAttributes() const override;
    NodeImpl* cloneNode(bool deep) override;
    DOMString localName() const override;
    DOMString prefix() const override;
    DOMString namespaceURI() const override;
    void setPrefix(const DOMString& prefix, int& exceptionCode) override;
    bool isElementNode() const override { return true; }
    quint32 id() const override = 0;
    bool childTypeAllowed(unsigned short type) const override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    void detach() override;

    virtual DOMString tagName() const;
    virtual void handleAttribute(AttributeEntry* entry) { Q_UNUSED(entry); }
    virtual void copyStateFrom(ElementImpl* source) { Q_UNUSED(source); }
    virtual void attributeIdChanged(quint32 id);
    virtual void attributeEntryChanged(AttributeEntry* entry);
    virtual void removeIdFromDocument(const DOMString& value);
    virtual void addIdToDocument(const DOMString& value);

    // The name as stored, without upper-casing: for markup and cloning.
    DOMString qualifiedTagName() const;
    // The start tag without its closing '>'; resolveURLs writes href and src absolute.
    DOMString openTagMarkup(bool resolveURLs) const;
    quint16 prefixId() const { return m_prefixId; }
    void setPrefixId(quint16 prefixId);

    // Attributes by name.
    DOMString getAttribute(const DOMString& name) const;
    void setAttribute(const DOMString& name, const DOMString& value, int& exceptionCode);
    void removeAttribute(const DOMString& name, int& exceptionCode);
    bool hasAttribute(const DOMString& name) const;
    AttrImpl* getAttributeNode(const DOMString& name);
    DOMString getAttributeNS(const DOMString& namespaceURI, const DOMString& localName, int& exceptionCode) const;
    void setAttributeNS(
        const DOMString& namespaceURI, const DOMString& qualifiedName, const DOMString& value, int& exceptionCode);
    void removeAttributeNS(const DOMString& namespaceURI, const DOMString& localName, int& exceptionCode);
    bool hasAttributeNS(const DOMString& namespaceURI, const DOMString& localName) const;
    AttrImpl* getAttributeNodeNS(const DOMString& namespaceURI, const DOMString& localName, int& exceptionCode);
    NodeRef setAttributeNode(AttrImpl* node, int& exceptionCode);
    NodeRef setAttributeNodeNS(AttrImpl* node, int& exceptionCode) { return setAttributeNode(node, exceptionCode); }
    NodeRef removeAttributeNode(AttrImpl* node, int& exceptionCode);

    // Attributes by id.
    DOMString getAttribute(quint32 id, quint16 prefixId = emptyPrefix, bool namespaceAware = false) const;
    void setAttribute(quint32 id, quint16 prefixId, bool namespaceAware, const DOMString& value, int& exceptionCode);
    void setAttributeById(quint32 id, const DOMString& value);
    void setBooleanAttributeById(quint32 id, bool on);
    void removeAttributeById(quint32 id, int& exceptionCode);

    // The map, made on demand when create is true.
    NamedAttrMapImpl* attributes(bool readOnly = false) const;
    NamedAttrMapImpl* createAttributeMap() const;
    void setAttributeMap(NamedAttrMapImpl* map);

    // The serialised inline style is written back into the style attribute before anyone
    // reads the attributes as a whole; the style object lands with the style subsystem.
    void synchronizeStyleAttribute() const;

    ElementImpl* firstElementChild() const;
    ElementImpl* lastElementChild() const;
    ElementImpl* previousElementSibling() const;
    ElementImpl* nextElementSibling() const;
    unsigned childElementCount() const;

    void scrollIntoView(bool alignToTop);

protected:
    // Copies attributes, state, children and the HTML-names flag into a new element.
    void finishClone(ElementImpl* clone, bool deep);

private:
    // Splits a qualified name into interned prefix and local ids (lower-cased for HTML names).
    void splitName(const DOMString& name, quint16& prefixId, quint16& localNameId, int colon = -2) const;

    mutable NamedAttrMapImpl* m_attributes = nullptr;
    void* m_style = nullptr;
    quint16 m_prefixId;
};

} // namespace DOM

#endif
