/*
 * Gives scripts their access to DOM nodes: property reads and writes, method calls, and the
 * mapping between nodes and wrappers. nodeWrapper finds or makes the wrapper of a node, and toNode
 * goes the other way, so methods unwrap their arguments with one and wrap their results with the
 * other. Names are resolved through generated tables to tokens, on which getValueProperty,
 * putValueProperty and callMethod switch. DOM failures travel as an integer code that is turned
 * into a script exception afterwards. A wrapper holds a reference to its node, and the node's slot
 * may point back at the wrapper, so the destructor has to undo both.
 */
#include "bindings/dom_node.h"

#include "bindings/binding_conversions.h"
#include "bindings/dom_core_nodes.h"
#include "bindings/dom_core_objects.h"
#include "bindings/dom_document.h"
#include "bindings/dom_element.h"
#include "bindings/dom_event.h"
#include "bindings/dom_node_list.h"
#include "bindings/html_document.h"
#include "bindings/html_element.h"
#include "bindings/js_event_listener.h"
#include "bindings/media_element_bindings.h"
#include "bindings/script_interpreter.h"
#include "bindings/window.h"
#include "core/attr_impl.h"
#include "core/document_fragment_impl.h"
#include "core/document_impl.h"
#include "core/dom_implementation_impl.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/event_listener.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/node_impl.h"
#include "core/range_impl.h"
#include "dom-api/dom_exception.h"
#include "html/html_collection_impl.h"
#include "html/html_element_impl.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"
#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"
#include "rendering/render_object.h"
#include "settings/orvel_logging.h"
#include "style/render_style.h"
#include "view/orvel_view.h"

#include "attr.table.h"
#include "node.table.h"
#include "node_constants.table.h"
#include "node_proto.table.h"

