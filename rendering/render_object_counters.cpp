// The counter side of render objects: finding, making and placing counter nodes, and the
// document's counter table that owns them.

#include "rendering/render_object.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "rendering/counter_node.h"
#include "rendering/render_counter_base.h"
#include "rendering/render_list_item.h"
#include "rendering/render_quote.h"
#include "style/style_css_values.h"

#include <QVarLengthArray>

#include <utility>

namespace orvel {

namespace {

const char listItemCounterName[] = "list-item";
const char quotesCounterName[] = "-orvel-quotes";

// Objects that may have nodes: styled objects other than plain text.
bool mayHaveCounters(const RenderObject* object)
{
    return object->style() && (!object->isTextObject() || object->isCounterObject());
}

bool isListElement(const RenderObject* object)
{
    const quint16 tag = object->elementTagId();
    return tag == DOM::ID_OL || tag == DOM::ID_UL || tag == DOM::ID_MENU || tag == DOM::ID_DIR;
}

// Which of the names the engine gives a meaning of its own a counter name is: the walks past
// siblings ask whether each takes part, and the name stays the same through a walk.
enum class CounterNameKind { ListItem, Quotes, Other };

CounterNameKind kindOfCounterName(const DOM::DOMString& name)
{
    if (name == listItemCounterName)
        return CounterNameKind::ListItem;
    if (name == quotesCounterName)
        return CounterNameKind::Quotes;
    return CounterNameKind::Other;
}

// RenderObject::takesPartInCounter, with the name's kind known.
bool takesPart(const RenderObject* object, const DOM::DOMString& name, CounterNameKind kind)
{
    if (!object)
        return false;
    if (mayHaveCounters(object)
        && (RenderObject::existingCounter(object, name) || object->style()->namesCounterReset(name)
            || object->style()->namesCounterIncrement(name)))
        return true;
    switch (kind) {
    case CounterNameKind::ListItem:
        return object->isListItemObject() || isListElement(object);
    case CounterNameKind::Quotes:
        return object->isQuoteObject() && static_cast<const RenderQuote*>(object)->quoteIncrement() != 0;
    case CounterNameKind::Other:
        break;
    }
    return false;
}

// The integer of an attribute of the object's own element; false when the attribute is missing,
// empty or not a number, which all count as not given.
bool integerAttribute(const RenderObject* object, quint32 id, int& value)
{
    DOM::NodeImpl* node = object->node();
    if (object->isAnonymous() || !node || !node->isElementNode())
        return false;
    const DOM::DOMString text = static_cast<DOM::ElementImpl*>(node)->getAttribute(id);
    if (text.isEmpty())
        return false;
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// The node an object gets for a name, by the first rule that applies.
CounterNode* makeCounterNode(RenderObject* object, const DOM::DOMString& name)
{
    const RenderStyle* style = object->style();
    const bool resets = style->namesCounterReset(name);
    const bool increments = style->namesCounterIncrement(name);
    if (resets || object->isRoot()) {
        int value = resets ? style->counterResetFor(name) : 0;
        if (increments)
            value = CounterNode::addCounts(value, style->counterIncrementFor(name));
        return new CounterReset(object, value);
    }
    if (increments)
        return new CounterNode(object, style->counterIncrementFor(name));
    if (name == listItemCounterName) {
        int value = 0;
        if (object->isListItemObject()) {
            if (object->elementTagId() == DOM::ID_LI && integerAttribute(object, DOM::ATTR_VALUE, value))
                return new CounterReset(object, value);
            return new CounterNode(object, 1);
        }
        if (object->elementTagId() == DOM::ID_OL)
            return new CounterReset(
                object, integerAttribute(object, DOM::ATTR_START, value) ? CounterNode::addCounts(value, -1) : 0);
        if (isListElement(object))
            return new CounterReset(object, 0);
        return new CounterNode(object, 0);
    }
    if (name == quotesCounterName && object->isQuoteObject())
        return new CounterNode(object, static_cast<const RenderQuote*>(object)->quoteIncrement());
    return new CounterNode(object, 0);
}

// Gives the earlier siblings that take part their nodes, the farthest first. Each of them then
// finds its predecessor's node in place, where asking for the nearest one alone would recurse once
// per sibling through a long run of them. Returns the nearest sibling that takes part: making the
// others' nodes gives nodes only to siblings that take part already (and to ancestors), so a
// second walk past the rest would find the same one.
RenderObject* prepareEarlierSiblings(RenderObject* object, const DOM::DOMString& name)
{
    QVarLengthArray<RenderObject*, 8> missing;
    RenderObject* nearest = nullptr;
    const CounterNameKind kind = kindOfCounterName(name);
    for (RenderObject* s = object->previousSibling(); s; s = s->previousSibling()) {
        if (!takesPart(s, name, kind))
            continue;
        if (!nearest)
            nearest = s;
        if (RenderObject::existingCounter(s, name))
            break;
        missing.append(s);
    }
    for (int i = missing.size() - 1; i >= 0; --i)
        RenderObject::findOrCreateCounter(missing[i], name);
    return nearest;
}

// Links a new node after the nodes of everything before the object in document order; `sibling`
// is the nearest earlier sibling that takes part, if any.
void placeCounterNode(RenderObject* object, const DOM::DOMString& name, CounterNode* node, RenderObject* sibling)
{
    CounterNode* previous = sibling ? RenderObject::findOrCreateCounter(sibling, name) : nullptr;
    if (previous) {
        // The insertion point moves to the last node of the sibling's subtree in the same list.
        CounterNode* after = previous;
        RenderObject* child = sibling->lastChildRenderer();
        const CounterNameKind kind = kindOfCounterName(name);
        while (child) {
            CounterNode* childNode
                = takesPart(child, name, kind) ? RenderObject::existingCounter(child, name) : nullptr;
            if (childNode && childNode->scope()
                && (childNode->scope() == after->scope() || childNode->scope() == previous)) {
                after = childNode;
                if (!childNode->followingNode())
                    break;
                child = child->lastChildRenderer();
            } else {
                child = child->previousSibling();
            }
        }
        if (previous->opensScope() && (after == previous || after->scope() == previous))
            previous->linkAfter(node, after == previous ? nullptr : after);
        else if (after->scope())
            after->scope()->linkAfter(node, after);
        return;
    }
    RenderObject* parent = object->parent();
    CounterNode* enclosing = parent ? RenderObject::findOrCreateCounter(parent, name) : nullptr;
    if (!enclosing)
        return;
    if (enclosing->opensScope())
        enclosing->linkAfter(node, nullptr);
    else if (enclosing->scope())
        enclosing->scope()->linkAfter(node, enclosing);
}

// Deletes every node of the name in the document. What showed one (a counter, a quote, a list
// marker) forgets it and is marked; each asks for its node again when its text is made, and the
// nodes are then made and placed as on a first layout.
void dropCounterTree(DOM::DocumentImpl* doc, const DOM::DOMString& name)
{
    auto& table = doc->renderCounterTable();
    QVarLengthArray<CounterNode*, 16> nodes;
    for (auto entry = table.begin(); entry != table.end();) {
        CounterNode* node = entry.value().take(name);
        if (node) {
            const RenderObject* key = entry.key();
            if (key->isCounterObject())
                static_cast<RenderCounterBase*>(const_cast<RenderObject*>(key))->forgetCounterNode();
            else if (key->isListItemObject() && name == listItemCounterName)
                static_cast<RenderListItem*>(const_cast<RenderObject*>(key))->setListItemCounter(nullptr);
            if (RenderObject* owner = node->ownerObject();
                owner && (node->displaysValue() || owner->isCounterObject())) {
                owner->invalidateWidthBounds();
                owner->markNeedsLayout(true);
            }
            nodes.append(node);
        }
        entry = entry.value().isEmpty() ? table.erase(entry) : std::next(entry);
    }
    // As when the whole tree goes: none is recounted, and any order leaves the rest whole.
    for (CounterNode* node : nodes)
        node->leaveTree(false);
    for (CounterNode* node : nodes)
        delete node;
}

} // namespace

CounterNode* RenderObject::findOrCreateCounter(
    RenderObject* object, const DOM::DOMString& name, bool displaysValue, bool wantsEnclosingCounts)
{
    if (!object || !mayHaveCounters(object) || !object->document())
        return nullptr;
    if (CounterNode* existing = existingCounter(object, name)) {
        // A node made for a neighbour's sake learns later that its owner shows it.
        if (displaysValue)
            existing->setDisplaysValue(true);
        if (wantsEnclosingCounts)
            existing->markWantsEnclosingCounts();
        return existing;
    }
    CounterNode* node = makeCounterNode(object, name);
    node->setDisplaysValue(displaysValue);
    registerCounter(object, name, node);
    // The root object's node is the root of the tree.
    if (!object->isRoot()) {
        RenderObject* sibling = prepareEarlierSiblings(object, name);
        placeCounterNode(object, name, node, sibling);
    }
    // Only once linked: the mark climbs the node's scope chain to every enclosing reset.
    if (wantsEnclosingCounts)
        node->markWantsEnclosingCounts();
    return node;
}

CounterNode* RenderObject::existingCounter(const RenderObject* object, const DOM::DOMString& name)
{
    DOM::DocumentImpl* doc = object ? object->document() : nullptr;
    if (!doc)
        return nullptr;
    const auto& table = doc->renderCounterTable();
    const auto entry = table.constFind(object);
    if (entry == table.constEnd())
        return nullptr;
    return entry->value(name, nullptr);
}

void RenderObject::registerCounter(RenderObject* object, const DOM::DOMString& name, CounterNode* node)
{
    DOM::DocumentImpl* doc = object ? object->document() : nullptr;
    if (!doc || !node)
        return;
    CounterNode*& slot = doc->renderCounterTable()[object][name];
    if (slot && slot != node) {
        slot->leaveTree();
        delete slot;
    }
    slot = node;
}

bool RenderObject::takesPartInCounter(const RenderObject* object, const DOM::DOMString& name)
{
    return takesPart(object, name, kindOfCounterName(name));
}

void RenderObject::releaseCounters()
{
    // Plain text owns no counter (findOrCreateCounter turns it away) and is most of what leaves.
    if (isTextObject() && !isCounterObject())
        return;
    DOM::DocumentImpl* doc = document();
    if (!doc)
        return;
    // Every object that leaves the tree comes here, and most own no counter: most pages have none at all.
    auto& table = doc->renderCounterTable();
    if (table.isEmpty())
        return;
    const auto entry = table.constFind(this);
    if (entry == table.constEnd())
        return;
    const DOM::DocumentImpl::RenderCounterMap nodes = entry.value();
    table.erase(entry);
    // Without a root object the whole tree is going: nobody reads the counts any more, and
    // recounting what is left of a long list for each item that goes would cost its square.
    const bool recount = rootObject() != nullptr;
    for (CounterNode* node : nodes) {
        node->leaveTree(recount);
        delete node;
    }
}

void RenderObject::recountAfterCounterListsChange(const RenderStyle* oldStyle)
{
    const RenderStyle* now = style();
    DOM::DocumentImpl* doc = document();
    // Nodes are made from the styles as they stand when first asked for: with none made yet,
    // there is nothing to redo.
    if (!oldStyle || !now || !doc || doc->renderCounterTable().isEmpty())
        return;
    if (StyleCSSValues::counterListsEqual(oldStyle->counterResetList(), now->counterResetList())
        && StyleCSSValues::counterListsEqual(oldStyle->counterIncrementList(), now->counterIncrementList()))
        return;
    QVector<DOM::DOMString> names;
    for (const RenderStyle* s : {oldStyle, now}) {
        StyleCSSValues::addCounterNames(s->counterResetList(), names);
        StyleCSSValues::addCounterNames(s->counterIncrementList(), names);
    }
    for (const DOM::DOMString& name : names)
        dropCounterTree(doc, name);
}

void RenderObject::releaseAllCounters(DOM::DocumentImpl* doc)
{
    // Each object that leaves would otherwise look itself up in the table, hundreds of thousands of
    // look-ups for the few objects that own a node. Any order of deletion leaves the remaining
    // trees whole, as one object's release does.
    const auto table = std::exchange(doc->renderCounterTable(), {});
    for (auto entry = table.cbegin(); entry != table.cend(); ++entry) {
        // A marker's destructor reads its item's node.
        if (entry.key()->isListItemObject())
            static_cast<RenderListItem*>(const_cast<RenderObject*>(entry.key()))->setListItemCounter(nullptr);
        for (CounterNode* node : entry.value()) {
            node->leaveTree(false);
            delete node;
        }
    }
}

} // namespace orvel
