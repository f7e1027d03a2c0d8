/*
 * Interns name texts as 16-bit ids in three process-wide tables and gives the text back for an id.
 * A miss in addName stores the text in a recycled or new slot of the entry array, if the current
 * name budget admits it, and releaseId undoes that once the last reference goes. Hashing and
 * equality depend on one file-wide case mode, so an operation sets the mode before it touches the
 * map. The build functions give the fixed names their ids before they hand a table out.
 */
#include "core/name_id_table.h"

#include "core/local_names_data.h"
#include "core/name_budget.h"

#include <algorithm>

namespace DOM {

namespace {

// The map's key functions consult the mode of the table operation in progress.
NameIdTable::CaseMode g_caseMode = NameIdTable::Exact;

// A null name has no body to ask for a hash, so the map files it under this constant in all three
// case modes.
const unsigned emptyTextHash = 82610334u;

DOMStringImpl* latin1Body(const char* text)
{
    return text ? new DOMStringImpl(text) : nullptr;
}

} // namespace

const char* const XHTML_NAMESPACE = "http://www.w3.org/1999/xhtml";
const char* const SVG_NAMESPACE = "http://www.w3.org/2000/svg";
const char* const XLINK_NAMESPACE = "http://www.w3.org/1999/xlink";
const char* const XMLNS_NAMESPACE = "http://www.w3.org/2000/xmlns/";
const char* const XML_NAMESPACE = "http://www.w3.org/XML/1998/namespace";

uint qHash(const NameIdTable::Key& key, uint seed)
{
    Q_UNUSED(seed);
    if (!key.name)
        return emptyTextHash;
    switch (g_caseMode) {
    case NameIdTable::UpperCase:
        return key.name->hashUpperCase();
    case NameIdTable::LowerCase:
        return key.name->hashLowerCase();
    case NameIdTable::Exact:
        break;
    }
    return key.name->hash();
}

bool operator==(const NameIdTable::Key& a, const NameIdTable::Key& b)
{
    if (g_caseMode != NameIdTable::Exact)
        return caseInsensitiveCompare(a.name, b.name) == 0;
    // A null name counts as length 0 and so equals a zero-length one. With both lengths 0,
    // std::equal gets an empty range and reads nothing, even through null pointers.
    const unsigned aLength = a.name ? a.name->length() : 0;
    const unsigned bLength = b.name ? b.name->length() : 0;
    if (aLength != bLength)
        return false;
    return std::equal(a.name ? a.name->unicode() : nullptr, a.name ? a.name->unicode() + aLength : nullptr,
        b.name ? b.name->unicode() : nullptr);
}

NameIdTable::NameIdTable() = default;

NameIdTable::~NameIdTable()
{
    for (Entry& entry : m_entries) {
        if (entry.name)
            entry.name->deref();
    }
}

void NameIdTable::growEntriesTo(int needed)
{
    if (std::size_t(needed) <= m_entries.capacity())
        return;
    const int capacity = int(m_entries.capacity());
    // Grows by about a quarter instead of leaving the step to the vector: a full capacity of 100
    // asked for 101 becomes 126. The first growth makes room for at least 16 entries.
    m_entries.reserve(std::size_t(std::max({16, capacity + capacity / 4 + 1, needed})));
}

quint16 NameIdTable::addName(DOMStringImpl* name, CaseMode mode)
{
    g_caseMode = mode;
    quint16 id;
    const auto found = m_names.constFind(Key {name});
    if (found != m_names.constEnd()) {
        id = found.value();
    } else {
        // The entry keeps the folded text, not the caller's spelling: in LowerCase mode a first
        // DIV is stored as div, and the budget is charged for div.
        DOMStringImpl* stored;
        if (mode == LowerCase && name)
            stored = name->lower();
        else if (mode == UpperCase && name)
            stored = name->upper();
        else if (name && name->isStatic()) {
            stored = name->copy();
            if (name->cachedHash())
                stored->hash();
        } else
            stored = name;
        // Taken before the budget check, so that each refusal path below has a reference to give
        // back, which also lets go of a folded body or copy made just for this call.
        if (stored)
            stored->ref();

        NameBudget* budget = NameBudget::current();
        if (budget && !budget->admit(this, stored)) {
            if (stored)
                stored->deref();
            return noId;
        }
        // Released ids go first, so the array grows only when none is waiting. New ids stop at
        // 0xFFFD, because a size of 0xFFFE fails the test below.
        if (!m_freeIds.isEmpty()) {
            id = quint16(m_freeIds.takeLast() & 0xFFFF);
            m_entries[id].name = stored;
        } else if (unsigned(m_entries.size()) < maxEntries) {
            growEntriesTo(int(m_entries.size()) + 1);
            id = quint16(m_entries.size());
            m_entries.push_back(Entry {0, stored});
        } else {
            if (stored)
                stored->deref();
            id = noId;
            if (!m_hasFallback) {
                // Every refused name shares this one entry, so holders of 0xFFFF see a stable text.
                m_hasFallback = true;
                // Makes the array 65,536 entries long so that index 0xFFFF exists. From then on
                // the size test above fails for good, and new names get in only through released
                // ids.
                growEntriesTo(int(noId) + 1);
                m_entries.resize(std::size_t(noId) + 1);
                DOMStringImpl* fallback = new DOMStringImpl("_orvel_fallback");
                fallback->ref();
                m_entries[noId] = Entry {1, fallback};
                stored = fallback;
            } else {
                return id;
            }
        }
        // The mode is shared by all tables, so it is set again right before the insert that hashes
        // and compares with it.
        g_caseMode = mode;
        m_names.insert(Key {stored}, id);
    }
    // The fallback entry is not counted; refId and derefId skip 0xFFFF as well, so its count stays
    // at 1.
    if (id != noId)
        ++m_entries[id].refCount;
    return id;
}

void NameIdTable::releaseId(quint16 id)
{
    if (id == noId || id >= m_entries.size())
        return;
    g_caseMode = Exact;
    Entry& entry = m_entries[id];
    // The key is the entry's bare pointer, so it must leave the map before the body is released.
    // The text of an unmapped entry may lead to another id, hence the check that the mapping
    // points back here.
    const auto it = m_names.find(Key {entry.name});
    if (it != m_names.end() && it.value() == id)
        m_names.erase(it);
    if (entry.name)
        entry.name->deref();
    entry.name = nullptr;
    entry.refCount = 0;
    if (m_freeIds.size() == m_freeIds.capacity())
        m_freeIds.reserve(std::max({16, m_freeIds.capacity() + m_freeIds.capacity() / 4 + 1}));
    m_freeIds.append(id);
}

void NameIdTable::setEntry(quint16 id, DOMStringImpl* name)
{
    // An id past the end fills the gap with empty entries: setting id 5 in a new table makes six,
    // and ids 0 to 4 have no name until they are set.
    if (id >= m_entries.size()) {
        growEntriesTo(id + 1);
        m_entries.resize(std::size_t(id) + 1);
    }
    Entry& entry = m_entries[id];
    if (name)
        name->ref();
    if (entry.name)
        entry.name->deref();
    entry.name = name;
    // This count belongs to the table, so callers who balance their own references never bring a
    // fixed id down to zero.
    entry.refCount = 1;
}

void NameIdTable::setFixedName(quint16 id, DOMStringImpl* name)
{
    setEntry(id, name);
    g_caseMode = Exact;
    // Inserting over an equal key would replace just the id and keep the former key pointer.
    // Removing first makes the key the body this entry holds.
    m_names.remove(Key {name});
    m_names.insert(Key {name}, id);
}

void NameIdTable::setFixedName(quint16 id, const char* name)
{
    setFixedName(id, latin1Body(name));
}

// The id gives its text, but the text does not lead to this id: addName finds whichever other
// entry is mapped for it, or makes a new one.
void NameIdTable::setFixedNameUnmapped(quint16 id, DOMStringImpl* name)
{
    setEntry(id, name);
}

void NameIdTable::setFixedNameUnmapped(quint16 id, const char* name)
{
    setFixedNameUnmapped(id, latin1Body(name));
}

NameIdTable* namespaceTable = nullptr;
NameIdTable* prefixTable = nullptr;
NameIdTable* localNameTable = nullptr;

NameIdTable* buildNamespaceTable()
{
    if (namespaceTable)
        return namespaceTable;
    namespaceTable = new NameIdTable;
    namespaceTable->setFixedName(xmlNamespace, XML_NAMESPACE);
    namespaceTable->setFixedName(xmlnsNamespace, XMLNS_NAMESPACE);
    namespaceTable->setFixedName(svgNamespace, SVG_NAMESPACE);
    namespaceTable->setFixedName(xlinkNamespace, XLINK_NAMESPACE);
    namespaceTable->setFixedName(xhtmlNamespace, XHTML_NAMESPACE);
    // Maps the null name to id 1, so adding a null URI finds this entry.
    namespaceTable->setFixedName(emptyNamespace, static_cast<DOMStringImpl*>(nullptr));
    return namespaceTable;
}

NameIdTable* buildPrefixTable()
{
    if (prefixTable)
        return prefixTable;
    prefixTable = new NameIdTable;
    prefixTable->setFixedName(emptyPrefix, static_cast<DOMStringImpl*>(nullptr));
    prefixTable->setFixedName(xmlPrefix, "xml");
    prefixTable->setFixedName(xmlnsPrefix, "xmlns");
    return prefixTable;
}

NameIdTable* buildLocalNameTable()
{
    if (localNameTable)
        return localNameTable;
    localNameTable = new NameIdTable;
    // The row number in fixedLocalNames is the id, so moving a row renumbers its name.
    for (unsigned id = 0; id < fixedLocalNameCount; ++id) {
        const FixedLocalName& fixed = fixedLocalNames[id];
        if (fixed.mapped)
            localNameTable->setFixedName(quint16(id), fixed.name);
        else
            localNameTable->setFixedNameUnmapped(quint16(id), fixed.name);
    }
    return localNameTable;
}

// The tables are never destroyed, so the destructors of these three can still release their ids at
// exit.
LocalNameIdRef emptyLocalNameId;
PrefixIdRef emptyPrefixId;
NamespaceIdRef emptyNamespaceId;

QString describeNameId(quint32 combinedId)
{
    auto part = [](NameTableKind kind, quint16 id) {
        // Slot 0xFFFF may hold the shared fallback text, so it is not looked up. The combined id
        // 0xFFFF0000 starts with {ns:65535,[*].
        if (id == NameIdTable::noId)
            return QStringLiteral("*");
        const DOMString name = nameTable(kind)->nameOf(id);
        return name.isNull() ? QStringLiteral("null") : name.string();
    };
    const quint16 ns = namespacePart(combinedId);
    const quint16 local = localNamePart(combinedId);
    return QStringLiteral("{ns:%1,[%2] local:%3,[%4]}")
        .arg(ns)
        .arg(part(NameTableKind::Namespace, ns))
        .arg(local)
        .arg(part(NameTableKind::LocalName, local));
}

ScopedNameIds::~ScopedNameIds()
{
    if (prefixId != NameIdTable::noId)
        nameTable(NameTableKind::Prefix)->derefId(prefixId);
    if (localNameId != NameIdTable::noId)
        nameTable(NameTableKind::LocalName)->derefId(localNameId);
    if (namespaceId != NameIdTable::noId)
        nameTable(NameTableKind::Namespace)->derefId(namespaceId);
}

// The fixed entry is referenced too, so callers release the result the same way on both paths. A
// refused name gives 0xFFFF, which holds no reference.
quint16 internNamespace(const DOMString& namespaceURI)
{
    if (namespaceURI.isEmpty()) {
        nameTable(NameTableKind::Namespace)->refId(emptyNamespace);
        return emptyNamespace;
    }
    return nameTable(NameTableKind::Namespace)->addName(namespaceURI, NameIdTable::Exact);
}

} // namespace DOM