namespace Sarv {

const ClassInfo DOMNode::info = {"Node", nullptr, &DOMNodeTable, nullptr};
const ClassInfo DOMNodeProto::info = {"DOMNode", nullptr, &DOMNodeProtoTable, nullptr};
const ClassInfo DOMNodeConstants::info = {"DOMNodeConstants", nullptr, &DOMNodeConstantsTable, nullptr};
// Naming the Node info as parent lets toNode accept an attribute wrapper, since it tests
// inherits(&DOMNode::info).
const ClassInfo DOMAttr::info = {"Attr", &DOMNode::info, &DOMAttrTable, nullptr};

namespace {

// Declared ahead because nodeLinkGetter needs it; the definition stands with the factory at the
// end.
DOMObject* nodeWrapper(ExecState* exec, DOM::NodeImpl* node);

JSValue nodeOrNull(ExecState* exec, DOM::NodeImpl* node)
{
    return getDOMNode(exec, node);
}

// Must list the same tokens as nodeLinkGetter. One accepted here without a case there would make
// the getter return a null pointer.
bool isNodeLink(int token)
{
    switch (token) {
    case DOMNode::ParentNode:
    case DOMNode::ParentElement:
    case DOMNode::FirstChild:
    case DOMNode::LastChild:
    case DOMNode::PreviousSibling:
    case DOMNode::NextSibling:
    case DOMNode::OwnerDocument:
        return true;
    }
    return false;
}

// The node links as a script reads them: what getValueProperty answers for their tokens, as the wrapper
// itself. A walk over a tree is little else.
JSObject* nodeLinkGetter(ExecState* exec, const PropertySlot& slot)
{
    // The slot base is the wrapper that DOMNode::getOwnPropertySlot stored with this getter, which
    // is what makes the cast valid.
    const DOM::NodeImpl& node = *static_cast<DOMNode*>(slot.slotBase())->impl();
    switch (slot.staticEntry()->value) {
    case DOMNode::ParentNode:
        return nodeWrapper(exec, node.parentNode());
    case DOMNode::ParentElement: {
        DOM::NodeImpl* parent = node.parentNode();
        // The same rule as in getValueProperty: a parent that is not an element, such as the
        // document above the root element, reads as null.
        return nodeWrapper(exec, parent && parent->isElementNode() ? parent : nullptr);
    }
    case DOMNode::FirstChild:
        return nodeWrapper(exec, node.firstChild());
    case DOMNode::LastChild:
        return nodeWrapper(exec, node.lastChild());
    case DOMNode::PreviousSibling:
        return nodeWrapper(exec, node.previousSibling());
    case DOMNode::NextSibling:
        return nodeWrapper(exec, node.nextSibling());
    case DOMNode::OwnerDocument:
        return nodeWrapper(exec, node.ownerDocument());
    }
    return nullptr;
}

bool isQuirks(const orvel::RenderObject* renderer)
{
    // A renderer without a style counts as not being in quirks mode.
    return renderer->style() && renderer->style()->quirksDocument();
}

// In a quirks-mode page the body element answers for the root element, as old pages expect.
orvel::RenderObject* metricRenderer(const DOM::NodeImpl& node)
{
    orvel::RenderObject* renderer = node.renderer();
    // Only the low 16 bits of the id are compared, so higher bits do not stop a body element from
    // matching. The climb ends at the root renderer, or at the topmost one if no root is met.
    if (renderer && isQuirks(renderer) && node.isHTMLElement() && (node.id() & 0xffff) == DOM::ID_BODY) {
        while (!renderer->isRoot() && renderer->parent())
            renderer = renderer->parent();
    }
    return renderer;
}

// The event ids of the event-handler attributes, in token order from onabort. "onclick" registers under
// the script-level click id, which the dispatch serves for left clicks.
const quint16 s_handlerEventIds[] = {
    DOM::ABORT_EVENT,
    DOM::BLUR_EVENT,
    DOM::CHANGE_EVENT,
    DOM::ATTR_CLICK_EVENT,
    DOM::DBLCLICK_EVENT,
    DOM::DRAGDROP_EVENT,
    DOM::ERROR_EVENT,
    DOM::FOCUS_EVENT,
    DOM::KEYDOWN_EVENT,
    DOM::KEYPRESS_EVENT,
    DOM::KEYUP_EVENT,
    DOM::LOAD_EVENT,
    DOM::MOUSEDOWN_EVENT,
    DOM::MOUSEMOVE_EVENT,
    DOM::MOUSEOUT_EVENT,
    DOM::MOUSEOVER_EVENT,
    DOM::MOUSEUP_EVENT,
    DOM::MOVE_EVENT,
    DOM::RESET_EVENT,
    DOM::RESIZE_EVENT,
    DOM::SCROLL_EVENT,
    DOM::SELECT_EVENT,
    DOM::SUBMIT_EVENT,
    DOM::UNLOAD_EVENT,
};

quint16 handlerEventId(int token)
{
    // Valid for tokens from Onabort to Onunload, which callers check first. Onabort gives index 0
    // and ABORT_EVENT, Onabort + 3 gives ATTR_CLICK_EVENT. With 24 entries, Onunload has to be
    // Onabort + 23, so the enum and the table must change together.
    return s_handlerEventIds[token - DOMNode::Onabort];
}

// Holds a listener the window handed out across its registration: one that no target took (a removal of
// a listener never added, a duplicate) goes with the hold instead of living on unowned.
struct ListenerHold {
    explicit ListenerHold(DOM::EventListener* listener)
        : listener(listener)
    {
        // Null is accepted, since a value that makes no listener is passed in as such.
        if (listener)
            listener->ref();
    }
    ~ListenerHold()
    {
        if (listener)
            listener->deref();
    }
    // A copy would release a reference it never took, so copying is ruled out.
    ListenerHold(const ListenerHold&) = delete;
    ListenerHold& operator=(const ListenerHold&) = delete;
    DOM::EventListener* const listener;
};

// Holds a node across a mutation that may drop the tree's last reference to it.
struct NodeHold {
    explicit NodeHold(DOM::NodeImpl* node)
        : node(node)
    {
        // toNode gives null for an argument that is no node, so an empty hold is a normal case.
        if (node)
            node->ref();
    }
    ~NodeHold()
    {
        if (node)
            node->deref();
    }
    NodeHold(const NodeHold&) = delete;
    NodeHold& operator=(const NodeHold&) = delete;
    DOM::NodeImpl* const node;
};

} // namespace

// ---- Node ----

DOMNode::DOMNode(ExecState* exec, DOM::NodeImpl* node)
    : DOMNode(DOMNodeProto::self(exec), node)
{
}

DOMNode::DOMNode(JSObject* prototype, DOM::NodeImpl* node)
    : DOMObject(prototype)
    , m_impl(node)
{
    // This reference lasts as long as the wrapper and keeps the node alive for script even after
    // it leaves the tree.
    if (m_impl)
        m_impl->ref();
}

DOMNode::~DOMNode()
{
    // The map entries and the node's slot go before the node, so neither ever points to a dead wrapper.
    ScriptInterpreter::forgetDOMObject(m_impl, this);
    if (m_impl) {
        // The slot may hold the wrapper of another interpreter, which must stay. The comparison
        // uses DOMObject*, the type under which nodeWrapper stores the pointer.
        if (m_impl->scriptWrapper() == static_cast<DOMObject*>(this))
            m_impl->setScriptWrapper(nullptr);
        // Comes last, because it may destroy the node that the lines above still use.
        m_impl->deref();
    }
}

JSValue DOMNode::toPrimitive(ExecState* exec, JSType) const
{
    // The type hint is ignored: a wrapper with a node becomes its string form, one without becomes
    // null.
    if (!m_impl)
        return jsNull();
    return jsString(toString(exec));
}

bool DOMNode::toBoolean(ExecState*) const
{
    // A wrapper without a node is false in a condition, in line with its conversion to null.
    return m_impl != nullptr;
}

UString DOMNode::toString(ExecState* exec) const
{
    if (!m_impl)
        return UString(QStringLiteral("null"));
    return DOMObject::toString(exec);
}

bool DOMNode::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // The table is asked before DOMObject, so an attribute here wins over a stored property of the
    // same name. Entries marked Function are passed over, and methods are found through the
    // prototype. Node links get a getter that returns the wrapper directly; the others go through
    // getValueProperty.
    const HashEntry* entry = Lookup::findEntry(&DOMNodeTable, name);
    if (entry && !(entry->attr & Function)) {
        if (isNodeLink(entry->value))
            slot.setStaticObjectEntry(this, entry, &nodeLinkGetter);
        else
            slot.setStaticEntry(this, entry, &staticValueGetter<DOMNode>);
        return true;
    }
    return DOMObject::getOwnPropertySlot(exec, name, slot);
}

