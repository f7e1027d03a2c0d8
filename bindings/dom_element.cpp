/*
 * Connects script property reads and method calls on an element to the DOM element behind the
 * wrapper. A static table turns a name into a token; getValueProperty answers the attribute tokens
 * and callMethod the method tokens. Node and list results are wrapped by different helpers,
 * depending on whether the core call hands out a reference that must be dropped here. DOM failures
 * leave callMethod as a number in exceptionCode. Focus, blur and the client rectangles bring the
 * document's layout up to date before they use the element.
 */
#include "bindings/dom_element.h"

#include "bindings/binding_conversions.h"
#include "bindings/client_rect.h"
#include "bindings/css_declarations.h"
#include "bindings/dom_node_list.h"
#include "core/attr_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/node_list_impl.h"
#include "core/node_ref.h"
#include "css/css_style_declaration_impl.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"
#include "rendering/render_canvas.h"
#include "rendering/render_object.h"
#include "style/render_style.h"

#include "element.table.h"
#include "element_proto.table.h"

namespace Sarv {

// The link to DOMNode::info makes an element wrapper count as a node wrapper in inherits tests.
// The prototype and constructor infos below have no such link, so they do not pass for nodes.
const ClassInfo DOMElement::info = {"Element", &DOMNode::info, &DOMElementTable, nullptr};
const ClassInfo DOMElementProto::info = {"DOMElement", nullptr, &DOMElementProtoTable, nullptr};
const ClassInfo ElementPseudoCtor::info = {"Element", nullptr, nullptr, nullptr};

namespace {

// A node result that comes with one reference for the caller: wrapped, then the reference dropped.
JSValue adoptNode(ExecState* exec, DOM::NodeImpl* node)
{
    // Wrapping comes before the deref: the caller's reference may be the last one, and dropping it
    // first could destroy the node before its wrapper exists.
    const JSValue result = getDOMNode(exec, node);
    if (node)
        node->deref();
    return result;
}

// For lists that arrive without a reference for the caller, unlike the result of querySelectorAll.
// A null list becomes script null.
JSValue listValue(ExecState* exec, DOM::NodeListImpl* list)
{
    if (!list)
        return jsNull();
    // The temporary reference keeps the list alive while it is being wrapped. The deref afterwards
    // balances it, so from then on the list lives by the references others hold.
    list->ref();
    const JSValue result = wrapNodeList(exec, list);
    list->deref();
    return result;
}

// An element without a document has no layout to update, and the call then does nothing.
void updateLayoutOf(DOM::ElementImpl& element)
{
    if (DOM::DocumentImpl* document = element.document())
        document->updateLayout();
}

// The render object whose boxes an element's client rectangles describe. In a quirks-mode page the body
// answers for the root element; the root element's boxes are those of the whole canvas.
orvel::RenderObject* clientRectRenderer(DOM::ElementImpl& element)
{
    orvel::RenderObject* renderer = element.renderer();
    if (!renderer)
        return nullptr;
    // The style pointer is tested first, so a renderer without a style counts as not being in
    // quirks mode.
    const bool quirks = renderer->style() && renderer->style()->quirksDocument();
    // The mask keeps the low 16 bits of the id, the part that is compared with the local name id.
    if (quirks && element.isHTMLElement() && (element.id() & 0xffff) == DOM::ID_BODY) {
        // Climbs from the body's renderer to the root element's. It stops at a renderer without a
        // parent as well, so a detached branch ends the loop with its topmost renderer.
        while (!renderer->isRoot() && renderer->parent())
            renderer = renderer->parent();
    }
    // This test has to follow the climb: for a quirks-mode body, renderer goes from the body to
    // the root element and from there to the canvas. The root element itself skips the climb and
    // enters here directly. Without a root object the renderer stays as it is.
    if (renderer->isRoot()) {
        if (orvel::RenderObject* top = renderer->rootObject())
            renderer = top;
    }
    return renderer;
}

QList<QRectF> clientRectsOf(DOM::ElementImpl& element)
{
    // Layout runs before the renderer is looked up, because an update can create, replace or
    // remove renderers. A pointer fetched earlier could be stale.
    updateLayoutOf(element);
    orvel::RenderObject* renderer = clientRectRenderer(element);
    // An element that is not rendered gives an empty list, which getBoundingClientRect turns into
    // a zero rectangle.
    return renderer ? renderer->clientRectList() : QList<QRectF>();
}

} // namespace

// ---- Element ----

DOMElement::DOMElement(ExecState* exec, DOM::ElementImpl* element)
    : DOMNode(DOMElementProto::self(exec), element)
{
}

// Lets a derived wrapper supply its own prototype, where the public constructor uses
// DOMElementProto.
DOMElement::DOMElement(JSObject* prototype, DOM::ElementImpl* element)
    : DOMNode(prototype, element)
{
}

DOM::ElementImpl* DOMElement::element() const
{
    // The cast is unchecked. It holds because both constructors accept nothing but an ElementImpl.
    return static_cast<DOM::ElementImpl*>(impl());
}

bool DOMElement::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Names missing from the element table are passed on to DOMNode, so an element entry hides a
    // node entry of the same name.
    return getStaticValueSlot<DOMElement, DOMNode>(exec, &DOMElementTable, this, name, slot);
}

