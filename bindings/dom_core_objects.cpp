/*
 * Lets scripts use the DOM implementation object, attribute and other named node maps and fixed
 * collections of nodes, and decides whether the running script may touch a given node. Reads on
 * the maps and collections are answered dynamically by name and index, while methods arrive
 * through prototype tables at callMethod. Documents that a script creates are marked and take over
 * the origin of the script's own document. The access check at the end depends on that: for a
 * document without a component it looks for the mark and then compares origins, so creation and
 * check must be changed together.
 */
#include "bindings/dom_core_objects.h"

#include "bindings/binding_conversions.h"
#include "bindings/css_style_sheets.h"
#include "bindings/dom_node.h"
#include "bindings/script_interpreter.h"
#include "bindings/window.h"
#include "core/attr_impl.h"
#include "core/document_impl.h"
#include "core/document_type_impl.h"
#include "core/dom_implementation_impl.h"
#include "core/element_impl.h"
#include "core/named_attr_map_impl.h"
#include "core/named_node_map_impl.h"
#include "core/page_origin.h"
#include "css/css_style_sheet_impl.h"
#include "dom-api/dom_exception.h"
#include "part/orvel_part.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"
#include "platform/sarv/property_slot.h"

#include "dom_implementation_proto.table.h"
#include "named_node_map.table.h"
#include "named_node_map_proto.table.h"
#include "named_nodes_collection.table.h"

namespace Sarv {

// The object and its prototype share one script-visible name. The object has no table, since its
// members are methods and those sit in the prototype's table.
const ClassInfo DOMDOMImplementation::info = {"DOMImplementation", nullptr, nullptr, nullptr};
const ClassInfo DOMDOMImplementationProto::info
    = {"DOMImplementation", nullptr, &DOMDOMImplementationProtoTable, nullptr};
const ClassInfo DOMNamedNodeMap::info = {"NamedNodeMap", nullptr, &DOMNamedNodeMapTable, nullptr};
const ClassInfo DOMNamedNodeMapProto::info = {"NamedNodeMap", nullptr, &DOMNamedNodeMapProtoTable, nullptr};
const ClassInfo DOMNamedNodesCollection::info
    = {"DOMNamedNodesCollection", nullptr, &DOMNamedNodesCollectionTable, nullptr};

namespace {

// Runs when the value is read, after getOwnPropertySlot has accepted the index. The slot's base is
// the map that filled the slot, which makes the cast valid.
JSValue mapIndexGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    return getDOMNode(exec, static_cast<DOMNamedNodeMap*>(slot.slotBase())->impl()->item(slot.index()));
}

JSValue collectionIndexGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    // QVector::value gives a null pointer for an index outside the vector, where at or the index
    // operator would not tolerate one.
    return getDOMNode(exec, static_cast<DOMNamedNodesCollection*>(slot.slotBase())->nodes().value(int(slot.index())));
}

// An element's attribute map, as a script that kept it reads it: with the style attribute the inline
// style has now.
DOM::NamedNodeMapImpl* upToDate(DOM::NamedNodeMapImpl* map)
{
    // Maps that hold no attributes, such as a document type's entities, fail the cast and come
    // back unchanged. An attribute map whose element is gone has no inline style to take over and
    // is left alone too.
    if (auto* attributes = dynamic_cast<DOM::NamedAttrMapImpl*>(map)) {
        if (DOM::ElementImpl* owner = attributes->ownerElement())
            owner->synchronizeStyleAttribute();
    }
    return map;
}

// A document that a script made is marked as such, so that the access check of a document no component
// shows can tell it from one whose component went away. The mark lives on the document object itself.
const char* const s_madeByScript = "orvelMadeByScript";

void markMadeByScript(DOM::DocumentImpl* document)
{
    // The null test lets callers mark the result of a creation call before they check it.
    if (document)
        document->setProperty(s_madeByScript, true);
}

bool madeByScript(const DOM::DocumentImpl* document)
{
    // A property that was never set reads as an invalid QVariant, and toBool makes that false, so
    // unmarked documents need no special case.
    return document->property(s_madeByScript).toBool();
}

// The strict index a property name may be: decimal digits, no sign, no leading zero, below 2^32 - 1.
bool strictIndex(const Identifier& name, uint32_t& index)
{
    bool ok = false;
    index = name.toStrictUInt32(&ok);
    // "0" and "4294967294" are indexes, while "01", "-1" and "4294967295" are ordinary names. The
    // index is written even when the result is false, so callers must test the result before they
    // use it.
    return ok && index != 0xFFFFFFFFu;
}