void DOMNode::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // A name that lookupPut does not handle is stored as an ordinary property of the wrapper.
    if (!lookupPut<DOMNode>(exec, name, value, attr, &DOMNodeTable, this))
        DOMObject::put(exec, name, value, attr);
}

void DOMNode::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    // Table names are added before those DOMObject contributes.
    addTableNames(&DOMNodeTable, names, mode);
    DOMObject::getOwnPropertyNames(exec, names, mode);
}

// A plain node adds nothing to the scope chain.
void DOMNode::extendHandlerScope(ExecState*, ScopeChain&) const { }

JSValue DOMNode::getValueProperty(ExecState* exec, int token) const
{
    DOM::NodeImpl& node = *m_impl;
    // Handler tokens form one unbroken range, so a single test covers them and the switch below
    // need not list them.
    if (token >= Onabort && token <= Onunload) {
        // The function of the attribute's listener; asking compiles attribute code that has not run yet.
        auto* listener = dynamic_cast<JSEventListener*>(node.htmlEventListener(handlerEventId(token)));
        // dynamic_cast gives null both for a missing listener and for one of another kind. Script
        // then reads null, as it does when the listener has no function object.
        const JSValue function = listener ? listener->functionObject() : JSValue();
        return function.isObject() ? function : jsNull();
    }
    switch (token) {
    case NodeName:
        return jsString(UString(node.nodeName()));
    case NodeValue:
        // A node kind without a value reads as null instead of as an empty string.
        return jsStringOrNull(node.nodeValue());
    case NodeType:
        return jsNumber(double(node.nodeType()));
    case ParentNode:
        return nodeOrNull(exec, node.parentNode());
    case ParentElement: {
        // Only an element parent: the root element's parent is the document, which is not one.
        DOM::NodeImpl* parent = node.parentNode();
        return nodeOrNull(exec, parent && parent->isElementNode() ? parent : nullptr);
    }
    case ChildNodes:
        return wrapNodeList(exec, node.childNodes());
    case Attributes: {
        // Tested before the cast below, which is valid for elements alone.
        if (!node.isElementNode())
            return jsNull();
        const auto& element = static_cast<const DOM::ElementImpl&>(node);
        // A pending inline-style change is written back first, so the style attribute reads current.
        element.synchronizeStyleAttribute();
        return wrapNamedNodeMap(exec, element.attributes());
    }
    case FirstChild:
        return nodeOrNull(exec, node.firstChild());
    case LastChild:
        return nodeOrNull(exec, node.lastChild());
    case PreviousSibling:
        return nodeOrNull(exec, node.previousSibling());
    case NextSibling:
        return nodeOrNull(exec, node.nextSibling());
    case NamespaceURI:
        return jsStringOrNull(node.namespaceURI());
    case Prefix:
        return jsStringOrNull(node.prefix());
    case LocalName:
        return jsStringOrNull(node.localName());
    case OwnerDocument:
        return nodeOrNull(exec, node.ownerDocument());
    case SourceIndex: {
        DOM::DocumentImpl* document = node.ownerDocument();
        // A document node has no owner document and so answers undefined, as does a node outside
        // an HTML document.
        if (!document || !document->isHTMLDocument())
            return jsUndefined();
        DOM::HTMLCollectionImpl* all = new DOM::HTMLCollectionImpl(document, DOM::HTMLCollectionImpl::AllElements);
        // The temporary collection needs a reference of its own during the scan; the matching
        // deref below lets it go.
        all->ref();
        JSValue result = jsUndefined();
        const unsigned long length = all->length();
        for (unsigned long i = 0; i < length; ++i) {
            // The answer is the node's position in the collection, counted from 0: in a page of
            // just html, head and body, the body gives 2. A node that is not found leaves the
            // result undefined.
            if (all->item(i) == &node) {
                result = jsNumber(double(i));
                break;
            }
        }
        all->deref();
        return result;
    }
    case TextContent:
        return jsStringOrNull(node.textContent());
    case OffsetLeft:
    case OffsetTop:
    case OffsetWidth:
    case OffsetHeight:
    case OffsetParent:
    case ClientLeft:
    case ClientTop:
    case ClientWidth:
    case ClientHeight:
    case ScrollLeft:
    case ScrollTop:
    case ScrollWidth:
    case ScrollHeight:
        // These tokens share one method because each of them needs current layout before it can be
        // read.
        return rendererMetric(exec, token);
    }
    return jsUndefined();
}

