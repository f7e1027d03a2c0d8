/*
 * Turns script reads, writes and calls on a document into work on the DOM document behind the
 * wrapper. Two static tables map names to tokens, one for the attributes on the wrapper and one
 * for the methods on its prototype; the token then picks a case in getValueProperty,
 * putValueProperty or callMethod. Names the wrapper's table lacks go on to DOMNode. Results are
 * wrapped again on the way out, and the helpers at the top differ in who owns a reference to the
 * node or list being wrapped. Writing a title and loading a URL take extra steps of their own.
 */
#include "bindings/dom_document.h"

#include "bindings/abstract_view.h"
#include "bindings/binding_conversions.h"
#include "bindings/css_style_sheets.h"
#include "bindings/dom_core_objects.h"
#include "bindings/dom_event.h"
#include "bindings/dom_node_list.h"
#include "bindings/dom_range_objects.h"
#include "bindings/dom_traversal_objects.h"
#include "bindings/window.h"
#include "bindings/xpath_objects.h"
#include "core/attr_impl.h"
#include "core/character_data_impl.h"
#include "core/document_fragment_impl.h"
#include "core/document_impl.h"
#include "core/document_type_impl.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/local_name_ids.h"
#include "core/node_list_impl.h"
#include "core/node_ref.h"
#include "core/page_origin.h"
#include "core/range_impl.h"
#include "core/traversal_impl.h"
#include "dom-api/dom_exception.h"
#include "parser/entity_impl.h"
#include "parser/processing_instruction_impl.h"
#include "part/orvel_part.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"
#include "settings/orvel_logging.h"

#include <QUrl>

#include "document.table.h"
#include "document_proto.table.h"

namespace Sarv {

namespace {

// The title element of an HTML document: its first one in tree order.
DOM::ElementImpl* titleElement(DOM::DocumentImpl& document)
{
    DOM::NodeImpl* root = document.documentElement();
    // The walk is bounded by root, and a document with no root element skips the loop and gives
    // null.
    for (DOM::NodeImpl* node = root; node; node = node->traverseNextNode(root)) {
        // The HTML test comes first because the local part of an id leaves the namespace out: an
        // element of another vocabulary that shares the local name must not match.
        if (node->isHTMLElement() && DOM::localNamePart(node->id()) == DOM::ID_TITLE)
            return static_cast<DOM::ElementImpl*>(node);
    }
    return nullptr;
}

// A title set by script is the title element's text, as the markup would have it: the element's children
// give way to the one text, and a document without a title element gets one in its head.
void writeTitleElement(DOM::DocumentImpl& document, const DOM::DOMString& title)
{
    // Other kinds of document keep the new title only in the document object; their tree is left
    // as it is.
    if (!document.isHTMLDocument())
        return;
    DOM::ElementImpl* element = titleElement(document);
    int code = 0;
    if (!element) {
        DOM::NodeImpl* root = document.documentElement();
        DOM::NodeImpl* head = root ? root->firstChild() : nullptr;
        // Only direct children of the root are tried. Without a root or a head the function
        // leaves, and the title again lives in the document object alone.
        while (head && !(head->isHTMLElement() && DOM::localNamePart(head->id()) == DOM::ID_HEAD))
            head = head->nextSibling();
        if (!head)
            return;
        element = document.createElement(DOM::DOMString("title"));
        if (!element)
            return;
        // The new element has no parent yet, so this hold is what frees it when the head refuses
        // it. Once it is appended, the head keeps it after the hold ends.
        const DOM::NodeRef hold(element);
        head->appendChild(element, code);
        if (code)
            return;
    }
    // Keeps the element alive until the function returns, even if changing its children makes the
    // tree let go of it.
    const DOM::NodeRef hold(element);
    // The first child is read afresh each round, since a removed child has no sibling to step on
    // to. A refused removal has to end the function: the same child would otherwise come back
    // forever.
    while (DOM::NodeImpl* child = element->firstChild()) {
        element->removeChild(child, code);
        if (code)
            return;
    }
    // An empty title leaves the element without children instead of giving it an empty text node.
    if (!title.isEmpty()) {
        const DOM::NodeRef text(new DOM::TextImpl(&document, title));
        element->appendChild(text.get(), code);
    }
}

} // namespace

// The second entry links to the parent class's record, so a document wrapper also counts as a
// DOMNode; the third is the table its names are looked up in.
const ClassInfo DOMDocument::info = {"Document", &DOMNode::info, &DOMDocumentTable, nullptr};
const ClassInfo DOMDocumentProto::info = {"DOMDocument", nullptr, &DOMDocumentProtoTable, nullptr};
const ClassInfo DocumentPseudoCtor::info = {"Document", nullptr, nullptr, nullptr};

namespace {

// A node that comes with one reference for the caller: wrapped, then the reference dropped.
JSValue adoptNode(ExecState* exec, DOM::NodeImpl* node)
{
    // The wrapper must exist before the caller's reference goes. Dropped first, that reference
    // could be the last one, and the node would be gone before it was wrapped.
    const JSValue result = getDOMNode(exec, node);
    if (node)
        node->deref();
    return result;
}

// A new, unreferenced list: the wrapper takes its own reference.
JSValue listValue(ExecState* exec, DOM::NodeListImpl* list)
{
    if (!list)
        return jsNull();
    // The count goes from 0 to 1 here, to 2 when the wrapper takes its reference, and back to 1 at
    // the deref, which leaves the wrapper as the owner. A list that nobody took would be freed by
    // that deref.
    list->ref();
    const JSValue result = wrapNodeList(exec, list);
    list->deref();
    return result;
}

// Holds a new script filter across the creation of its iterator or walker, so a refused creation frees it.
struct FilterHold {
    // A null filter is allowed and makes both the constructor and the destructor do nothing.
    explicit FilterHold(DOM::NodeFilterImpl* filter)
        : filter(filter)
    {
        if (filter)
            filter->ref();
    }
    ~FilterHold()
    {
        if (filter)
            filter->deref();
    }
    // A default copy would take no reference and still drop one when destroyed, so copying is
    // ruled out.
    FilterHold(const FilterHold&) = delete;
    FilterHold& operator=(const FilterHold&) = delete;
    DOM::NodeFilterImpl* const filter;
};

} // namespace

// ---- Document ----

DOMDocument::DOMDocument(ExecState* exec, DOM::DocumentImpl* document)
    : DOMNode(DOMDocumentProto::self(exec), document)
{
}

DOMDocument::DOMDocument(JSObject* prototype, DOM::DocumentImpl* document)
    : DOMNode(prototype, document)
{
}

// The cast holds because both constructors accept nothing but a DocumentImpl.
DOM::DocumentImpl* DOMDocument::document() const
{
    return static_cast<DOM::DocumentImpl*>(impl());
}

bool DOMDocument::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMDocument, DOMNode>(exec, &DOMDocumentTable, this, name, slot);
}