// A document made by script, with no component: it takes the calling document's address, and then its
// origin again, which the new address would otherwise replace. A local file's document keeps making
// documents of that file's origin.
JSValue createDocument(
    ExecState* exec, DOM::DOMImplementationImpl& implementation, const List& args, int& exceptionCode)
{
    ScriptInterpreter* interpreter = ScriptInterpreter::of(exec);
    OrvelPart* part = interpreter ? interpreter->part() : nullptr;
    // Without a component there is no calling document to take an address and origin from, so
    // nothing is made and the script gets undefined, with no exception code set.
    if (!part)
        return jsUndefined();
    DOM::NodeImpl* doctype = toNode(args[2]);
    // Checked before the document is created, so a third argument of the wrong node type leaves
    // nothing half made behind.
    if (doctype && doctype->nodeType() != DOM::NodeImpl::DOCUMENT_TYPE_NODE) {
        exceptionCode = DOM::DOMException::NOT_FOUND_ERR;
        return jsNull();
    }
    // Namespace and name are converted one after the other in argument order. Null is kept apart
    // from the text "null" for both.
    const DOM::DOMString namespaceURI = valueToStringWithNullCheck(exec, args[0]);
    const DOM::DOMString qualifiedName = valueToStringWithNullCheck(exec, args[1]);
    DOM::DocumentImpl* document = implementation.createDocument(
        namespaceURI, qualifiedName, static_cast<DOM::DocumentTypeImpl*>(doctype), nullptr, exceptionCode);
    // The exception code was filled by the implementation; there is no document to mark or wrap.
    if (!document)
        return jsNull();
    // Marked before the wrapper is made, so no script can hold the document while the mark is
    // still missing.
    markMadeByScript(document);
    // When the component has no document, the new one keeps the address and origin it was created
    // with. It stays marked all the same.
    if (DOM::DocumentImpl* creator = part->xmlDocImpl()) {
        document->setURL(QUrl(creator->url().toString()));
        // The same origin object is shared, not an equal one, and mayAccessUnshownDocument relies
        // on this when it compares the pointers.
        document->setOrigin(creator->origin());
    }
    return getDOMNode(exec, document);
}

} // namespace

// ---- DOMImplementation ----

DOMDOMImplementation::DOMDOMImplementation(ExecState* exec, DOM::DOMImplementationImpl* implementation)
    : DOMWrapperObject<DOM::DOMImplementationImpl>(DOMDOMImplementationProto::self(exec), implementation)
{
}

// Runs the implementation method the token names. Errors go into exceptionCode, and an unknown
// token yields undefined.
JSValue DOMDOMImplementation::callMethod(
    ExecState* exec, DOMDOMImplementation* self, int token, const List& args, int& exceptionCode)
{
    DOM::DOMImplementationImpl& implementation = *self->impl();
    switch (token) {
    case HasFeature:
        // The feature is always made a string, while a null version stays a null string, so it can
        // be told apart from a version text.
        return jsBoolean(
            implementation.hasFeature(args[0].toString(exec).domString(), valueToStringWithNullCheck(exec, args[1])));
    case CreateDocumentType: {
        // No identifier is a null string, not the text "null".
        const DOM::DOMString qualifiedName = args[0].toString(exec).domString();
        const DOM::DOMString publicId = valueToStringWithNullCheck(exec, args[1]);
        const DOM::DOMString systemId = valueToStringWithNullCheck(exec, args[2]);
        return getDOMNode(exec, implementation.createDocumentType(qualifiedName, publicId, systemId, exceptionCode));
    }
    case CreateDocument:
        return createDocument(exec, implementation, args, exceptionCode);
    case CreateCSSStyleSheet: {
        // Title and media are converted in separate statements to keep the script-visible order of
        // conversion.
        const DOM::DOMString title = args[0].toString(exec).domString();
        const DOM::DOMString media = args[1].toString(exec).domString();
        return wrapStyleSheet(exec, implementation.createCSSStyleSheet(title, media));
    }
    case CreateHTMLDocument: {
        DOM::DocumentImpl* document = implementation.createHTMLDocument(args[0].toString(exec).domString());
        // The document belongs to the script that made it, whichever document's implementation it used.
        ScriptInterpreter* interpreter = ScriptInterpreter::of(exec);
        // The interpreter may have no component, so both pointers are tested before use. The
        // document is then still returned, with the origin it already had.
        OrvelPart* part = interpreter ? interpreter->part() : nullptr;
        markMadeByScript(document);
        // Takes over the origin but not the address, unlike createDocument above, so there is no
        // setURL whose effect would have to be undone.
        if (document && part && part->xmlDocImpl())
            document->setOrigin(part->xmlDocImpl()->origin());
        return getDOMNode(exec, document);
    }
    }
    return jsUndefined();
}

DOMDOMImplementationProto::DOMDOMImplementationProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMDOMImplementationProto::self(ExecState* exec)
{
    // The object and its prototype report the same class name, but this hidden name belongs to the
    // prototype alone.
    static const Identifier name = Identifier::hidden("DOMImplementation.prototype");
    return cacheGlobalObject<DOMDOMImplementationProto>(exec, name);
}

