/*
 * Declares the node classes for entities, entity references and notations, all built on
 * NodeBaseImpl. Their strings are set only by the constructors and have no setters, so a node
 * keeps its name and identifiers for life. The node type and the child rule are what tell the
 * classes apart for generic tree code.
 */
#ifndef ORVEL_PARSER_ENTITY_IMPL_H
#define ORVEL_PARSER_ENTITY_IMPL_H

#include "core/node_base_impl.h"

namespace DOM {

// An entity declared in a document type; its replacement text is held as children.
class EntityImpl : public NodeBaseImpl {
public:
    explicit EntityImpl(DocumentImpl* document);
    EntityImpl(DocumentImpl* document, const DOMString& name);
    // Leaves the name empty, so nodeName is empty and toMarkup writes no name after the keyword.
    EntityImpl(
        DocumentImpl* document, const DOMString& publicId, const DOMString& systemId, const DOMString& notationName);

    DOMString nodeName() const override { return m_name; }
    unsigned short nodeType() const override { return ENTITY_NODE; }
    // Entities are not copied.
    NodeImpl* cloneNode(bool deep) override;
    bool childTypeAllowed(unsigned short type) const override;
    virtual DOMString publicId() const { return m_publicId; }
    virtual DOMString systemId() const { return m_systemId; }
    virtual DOMString notationName() const { return m_notationName; }
    // "<!ENTITY name PUBLIC "p" "s" NDATA n>" with the empty parts left out.
    DOMString toMarkup() const;

private:
    DOMString m_publicId;
    DOMString m_systemId;
    DOMString m_notationName;
    DOMString m_name;
};

// Stands for a reference such as &name; in the tree, with its expansion as children; toMarkup
// writes just the name and ignores those children.
class EntityReferenceImpl : public NodeBaseImpl {
public:
    explicit EntityReferenceImpl(DocumentImpl* document);
    EntityReferenceImpl(DocumentImpl* document, const DOMString& name);

    DOMString nodeName() const override { return m_name; }
    unsigned short nodeType() const override { return ENTITY_REFERENCE_NODE; }
    // A shallow clone keeps only the name, and a deep one copies the children too.
    NodeImpl* cloneNode(bool deep) override;
    bool childTypeAllowed(unsigned short type) const override;
    DOMString toMarkup() const;

private:
    DOMString m_name;
};

// Exists for the node type: notation declarations make no nodes.
class NotationImpl : public NodeBaseImpl {
public:
    explicit NotationImpl(DocumentImpl* document);
    NotationImpl(DocumentImpl* document, const DOMString& name, const DOMString& publicId, const DOMString& systemId);

    DOMString nodeName() const override { return m_name; }
    unsigned short nodeType() const override { return NOTATION_NODE; }
    // Answers null whatever deep says, so callers must check the result.
    NodeImpl* cloneNode(bool deep) override;
    bool childTypeAllowed(unsigned short) const override { return false; }
    virtual DOMString publicId() const { return m_publicId; }
    virtual DOMString systemId() const { return m_systemId; }

private:
    DOMString m_name;
    DOMString m_publicId;
    DOMString m_systemId;
};

} // namespace DOM

#endif
