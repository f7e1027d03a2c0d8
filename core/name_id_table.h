#ifndef ORVEL_CORE_NAME_ID_TABLE_H
#define ORVEL_CORE_NAME_ID_TABLE_H

#include "core/dom_string.h"

#include <QHash>
#include <QVector>

#include <vector>

namespace DOM {

// Maps name texts to 16-bit ids and back, with a reference count per id. Ids whose count
// drops to zero are recycled, the most recently released first, which keeps the entry
// array short. The fixed entries are held by the table itself and never released.
class NameIdTable {
public:
    enum CaseMode { Exact = 0, UpperCase = 1, LowerCase = 2 };
    static constexpr quint16 noId = 0xFFFF;
    // Ids 0 to 0xFFFD are assignable; 0xFFFF is "no name".
    static constexpr unsigned maxEntries = 0xFFFE;

    NameIdTable();
    ~NameIdTable();
    NameIdTable(const NameIdTable&) = delete;
    NameIdTable& operator=(const NameIdTable&) = delete;

    // The id of the name with one reference taken for the caller; noId when the table is full or the
    // name budget in force (see NameBudget) admits no more new names.
    quint16 addName(DOMStringImpl* name, CaseMode mode);
    quint16 addName(const DOMString& name, CaseMode mode) { return addName(name.implementation(), mode); }
    void releaseId(quint16 id);

    void refId(quint16 id)
    {
        if (id != noId)
            ++m_entries[id].refCount;
    }
    void derefId(quint16 id)
    {
        if (id == noId)
            return;
        if (--m_entries[id].refCount <= 0)
            releaseId(id);
    }
    DOMStringImpl* nameImplOf(quint16 id) const { return id < m_entries.size() ? m_entries[id].name : nullptr; }
    DOMString nameOf(quint16 id) const { return DOMString(nameImplOf(id)); }
    int refCount(quint16 id) const { return id < m_entries.size() ? m_entries[id].refCount : 0; }
    unsigned entryCount() const { return unsigned(m_entries.size()); }

    void setFixedName(quint16 id, DOMStringImpl* name);
    void setFixedName(quint16 id, const char* name);
    void setFixedNameUnmapped(quint16 id, DOMStringImpl* name);
    void setFixedNameUnmapped(quint16 id, const char* name);

    // The key type of the name map; its hash and equality follow the mode of the operation in progress.
    struct Key {
        DOMStringImpl* name;
    };

private:
    struct Entry {
        int refCount = 0;
        DOMStringImpl* name = nullptr;
    };

    void setEntry(quint16 id, DOMStringImpl* name);
    void growEntriesTo(int needed);

    QVector<quint32> m_freeIds;
    // A standard vector: every reference taken or let go indexes it, and a shared container's
    // write access would ask each time whether it must detach first.
    std::vector<Entry> m_entries;
    QHash<Key, quint16> m_names;
    bool m_hasFallback = false;
};

uint qHash(const NameIdTable::Key& key, uint seed = 0);
bool operator==(const NameIdTable::Key& a, const NameIdTable::Key& b);

// The process-wide tables, each built on first use and never destroyed.
extern NameIdTable* namespaceTable;
extern NameIdTable* prefixTable;
extern NameIdTable* localNameTable;
NameIdTable* buildNamespaceTable();
NameIdTable* buildPrefixTable();
NameIdTable* buildLocalNameTable();

// Fixed namespace and prefix ids.
enum NamespaceId : quint16 {
    xhtmlNamespace = 0,
    emptyNamespace = 1,
    svgNamespace = 2,
    xlinkNamespace = 3,
    xmlnsNamespace = 4,
    xmlNamespace = 5,
};
enum PrefixId : quint16 { emptyPrefix = 0, xmlPrefix = 1, xmlnsPrefix = 2 };

extern const char* const XHTML_NAMESPACE;
extern const char* const SVG_NAMESPACE;
extern const char* const XLINK_NAMESPACE;
extern const char* const XMLNS_NAMESPACE;
extern const char* const XML_NAMESPACE;

enum class NameTableKind { Namespace, Prefix, LocalName };
// Inline: every reference to an id is taken and let go through here, by the ten thousand for a sheet's
// selectors, and the kind is nearly always known where it is asked.
inline NameIdTable* nameTable(NameTableKind kind)
{
    switch (kind) {
    case NameTableKind::Namespace:
        return namespaceTable ? namespaceTable : buildNamespaceTable();
    case NameTableKind::Prefix:
        return prefixTable ? prefixTable : buildPrefixTable();
    case NameTableKind::LocalName:
        break;
    }
    return localNameTable ? localNameTable : buildLocalNameTable();
}

// Holds one id of one of the process-wide tables with its reference.
template <NameTableKind Kind> class NameIdRef {
public:
    NameIdRef() = default;
    NameIdRef(const NameIdRef& other)
        : m_id(other.m_id)
    {
        ref(m_id);
    }
    NameIdRef& operator=(const NameIdRef& other)
    {
        setId(other.m_id);
        return *this;
    }
    ~NameIdRef() { deref(m_id); }

    // Takes over a reference the caller already holds (as from addName).
    static NameIdRef adopt(quint16 id)
    {
        NameIdRef r;
        r.m_id = id;
        return r;
    }

    quint16 id() const { return m_id; }
    // References the new id before releasing the old one, so assigning the same id is safe.
    void setId(quint16 id)
    {
        ref(id);
        deref(m_id);
        m_id = id;
    }
    DOMString name() const { return m_id == NameIdTable::noId ? DOMString() : nameTable(Kind)->nameOf(m_id); }

private:
    static void ref(quint16 id)
    {
        if (id != NameIdTable::noId)
            nameTable(Kind)->refId(id);
    }
    static void deref(quint16 id)
    {
        if (id != NameIdTable::noId)
            nameTable(Kind)->derefId(id);
    }

    quint16 m_id = NameIdTable::noId;
};

using NamespaceIdRef = NameIdRef<NameTableKind::Namespace>;
using PrefixIdRef = NameIdRef<NameTableKind::Prefix>;
using LocalNameIdRef = NameIdRef<NameTableKind::LocalName>;

// 0xFFFF until the global registry points them at local name 0, prefix 0 and namespace 1.
extern LocalNameIdRef emptyLocalNameId;
extern PrefixIdRef emptyPrefixId;
extern NamespaceIdRef emptyNamespaceId;

// "{ns:<id>,[<text>] local:<id>,[<text>]}" for a combined id, for debug dumps.
QString describeNameId(quint32 combinedId);

// The prefix, local-name and namespace ids of a name split for one operation; each id the
// operation interned is released when the record goes out of scope.
struct ScopedNameIds {
    ScopedNameIds() = default;
    ScopedNameIds(const ScopedNameIds&) = delete;
    ScopedNameIds& operator=(const ScopedNameIds&) = delete;
    ~ScopedNameIds();

    quint16 prefixId = NameIdTable::noId;
    quint16 localNameId = NameIdTable::noId;
    quint16 namespaceId = NameIdTable::noId;
};

// Interns a namespace URI and takes a reference to its id; a null or empty URI is the empty
// namespace.
quint16 internNamespace(const DOMString& namespaceURI);

inline quint32 makeCombinedId(quint16 namespaceId, quint16 localNameId)
{
    return (quint32(namespaceId) << 16) | localNameId;
}
inline quint16 namespacePart(quint32 combinedId)
{
    return quint16(combinedId >> 16);
}
inline quint16 localNamePart(quint32 combinedId)
{
    return quint16(combinedId & 0xFFFF);
}

} // namespace DOM

#endif
