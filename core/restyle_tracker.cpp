/*
 * Records which elements must be restyled when another one changes, in two tables kept in step.
 * addRecord fills m_dependencies, keyed by kind and by the element depended on, and m_reverse,
 * keyed by the dependent. restyleDependents reads the first; the second lets a dependent be
 * forgotten without searching every map. Forgetting from one side therefore has to clear the other
 * as well. Separately, RestatedAttributeScope keeps the current element and attribute in two file
 * statics.
 */
#include "core/restyle_tracker.h"

#include "core/node_impl.h"

#include <algorithm>
#include <iterator>

namespace DOM {

namespace {

const NodeImpl* s_restatedElement = nullptr;
quint32 s_restatedId = 0;

} // namespace

RestatedAttributeScope::RestatedAttributeScope(const NodeImpl* element, quint32 attributeId)
    : m_previousElement(s_restatedElement)
    , m_previousId(s_restatedId)
{
    s_restatedElement = element;
    s_restatedId = attributeId;
}

// Puts the outer scope's pair back even if take() cleared the current one, so nested scopes must
// end in reverse order of creation.
RestatedAttributeScope::~RestatedAttributeScope()
{
    s_restatedElement = m_previousElement;
    s_restatedId = m_previousId;
}

bool RestatedAttributeScope::take(const NodeImpl* element, quint32 attributeId)
{
    // Null is refused first, as it would otherwise equal the cleared static.
    if (!element || s_restatedElement != element || s_restatedId != attributeId)
        return false;
    s_restatedElement = nullptr;
    return true;
}

namespace {

// A kind indexes m_dependencies[5] and is a bit number in Dependee::kinds, so nothing outside 0 to
// 4 may get past here.
bool validKind(int kind)
{
    return kind >= 0 && kind < 5;
}

} // namespace

void RestyleTracker::addValue(Map& map, NodeImpl* key, NodeImpl* value)
{
    Record& record = map[key];
    if (value == key)
        record.self = true;
    else if (value == key->parentNode())
        record.parent = true;
    else
        record.elements.insert(value);
}

void RestyleTracker::removeValue(Map& map, NodeImpl* key, NodeImpl* value)
{
    const auto found = map.find(key);
    if (found == map.end())
        return;
    Record& record = found.value();
    // The key may have moved since the value was recorded, so the flags are not trusted to say
    // how it was stored: a value is removed from wherever it may be.
    if (value == key)
        record.self = false;
    else if (record.elements.remove(value)) {
    } else if (value == key->parentNode())
        record.parent = false;
    // An emptied record has to go, since holdsNoRecord() counts a map entry whatever it holds.
    if (record.isEmpty())
        map.erase(found);
}

void RestyleTracker::addRecord(NodeImpl* dependent, NodeImpl* dependee, int kind)
{
    if (!dependent || !dependee || !validKind(kind))
        return;
    m_recorded = true;
    // A place among the parent's children: one flag on the parent's record for all of them, with nothing kept per
    // child. A child that no longer depends, or left, is only restyled once more than needed.
    if ((kind == StructureFromStart || kind == StructureFromEnd) && dependee == dependent->parentNode()) {
        // No m_reverse entry is made, so forgetting a child leaves this flag set until the
        // parent's own record is dropped.
        m_dependencies[kind][dependee].children = true;
        return;
    }
    addValue(m_dependencies[kind], dependee, dependent);
    // Must be set along with the m_reverse entry, because removeDependent skips an element whose
    // bit is clear. Bit 130, for example, is bit 2 of word 2.
    const unsigned bit = dependentFilterBit(dependent);
    m_dependentFilter[bit / 64] |= quint64(1) << (bit % 64);
    Dependees& dependees = m_reverse[dependent];
    for (Dependee& known : dependees) {
        if (known.node == dependee) {
            // One entry holds all kinds for a dependee: Hover and then Active give 4 | 8 = 12.
            known.kinds |= quint8(1u << kind);
            return;
        }
    }
    dependees.append({dependee, quint8(1u << kind)});
}

// Clears only the reverse side; removeDependee has already erased the forward record.
void RestyleTracker::forgetReverse(NodeImpl* dependent, NodeImpl* dependee, int kind)
{
    const auto reverse = m_reverse.find(dependent);
    if (reverse == m_reverse.end())
        return;
    Dependees& dependees = reverse.value();
    for (int i = 0; i < dependees.size(); ++i) {
        if (dependees[i].node != dependee)
            continue;
        dependees[i].kinds &= quint8(~(1u << kind));
        if (!dependees[i].kinds)
            dependees.remove(i);
        break;
    }
    if (dependees.isEmpty())
        eraseDependent(reverse);
}

void RestyleTracker::eraseDependent(QHash<NodeImpl*, Dependees>::iterator dependent)
{
    m_reverse.erase(dependent);
    // Several dependents can share a filter bit, so none can be cleared for a single one of them;
    // with no dependent left, the whole filter can.
    if (m_reverse.isEmpty())
        std::fill(std::begin(m_dependentFilter), std::end(m_dependentFilter), 0);
}

void RestyleTracker::collectDependents(NodeImpl* node, int kind, NodeList& out) const
{
    if (!validKind(kind))
        return;
    const auto found = m_dependencies[kind].constFind(node);
    if (found == m_dependencies[kind].constEnd())
        return;
    if (found->parent && node->parentNode())
        out.append(node->parentNode());
    if (found->self)
        out.append(node);
    if (found->children) {
        for (NodeImpl* child = node->firstChild(); child; child = child->nextSibling()) {
            if (child->isElementNode())
                out.append(child);
        }
    }
    for (NodeImpl* element : found->elements)
        out.append(element);
}

void RestyleTracker::restyleDependents(NodeImpl* node, int kind)
{
    if (!node)
        return;
    // addDependency keeps these two self-dependencies as node flags, so the tables do not list
    // them.
    if ((kind == Hover && node->flag(NodeImpl::SelfDependencyFlag))
        || (kind == Active && node->flag(NodeImpl::SelfActiveDependencyFlag)))
        node->setChanged(true);
    NodeList dependents;
    collectDependents(node, kind, dependents);
    for (NodeImpl* dependent : dependents)
        dependent->setChanged(true);
}

void RestyleTracker::forgetDependent(NodeImpl* element)
{
    const auto found = m_reverse.find(element);
    if (found == m_reverse.end())
        return;
    // A copy, because eraseDependent destroys the entry that found points to.
    const Dependees dependees = found.value();
    eraseDependent(found);
    for (const Dependee& dependee : dependees) {
        for (int kind = 0; kind < 5; ++kind) {
            if (dependee.kinds & (1u << kind))
                removeValue(m_dependencies[kind], dependee.node, element);
        }
    }
}

void RestyleTracker::removeDependee(NodeImpl* element)
{
    if (!element)
        return;
    for (int kind = 0; kind < 5; ++kind) {
        Map& map = m_dependencies[kind];
        const auto found = map.find(element);
        if (found == map.end())
            continue;
        const Record record = found.value();
        map.erase(found);
        // The dependents forget this element for this kind; the parent and the element itself
        // are kept as flags in the record.
        for (NodeImpl* dependent : record.elements)
            forgetReverse(dependent, element, kind);
        // record.children needs no such step, as addRecord makes no reverse entries for it.
        if (record.parent && element->parentNode())
            forgetReverse(element->parentNode(), element, kind);
        if (record.self)
            forgetReverse(element, element, kind);
    }
}

void RestyleTracker::purge(NodeImpl* element)
{
    if (isEmpty()) {
        // The tables may only just have been found empty; clearing this lets the next isEmpty()
        // answer without looking at them.
        m_recorded = false;
        if (element) {
            element->setFlag(NodeImpl::SelfDependencyFlag, false);
            element->setFlag(NodeImpl::SelfActiveDependencyFlag, false);
        }
        return;
    }
    removeDependent(element);
    removeDependee(element);
}

// The self-dependency flags on the nodes are left alone; purge still clears them element by
// element.
void RestyleTracker::forgetAllRecords()
{
    for (Map& map : m_dependencies)
        map.clear();
    m_reverse.clear();
    m_recorded = false;
    std::fill(std::begin(m_dependentFilter), std::end(m_dependentFilter), 0);
}

// A child covered only by its parent's children flag does not count as having a record. The last
// loop looks into every stored set, so the cost grows with the number of records.
bool RestyleTracker::hasRecordsFor(NodeImpl* element) const
{
    if (mayBeDependent(element) && m_reverse.contains(element))
        return true;
    for (const Map& map : m_dependencies) {
        if (map.contains(element))
            return true;
        for (const Record& record : map) {
            if (record.elements.contains(element))
                return true;
        }
    }
    return false;
}

void RestyleTracker::markAttributeUse(quint32 attributeId, int position)
{
    if (position < 0 || position > 2)
        return;
    // Id 3 gives 3 * 257 % 512 = 259, which is bit 3 of word 4. Ids 512 apart share a bit, so
    // isAttributeUsed can say yes for a name never marked, but not no for a marked one.
    const unsigned bit = attributeBitOf(attributeId);
    m_attributes[position][bit / 64] |= quint64(1) << (bit % 64);
}

} // namespace DOM