JSValue DOMNode::rendererMetric(ExecState* exec, int token) const
{
    // A document has no owner document, hence the second branch for a document node. Layout is
    // brought up to date before the renderer is fetched, so the figures reflect changes made just
    // before the read.
    if (DOM::DocumentImpl* document = m_impl->ownerDocument())
        document->updateLayout();
    else if (m_impl->nodeType() == DOM::NodeImpl::DOCUMENT_NODE)
        static_cast<DOM::DocumentImpl*>(m_impl)->updateLayout();
    orvel::RenderObject* renderer = metricRenderer(*m_impl);
    // Without a renderer, as for an element with display: none, there is no box: sizes and
    // positions are 0 and offsetParent is null.
    if (!renderer)
        return token == OffsetParent ? jsNull() : jsNumber(0);
    const bool quirks = isQuirks(renderer);
    if (renderer->isRoot()) {
        // The root element's client box, and in quirks mode its offset size, are the viewport's.
        const bool client = token == ClientLeft || token == ClientTop || token == ClientWidth || token == ClientHeight;
        // In quirks mode metricRenderer has already moved from the body to the root, so
        // clientHeight of the body ends up here and gives the viewport height. In a standards-mode
        // page the offset size stays that of the root's own box.
        if (client || (quirks && (token == OffsetWidth || token == OffsetHeight))) {
            if (orvel::RenderObject* top = renderer->rootObject())
                renderer = top;
        }
    }
    switch (token) {
    case OffsetLeft:
        return jsNumber(renderer->offsetLeft());
    case OffsetTop:
        return jsNumber(renderer->offsetTop());
    case OffsetWidth:
        return jsNumber(renderer->offsetWidth());
    case OffsetHeight:
        return jsNumber(renderer->offsetHeight());
    case OffsetParent: {
        orvel::RenderObject* parent = renderer->offsetParent();
        // An anonymous renderer stands for no element, so there is nothing to hand to script.
        return parent && !parent->isAnonymous() ? getDOMNode(exec, parent->node()) : jsNull();
    }
    case ClientLeft:
        return jsNumber(renderer->clientLeft());
    case ClientTop:
        return jsNumber(renderer->clientTop());
    case ClientWidth:
        return jsNumber(renderer->clientWidth());
    case ClientHeight:
        return jsNumber(renderer->clientHeight());
    case ScrollWidth:
        return jsNumber(renderer->scrollWidth());
    case ScrollHeight:
        return jsNumber(renderer->scrollHeight());
    case ScrollLeft:
    case ScrollTop: {
        // Without a layer of its own the renderer has no scroll offset to report.
        orvel::RenderLayer* layer = renderer->ownLayer();
        if (!layer)
            return jsNumber(0);
        // The switch to the root object above skips the scroll tokens, so the root renderer can
        // still arrive here. Unless it clips its overflow, the page is scrolled by the view, and
        // the view's position is the answer.
        if (renderer->isRoot() && !renderer->clipsOverflow()) {
            DOM::DocumentImpl* document = m_impl->ownerDocument();
            OrvelView* view = document ? document->view() : nullptr;
            if (!view)
                return jsNumber(0);
            return jsNumber(token == ScrollLeft ? view->contentsX() : view->contentsY());
        }
        // A box that does not clip its overflow has no scrolling of its own and reads 0, even if
        // it has a layer.
        if (renderer->clipsOverflow())
            return jsNumber(token == ScrollLeft ? layer->scrollX() : layer->scrollY());
        return jsNumber(0);
    }
    }
    return jsUndefined();
}

