/*
 * Declares an attribute as a tree node that refers to its names by id and to its element by plain
 * pointer. The DOM's generic node calls, such as setNodeValue(), lead to the same value functions
 * as the attribute's own interface.
 */
#ifndef ORVEL_CORE_ATTR_IMPL_H
#define ORVEL_CORE_ATTR_IMPL_H

#include "core/node_base_impl.h"

namespace DOM {

class ElementImpl;

// The node form of one attribute. Its value is also kept as text children, so it can be
// edited through the tree; every change of the children recomputes the value and tells the
// owner element.
class AttrImpl : public NodeBaseImpl {
public:
    AttrImpl(ElementImpl* owner, DocumentImpl* document, quint16 namespaceId, quint16 localNameId, quint16 prefixId,
        DOMStringImpl* value);
    ~AttrImpl() override;

    DOMString nodeName() const override { return name(); }
    DOMString nodeValue() const override { return DOMString(m_value); }
    void setNodeValue(const DOMString& value, int& exceptionCode) override { setValue(value, exceptionCode); }
    unsigned short nodeType() const override { return ATTRIBUTE_NODE; }
    NodeImpl* cloneNode(bool deep) override;
    DOMString localName() const override;
    DOMString prefix() const override;
    DOMString namespaceURI() const override;
    void setPrefix(const DOMString& prefix, int& exceptionCode) override;
    bool isAttributeNode() const override { return true; }
    // The prefix doesn't count: attributes that differ in prefix alone have the same id.
    quint32 id() const override { return makeCombinedId(m_namespaceId, m_localNameId); }
    // CDATA sections are refused, although their class derives from the text node's.
    bool childTypeAllowed(unsigned short type) const override
    {
        return type == TEXT_NODE || type == ENTITY_REFERENCE_NODE;
    }
    bool childAllowed(NodeImpl* newChild) const override { return newChild && childTypeAllowed(newChild->nodeType()); }
    void childrenChanged() override;

    DOMString name() const;
    DOMString value() const { return DOMString(m_value); }
    // Borrowed: a change of the children releases this string, so take a reference to keep it
    // longer.
    DOMStringImpl* valueImpl() const { return m_value; }
    void setValue(const DOMString& value, int& exceptionCode);
    void setValueSilently(const DOMString& value);

    ElementImpl* ownerElement() const { return m_owner; }
    void setOwnerElement(ElementImpl* element) { m_owner = element; }
    quint16 localNameId() const { return m_localNameId; }
    quint16 namespaceId() const { return m_namespaceId; }
    quint16 prefixId() const { return m_prefixId; }

private:
    // Not referenced; null while the attribute belongs to no element.
    ElementImpl* m_owner = nullptr;
    quint16 m_localNameId;
    quint16 m_namespaceId;
    quint16 m_prefixId;
    // Never null, since a missing value becomes an empty string. Holds one reference.
    DOMStringImpl* m_value;
    // True while the constructor adds the first child, so that childrenChanged() leaves m_value
    // alone.
    bool m_building = false;
};

} // namespace DOM

#endif
