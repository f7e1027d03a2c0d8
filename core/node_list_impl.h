#ifndef ORVEL_CORE_NODE_LIST_IMPL_H
#define ORVEL_CORE_NODE_LIST_IMPL_H

#include "core/dom_string.h"
#include "core/shared.h"

#include <QHash>
#include <QVector>

namespace DOM {

class ClassNameList;
class DocumentImpl;
class NodeImpl;

// A DOM node list. It starts with no reference; the creator takes the first one.
class NodeListImpl : public orvel::Shared<NodeListImpl> {
public:
    virtual unsigned long length() const = 0;
    // The node at index, or null; no reference is taken for the caller.
    virtual NodeImpl* item(unsigned long index) const = 0;
    virtual ~NodeListImpl() = default;
};

// A live list: it stores a rule and walks the tree below its root on demand, keeping only
// the last position visited and the length, both dropped when the document's version
// counters say the tree may have changed.
class DynamicNodeListImpl : public NodeListImpl {
public:
    enum Kind { UnsharedCache = 0, ChildNodeCache = 1 };

    class Cache : public orvel::Shared<Cache> {
    public:
        // version: the document counter besides the tree version the list depends on.
        explicit Cache(int version = 0)
            : versionSelector(version)
        {
        }
        virtual ~Cache() = default;
        virtual void clear(DocumentImpl* document);

        NodeImpl* root = nullptr;
        int kind = 0;
        quint32 treeVersion = 0;
        quint32 selectedVersion = 0;
        NodeImpl* position = nullptr;
        quint32 positionIndex = 0;
        quint32 length = 0;
        bool hasLength = false;
        int versionSelector;
    };
    using CacheFactory = Cache* (*)();

    DynamicNodeListImpl(NodeImpl* root, CacheFactory factory, int kind);
    ~DynamicNodeListImpl() override;

    unsigned long length() const override;
    NodeImpl* item(unsigned long index) const override;
    NodeImpl* rootNode() const { return m_root; }

    // Matching nodes strictly below start.
    virtual unsigned long calcLength(NodeImpl* start) const;
    // The list's rule; clearing descend keeps the walk out of the node's subtree.
    virtual bool nodeMatches(NodeImpl* node, bool& descend) const = 0;

protected:
    Cache* cache() const { return m_cache; }

private:
    void validateCache() const;
    NodeImpl* recursiveItem(unsigned long offset, NodeImpl* start) const;
    NodeImpl* recursiveItemBack(unsigned long offset, NodeImpl* start) const;

    NodeImpl* m_root;
    Cache* m_cache;
};

class ChildNodeListImpl : public DynamicNodeListImpl {
public:
    explicit ChildNodeListImpl(NodeImpl* root);
    bool nodeMatches(NodeImpl* node, bool& descend) const override;
};

class TagNodeListImpl : public DynamicNodeListImpl {
public:
    static constexpr quint16 anyName = 0xFFFF;
    // From name ids, not namespace-aware; the list takes its own references on the ids.
    TagNodeListImpl(NodeImpl* root, quint16 namespaceId, quint16 localNameId, quint16 prefixId);
    // From strings, namespace-aware; "*" stands for any namespace or any name.
    TagNodeListImpl(NodeImpl* root, const DOMString& namespaceURI, const DOMString& localName);
    ~TagNodeListImpl() override;
    bool nodeMatches(NodeImpl* node, bool& descend) const override;

private:
    quint16 m_namespaceId;
    quint16 m_localNameId;
    quint16 m_prefixId;
    bool m_namespaceAware;
};

class NameNodeListImpl : public DynamicNodeListImpl {
public:
    NameNodeListImpl(NodeImpl* root, const DOMString& name);
    bool nodeMatches(NodeImpl* node, bool& descend) const override;

private:
    DOMString m_name;
};

class ClassNodeListImpl : public DynamicNodeListImpl {
public:
    ClassNodeListImpl(NodeImpl* root, const DOMString& classNames);
    ~ClassNodeListImpl() override;
    bool nodeMatches(NodeImpl* node, bool& descend) const override;

private:
    ClassNameList* m_classNames = nullptr;
};

// A list holding a referenced node vector, filled by selector queries and path expressions.
// The document's table of shared list caches, keyed by root and kind. Each cache held here
// carries one reference of the table's own.
class NodeListCacheTable {
public:
    NodeListCacheTable() = default;
    NodeListCacheTable(const NodeListCacheTable&) = delete;
    NodeListCacheTable& operator=(const NodeListCacheTable&) = delete;
    ~NodeListCacheTable();

    // The cache for (root, kind) with one reference for the caller: always a new one for kind 0.
    DynamicNodeListImpl::Cache* cacheFor(
        DocumentImpl* document, DynamicNodeListImpl::CacheFactory factory, NodeImpl* root, int kind);
    int count() const { return m_caches.size(); }

private:
    QHash<quint32, DynamicNodeListImpl::Cache*> m_caches;
};

class StaticNodeListImpl : public NodeListImpl {
public:
    enum OrderState { Unordered = 0, NoDuplicates = 1, DocumentOrder = 2 };

    StaticNodeListImpl() = default;
    ~StaticNodeListImpl() override;

    unsigned long length() const override { return static_cast<unsigned long>(m_nodes.size()); }
    NodeImpl* item(unsigned long index) const override;
    void append(NodeImpl* node);
    // Sorts into document order and drops duplicates, unless requested is 0 or already met.
    void normalize(int requested);
    void setOrderState(int state) { m_state = state; }
    int orderState() const { return m_state; }
    // Keeps the first size nodes, releasing the others.
    void truncate(unsigned long size);

private:
    QVector<NodeImpl*> m_nodes;
    int m_state = DocumentOrder;
};

} // namespace DOM

#endif