void DOMDocument::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // DOMNode sees the write only when this table did not take the name, so a single assignment is
    // not handled twice.
    if (!lookupPut<DOMDocument>(exec, name, value, attr, &DOMDocumentTable, this))
        DOMNode::put(exec, name, value, attr);
}

void DOMDocument::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    // The document's own names are added ahead of those of DOMNode.
    addTableNames(&DOMDocumentTable, names, mode);
    DOMNode::getOwnPropertyNames(exec, names, mode);
}

JSValue DOMDocument::getValueProperty(ExecState* exec, int token) const
{
    // The explicit this is needed: within its own initialiser, the name document already means the
    // local reference and hides the method.
    DOM::DocumentImpl& document = *this->document();
    switch (token) {
    case DocType:
        return getDOMNode(exec, document.doctype());
    case Implementation:
        return wrapDOMImplementation(exec, document.implementation());
    case DocumentElement:
        return getDOMNode(exec, document.documentElement());
    // The encoding is asked of the part, so a document that no part shows reads undefined.
    case CharacterSet: {
        OrvelPart* part = document.part();
        return part ? jsString(UString(part->encoding())) : jsUndefined();
    }
    // A shown document answers with its part's window object; one without a part still has a view,
    // which gets a plain view wrapper.
    case DefaultView:
        if (OrvelPart* part = document.part())
            return Window::retrieve(part);
        return wrapAbstractView(exec, document.defaultView());
    case StyleSheets:
        return wrapStyleSheetList(exec, document.styleSheets(), &document);
    case PreferredStylesheetSet: {
        const DOM::DOMString set = document.preferredStylesheetSet();
        return jsString(UString(set.isNull() ? DOM::DOMString("") : set));
    }
    case SelectedStylesheetSet:
        return jsString(UString(document.selectedStylesheetSet()));
    case ReadyState: {
        OrvelPart* part = document.part();
        if (!part)
            return jsUndefined();
        // The order of the tests decides the answer. A complete part wins even over a document
        // still marked as parsing; a document whose parsing has ended while its part is not
        // complete falls through both tests and reads "loaded".
        if (part->isComplete())
            return jsString(UString(QStringLiteral("complete")));
        if (document.parsing())
            return jsString(UString(QStringLiteral("loading")));
        return jsString(UString(QStringLiteral("loaded")));
    }
    case Async:
        return jsBoolean(document.async());
    case Title: {
        const DOM::DOMString title = document.title();
        return jsString(UString(title.isNull() ? DOM::DOMString("") : title));
    }
    }
    // Reached by tokens without a case above, such as those of the methods.
    return jsNull();
}