void DOMElement::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    // The element's own names are added ahead of the inherited node names.
    addTableNames(&DOMElementTable, names, mode);
    DOMNode::getOwnPropertyNames(exec, names, mode);
}

// The token must be one of the attribute enumerators; a method token or an unknown one reads as
// undefined.
JSValue DOMElement::getValueProperty(ExecState* exec, int token) const
{
    DOM::ElementImpl& element = *this->element();
    switch (token) {
    case TagName:
        return jsString(UString(element.tagName()));
    case Style:
        return wrapStyleDeclaration(exec, element.inlineStyleDecls());
    case FirstElementChild:
        return getDOMNode(exec, element.firstElementChild());
    case LastElementChild:
        return getDOMNode(exec, element.lastElementChild());
    case PreviousElementSibling:
        return getDOMNode(exec, element.previousElementSibling());
    case NextElementSibling:
        return getDOMNode(exec, element.nextElementSibling());
    case ChildElementCount:
        return jsNumber(double(element.childElementCount()));
    }
    return jsUndefined();
}

JSValue DOMElement::callMethod(ExecState* exec, DOMElement* self, int token, const List& args, int& exceptionCode)
{
    DOM::ElementImpl& element = *self->element();
    // Converting an object argument can run the page's own toString, so the moment of conversion
    // is visible to scripts.
    auto string = [&](int i) { return args[i].toString(exec).domString(); };
    switch (token) {
    case GetAttribute:
        return jsStringOrNull(element.getAttribute(BorrowedDOMString(exec, args[0])));
    case SetAttribute: {
        // The value is converted before the name, as this binding always has (a page can tell by their
        // toString methods); the name is only looked up, so it is read in place.
        const DOM::DOMString value = string(1);
        element.setAttribute(BorrowedDOMString(exec, args[0]), value, exceptionCode);
        return jsUndefined();
    }
    case RemoveAttribute:
        element.removeAttribute(string(0), exceptionCode);
        return jsUndefined();
    case GetAttributeNode:
        return getDOMNode(exec, element.getAttributeNode(string(0)));
    case SetAttributeNode: {
        // The NodeRef keeps the replaced attribute node alive until it has been wrapped, since the
        // element no longer holds it. The other set and remove calls for attribute nodes use the
        // same pattern.
        const DOM::NodeRef old = element.setAttributeNode(toAttr(args[0]), exceptionCode);
        return getDOMNode(exec, old.get());
    }
    case RemoveAttributeNode: {
        const DOM::NodeRef removed = element.removeAttributeNode(toAttr(args[0]), exceptionCode);
        return getDOMNode(exec, removed.get());
    }
    case GetElementsByTagName:
        return listValue(exec, element.getElementsByTagName(string(0)));
    case GetAttributeNS: {
        // Absent reads as the empty string here, where getAttribute answers null.
        const DOM::DOMString value = element.getAttributeNS(string(0), string(1), exceptionCode);
        return jsString(UString(value.isNull() ? DOM::DOMString("") : value));
    }
    case SetAttributeNS:
        element.setAttributeNS(string(0), string(1), string(2), exceptionCode);
        return jsUndefined();
    case RemoveAttributeNS:
        element.removeAttributeNS(string(0), string(1), exceptionCode);
        return jsUndefined();
    case GetAttributeNodeNS:
        return getDOMNode(exec, element.getAttributeNodeNS(string(0), string(1), exceptionCode));
    case SetAttributeNodeNS: {
        const DOM::NodeRef old = element.setAttributeNodeNS(toAttr(args[0]), exceptionCode);
        return getDOMNode(exec, old.get());
    }
    case GetElementsByTagNameNS:
        return listValue(exec, element.getElementsByTagNameNS(string(0), string(1)));
    case HasAttribute:
        return jsBoolean(element.hasAttribute(string(0)));
    case HasAttributeNS:
        return jsBoolean(element.hasAttributeNS(string(0), string(1)));
    case GetElementsByClassName:
        return listValue(exec, element.getElementsByClassName(string(0)));
    case Blur:
        // Layout is updated before the call so that blur, like focus below, works with current
        // renderers.
        updateLayoutOf(element);
        element.blur();
        return jsUndefined();
    case Focus:
        updateLayoutOf(element);
        element.focus();
        return jsUndefined();
    case QuerySelector:
        // The result comes with a reference, which adoptNode drops after wrapping.
        return adoptNode(exec, element.querySelector(string(0), exceptionCode));
    case QuerySelectorAll: {
        // This list already carries a reference for the caller, so it is released once after
        // wrapping. Passing it through listValue would leave that reference undropped.
        DOM::StaticNodeListImpl* list = element.querySelectorAll(string(0), exceptionCode);
        if (!list)
            return jsNull();
        const JSValue result = wrapNodeList(exec, list);
        list->deref();
        return result;
    }
    case GetClientRects:
        return JSValue(new ClientRectList(clientRectsOf(element)));
    case GetBoundingClientRect: {
        const QList<QRectF> rectangles = clientRectsOf(element);
        if (rectangles.isEmpty())
            return JSValue(new ClientRect(0.0f, 0.0f, 0.0f, 0.0f));
        // The union starts from a real rectangle, as an empty start has no position to offer. For
        // example, (0, 0, 10, 10) and (5, 20, 10, 10), given as x, y, width and height, unite to
        // (0, 0, 15, 30).
        QRectF bounds = rectangles.first();
        for (int i = 1; i < rectangles.size(); ++i)
            bounds = bounds.united(rectangles.at(i));
        return JSValue(new ClientRect(bounds));
    }
    }
    updateLayoutOf(element);
    return jsUndefined();
}

// ---- Prototype and constructor object ----

DOMElementProto::DOMElementProto(ExecState* exec)
    : DOMObject(JSValue(DOMNodeProto::self(exec)))
{
}

JSObject* DOMElementProto::self(ExecState* exec)
{
    // The hidden name is the key under which the object is cached, so it must differ from the
    // names used for other cached objects.
    static const Identifier name = Identifier::hidden("DOMElement.prototype");
    return cacheGlobalObject<DOMElementProto>(exec, name);
}

bool DOMElementProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // DOMMethod<DOMElement> ties the functions found here to DOMElement::callMethod. The table's
    // tokens must therefore match the method enumerators of DOMElement.
    return getStaticFunctionSlot<DOMMethod<DOMElement>, DOMObject>(exec, &DOMElementProtoTable, this, name, slot);
}

// Uses the same prototype object that the public DOMElement constructor gives its wrappers.
ElementPseudoCtor::ElementPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, DOMElementProto::self(exec))
{
}

JSObject* ElementPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("Element.constructor");
    return cacheGlobalObject<ElementPseudoCtor>(exec, name);
}

} // namespace Sarv
