#ifndef ORVEL_CORE_NAMED_NODE_MAP_IMPL_H
#define ORVEL_CORE_NAMED_NODE_MAP_IMPL_H

#include "core/dom_string.h"
#include "core/node_ref.h"
#include "core/shared.h"

#include <QVector>

namespace DOM {

class DocumentImpl;
class NodeImpl;

// Base of the named node maps. The virtual interface works on interned name ids: a combined
// id (namespace id in the high half, local-name id in the low half) and a prefix id. How ids
// and prefixes match is up to the map. The string forms of the DOM interface are wrappers
// that intern the names for the duration of the call.
class NamedNodeMapImpl : public orvel::Shared<NamedNodeMapImpl> {
public:
    NamedNodeMapImpl() = default;
    virtual ~NamedNodeMapImpl();

    virtual NodeImpl* getNamedItemById(quint32 id, quint16 prefixId, bool namespaceAware) = 0;
    virtual NodeRef removeNamedItemById(quint32 id, quint16 prefixId, bool namespaceAware, int& exceptionCode) = 0;
    // Returns the node that was replaced, if any.
    virtual NodeRef setNamedItemById(NodeImpl* node, quint16 prefixId, bool namespaceAware, int& exceptionCode) = 0;
    virtual NodeImpl* item(unsigned index) = 0;
    virtual unsigned length() const = 0;
    virtual bool isReadOnly() const { return false; }
    // Whether qualified names given as strings are lower-cased before the lookup.
    virtual bool caseFoldsNames() const { return false; }

    // String forms. They write the code only on failure.
    NodeRef getNamedItem(const DOMString& qualifiedName);
    NodeRef setNamedItem(NodeImpl* node, int& exceptionCode);
    NodeRef removeNamedItem(const DOMString& qualifiedName, int& exceptionCode);
    NodeRef getNamedItemNS(const DOMString& namespaceURI, const DOMString& localName);
    NodeRef setNamedItemNS(NodeImpl* node, int& exceptionCode);
    NodeRef removeNamedItemNS(const DOMString& namespaceURI, const DOMString& localName, int& exceptionCode);
};

// The read-only list of the entities or the notations of a document type.
class GenericRONamedNodeMapImpl : public NamedNodeMapImpl {
public:
    explicit GenericRONamedNodeMapImpl(DocumentImpl* document)
        : m_document(document)
    {
    }
    ~GenericRONamedNodeMapImpl() override;

    NodeImpl* getNamedItemById(quint32 id, quint16 prefixId, bool namespaceAware) override;
    NodeRef removeNamedItemById(quint32 id, quint16 prefixId, bool namespaceAware, int& exceptionCode) override;
    NodeRef setNamedItemById(NodeImpl* node, quint16 prefixId, bool namespaceAware, int& exceptionCode) override;
    NodeImpl* item(unsigned index) override;
    unsigned length() const override { return unsigned(m_nodes.size()); }
    bool isReadOnly() const override { return true; }

    // The first node of a name is kept; later ones of the same name are not added.
    void addNode(NodeImpl* node);
    DocumentImpl* document() const { return m_document; }

private:
    DocumentImpl* m_document;
    QVector<NodeImpl*> m_nodes;
};

} // namespace DOM

#endif
