#ifndef ORVEL_CORE_NAME_ID_TRIPLE_H
#define ORVEL_CORE_NAME_ID_TRIPLE_H

#include "core/name_id_table.h"

namespace DOM {

// The three ids of a qualified name, in the order namespace, prefix, local name. Every id
// other than 0xFFFF holds one reference in its table; copies take their own.
class NameIdTriple {
public:
    NameIdTriple() = default;
    // Interns the three texts as they are written (no case folding).
    NameIdTriple(const DOMString& prefix, const DOMString& localName, const DOMString& namespaceURI);
    // Namespace id from the high half, local-name id from the low half; a 0xFFFF half stays empty.
    // References all three ids; the caller keeps its own reference on prefixId.
    NameIdTriple(quint32 combinedId, quint16 prefixId);
    NameIdTriple(const NameIdTriple& other);
    NameIdTriple& operator=(const NameIdTriple& other);
    ~NameIdTriple();

    quint32 id() const { return makeCombinedId(m_namespaceId, m_localNameId); }
    quint16 namespaceId() const { return m_namespaceId; }
    quint16 prefixId() const { return m_prefixId; }
    quint16 localNameId() const { return m_localNameId; }

    bool operator==(const NameIdTriple& other) const
    {
        return m_prefixId == other.m_prefixId && m_localNameId == other.m_localNameId
            && m_namespaceId == other.m_namespaceId;
    }
    bool operator!=(const NameIdTriple& other) const { return !(*this == other); }
    // Also true for the same local name when either the prefixes or the namespaces agree.
    bool matches(const NameIdTriple& other) const;

    DOMString prefix() const;
    DOMString localName() const;
    DOMString namespaceURI() const;
    DOMString toString() const;

private:
    void refAll() const;
    void derefAll() const;

    quint16 m_namespaceId = NameIdTable::noId;
    quint16 m_prefixId = NameIdTable::noId;
    quint16 m_localNameId = NameIdTable::noId;
};

} // namespace DOM

#endif
