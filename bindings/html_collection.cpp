/*
 * Serves script reads, enumeration and calls of a live element collection by asking the
 * implementation at the moment of use. A property read tries length, then names known to the
 * prototype, then an index, then item names, and last the plain object lookup; it only chooses a
 * getter, which fetches the value later. Property reads, calls and the prototype's methods share
 * two helpers, one for an index and one for a name. Wrappers are handed out by getHTMLCollection
 * through the interpreter's cache.
 */
#include "bindings/html_collection.h"

#include "bindings/dom_core_objects.h"
#include "bindings/dom_node.h"
#include "bindings/dom_node_list.h"
#include "core/element_impl.h"
#include "core/node_list_impl.h"
#include "html/html_collection_impl.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"
#include "platform/sarv/property_slot.h"
#include "settings/orvel_logging.h"

#include "html_collection_proto.table.h"

namespace Sarv {

const ClassInfo HTMLCollection::info = {"HTMLCollection", nullptr, nullptr, nullptr};
const ClassInfo HTMLCollectionProto::info = {"HTMLCollection", nullptr, &HTMLCollectionProtoTable, nullptr};
const ClassInfo HTMLCollectionPseudoCtor::info = {"HTMLCollection", nullptr, nullptr, nullptr};

namespace {

// Accepts a whole unsigned number below 4294967295, the same bound as a script array index. The
// index is written even when the result is false, so callers must test the result first.
bool strictIndex(const UString& text, unsigned& index)
{
    bool ok = false;
    index = text.toStrictUInt32(&ok);
    return ok && index != 0xFFFFFFFFu;
}

JSValue lengthGetter(ExecState*, JSObject*, const Identifier&, const PropertySlot& slot)
{
    return jsNumber(double(static_cast<HTMLCollection*>(slot.slotBase())->impl()->length()));
}

// The slot carries no result, so the name search is run again here. If the match has gone since
// the slot was filled, the answer is undefined.
JSValue namedItemsGetter(ExecState* exec, JSObject*, const Identifier& name, const PropertySlot& slot)
{
    return static_cast<HTMLCollection*>(slot.slotBase())->getNamedItems(exec, name);
}

// Does not compare the index with the length: the property path has done so already, while calls
// and item() pass on whatever number was parsed.
JSValue itemValue(ExecState* exec, DOM::HTMLCollectionImpl* collection, unsigned index)
{
    return getDOMNode(exec, collection->item(index));
}

} // namespace

HTMLCollection::HTMLCollection(ExecState* exec, DOM::HTMLCollectionImpl* collection)
    // Callable: a collection is also a function of a name or an index.
    : DOMWrapperObject<DOM::HTMLCollectionImpl>(HTMLCollectionProto::self(exec), collection, ObjectFace::ExoticCallable)
{
}

HTMLCollection::HTMLCollection(JSObject* prototype, DOM::HTMLCollectionImpl* collection)
    : DOMWrapperObject<DOM::HTMLCollectionImpl>(prototype, collection, ObjectFace::ExoticCallable)
{
}

bool HTMLCollection::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    if (name.isEmpty())
        return false;
    // Tested before the items, so an element named length cannot hide the count.
    if (name == ExecState::propertyNames().length) {
        slot.setCustom(this, &lengthGetter);
        return true;
    }
    // The methods and everything on the object prototype win over items carrying such names.
    const JSValue proto = prototype();
    if (JSObject* protoObject = proto.getObject()) {
        // False sends the lookup on to the prototype, so collection.item stays the method even
        // when an element is named item. That element can still be had with namedItem("item").
        if (protoObject->hasProperty(exec, name))
            return false;
    }
    unsigned index = 0;
    // A number past the end is not refused but tried as a name: with three items, "7" finds an
    // element named 7 if there is one.
    if (strictIndex(name.ustring(), index) && index < impl()->length()) {
        slot.setCustomIndex(this, index, &indexSlotGetter);
        return true;
    }
    // The search runs here just to learn whether the name matches. Matching items win over plain
    // properties stored on the wrapper.
    if (getNamedItems(exec, name).isUndefined())
        return DOMObject::getOwnPropertySlot(exec, name, slot);
    slot.setCustom(this, &namedItemsGetter);
    return true;
}

JSValue HTMLCollection::indexSlotGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    return itemValue(exec, static_cast<HTMLCollection*>(slot.slotBase())->impl(), slot.index());
}

// Lists the indexes, then length, then what the base class adds; item names are not listed by this
// method.
void HTMLCollection::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    // The length is read again after each index: a collection may change under the enumeration.
    for (unsigned long i = 0; i < impl()->length(); ++i)
        names.add(Identifier(UString(QString::number(i))));
    names.add(ExecState::propertyNames().length);
    DOMObject::getOwnPropertyNames(exec, names, mode);
}