// The writing side of scrollLeft and scrollTop. It picks between layer and view as rendererMetric
// does, so a value written is read back from the same place.
void DOMNode::scrollTo(int token, int value) const
{
    DOM::DocumentImpl* document = m_impl->ownerDocument();
    // Layout runs first, so that the scrollable extent is current when the new offset is applied.
    if (document)
        document->updateLayout();
    orvel::RenderObject* renderer = metricRenderer(*m_impl);
    orvel::RenderLayer* layer = renderer ? renderer->ownLayer() : nullptr;
    // Nothing to scroll: the write is dropped without an error.
    if (!layer)
        return;
    // Tested before isRoot(), so a root that clips its own overflow scrolls its layer and not the
    // view. Either way the other axis is passed back with its present value and stays put.
    if (renderer->clipsOverflow()) {
        // The layer clamps the offset to its scrollable extent.
        if (token == ScrollLeft)
            layer->moveScrollOffset(value, layer->scrollY(), true, true, true);
        else
            layer->moveScrollOffset(layer->scrollX(), value, true, true, true);
    } else if (renderer->isRoot()) {
        // A document not shown in a view has no scroll position to set.
        OrvelView* view = document ? document->view() : nullptr;
        if (!view)
            return;
        if (token == ScrollLeft)
            view->setContentsPos(value, view->contentsY());
        else
            view->setContentsPos(view->contentsX(), value);
    }
}

void DOMNode::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    DOM::NodeImpl& node = *m_impl;
    if (token >= Onabort && token <= Onunload) {
        // Anything but an object (null, a string) gives no listener and so removes the attribute's.
        Window* window = Window::retrieveActive(exec);
        // Without an active window the hold is empty too, so the assignment then clears the
        // handler.
        ListenerHold listener(window ? window->getJSEventListener(value, true) : nullptr);
        node.setHTMLEventListener(handlerEventId(token), listener.listener);
        return;
    }
    // Stays 0 unless one of the node's setters reports an error.
    int exceptionCode = 0;
    switch (token) {
    case NodeValue:
        node.setNodeValue(value.toString(exec).domString(), exceptionCode);
        break;
    case Prefix:
        node.setPrefix(value.toString(exec).domString(), exceptionCode);
        break;
    case TextContent:
        // Uses the null-checking conversion, whereas nodeValue and prefix above take the plain
        // string conversion, by which null becomes the text "null".
        node.setTextContent(valueToStringWithNullCheck(exec, value), exceptionCode);
        break;
    case ScrollLeft:
    case ScrollTop:
        // The value becomes a 32-bit integer first, so 12.7 scrolls to 12.
        scrollTo(token, value.toInt32(exec));
        break;
    }
    // Reached with code 0 after a successful write as well, so there is a single exit for the
    // switch.
    raiseDOMException(exec, exceptionCode);
}