void DOMDocument::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    DOM::DocumentImpl& document = *this->document();
    // A token without a case, such as ReadyState, changes nothing and raises nothing.
    switch (token) {
    case SelectedStylesheetSet:
        document.setSelectedStylesheetSet(value.toString(exec).domString());
        break;
    case Async:
        document.setAsync(value.toBoolean(exec));
        break;
    case Title: {
        // The same text again changes nothing, so no caption update follows.
        const DOM::DOMString title = value.toString(exec).domString();
        // Qt treats a null and an empty string as equal, so putting an empty title on a document
        // that has none also counts as no change.
        if (title.string() != document.title().string()) {
            // The document object takes the title first, so it is kept even when writeTitleElement
            // returns early.
            document.setTitle(title);
            writeTitleElement(document, title);
        }
        break;
    }
    }
}

// A script reads what it loads, so the URL must be of the calling script's own origin as well as of the
// loading document's, which the document itself checks. Origins compare scheme, host and port; a page of
// an opaque origin (a file, data or about page) loads nothing, and a domain set by script widens nothing.
void DOMDocument::load(ExecState* exec, DOM::DocumentImpl& document, const QString& url)
{
    // The caller is the page whose script is running, which need not be the document being loaded
    // into. If its window, part or document is lacking, the call ends silently.
    Window* window = Window::retrieveActive(exec);
    OrvelPart* part = window ? window->part() : nullptr;
    DOM::DocumentImpl* caller = part ? part->xmlDocImpl() : nullptr;
    if (!caller)
        return;
    // Relative URLs resolve against the calling page: "data.xml" means the file beside that page,
    // wherever the loading document came from.
    const QString completed = caller->completeURL(url);
    const QUrl target(completed);
    // Both checks must pass. A refusal is only logged; the script gets undefined, just as it does
    // after a load that was started.
    if (!caller->origin()->mayLoad(target) || !caller->isURLAllowed(completed)) {
        qCWarning(orvelLoggingCategory) << "load() refused: not the calling page's origin:" << target.toDisplayString();
        return;
    }
    // The completed URL is handed over, not the script's text, so the document loads exactly what
    // was checked and does not resolve a relative URL against its own base.
    document.load(DOM::DOMString(completed));
}

