#ifndef ORVEL_CSS_PARSED_SELECTOR_H
#define ORVEL_CSS_PARSED_SELECTOR_H

#include "core/dom_string.h"
#include "core/name_id_table.h"
#include "core/small_block_pool.h"

namespace DOM {

// One component of a selector chain. The chain starts at the subject (the rightmost compound)
// and runs leftwards; components of one compound are linked with the SubSelector relation, and
// the first component of a compound carries its tag. Deleting the first component deletes the
// chain.
class ParsedSelector {
public:
    // A sheet makes its selector components by the ten thousand and drops them with the sheet.
    static void* operator new(std::size_t size) { return orvel::SmallBlockPool::allocateShared(size); }
    static void operator delete(void* block) { orvel::SmallBlockPool::freeShared(block); }

    enum Relation { Descendant = 0, Child = 1, DirectAdjacent = 2, IndirectAdjacent = 3, SubSelector = 4 };
    enum Match {
        None = 0,
        Id = 1,
        Exact = 2,
        Set = 3,
        Class = 4,
        List = 5,
        Hyphen = 6,
        PseudoClass = 7,
        PseudoElement = 8,
        Contain = 9,
        Begin = 10,
        End = 11,
    };
    enum PseudoType {
        PseudoNotComputed = 0,
        PseudoOther,
        PseudoEmpty,
        PseudoFirstChild,
        PseudoLastChild,
        PseudoNthChild,
        PseudoNthLastChild,
        PseudoOnlyChild,
        PseudoFirstOfType,
        PseudoLastOfType,
        PseudoNthOfType,
        PseudoNthLastOfType,
        PseudoOnlyOfType,
        PseudoLink,
        PseudoVisited,
        PseudoHover,
        PseudoFocus,
        PseudoActive,
        PseudoTarget,
        PseudoLang,
        PseudoNot,
        PseudoContains,
        PseudoRoot,
        PseudoEnabled,
        PseudoDisabled,
        PseudoDefault,
        PseudoReadOnly,
        PseudoReadWrite,
        PseudoChecked,
        PseudoIndeterminate,
        PseudoFirstLine,
        PseudoFirstLetter,
        PseudoSelection,
        PseudoBefore,
        PseudoAfter,
        PseudoMarker,
        PseudoReplaced,
    };
    static constexpr quint16 anyName = 0xFFFF;

    ParsedSelector();
    // A component that tests the attribute of the two ids, as setAttr() would set them.
    ParsedSelector(quint16 attrNamespaceId, quint16 attrLocalId);
    ~ParsedSelector();
    ParsedSelector(const ParsedSelector&) = delete;
    ParsedSelector& operator=(const ParsedSelector&) = delete;

    const DOMString& value() const { return m_value; }
    // Stores the interned copy, so that equal texts are the same body.
    void setValue(const DOMString& value);
    const DOMString& argument() const { return m_argument; }
    void setArgument(const DOMString& argument) { m_argument = argument; }

    ParsedSelector* next() const { return m_next; }
    // Takes ownership; a previous next component is deleted.
    void setNext(ParsedSelector* next);
    // The last link of the chain this selector heads. The grammar builds a compound selector one
    // simple selector at a time at its end; the end found last time is remembered, so that a
    // compound of n parts costs n steps, not n squared.
    ParsedSelector* chainEnd();
    ParsedSelector* negated() const { return m_negated; }
    void setNegated(ParsedSelector* negated);

    quint16 attrLocalId() const { return m_attrLocal.id(); }
    quint16 attrNamespaceId() const { return m_attrNamespace.id(); }
    void setAttr(quint16 namespaceId, quint16 localId);
    quint16 tagLocalId() const { return m_tagLocal.id(); }
    quint16 tagNamespaceId() const { return m_tagNamespace.id(); }
    void setTag(quint16 namespaceId, quint16 localId);
    NamespaceIdRef& tagNamespaceRef() { return m_tagNamespace; }
    NamespaceIdRef& attrNamespaceRef() { return m_attrNamespace; }

    Relation relation() const { return Relation(m_flags & 0x7); }
    void setRelation(Relation relation) { m_flags = (m_flags & ~0x7u) | unsigned(relation); }
    Match match() const { return Match((m_flags >> 3) & 0xF); }
    void setMatch(Match match) { m_flags = (m_flags & ~(0xFu << 3)) | (unsigned(match) << 3); }
    int pseudoElementKind() const { return (m_flags >> 7) & 0xF; }
    void setPseudoElementKind(int kind) { m_flags = (m_flags & ~(0xFu << 7)) | ((unsigned(kind) & 0xF) << 7); }

    // Computed on first use from the name; may turn a one-colon pseudo-element name into a
    // pseudo-element component.
    PseudoType pseudoType();

    unsigned specificity() const;
    bool isSameSelector(const ParsedSelector* other) const;
    DOMString selectorText() const;

private:
    unsigned componentSpecificity() const;
    bool isSameComponent(const ParsedSelector* other) const;
    QString compoundText() const;
    const ParsedSelector* lastOfCompound() const;
    void setPseudoType(int type) { m_flags = (m_flags & ~(0x3Fu << 11)) | ((unsigned(type) & 0x3F) << 11); }
    int storedPseudoType() const { return (m_flags >> 11) & 0x3F; }

    DOMString m_value;
    ParsedSelector* m_next = nullptr;
    ParsedSelector* m_chainEnd = nullptr; // a link of this chain at or before its end
    ParsedSelector* m_negated = nullptr;
    DOMString m_argument;
    LocalNameIdRef m_attrLocal;
    NamespaceIdRef m_attrNamespace;
    LocalNameIdRef m_tagLocal;
    NamespaceIdRef m_tagNamespace;
    quint32 m_flags = 0;
};

} // namespace DOM

#endif