// Serves the methods found on the prototype. DOM errors are left in exceptionCode for the caller;
// nothing here raises them.
JSValue DOMNode::callMethod(ExecState* exec, DOMNode* self, int token, const List& args, int& exceptionCode)
{
    DOM::NodeImpl& node = *self->impl();
    switch (token) {
    case InsertBefore:
        // A second argument that is no node becomes null, which in the DOM means inserting at the
        // end of the child list.
        return getDOMNode(exec, node.insertBefore(toNode(args[0]), toNode(args[1]), exceptionCode));
    case ReplaceChild: {
        // The result is the child that was taken out. The hold is released after the return value
        // has been built, so getDOMNode still gets a live node.
        NodeHold old(toNode(args[1]));
        node.replaceChild(toNode(args[0]), old.node, exceptionCode);
        return getDOMNode(exec, old.node);
    }
    case RemoveChild: {
        // As in ReplaceChild: the removed node must outlive its removal long enough to be wrapped.
        NodeHold old(toNode(args[0]));
        node.removeChild(old.node, exceptionCode);
        return getDOMNode(exec, old.node);
    }
    case AppendChild:
        return getDOMNode(exec, node.appendChild(toNode(args[0]), exceptionCode));
    case HasAttributes:
        return jsBoolean(node.isElementNode() && node.hasAttributes());
    case HasChildNodes:
        return jsBoolean(node.hasChildNodes());
    case CloneNode: {
        // The copy comes with one reference taken; the wrapper holds its own.
        DOM::NodeImpl* copy = node.cloneNode(args[0].toBoolean(exec));
        const JSValue result = getDOMNode(exec, copy);
        // Dropped after wrapping; doing it earlier could free the copy before the wrapper had
        // taken its reference.
        if (copy)
            copy->deref();
        return result;
    }
    case Normalize:
        node.normalize();
        return jsUndefined();
    case IsSupported: {
        // A document node is itself the document to ask; other nodes ask the one they belong to.
        // With no document or no implementation the answer is false.
        DOM::DocumentImpl* document = node.isDocumentNode() ? static_cast<DOM::DocumentImpl*>(&node) : node.document();
        DOM::DOMImplementationImpl* implementation = document ? document->implementation() : nullptr;
        const DOM::DOMString feature = args[0].toString(exec).domString();
        const DOM::DOMString version = args[1].toString(exec).domString();
        return jsBoolean(implementation && implementation->hasFeature(feature, version));
    }
    case InsertAdjacentHTML: {
        const QString where = args[0].toString(exec).qstring();
        const DOM::DOMString markup = args[1].toString(exec).domString();
        // If converting either argument threw, the tree is left untouched and that exception
        // stands.
        if (!exec->hadException())
            insertAdjacentHTML(node, where, markup, exceptionCode);
        return jsUndefined();
    }
    case AddEventListener:
    case RemoveEventListener: {
        Window* window = Window::retrieveActive(exec);
        ListenerHold listener(window ? window->getJSEventListener(args[1], false) : nullptr);
        // Without a listener the call does nothing, and the event name is not even converted.
        if (!listener.listener)
            return jsUndefined();
        // Letter case stays: "Click" is an event of its own.
        const DOM::EventNameRef id(args[0].toString(exec).domString());
        const bool capture = args[2].toBoolean(exec);
        if (token == AddEventListener)
            node.addEventListener(id, listener.listener, capture);
        else
            node.removeEventListener(id, listener.listener, capture);
        return jsUndefined();
    }
    case DispatchEvent: {
        DOM::EventImpl* event = toEvent(args[0]);
        // An argument that is no event is reported as NOT_FOUND_ERR before any listener runs.
        if (!event) {
            exceptionCode = DOM::DOMException::NOT_FOUND_ERR;
            return jsUndefined();
        }
        // Listeners run script that may drop other references to the event, so this one keeps it
        // alive until defaultPrevented() has been read.
        event->ref();
        node.dispatchEvent(event, exceptionCode);
        const bool prevented = event->defaultPrevented();
        event->deref();
        // True means that no listener prevented the default action, so the result is the negated
        // flag.
        return jsBoolean(!prevented);
    }
    case Contains: {
        DOM::NodeImpl* other = toNode(args[0]);
        // Only elements can be asked about: a text node raises the same error as a value that is
        // no node.
        if (!other || !other->isElementNode()) {
            exceptionCode = DOM::DOMException::TYPE_MISMATCH_ERR;
            return jsUndefined();
        }
        // A node counts as containing itself, since the test includes the node as well as its
        // descendants.
        return jsBoolean(other->isSelfOrDescendantOf(&node));
    }
    case CompareDocumentPosition: {
        DOM::NodeImpl* other = toNode(args[0]);
        // Unlike Contains, this accepts a node of any type and rejects just values that are no
        // node.
        if (!other) {
            exceptionCode = DOM::DOMException::TYPE_MISMATCH_ERR;
            return jsUndefined();
        }
        return jsNumber(double(node.compareDocumentPosition(other)));
    }
    }
    return jsUndefined();
}