JSValue HTMLCollection::getNamedItems(ExecState* exec, const Identifier& name) const
{
    return namedItemsOf(exec, impl(), name);
}

JSValue HTMLCollection::namedItemsOf(ExecState* exec, DOM::HTMLCollectionImpl* collection, const Identifier& name)
{
    const QList<DOM::ElementImpl*> matches = collection->namedItems(DOM::DOMString(name.qstring()));
    if (matches.isEmpty())
        return jsUndefined();
    // A single match is given as the element itself, so scripts can use it directly; a list object
    // appears from two matches on.
    if (matches.size() == 1)
        return getDOMNode(exec, matches.first());
    QVector<DOM::NodeImpl*> nodes;
    nodes.reserve(matches.size());
    for (DOM::ElementImpl* element : matches)
        nodes.append(element);
    return JSValue(new DOMNamedNodesCollection(exec, nodes));
}

JSValue HTMLCollection::callAsFunction(ExecState* exec, JSObject*, const List& args)
{
    if (args.size() == 0)
        return jsUndefined();
    const UString first = args[0].toString(exec);
    // Converting an object to text can run script and throw, so the exception is tested before the
    // text is used.
    if (exec->hadException())
        return jsUndefined();
    unsigned index = 0;
    if (args.size() == 1) {
        // Unlike a property read, a call with a numeric text never falls back to a name, even past
        // the end.
        if (strictIndex(first, index))
            return itemValue(exec, impl(), index);
        return getNamedItems(exec, Identifier(first));
    }
    // A name and an index: the index-th item of that name, from 0.
    const UString second = args[1].toString(exec);
    if (exec->hadException() || !strictIndex(second, index))
        return jsUndefined();
    const DOM::DOMString name(first.qstring());
    // nextNamedItem is given just the name, so the collection keeps the position and namedItem
    // must come first. For index 2 the loop steps twice and ends on the third match; running out
    // earlier gives undefined.
    DOM::NodeImpl* node = impl()->namedItem(name);
    for (unsigned step = 0; node && step < index; ++step)
        node = impl()->nextNamedItem(name);
    return node ? getDOMNode(exec, node) : jsUndefined();
}

JSValue HTMLCollection::callMethod(ExecState* exec, HTMLCollection* self, int token, const List& args, int&)
{
    const UString text = args[0].toString(exec);
    if (exec->hadException())
        return jsUndefined();
    switch (token) {
    case Item: {
        unsigned index = 0;
        if (strictIndex(text, index))
            return itemValue(exec, self->impl(), index);
        if (orvelLoggingCategory().isWarningEnabled())
            qCWarning(orvelLoggingCategory).noquote().nospace()
                << "non-standard HTMLCollection.item('" << text.qstring() << "') called, use namedItem instead";
        // Reached for text that is no index, such as item("logo"); with no match this gives
        // undefined, where namedItem gives null.
        return self->getNamedItems(exec, Identifier(text));
    }
    case NamedItem: {
        const JSValue result = self->getNamedItems(exec, Identifier(text));
        return result.isUndefined() ? jsNull() : result;
    }
    case Tags: {
        // Searches below the collection's root node, so the result can hold elements that are not
        // items of this collection.
        DOM::NodeImpl* base = self->impl()->rootNode();
        DOM::NodeListImpl* list = base ? base->getElementsByTagName(DOM::DOMString(text.qstring())) : nullptr;
        if (!list)
            return jsNull();
        // Keeps the list alive while it is being wrapped; the deref afterwards leaves it to
        // whoever took a reference meanwhile.
        list->ref();
        const JSValue result = wrapNodeList(exec, list);
        list->deref();
        return result;
    }
    }
    return jsUndefined();
}

HTMLCollectionProto::HTMLCollectionProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* HTMLCollectionProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("HTMLCollection.prototype");
    return cacheGlobalObject<HTMLCollectionProto>(exec, name);
}

bool HTMLCollectionProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<HTMLCollectionProtoFunc, DOMObject>(exec, &HTMLCollectionProtoTable, this, name, slot);
}

HTMLCollectionPseudoCtor::HTMLCollectionPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, HTMLCollectionProto::self(exec))
{
}

JSObject* HTMLCollectionPseudoCtor::self(ExecState* exec)
{
    return cacheGlobalObject<HTMLCollectionPseudoCtor>(exec, Identifier::hidden("HTMLCollection.constructor"));
}

JSValue getHTMLCollection(ExecState* exec, DOM::HTMLCollectionImpl* collection, bool hide)
{
    if (!collection)
        return jsNull();
    const JSValue result = ScriptInterpreter::cacheWrapper<HTMLCollection>(exec, collection);
    // Done after the cache lookup because the wrapper may already exist from a caller that did not
    // ask for hiding.
    if (hide) {
        if (JSObject* object = result.getObject())
            static_cast<HTMLCollection*>(object)->hide();
    }
    return result;
}

} // namespace Sarv
