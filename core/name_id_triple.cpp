/*
 * Keeps the reference counts of a qualified name's three ids in step with the lifetime of the
 * triple. Interning from texts receives its references from addName, while building from ids or
 * copying takes them through refAll, and derefAll gives them back. The texts are read from the
 * tables on demand.
 */
#include "core/name_id_triple.h"

namespace DOM {

namespace {

void refIn(NameTableKind kind, quint16 id)
{
    if (id != NameIdTable::noId)
        nameTable(kind)->refId(id);
}

void derefIn(NameTableKind kind, quint16 id)
{
    if (id != NameIdTable::noId)
        nameTable(kind)->derefId(id);
}

DOMString nameIn(NameTableKind kind, quint16 id)
{
    // Once a table has overflowed, its slot 0xFFFF holds the fallback text, so asking the table
    // would give an absent part a made-up name.
    return id == NameIdTable::noId ? DOMString() : nameTable(kind)->nameOf(id);
}

} // namespace

// addName already returns each id with a reference for the caller, so a refAll here would count
// twice. A refused text leaves its part at 0xFFFF.
NameIdTriple::NameIdTriple(const DOMString& prefix, const DOMString& localName, const DOMString& namespaceURI)
    : m_namespaceId(nameTable(NameTableKind::Namespace)->addName(namespaceURI, NameIdTable::Exact))
    , m_prefixId(nameTable(NameTableKind::Prefix)->addName(prefix, NameIdTable::Exact))
    , m_localNameId(nameTable(NameTableKind::LocalName)->addName(localName, NameIdTable::Exact))
{
}

NameIdTriple::NameIdTriple(quint32 combinedId, quint16 prefixId)
    : m_namespaceId(namespacePart(combinedId))
    , m_prefixId(prefixId)
    , m_localNameId(localNamePart(combinedId))
{
    refAll();
}

NameIdTriple::NameIdTriple(const NameIdTriple& other)
    : m_namespaceId(other.m_namespaceId)
    , m_prefixId(other.m_prefixId)
    , m_localNameId(other.m_localNameId)
{
    refAll();
}

NameIdTriple& NameIdTriple::operator=(const NameIdTriple& other)
{
    // New ids first: assigning a triple that shares ids must never free an entry.
    other.refAll();
    derefAll();
    m_namespaceId = other.m_namespaceId;
    m_prefixId = other.m_prefixId;
    m_localNameId = other.m_localNameId;
    return *this;
}

NameIdTriple::~NameIdTriple()
{
    derefAll();
}

void NameIdTriple::refAll() const
{
    refIn(NameTableKind::Namespace, m_namespaceId);
    refIn(NameTableKind::Prefix, m_prefixId);
    refIn(NameTableKind::LocalName, m_localNameId);
}

void NameIdTriple::derefAll() const
{
    derefIn(NameTableKind::Namespace, m_namespaceId);
    derefIn(NameTableKind::Prefix, m_prefixId);
    derefIn(NameTableKind::LocalName, m_localNameId);
}

bool NameIdTriple::matches(const NameIdTriple& other) const
{
    if (*this == other)
        return true;
    // With local name 7 on both sides, prefix 1 in namespace 0 matches prefix 1 in namespace 2,
    // and also prefix 2 in namespace 0, but not prefix 2 in namespace 2.
    return m_localNameId == other.m_localNameId
        && (m_prefixId == other.m_prefixId || m_namespaceId == other.m_namespaceId);
}

DOMString NameIdTriple::prefix() const
{
    return nameIn(NameTableKind::Prefix, m_prefixId);
}

DOMString NameIdTriple::localName() const
{
    return nameIn(NameTableKind::LocalName, m_localNameId);
}

DOMString NameIdTriple::namespaceURI() const
{
    return nameIn(NameTableKind::Namespace, m_namespaceId);
}

DOMString NameIdTriple::toString() const
{
    const DOMString p = prefix();
    // No colon is written for a null or empty prefix: xml and lang give xml:lang, while lang alone
    // stays lang.
    if (p.isEmpty())
        return localName();
    return p + DOMString(":") + localName();
}

} // namespace DOM