// The markup parsed where it goes: in the node's own context for the positions inside it, in its parent's
// for those beside it, so an element that is not in the tree still takes content of its own.
void DOMNode::insertAdjacentHTML(
    DOM::NodeImpl& node, const QString& where, const DOM::DOMString& markup, int& exceptionCode)
{
    // Lower-casing makes the position case-insensitive: "AfterBegin" works like "afterbegin". Any
    // other word returns below without an error and without parsing the markup.
    const QString position = where.toLower();
    const bool inside = position == QLatin1String("afterbegin") || position == QLatin1String("beforeend");
    const bool beside = position == QLatin1String("beforebegin") || position == QLatin1String("afterend");
    if (!inside && !beside)
        return;
    DOM::DocumentImpl* document = node.isDocumentNode() ? static_cast<DOM::DocumentImpl*>(&node) : node.document();
    if (!document) {
        exceptionCode = DOM::DOMException::NOT_SUPPORTED_ERR;
        return;
    }
    DOM::DocumentFragmentImpl* fragment = nullptr;
    // HTML elements parse in their own context without a range. The other cases, among them the
    // positions beside an HTML element, go through a range that fixes the context.
    if (inside && node.isHTMLElement()) {
        fragment = static_cast<DOM::HTMLElementImpl&>(node).createContextualFragment(markup);
        if (!fragment) {
            exceptionCode = DOM::DOMException::NOT_SUPPORTED_ERR;
            return;
        }
    } else {
        DOM::RangeImpl* range = document->createRange();
        range->ref();
        // Selecting the contents makes this node the context, while a start before the node makes
        // its parent the context.
        if (inside)
            range->selectNodeContents(&node, exceptionCode);
        else
            range->setStartBefore(&node, exceptionCode);
        if (!exceptionCode)
            fragment = range->createContextualFragment(markup, exceptionCode);
        // The range has served its purpose once the fragment is made, and is released on the
        // failing path too.
        range->deref();
        // Any error code from the range is already set; without a fragment there is nothing to
        // insert.
        if (!fragment)
            return;
    }
    // The fragment came with one reference; it lives across the insertion, which empties it.
    DOM::NodeImpl* parent = node.parentNode();
    // For an empty node firstChild() is null, and the insertion then amounts to an append.
    // "afterend" has no direct call: in a parent with children A and B, content after A goes
    // before B, and content after B is appended to the parent.
    if (position == QLatin1String("afterbegin"))
        node.insertBefore(fragment, node.firstChild(), exceptionCode);
    else if (position == QLatin1String("beforeend"))
        node.appendChild(fragment, exceptionCode);
    else if (!parent)
        exceptionCode = DOM::DOMException::HIERARCHY_REQUEST_ERR;
    else if (position == QLatin1String("beforebegin"))
        parent->insertBefore(fragment, &node, exceptionCode);
    else if (node.nextSibling())
        parent->insertBefore(fragment, node.nextSibling(), exceptionCode);
    else
        parent->appendChild(fragment, exceptionCode);
    // Gives back the reference that came with the fragment; by now its children have moved into
    // the tree, or the insertion has failed.
    fragment->deref();
}

// ---- Node prototype and constants ----

DOMNodeProto::DOMNodeProto(ExecState* exec)
    : DOMObject(JSValue(DOMNodeConstants::self(exec)))
{
}

JSObject* DOMNodeProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMNode.prototype");
    return cacheGlobalObject<DOMNodeProto>(exec, name);
}

bool DOMNodeProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // The Node object is made on first read: it needs this prototype to exist already.
    int attr = 0;
    // The test for a direct property keeps a value already present, whether from an earlier read
    // or stored by a script. DontEnum keeps it out of for-in loops.
    if (name == ExecState::propertyNames().constructor && !getDirectAttributes(name, attr))
        putDirect(name, JSValue(NodeConstructor::self(exec)), DontEnum);
    return getStaticFunctionSlot<DOMMethod<DOMNode>, DOMObject>(exec, &DOMNodeProtoTable, this, name, slot);
}

DOMNodeConstants::DOMNodeConstants(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
}

// The constants object sits between the Node prototype and Object's prototype, so a name such as
// ELEMENT_NODE is found from a node by walking up the chain.
JSObject* DOMNodeConstants::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMNodeConstants.constant_table");
    return cacheGlobalObject<DOMNodeConstants>(exec, name);
}

// ---- Attr ----

DOMAttr::DOMAttr(ExecState* exec, DOM::AttrImpl* attr)
    : DOMNode(DOMNodeProto::self(exec), attr)
{
}

bool DOMAttr::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Names missing from the Attr table go on to the Node table, so an attribute also answers
    // nodeName or ownerDocument.
    return getStaticValueSlot<DOMAttr, DOMNode>(exec, &DOMAttrTable, this, name, slot);
}

void DOMAttr::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // Tries the Attr table first, then the Node one, and in the end stores an ordinary property.
    if (!lookupPut<DOMAttr>(exec, name, value, attr, &DOMAttrTable, this))
        DOMNode::put(exec, name, value, attr);
}

JSValue DOMAttr::getValueProperty(ExecState* exec, int token) const
{
    DOM::AttrImpl* attr = static_cast<DOM::AttrImpl*>(impl());
    switch (token) {
    case Name:
        return jsString(UString(attr->name()));
    case Specified:
        // A constant: it does not depend on how the attribute came to be.
        return jsBoolean(true);
    case ValueProperty:
        return jsString(UString(attr->value()));
    case OwnerElement:
        return getDOMNode(exec, attr->ownerElement());
    }
    return jsNull();
}

