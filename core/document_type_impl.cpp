/*
 * Keeps a doctype's name and identifiers and turns them back into markup. The entity and notation
 * maps are made only when first asked for, and the destructor drops the references held on them
 * and on the implementation.
 */
#include "core/document_type_impl.h"

#include "core/dom_implementation_impl.h"
#include "core/named_node_map_impl.h"

namespace DOM {

DocumentTypeImpl::DocumentTypeImpl(DOMImplementationImpl* implementation, DocumentImpl* document, const DOMString& name,
    const DOMString& publicId, const DOMString& systemId)
    : NodeImpl(document)
    , m_implementation(implementation)
    , m_name(name)
    , m_publicId(publicId)
    , m_systemId(systemId)
{
    if (m_implementation)
        m_implementation->ref();
}

DocumentTypeImpl::~DocumentTypeImpl()
{
    if (m_entities)
        m_entities->deref();
    if (m_notations)
        m_notations->deref();
    if (m_implementation)
        m_implementation->deref();
}

// The argument is ignored. The clone starts with no document and is returned with one reference
// already taken, which the receiver has to release.
NodeImpl* DocumentTypeImpl::cloneNode(bool)
{
    DocumentTypeImpl* clone = new DocumentTypeImpl(m_implementation, nullptr, m_name, m_publicId, m_systemId);
    clone->ref();
    return clone;
}

// Later calls return the same map; this node keeps its own reference, so the pointer comes without
// one for the caller.
GenericRONamedNodeMapImpl* DocumentTypeImpl::entities()
{
    if (!m_entities) {
        m_entities = new GenericRONamedNodeMapImpl(document());
        m_entities->ref();
    }
    return m_entities;
}

GenericRONamedNodeMapImpl* DocumentTypeImpl::notations()
{
    if (!m_notations) {
        m_notations = new GenericRONamedNodeMapImpl(document());
        m_notations->ref();
    }
    return m_notations;
}

DOMString DocumentTypeImpl::toMarkup() const
{
    QString text = QStringLiteral("<!DOCTYPE ") + m_name.string();
    // A public id is followed by the system id even when that is empty: name "a" and public id "p"
    // give <!DOCTYPE a PUBLIC "p" "">.
    if (!m_publicId.isEmpty()) {
        text += QStringLiteral(" PUBLIC \"") + m_publicId.string() + QStringLiteral("\" \"") + m_systemId.string()
            + QLatin1Char('"');
    } else if (!m_systemId.isEmpty()) {
        text += QStringLiteral(" SYSTEM \"") + m_systemId.string() + QLatin1Char('"');
    }
    if (!m_internalSubset.isEmpty())
        text += QStringLiteral(" [") + m_internalSubset.string() + QLatin1Char(']');
    text += QLatin1Char('>');
    return DOMString(text);
}

} // namespace DOM
