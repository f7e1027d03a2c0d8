#ifndef ORVEL_CORE_RESTYLE_TRACKER_H
#define ORVEL_CORE_RESTYLE_TRACKER_H

#include "core/node_impl.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <iterator>

namespace DOM {

// Marks, while it lives, the report of a write that gave an attribute of an element the text it already
// had: no selector can match otherwise, so the element's base attributeIdChanged has nothing to mark. The
// element classes still hear of the write, as a media src acts on every one.
class RestatedAttributeScope {
public:
    RestatedAttributeScope(const NodeImpl* element, quint32 attributeId);
    ~RestatedAttributeScope();
    RestatedAttributeScope(const RestatedAttributeScope&) = delete;
    RestatedAttributeScope& operator=(const RestatedAttributeScope&) = delete;

    // Whether the innermost scope is for this element and attribute; once asked, it answers no more, so a
    // write made while the report is under way is not taken for the restated one.
    static bool take(const NodeImpl* element, quint32 attributeId);

private:
    const NodeImpl* m_previousElement;
    quint32 m_previousId;
};

// Which elements' styles depend on which other elements, and for what kind of change, as the
// style selector records it while matching: when that change happens to an element, its
// recorded dependents are restyled (for a place among its children, all of them). Plain
// pointers, no references: an element's records, both as dependent and as dependee, are
// purged when it is detached or destroyed.
class RestyleTracker {
public:
    enum Kind {
        StructureFromStart = 0, // first-child, nth-child, first-of-type, nth-of-type
        StructureFromEnd = 1, // last-child, only-child, empty, ...
        Hover = 2,
        Active = 3,
        FocusAndFormState = 4,
    };
    enum Position { Subject = 0, Ancestor = 1, Sibling = 2 };

    RestyleTracker() = default;
    RestyleTracker(const RestyleTracker&) = delete;
    RestyleTracker& operator=(const RestyleTracker&) = delete;

    void addDependency(NodeImpl* dependent, NodeImpl* dependee, int kind)
    {
        // An element that depends on its own hover or active state needs no record: every link of a page does.
        // Inline, as that is most of what is recorded.
        if (dependent && dependent == dependee && (kind == Hover || kind == Active)) {
            dependent->setFlag(kind == Hover ? NodeImpl::SelfDependencyFlag : NodeImpl::SelfActiveDependencyFlag, true);
            return;
        }
        addRecord(dependent, dependee, kind);
    }
    void restyleDependents(NodeImpl* node, int kind);
    // Inline: every element asks before each of its styles is worked out, and nearly none has a record.
    void removeDependent(NodeImpl* element)
    {
        if (!element)
            return;
        element->setFlag(NodeImpl::SelfDependencyFlag, false);
        element->setFlag(NodeImpl::SelfActiveDependencyFlag, false);
        if (mayBeDependent(element))
            forgetDependent(element);
    }
    // Drops every record in which element is the one depended on.
    void removeDependee(NodeImpl* element);
    // Both of the above: the element is going away or leaving the rendered tree.
    void purge(NodeImpl* element);
    // Drops every record at once, for a document whose whole rendered tree goes: the purge of each element
    // then finds nothing to look up. The attribute names selectors use stay marked.
    void forgetAllRecords();
    // Whether no record is held, as in most documents (no view, no rule that needs one): purging an element
    // then only clears its own flags. Inline, as every element asks on leaving the rendered tree and again
    // on going away.
    bool isEmpty() const { return !m_recorded || holdsNoRecord(); }

    void markAttributeUse(quint32 attributeId, int position);
    // Inline: asked for each attribute every element of a rendered document is given, by the parser mostly.
    bool isAttributeUsed(quint32 attributeId, int position) const
    {
        if (position < 0 || position > 2)
            return false;
        const unsigned bit = attributeBitOf(attributeId);
        return m_attributes[position][bit / 64] & (quint64(1) << (bit % 64));
    }

    using NodeList = QVarLengthArray<NodeImpl*, 256>;
    // The dependents of node for kind, in the order parent, node itself, children, stored elements. A child that
    // depends on its place among node's children stands for them all: each of them is listed for that kind, and
    // none is forgotten alone.
    void collectDependents(NodeImpl* node, int kind, NodeList& out) const;
    bool hasRecordsFor(NodeImpl* element) const;

private:
    // The parent and the key itself are kept as flags, because they can be found without a pointer; so are the
    // key's children for a place among them, which nearly every child of a list or a row has when a rule tests it.
    struct Record {
        bool parent = false;
        bool self = false;
        bool children = false;
        QSet<NodeImpl*> elements;
        bool isEmpty() const { return !parent && !self && !children && elements.isEmpty(); }
    };
    using Map = QHash<NodeImpl*, Record>;
    // What a dependent depends on: each element with the kinds (one bit each) recorded for it, so
    // that forgetting a dependent visits only the records that name it.
    struct Dependee {
        NodeImpl* node;
        quint8 kinds;
    };
    using Dependees = QVarLengthArray<Dependee, 4>;

    // What addDependency keeps in the tables.
    void addRecord(NodeImpl* dependent, NodeImpl* dependee, int kind);
    static void addValue(Map& map, NodeImpl* key, NodeImpl* value);
    static void removeValue(Map& map, NodeImpl* key, NodeImpl* value);
    // The dependent no longer depends on the dependee for the kind.
    void forgetReverse(NodeImpl* dependent, NodeImpl* dependee, int kind);
    void eraseDependent(QHash<NodeImpl*, Dependees>::iterator dependent);

    // One bit per dependent with records, at a hash of its address; cleared only once no dependent is left. Most
    // styled elements depend on nothing, and their clear bit spares the look-up in a large hash that forgetting
    // them before each restyle would take.
    static constexpr int dependentFilterShift = 15;
    static constexpr unsigned dependentFilterBits = 1u << dependentFilterShift;
    static unsigned dependentFilterBit(const NodeImpl* node)
    {
        // Nodes are at least 16 bytes apart; the multiplication spreads the rest of the address over the top bits.
        const quint64 spread = (quint64(quintptr(node)) >> 4) * Q_UINT64_C(0x9E3779B97F4A7C15);
        return unsigned(spread >> (64 - dependentFilterShift));
    }
    bool mayBeDependent(const NodeImpl* node) const
    {
        const unsigned bit = dependentFilterBit(node);
        return m_dependentFilter[bit / 64] & (quint64(1) << (bit % 64));
    }
    // The records of a dependent that the filter lets through.
    void forgetDependent(NodeImpl* element);

    bool holdsNoRecord() const
    {
        return m_reverse.isEmpty()
            && std::all_of(
                std::begin(m_dependencies), std::end(m_dependencies), [](const Map& map) { return map.isEmpty(); });
    }

    Map m_dependencies[5];
    // False while no record has been made since the tables were last found or made empty: the teardown of a
    // document empties them first, and each of its elements then needs but this one look.
    bool m_recorded = false;
    QHash<NodeImpl*, Dependees> m_reverse;
    quint64 m_dependentFilter[dependentFilterBits / 64] = {};
    // An attribute name's bit in each row of m_attributes.
    static unsigned attributeBitOf(quint32 attributeId) { return unsigned((quint64(attributeId) * 257) % 512); }
    quint64 m_attributes[3][8] = {};
};

} // namespace DOM

#endif