void DOMAttr::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    // value is the one Attr property written here; another token is logged and ignored.
    if (token != ValueProperty) {
        qCWarning(orvelLoggingCategory).nospace() << "DOMAttr::putValueProperty unhandled token " << token;
        return;
    }
    int exceptionCode = 0;
    static_cast<DOM::AttrImpl*>(impl())->setValue(value.toString(exec).domString(), exceptionCode);
    raiseDOMException(exec, exceptionCode);
}

// ---- Factory ----

namespace {

// Chooses the wrapper class from the most specific kind to the least. Media elements must come
// before the general element test, which they would pass too, and a node that no branch claims
// gets a plain DOMNode.
DOMObject* makeNodeWrapper(ExecState* exec, void* impl)
{
    DOM::NodeImpl* node = static_cast<DOM::NodeImpl*>(impl);
    // Audio and video elements have wrappers of their own, which stand on the plain element one.
    if (DOMObject* media = orvel::makeMediaElementWrapper(exec, node))
        return media;
    if (node->isElementNode()) {
        // Picks between the HTML and the plain wrapper; the document branch below makes the same
        // choice.
        if (static_cast<DOM::ElementImpl*>(node)->isHTMLElement())
            return new HTMLElement(exec, static_cast<DOM::HTMLElementImpl*>(node));
        return new DOMElement(exec, static_cast<DOM::ElementImpl*>(node));
    }
    if (node->isDocumentNode()) {
        auto* document = static_cast<DOM::DocumentImpl*>(node);
        if (document->isHTMLDocument())
            return new HTMLDocument(exec, document);
        return new DOMDocument(exec, document);
    }
    if (node->nodeType() == DOM::NodeImpl::ATTRIBUTE_NODE)
        return new DOMAttr(exec, static_cast<DOM::AttrImpl*>(node));
    if (DOMNode* wrapper = makeCoreNodeWrapper(exec, node))
        return wrapper;
    return new DOMNode(exec, node);
}

// The wrapper of node in the executing interpreter. The node's slot answers first; the map stays
// complete behind it, for the interpreters the slot does not serve and for everything that walks the map.
// The slot holds the wrapper of the first interpreter that asked while that interpreter keeps it in its
// map; once the map lets it go (its owner is cleared), the next interpreter to make one takes the slot.
DOMObject* nodeWrapper(ExecState* exec, DOM::NodeImpl* node)
{
    // A null node gives a null wrapper, so callers can pass links such as parentNode() without a
    // test.
    if (!node)
        return nullptr;
    ScriptInterpreter* interpreter = ScriptInterpreter::of(exec);
    auto* kept = static_cast<DOMObject*>(node->scriptWrapper());
    // The slot is trusted only while its wrapper belongs to the asking interpreter; otherwise one
    // script world would be given the wrapper of another.
    if (kept && interpreter && kept->cacheOwner() == interpreter)
        return kept;
    // The slow path: it asks the interpreter's map and supplies makeNodeWrapper for the case that
    // a wrapper has to be made.
    DOMObject* wrapper = ScriptInterpreter::wrapperFor(exec, node, &makeNodeWrapper);
    if (wrapper && interpreter && wrapper->cacheOwner() == interpreter && (!kept || !kept->cacheOwner())
        && wrapper->inherits(&DOMNode::info) && static_cast<DOMNode*>(wrapper)->impl() == node)
        node->setScriptWrapper(wrapper);
    return wrapper;
}

} // namespace

JSValue getDOMNode(ExecState* exec, DOM::NodeImpl* node)
{
    return JSValue(nodeWrapper(exec, node));
}

// Unwraps a script value and gives null for anything that is no node wrapper. The pointer carries
// no reference, so a caller that may cause the node's release has to hold it.
DOM::NodeImpl* toNode(const JSValue& value)
{
    JSObject* object = value.isObject() ? value.getObject() : nullptr;
    // The class test has to precede the cast, since a script can pass any object.
    if (!object || !object->inherits(&DOMNode::info))
        return nullptr;
    return static_cast<DOMNode*>(object)->impl();
}

DOM::ElementImpl* toElement(const JSValue& value)
{
    DOM::NodeImpl* node = toNode(value);
    // A node of another type gives null, the same answer as a value that is no node at all.
    return node && node->isElementNode() ? static_cast<DOM::ElementImpl*>(node) : nullptr;
}

DOM::AttrImpl* toAttr(const JSValue& value)
{
    DOM::NodeImpl* node = toNode(value);
    // The node type is checked before the cast, so a text node or an element gives null.
    return node && node->nodeType() == DOM::NodeImpl::ATTRIBUTE_NODE ? static_cast<DOM::AttrImpl*>(node) : nullptr;
}

} // namespace Sarv
