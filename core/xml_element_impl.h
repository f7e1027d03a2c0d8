#ifndef ORVEL_CORE_XML_ELEMENT_IMPL_H
#define ORVEL_CORE_XML_ELEMENT_IMPL_H

#include "core/element_impl.h"

namespace DOM {

// The element of any name that has no class of its own: XML documents, unknown namespaces.
// It interprets only the id attribute.
class XMLElementImpl : public ElementImpl {
public:
    XMLElementImpl(DocumentImpl* document, quint16 namespaceId, quint16 localNameId, quint16 prefixId);
    ~XMLElementImpl() override;

    NodeImpl* cloneNode(bool deep) override;
    bool isGenericXMLElement() const override { return true; }
    quint32 id() const override { return makeCombinedId(m_namespaceId, m_localNameId); }
    void handleAttribute(AttributeEntry* entry) override;

private:
    quint16 m_localNameId;
    quint16 m_namespaceId;
};

} // namespace DOM

#endif