bool DOMDOMImplementationProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Finds the methods for every implementation wrapper in this interpreter; the calls end in
    // DOMDOMImplementation::callMethod.
    return getStaticFunctionSlot<DOMMethod<DOMDOMImplementation>, DOMObject>(
        exec, &DOMDOMImplementationProtoTable, this, name, slot);
}

// ---- NamedNodeMap ----

DOMNamedNodeMap::DOMNamedNodeMap(ExecState* exec, DOM::NamedNodeMapImpl* map)
    : DOMWrapperObject<DOM::NamedNodeMapImpl>(DOMNamedNodeMapProto::self(exec), map)
{
}

// Tries the length, then item names, then indexes, then the general object. Own properties win
// over the prototype, so an attribute called "item" hides the method of that name on its map.
bool DOMNamedNodeMap::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Must come first: the length, the names and the indexes below all depend on whether the style
    // attribute is present.
    upToDate(impl());
    // Tested before the names, so an attribute called "length" cannot replace the count.
    if (name == ExecState::propertyNames().length) {
        slot.setValueSlot(this, jsNumber(double(impl()->length())));
        return true;
    }
    // A name before an index: an attribute named "0" answers for "0".
    const DOM::NodeRef named = impl()->getNamedItem(name.ustring().domString());
    // The NodeRef holds the node while its wrapper is made.
    if (named) {
        slot.setValueSlot(this, getDOMNode(exec, named));
        return true;
    }
    uint32_t index = 0;
    // With two attributes, "0" and "1" are accepted, while "2" is not an index of this map and
    // falls through to DOMObject.
    if (strictIndex(name, index) && index < impl()->length()) {
        // The slot stores just the index; mapIndexGetter fetches the node if the value is really
        // read. A mere test for the property makes no wrapper.
        slot.setCustomIndex(this, index, &mapIndexGetter);
        return true;
    }
    return DOMObject::getOwnPropertySlot(exec, name, slot);
}

JSValue DOMNamedNodeMap::callMethod(
    ExecState* exec, DOMNamedNodeMap* self, int token, const List& args, int& exceptionCode)
{
    // Brought up to date for the changing methods as well as the reading ones, so that removing
    // "style", for instance, works on the attribute as the inline style has it now.
    DOM::NamedNodeMapImpl& map = *upToDate(self->impl());
    switch (token) {
    case GetNamedItem:
        return getDOMNode(exec, map.getNamedItem(args[0].toString(exec).domString()));
    case SetNamedItem:
        // The argument is reduced to its DOM node first; whether that node may enter the map is
        // left to setNamedItem, which reports through exceptionCode.
        return getDOMNode(exec, map.setNamedItem(toNode(args[0]), exceptionCode));
    case RemoveNamedItem: {
        // Only an attribute comes back; the removed node of another kind is not given out.
        const DOM::NodeRef removed = map.removeNamedItem(args[0].toString(exec).domString(), exceptionCode);
        // The reference in removed keeps the node alive after it has left the map, until the
        // wrapper has been made. When nothing was removed, the short-circuit avoids reading the
        // type of a null node.
        const bool isAttribute = removed && removed->nodeType() == DOM::NodeImpl::ATTRIBUTE_NODE;
        return getDOMNode(exec, isAttribute ? removed.get() : nullptr);
    }
    case Item:
        // A negative index wraps round when made unsigned: -1 becomes 4294967295, which lies past
        // the end of the map instead of before its start.
        return getDOMNode(exec, map.item(unsigned(args[0].toInt32(exec))));
    case GetNamedItemNS: {
        // No namespace is the null string: attributes without one are found.
        const DOM::DOMString namespaceURI = valueToStringWithNullCheck(exec, args[0]);
        return getDOMNode(exec, map.getNamedItemNS(namespaceURI, args[1].toString(exec).domString()));
    }
    case SetNamedItemNS:
        return getDOMNode(exec, map.setNamedItemNS(toNode(args[0]), exceptionCode));
    case RemoveNamedItemNS: {
        const DOM::DOMString namespaceURI = valueToStringWithNullCheck(exec, args[0]);
        // Converted after the namespace and before the call, so the order of the two conversions
        // is fixed.
        const DOM::DOMString localName = args[1].toString(exec).domString();
        return getDOMNode(exec, map.removeNamedItemNS(namespaceURI, localName, exceptionCode));
    }
    }
    return jsUndefined();
}

DOMNamedNodeMapProto::DOMNamedNodeMapProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMNamedNodeMapProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("NamedNodeMap.prototype");
    return cacheGlobalObject<DOMNamedNodeMapProto>(exec, name);
}

