/*
 * Turns the string calls of the DOM interface into calls on interned ids, and implements the
 * read-only map. A string lookup or removal builds a SplitName on the stack, which holds its table
 * references until the virtual ById call has returned. Qualified names go down with namespaceAware
 * false, pairs of namespace and local name with true and the empty prefix. The read-only map is
 * filled through addNode and refuses setting and removal with code 7.
 */
#include "core/named_node_map_impl.h"

#include "core/name_id_table.h"
#include "core/node_impl.h"
#include "core/qualified_name.h"

namespace DOM {

namespace {

// A prefix and a local-name id interned for one lookup and released afterwards.
class SplitName {
public:
    SplitName(const DOMString& qualifiedName, bool foldCase)
    {
        // Fills only the prefix and the local name; m_namespaceId stays noId, so users of this
        // form pass localNameId() on, not combinedId().
        splitPrefixLocalName(qualifiedName, m_prefixId, m_localNameId, foldCase);
    }
    SplitName(const DOMString& namespaceURI, const DOMString& localName)
    {
        m_localNameId = buildLocalNameTable()->addName(localName, NameIdTable::Exact);
        m_namespaceId = buildNamespaceTable()->addName(namespaceURI, NameIdTable::Exact);
        m_prefixId = emptyPrefix;
        // The destructor releases the prefix id whichever constructor ran, so emptyPrefix, which
        // did not come from addName, needs a reference taken by hand.
        buildPrefixTable()->refId(m_prefixId);
    }
    ~SplitName()
    {
        buildPrefixTable()->derefId(m_prefixId);
        buildLocalNameTable()->derefId(m_localNameId);
        buildNamespaceTable()->derefId(m_namespaceId);
    }
    // A copy would release the same ids a second time.
    SplitName(const SplitName&) = delete;
    SplitName& operator=(const SplitName&) = delete;

    quint16 prefixId() const { return m_prefixId; }
    quint16 localNameId() const { return m_localNameId; }
    quint32 combinedId() const { return makeCombinedId(m_namespaceId, m_localNameId); }

private:
    quint16 m_prefixId = NameIdTable::noId;
    quint16 m_localNameId = NameIdTable::noId;
    quint16 m_namespaceId = NameIdTable::noId;
};

} // namespace

NamedNodeMapImpl::~NamedNodeMapImpl() = default;

NodeRef NamedNodeMapImpl::getNamedItem(const DOMString& qualifiedName)
{
    const SplitName name(qualifiedName, caseFoldsNames());
    return NodeRef(getNamedItemById(name.localNameId(), name.prefixId(), false));
}

NodeRef NamedNodeMapImpl::setNamedItem(NodeImpl* node, int& exceptionCode)
{
    if (!node) {
        exceptionCode = 8;
        return NodeRef();
    }
    return setNamedItemById(node, emptyPrefix, false, exceptionCode);
}

NodeRef NamedNodeMapImpl::removeNamedItem(const DOMString& qualifiedName, int& exceptionCode)
{
    const SplitName name(qualifiedName, caseFoldsNames());
    return removeNamedItemById(name.localNameId(), name.prefixId(), false, exceptionCode);
}

NodeRef NamedNodeMapImpl::getNamedItemNS(const DOMString& namespaceURI, const DOMString& localName)
{
    const SplitName name(namespaceURI, localName);
    return NodeRef(getNamedItemById(name.combinedId(), emptyPrefix, true));
}

NodeRef NamedNodeMapImpl::setNamedItemNS(NodeImpl* node, int& exceptionCode)
{
    return setNamedItemById(node, emptyPrefix, true, exceptionCode);
}

NodeRef NamedNodeMapImpl::removeNamedItemNS(
    const DOMString& namespaceURI, const DOMString& localName, int& exceptionCode)
{
    const SplitName name(namespaceURI, localName);
    return removeNamedItemById(name.combinedId(), emptyPrefix, true, exceptionCode);
}

GenericRONamedNodeMapImpl::~GenericRONamedNodeMapImpl()
{
    // Each node leaves the list before its deref, so the list never holds a pointer to a node that
    // the deref destroyed.
    while (!m_nodes.isEmpty())
        m_nodes.takeLast()->deref();
}

NodeImpl* GenericRONamedNodeMapImpl::getNamedItemById(quint32 id, quint16, bool)
{
    for (NodeImpl* node : qAsConst(m_nodes)) {
        // The whole combined id must match; prefix and namespace flag play no part.
        if (node->id() == id)
            return node;
    }
    return nullptr;
}

NodeRef GenericRONamedNodeMapImpl::removeNamedItemById(quint32, quint16, bool, int& exceptionCode)
{
    exceptionCode = 7;
    return NodeRef();
}

NodeRef GenericRONamedNodeMapImpl::setNamedItemById(NodeImpl*, quint16, bool, int& exceptionCode)
{
    exceptionCode = 7;
    return NodeRef();
}

NodeImpl* GenericRONamedNodeMapImpl::item(unsigned index)
{
    return index < unsigned(m_nodes.size()) ? m_nodes.at(int(index)) : nullptr;
}

void GenericRONamedNodeMapImpl::addNode(NodeImpl* node)
{
    // The duplicate test comes before ref(), so a rejected node gains no reference; an added one
    // keeps its reference until the destructor.
    if (!node || getNamedItemById(node->id(), emptyPrefix, false))
        return;
    node->ref();
    m_nodes.append(node);
}

} // namespace DOM
