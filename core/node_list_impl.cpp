/*
 * Implements node lists of two sorts: live ones that walk the tree below a root on demand, and
 * static ones that hold referenced nodes. A live list asks its subclass's nodeMatches whether a
 * node belongs and whether to descend, and remembers its length and last position in a cache. Each
 * length or item call first compares the cache with the document's tree versions and clears it
 * after a change. Child lists of one root can share a cache through the table, while the other
 * live lists use unshared ones. Static lists are filled by append and can be put into document
 * order by normalize.
 */
#include "core/node_list_impl.h"

#include "core/class_name_list.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/name_id_table.h"
#include "core/named_attr_map_impl.h"

#include <algorithm>

namespace DOM {

namespace {

DynamicNodeListImpl::Cache* newTreeCache()
{
    return new DynamicNodeListImpl::Cache(0);
}
DynamicNodeListImpl::Cache* newNameCache()
{
    return new DynamicNodeListImpl::Cache(1);
}
DynamicNodeListImpl::Cache* newClassCache()
{
    return new DynamicNodeListImpl::Cache(2);
}

// Document-position bits of other relative to node: "following" means other comes later.
bool precedesInDocument(NodeImpl* a, NodeImpl* b);

} // namespace

void DynamicNodeListImpl::Cache::clear(DocumentImpl* document)
{
    position = nullptr;
    positionIndex = 0;
    length = 0;
    hasLength = false;
    // Both counters are recorded as they are now, so the emptied cache counts as valid until one
    // of them moves.
    treeVersion = document->treeVersion(0);
    selectedVersion = document->treeVersion(versionSelector);
}

NodeListCacheTable::~NodeListCacheTable()
{
    for (DynamicNodeListImpl::Cache* cache : qAsConst(m_caches))
        cache->deref();
}

// Returns a cache carrying one reference for the caller. A shared one may be out of date, which
// does no harm because lists validate before they read.
DynamicNodeListImpl::Cache* NodeListCacheTable::cacheFor(
    DocumentImpl* document, DynamicNodeListImpl::CacheFactory factory, NodeImpl* root, int kind)
{
    // The key is cut to 32 bits and does not identify a root by itself. With 64-bit pointers, two
    // roots 2^34 bytes apart get the same key for one kind, hence the comparison of root and kind
    // after a hit.
    const quint32 key = quint32((quint64(kind) << 26) ^ (quintptr(root) >> 2));
    if (kind != DynamicNodeListImpl::UnsharedCache) {
        auto it = m_caches.find(key);
        if (it != m_caches.end()) {
            DynamicNodeListImpl::Cache* cached = it.value();
            if (cached->root == root && cached->kind == kind) {
                cached->ref();
                return cached;
            }
            // On a collision the newer root takes the slot. Only the table's reference is dropped,
            // so lists still using the old cache keep it.
            m_caches.erase(it);
            cached->deref();
        }
    }
    DynamicNodeListImpl::Cache* cache = factory();
    cache->root = root;
    cache->kind = kind;
    cache->clear(document);
    cache->ref();
    if (kind != DynamicNodeListImpl::UnsharedCache) {
        // This second reference belongs to the table and is given up on eviction or in its
        // destructor.
        cache->ref();
        m_caches.insert(key, cache);
    }
    return cache;
}

DynamicNodeListImpl::DynamicNodeListImpl(NodeImpl* root, CacheFactory factory, int kind)
    : m_root(root)
{
    // The root is kept alive for as long as the list exists, since every walk and the destructor
    // go through it.
    m_root->ref();
    m_cache = m_root->document()->nodeListFor(factory, root, kind);
}

DynamicNodeListImpl::~DynamicNodeListImpl()
{
    // The cache goes back first, because the document is reached through the root, whose reference
    // is dropped last.
    m_root->document()->releaseNodeList(m_cache);
    m_root->deref();
}

void DynamicNodeListImpl::validateCache() const
{
    DocumentImpl* document = m_root->document();
    if (m_cache->treeVersion != document->treeVersion(0)
        || m_cache->selectedVersion != document->treeVersion(m_cache->versionSelector))
        m_cache->clear(document);
}

unsigned long DynamicNodeListImpl::length() const
{
    validateCache();
    // The separate flag tells a counted length of 0 from one not yet counted, so empty lists are
    // not walked again on each call.
    if (!m_cache->hasLength) {
        m_cache->length = quint32(calcLength(m_root));
        m_cache->hasLength = true;
    }
    return m_cache->length;
}

// Starts with the children, so the root is never a member of its own list. A node that does not
// match may still have its subtree counted, because descend is decided separately.
unsigned long DynamicNodeListImpl::calcLength(NodeImpl* start) const
{
    unsigned long count = 0;
    for (NodeImpl* child = start->firstChild(); child; child = child->nextSibling()) {
        bool descend = true;
        if (nodeMatches(child, descend))
            ++count;
        if (descend)
            count += calcLength(child);
    }
    return count;
}

// Forward walk in document order from start (start itself is the match at offset 0 when
// it matches); descends only where the rule allows and never climbs above the root.
NodeImpl* DynamicNodeListImpl::recursiveItem(unsigned long offset, NodeImpl* start) const
{
    NodeImpl* n = start;
    bool descend = true;
    while (n) {
        descend = true;
        if (nodeMatches(n, descend)) {
            if (!offset)
                return n;
            --offset;
        }
        NodeImpl* next = descend ? n->firstChild() : nullptr;
        // Without a child to enter, climbs until some ancestor has a next sibling. Reaching the
        // root means the subtree is exhausted.
        while (!next && n != m_root) {
            next = n->nextSibling();
            if (!next) {
                n = n->parentNode();
                if (!n || n == m_root)
                    return nullptr;
            }
        }
        n = next;
    }
    return nullptr;
}

// Backward walk from start in reverse document order below the root, counting the matches
// passed; start itself does not count.
NodeImpl* DynamicNodeListImpl::recursiveItemBack(unsigned long offset, NodeImpl* start) const
{
    NodeImpl* n = start;
    while (n && n != m_root) {
        NodeImpl* previous = n->previousSibling();
        if (previous) {
            // The previous sibling's deepest last descendant, through nodes the rule enters.
            for (;;) {
                // Called only for its descend answer; whether the node matches is checked further
                // down, once the walk has settled on it.
                bool descend = true;
                nodeMatches(previous, descend);
                if (!descend || !previous->lastChild())
                    break;
                previous = previous->lastChild();
            }
            n = previous;
        } else {
            n = n->parentNode();
            if (!n || n == m_root)
                return nullptr;
        }
        bool descend = true;
        if (nodeMatches(n, descend)) {
            // The offset counts matches still to pass. Going from index 5 to 3 starts with 2: the
            // first match found is index 4 and lowers it to 1, the second is index 3 and is
            // returned.
            if (offset <= 1)
                return n;
            --offset;
        }
    }
    return nullptr;
}

NodeImpl* DynamicNodeListImpl::item(unsigned long index) const
{
    validateCache();
    NodeImpl* answer = nullptr;
    const unsigned long cachedIndex = m_cache->positionIndex;
    const unsigned long distance = index > cachedIndex ? index - cachedIndex : cachedIndex - index;
    // Starts from the remembered node only if that is nearer than the beginning. With position 10
    // cached, index 8 is 2 steps back and uses it, but index 3 is 7 away and is counted from the
    // first child.
    if (m_cache->position && distance < index) {
        if (index < cachedIndex)
            answer = recursiveItemBack(cachedIndex - index, m_cache->position);
        else
            answer = recursiveItem(index - cachedIndex, m_cache->position);
    } else {
        answer = m_root->firstChild() ? recursiveItem(index, m_root->firstChild()) : nullptr;
    }
    // An index past the end stores null here, so the next call starts from the first child again.
    m_cache->position = answer;
    m_cache->positionIndex = quint32(index);
    return answer;
}

ChildNodeListImpl::ChildNodeListImpl(NodeImpl* root)
    : DynamicNodeListImpl(root, newTreeCache, ChildNodeCache)
{
}

bool ChildNodeListImpl::nodeMatches(NodeImpl*, bool& descend) const
{
    // Every child matches and none is entered, which confines the shared walks to the first level.
    // No name is involved, so all child lists of a root give the same answers and can share a
    // cache.
    descend = false;
    return true;
}

TagNodeListImpl::TagNodeListImpl(NodeImpl* root, quint16 namespaceId, quint16 localNameId, quint16 prefixId)
    : DynamicNodeListImpl(root, newTreeCache, UnsharedCache)
    , m_namespaceId(namespaceId)
    , m_localNameId(localNameId)
    , m_prefixId(prefixId)
    , m_namespaceAware(false)
{
    nameTable(NameTableKind::Namespace)->refId(m_namespaceId);
    nameTable(NameTableKind::LocalName)->refId(m_localNameId);
    nameTable(NameTableKind::Prefix)->refId(m_prefixId);
}

TagNodeListImpl::TagNodeListImpl(NodeImpl* root, const DOMString& namespaceURI, const DOMString& localName)
    : DynamicNodeListImpl(root, newTreeCache, UnsharedCache)
    , m_namespaceId(anyName)
    , m_localNameId(anyName)
    , m_prefixId(emptyPrefix)
    , m_namespaceAware(true)
{
    const DOMString star("*");
    if (namespaceURI != star)
        m_namespaceId = nameTable(NameTableKind::Namespace)->addName(namespaceURI, NameIdTable::Exact);
    if (localName != star)
        m_localNameId = nameTable(NameTableKind::LocalName)->addName(localName, NameIdTable::Exact);
    nameTable(NameTableKind::Prefix)->refId(m_prefixId);
}

TagNodeListImpl::~TagNodeListImpl()
{
    nameTable(NameTableKind::Namespace)->derefId(m_namespaceId);
    nameTable(NameTableKind::LocalName)->derefId(m_localNameId);
    nameTable(NameTableKind::Prefix)->derefId(m_prefixId);
}

bool TagNodeListImpl::nodeMatches(NodeImpl* node, bool&) const
{
    if (node->nodeType() != NodeImpl::ELEMENT_NODE)
        return false;
    const quint32 id = node->id();
    if (m_namespaceAware) {
        if (m_namespaceId != anyName && m_namespaceId != namespacePart(id))
            return false;
        return m_localNameId == anyName || m_localNameId == localNamePart(id);
    }
    // Lists made without a namespace compare the name as written: local name and prefix must both
    // agree, so a list for "rect" leaves out "svg:rect".
    if (m_localNameId == anyName)
        return true;
    if (m_localNameId != localNamePart(id))
        return false;
    quint16 prefix = emptyPrefix;
    if (node->isElementNode() && dynamic_cast<ElementImpl*>(node))
        prefix = static_cast<ElementImpl*>(node)->prefixId();
    return prefix == m_prefixId;
}

NameNodeListImpl::NameNodeListImpl(NodeImpl* root, const DOMString& name)
    : DynamicNodeListImpl(root, newNameCache, UnsharedCache)
    , m_name(name)
{
}

bool NameNodeListImpl::nodeMatches(NodeImpl* node, bool&) const
{
    if (node->nodeType() != NodeImpl::ELEMENT_NODE)
        return false;
    ElementImpl* element = dynamic_cast<ElementImpl*>(node);
    if (!element)
        return false;
    return element->getAttribute(DOMString("name")) == m_name;
}

ClassNodeListImpl::ClassNodeListImpl(NodeImpl* root, const DOMString& classNames)
    : DynamicNodeListImpl(root, newClassCache, UnsharedCache)
{
    ClassNameList::parse(m_classNames, classNames, root->document()->parseMode() == 1);
}

ClassNodeListImpl::~ClassNodeListImpl()
{
    delete m_classNames;
}

bool ClassNodeListImpl::nodeMatches(NodeImpl* node, bool& descend) const
{
    if (node->nodeType() != NodeImpl::ELEMENT_NODE) {
        // Nothing below a node that is not an element is searched.
        descend = false;
        return false;
    }
    // The flag is a cheap test that spares most of the work for elements without a class. A list
    // with no class names matches nothing.
    if (!node->flag(NodeImpl::HasClassFlag) || !m_classNames || !m_classNames->count())
        return false;
    ElementImpl* element = dynamic_cast<ElementImpl*>(node);
    NamedAttrMapImpl* map = element ? element->attributes(true) : nullptr;
    const ClassNameList* names = map ? map->classNames() : nullptr;
    if (!names)
        return false;
    // Every requested name must be present, in any order: a list for "a b" accepts class "b c a"
    // but not "a".
    for (int i = 0; i < m_classNames->count(); ++i) {
        if (!names->contains(m_classNames->at(i)))
            return false;
    }
    return true;
}

StaticNodeListImpl::~StaticNodeListImpl()
{
    for (NodeImpl* node : qAsConst(m_nodes))
        node->deref();
}

NodeImpl* StaticNodeListImpl::item(unsigned long index) const
{
    return index < static_cast<unsigned long>(m_nodes.size()) ? m_nodes.at(int(index)) : nullptr;
}

void StaticNodeListImpl::append(NodeImpl* node)
{
    if (m_nodes.size() == m_nodes.capacity()) {
        const int size = m_nodes.size();
        // Grows by about a quarter with a minimum of 16: an empty list reserves 16, a full one of
        // 16 reserves 16 + 4 + 1 = 21.
        m_nodes.reserve(std::max(16, size + size / 4 + 1));
    }
    node->ref();
    m_nodes.append(node);
    // The new node may belong anywhere, so an order established earlier no longer holds.
    m_state = Unordered;
}

void StaticNodeListImpl::normalize(int requested)
{
    if (requested == Unordered || requested == m_state || m_state == DocumentOrder)
        return;
    // Sorting brings repeated entries of a node next to each other, which the loop below relies on
    // to find duplicates.
    std::stable_sort(m_nodes.begin(), m_nodes.end(), precedesInDocument);
    int kept = 0;
    for (int i = 0; i < m_nodes.size(); ++i) {
        if (kept && m_nodes[kept - 1] == m_nodes[i])
            m_nodes[i]->deref();
        else
            m_nodes[kept++] = m_nodes[i];
    }
    m_nodes.resize(kept);
    m_nodes.squeeze();
    m_state = DocumentOrder;
}

void StaticNodeListImpl::truncate(unsigned long size)
{
    while (static_cast<unsigned long>(m_nodes.size()) > size) {
        m_nodes.last()->deref();
        m_nodes.removeLast();
    }
}

namespace {

bool precedesInDocument(NodeImpl* a, NodeImpl* b)
{
    // Bit 4 says that b follows a. It is also part of 20, the answer for a descendant, so
    // ancestors sort before their contents.
    return a != b && (a->compareDocumentPosition(b) & 4);
}

} // namespace

} // namespace DOM
