/*
 * Represents a document type as a tree node that carries its name, its two identifiers and its
 * internal subset as strings. It reports the name as its node name too, and the internal subset is
 * the one string that has a setter here.
 */
#ifndef ORVEL_CORE_DOCUMENT_TYPE_IMPL_H
#define ORVEL_CORE_DOCUMENT_TYPE_IMPL_H

#include "core/node_impl.h"

namespace DOM {

class DOMImplementationImpl;
class GenericRONamedNodeMapImpl;

class DocumentTypeImpl : public NodeImpl {
public:
    // The document may be null: DOMImplementationImpl::createDocumentType passes none, and
    // createDocument attaches one later through setDocument().
    DocumentTypeImpl(DOMImplementationImpl* implementation, DocumentImpl* document, const DOMString& name,
        const DOMString& publicId, const DOMString& systemId);
    ~DocumentTypeImpl() override;

    DOMString nodeName() const override { return m_name; }
    unsigned short nodeType() const override { return DOCUMENT_TYPE_NODE; }
    NodeImpl* cloneNode(bool deep) override;

    DOMString name() const { return m_name; }
    DOMString publicId() const { return m_publicId; }
    DOMString systemId() const { return m_systemId; }
    DOMString internalSubset() const { return m_internalSubset; }
    void setInternalSubset(const DOMString& subset) { m_internalSubset = subset; }
    GenericRONamedNodeMapImpl* entities();
    GenericRONamedNodeMapImpl* notations();
    DOMImplementationImpl* implementation() const { return m_implementation; }
    // "<!DOCTYPE name ...>"; the identifiers are written as they are.
    DOMString toMarkup() const;

private:
    DOMImplementationImpl* m_implementation;
    // Both maps start null, and their accessors are not const, unlike the string getters.
    GenericRONamedNodeMapImpl* m_entities = nullptr;
    GenericRONamedNodeMapImpl* m_notations = nullptr;
    DOMString m_name;
    DOMString m_publicId;
    DOMString m_systemId;
    DOMString m_internalSubset;
};

} // namespace DOM

#endif