bool DOMNamedNodeMapProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Serves methods alone. Length, names and indexes are answered by the map object itself, as
    // they depend on its contents.
    return getStaticFunctionSlot<DOMMethod<DOMNamedNodeMap>, DOMObject>(
        exec, &DOMNamedNodeMapProtoTable, this, name, slot);
}

// ---- Named-nodes collection ----

DOMNamedNodesCollection::DOMNamedNodesCollection(ExecState* exec, const QVector<DOM::NodeImpl*>& nodes)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
    , m_nodes(nodes)
{
    // The vector holds raw pointers, so the collection takes a reference for each node to keep it
    // alive for as long as a script holds the collection. Null entries are tolerated and keep
    // their place.
    for (DOM::NodeImpl* node : qAsConst(m_nodes)) {
        if (node)
            node->ref();
    }
}

// Gives back exactly the references the constructor took. This balances only while m_nodes keeps
// the same entries throughout the object's life.
DOMNamedNodesCollection::~DOMNamedNodesCollection()
{
    for (DOM::NodeImpl* node : qAsConst(m_nodes)) {
        if (node)
            node->deref();
    }
}

// Unlike a named node map, this looks for no node by name: it knows the length and the indexes and
// leaves other names to DOMObject.
bool DOMNamedNodesCollection::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    if (name == ExecState::propertyNames().length) {
        // Null entries are counted, so the length and the valid indexes always agree.
        slot.setValueSlot(this, jsNumber(double(m_nodes.size())));
        return true;
    }
    uint32_t index = 0;
    // The size is cast to the unsigned type of the index, which avoids a comparison of mixed
    // signs; a vector's size is never negative.
    if (strictIndex(name, index) && index < uint32_t(m_nodes.size())) {
        slot.setCustomIndex(this, index, &collectionIndexGetter);
        return true;
    }
    return DOMObject::getOwnPropertySlot(exec, name, slot);
}

// ---- Factories and the access check ----

JSValue wrapNamedNodeMap(ExecState* exec, DOM::NamedNodeMapImpl* map)
{
    // Goes through the interpreter's wrapper cache instead of calling new, so repeated reads can
    // yield the same script object.
    return ScriptInterpreter::cacheWrapper<DOMNamedNodeMap>(exec, map);
}

JSValue wrapDOMImplementation(ExecState* exec, DOM::DOMImplementationImpl* implementation)
{
    return ScriptInterpreter::cacheWrapper<DOMDOMImplementation>(exec, implementation);
}

// Finds the document behind the node and then takes one of two ways: a document shown by a
// component is judged through that component's window, any other by mayAccessUnshownDocument.
bool mayAccessNode(ExecState* exec, DOM::NodeImpl* node)
{
    // No node means there is nothing to protect, so the null case passes and callers need not test
    // for it.
    if (!node)
        return true;
    DOM::DocumentImpl* document = node->isDocumentNode() ? static_cast<DOM::DocumentImpl*>(node) : node->document();
    OrvelPart* shown = document ? document->part() : nullptr;
    // A node that belongs to no document is refused, because there is no origin to judge it by.
    if (!shown)
        return document && mayAccessUnshownDocument(exec, document);
    Window* window = Window::retrieveWindow(shown);
    // A component without a window offers nothing to run the check on, so access is denied.
    if (!window)
        return false;
    ScriptInterpreter* interpreter = ScriptInterpreter::of(exec);
    OrvelPart* running = interpreter ? interpreter->part() : nullptr;
    // A script in the component that shows the document passes at once, without the window's
    // check. The test for null keeps a missing running component from matching a window that has
    // none.
    if (running && window->part() == running)
        return true;
    return window->isSafeScript(running);
}

// Decides for documents without a component, comparing the running script's own document with the
// one it wants to reach.
bool mayAccessUnshownDocument(ExecState* exec, DOM::DocumentImpl* document)
{
    ScriptInterpreter* interpreter = ScriptInterpreter::of(exec);
    OrvelPart* running = interpreter ? interpreter->part() : nullptr;
    DOM::DocumentImpl* own = running ? running->xmlDocImpl() : nullptr;
    // Any missing piece means refusal. The mark is required even where the origins would agree, so
    // a document whose component went away is refused although its origin may equal the caller's.
    if (!own || !document || document->part() || !madeByScript(document))
        return false;
    // Both origins must exist before they are compared. A document made through createDocument
    // normally meets the pointer test; isSameOrigin covers separate objects that describe the same
    // origin.
    DOM::PageOrigin* mine = own->origin();
    DOM::PageOrigin* its = document->origin();
    // The very origin its maker shared with it passes even when it is opaque (a data or about page): no
    // other page holds that origin.
    return mine && its && (mine == its || mine->isSameOrigin(*its));
}

} // namespace Sarv
