/*
 * Builds the DOM nodes for entities, entity references and notations and writes the first two back
 * as markup. Entity and entity reference constructors tell the document that such a node now
 * exists, while notation constructors do not. Both classes take their child rule from one shared
 * helper. Only entity references can be cloned; the other two answer null.
 */
#include "parser/entity_impl.h"

#include "core/document_impl.h"

namespace DOM {

namespace {

// Attribute, document and any other unlisted node types are refused by the default branch.
bool entityChildAllowed(unsigned short type)
{
    switch (type) {
    case NodeImpl::ELEMENT_NODE:
    case NodeImpl::TEXT_NODE:
    case NodeImpl::CDATA_SECTION_NODE:
    case NodeImpl::ENTITY_REFERENCE_NODE:
    case NodeImpl::PROCESSING_INSTRUCTION_NODE:
    case NodeImpl::COMMENT_NODE:
        return true;
    default:
        return false;
    }
}

QString quoted(const DOMString& text)
{
    return QLatin1Char('"') + text.string() + QLatin1Char('"');
}

// From now on the document's nodes may sit under a read-only node.
void noteEntityNode(DocumentImpl* document)
{
    // A node may be built without a document, in which case there is nobody to tell.
    if (document)
        document->noteEntityNodeMade();
}

} // namespace

EntityImpl::EntityImpl(DocumentImpl* document)
    : NodeBaseImpl(document)
{
    noteEntityNode(document);
}

EntityImpl::EntityImpl(DocumentImpl* document, const DOMString& name)
    : NodeBaseImpl(document)
    , m_name(name)
{
    noteEntityNode(document);
}

EntityImpl::EntityImpl(
    DocumentImpl* document, const DOMString& publicId, const DOMString& systemId, const DOMString& notationName)
    : NodeBaseImpl(document)
    , m_publicId(publicId)
    , m_systemId(systemId)
    , m_notationName(notationName)
{
    noteEntityNode(document);
}

NodeImpl* EntityImpl::cloneNode(bool)
{
    return nullptr;
}

bool EntityImpl::childTypeAllowed(unsigned short type) const
{
    return entityChildAllowed(type);
}

DOMString EntityImpl::toMarkup() const
{
    QString text = QStringLiteral("<!ENTITY");
    if (!m_name.isEmpty())
        text += QLatin1Char(' ') + m_name.string();
    // A public identifier brings the system identifier with it even when that is empty: "p" alone
    // gives PUBLIC "p" "". The keyword SYSTEM appears only when there is no public identifier.
    if (!m_publicId.isEmpty())
        text += QStringLiteral(" PUBLIC ") + quoted(m_publicId) + QLatin1Char(' ') + quoted(m_systemId);
    else if (!m_systemId.isEmpty())
        text += QStringLiteral(" SYSTEM ") + quoted(m_systemId);
    if (!m_notationName.isEmpty())
        text += QStringLiteral(" NDATA ") + m_notationName.string();
    text += QLatin1Char('>');
    return DOMString(text);
}

EntityReferenceImpl::EntityReferenceImpl(DocumentImpl* document)
    : NodeBaseImpl(document)
{
    noteEntityNode(document);
}

EntityReferenceImpl::EntityReferenceImpl(DocumentImpl* document, const DOMString& name)
    : NodeBaseImpl(document)
    , m_name(name)
{
    noteEntityNode(document);
}

NodeImpl* EntityReferenceImpl::cloneNode(bool deep)
{
    EntityReferenceImpl* clone = new EntityReferenceImpl(document(), m_name);
    // The clone is returned with this reference already taken, so the caller has to release it.
    clone->ref();
    if (!deep)
        return clone;
    // The copy is read-only to the DOM like the original, so its children are added directly.
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        // A child that cannot be cloned answers null and is left out, while its siblings are still
        // copied.
        NodeImpl* copy = child->cloneNode(true);
        if (!copy)
            continue;
        clone->addChild(copy);
        // Gives up the reference that came with the copy, once it has been added to the clone;
        // without this each copied child would leak.
        copy->deref();
    }
    return clone;
}

bool EntityReferenceImpl::childTypeAllowed(unsigned short type) const
{
    return entityChildAllowed(type);
}

DOMString EntityReferenceImpl::toMarkup() const
{
    return DOMString(QLatin1Char('&') + m_name.string() + QLatin1Char(';'));
}

NotationImpl::NotationImpl(DocumentImpl* document)
    : NodeBaseImpl(document)
{
}

NotationImpl::NotationImpl(
    DocumentImpl* document, const DOMString& name, const DOMString& publicId, const DOMString& systemId)
    : NodeBaseImpl(document)
    , m_name(name)
    , m_publicId(publicId)
    , m_systemId(systemId)
{
}

NodeImpl* NotationImpl::cloneNode(bool)
{
    return nullptr;
}

} // namespace DOM