JSValue DOMDocument::callMethod(ExecState* exec, DOMDocument* self, int token, const List& args, int& exceptionCode)
{
    DOM::DocumentImpl& document = *self->document();
    // The id is only looked up: it is read in place, with no copy of its text.
    if (token == GetElementById)
        return getDOMNode(exec, document.getElementById(BorrowedDOMString(exec, args[0])));
    // So is the kind of event asked for.
    if (token == CreateEvent)
        return wrapCreatedEvent(exec, document.createEvent(BorrowedDOMString(exec, args[0]), exceptionCode));
    // Done for each token still left, even for one like Abort that ignores it. Converting an
    // object can run the script's own toString, so that happens before any case below starts.
    const DOM::DOMString first = args[0].toString(exec).domString();
    // Later arguments are converted only by the cases that ask for them.
    auto string = [&](int i) { return args[i].toString(exec).domString(); };
    switch (token) {
    case CreateElement:
        return getDOMNode(exec, document.createElement(first, &exceptionCode));
    case CreateDocumentFragment:
        return getDOMNode(exec, document.createDocumentFragment());
    case CreateTextNode:
        return getDOMNode(exec, new DOM::TextImpl(&document, first));
    case CreateComment:
        return getDOMNode(exec, document.createComment(first));
    case CreateCDATASection:
        return getDOMNode(exec, document.createCDATASection(first, &exceptionCode));
    case CreateProcessingInstruction:
        return getDOMNode(exec, document.createProcessingInstruction(first, string(1)));
    case CreateAttribute:
        return getDOMNode(exec, document.createAttribute(first, &exceptionCode));
    case CreateEntityReference:
        return getDOMNode(exec, document.createEntityReference(first, &exceptionCode));
    case GetElementsByTagName:
        return listValue(exec, document.getElementsByTagName(first));
    case ImportNode:
        return getDOMNode(exec, document.importNode(toNode(args[0]), args[1].toBoolean(exec), &exceptionCode));
    case CreateElementNS:
        // The namespace is converted again from the raw argument because a script null has to stay
        // a null string here, while first would hold the text "null".
        return getDOMNode(
            exec, document.createElementNS(valueToStringWithNullCheck(exec, args[0]), string(1), &exceptionCode));
    case CreateAttributeNS:
        return getDOMNode(
            exec, document.createAttributeNS(valueToStringWithNullCheck(exec, args[0]), string(1), &exceptionCode));
    case GetElementsByTagNameNS:
        return listValue(exec, document.getElementsByTagNameNS(first, string(1)));
    case CreateRange:
        return wrapRange(exec, document.createRange());
    case CreateNodeIterator:
    case CreateTreeWalker: {
        DOM::NodeImpl* root = toNode(args[0]);
        // The conversion wraps modulo 2 to the 32nd: a script's -1 arrives as 4294967295, with all
        // 32 bits set.
        const unsigned long whatToShow = args[1].toUInt32(exec);
        // Must stay in scope until the creation below returns, since the raw pointer is passed on
        // from it.
        FilterHold filter(nodeFilterFromValue(args[2]));
        const bool expand = args[3].toBoolean(exec);
        if (token == CreateNodeIterator)
            return wrapNodeIterator(
                exec, document.createNodeIterator(root, whatToShow, filter.filter, expand, exceptionCode));
        return wrapTreeWalker(exec, document.createTreeWalker(root, whatToShow, filter.filter, expand, exceptionCode));
    }
    case GetOverrideStyle: {
        DOM::ElementImpl* element = toElement(args[0]);
        // An argument that is no element reads undefined, unlike the null given for a real
        // element.
        if (!element)
            return jsUndefined();
        // No override style exists, so this reads null.
        document.getOverrideStyle(element, string(1));
        return jsNull();
    }
    case Abort:
        document.abort();
        return jsUndefined();
    case Load:
        // The running script's exec goes along because load judges the caller, not only this
        // document.
        load(exec, document, first.string());
        return jsUndefined();
    case LoadXML:
        document.loadXML(first);
        return jsUndefined();
    case GetElementsByClassName:
        return listValue(exec, document.getElementsByClassName(first));
    case ExecCommand:
        return jsBoolean(document.execCommand(first, args[1].toBoolean(exec), string(2)));
    case QueryCommandEnabled:
        return jsBoolean(document.queryCommandEnabled(first));
    case QueryCommandIndeterm:
        return jsBoolean(document.queryCommandIndeterm(first));
    case QueryCommandState:
        return jsBoolean(document.queryCommandState(first));
    case QueryCommandSupported:
        return jsBoolean(document.queryCommandSupported(first));
    case QueryCommandValue: {
        const DOM::DOMString value = document.queryCommandValue(first);
        // Only a null value becomes false; an empty but non-null one stays a string.
        return value.isNull() ? jsBoolean(false) : jsString(UString(value));
    }
    case QuerySelector:
        // The node arrives with a reference that is the caller's to drop, unlike those of the
        // create calls, hence adoptNode.
        return adoptNode(exec, document.querySelector(first, exceptionCode));
    case QuerySelectorAll: {
        // This list already carries one reference for the caller, so listValue does not fit. The
        // count goes from 1 to 2 with the wrapper and back to 1 at the deref.
        DOM::StaticNodeListImpl* list = document.querySelectorAll(first, exceptionCode);
        if (!list)
            return jsNull();
        const JSValue result = wrapNodeList(exec, list);
        list->deref();
        return result;
    }
    case CreateExpression:
        return documentCreateExpression(exec, document, args, exceptionCode);
    case CreateNSResolver:
        return documentCreateNSResolver(exec, document, args);
    case Evaluate:
        return documentEvaluate(exec, document, args, exceptionCode);
    }
    return jsUndefined();
}

// ---- Prototype and constructor object ----

DOMDocumentProto::DOMDocumentProto(ExecState* exec)
    : DOMObject(JSValue(DOMNodeProto::self(exec)))
{
}

JSObject* DOMDocumentProto::self(ExecState* exec)
{
    // The name is built once and shared, while the object is looked up through exec, so each
    // global object gets a prototype of its own on first use.
    static const Identifier name = Identifier::hidden("DOMDocument.prototype");
    return cacheGlobalObject<DOMDocumentProto>(exec, name);
}

bool DOMDocumentProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // DOMMethod leads a call to DOMDocument::callMethod with the token from the table. Names not
    // found go on to DOMObject, and from there along the prototype chain to the DOMNode prototype.
    return getStaticFunctionSlot<DOMMethod<DOMDocument>, DOMObject>(exec, &DOMDocumentProtoTable, this, name, slot);
}

// Takes the same cached prototype that the wrappers use, so both lead a script to one object.
DocumentPseudoCtor::DocumentPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, DOMDocumentProto::self(exec))
{
}

JSObject* DocumentPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("Document.constructor");
    return cacheGlobalObject<DocumentPseudoCtor>(exec, name);
}

} // namespace Sarv
