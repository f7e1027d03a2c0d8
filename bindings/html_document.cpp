/*
 * Gives scripts the properties and methods of an HTML document, testing on property reads and
 * writes whether the calling script may reach it. A read picks a getter by precedence: named
 * elements, frames, fixed table names, stored properties, the shadowable table names, then the
 * general document class. The getter computes the value afterwards and so looks names up anew.
 * Writes to table names go through put to putValueProperty, other names to the base class, and
 * method calls arrive in callMethod. Lookup and nameGetter share the document's name cache, which
 * nameGetter also fills.
 */
#include "bindings/html_document.h"

#include "bindings/binding_conversions.h"
#include "bindings/dom_core_objects.h"
#include "bindings/dom_node_list.h"
#include "bindings/html_collection.h"
#include "bindings/location.h"
#include "bindings/script_interpreter.h"
#include "bindings/window.h"
#include "core/document_impl.h"
#include "core/element_mapping_cache.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "core/node_list_impl.h"
#include "core/ref_ptr.h"
#include "html/html_body_element_impl.h"
#include "html/html_collection_impl.h"
#include "html/html_document_impl.h"
#include "part/orvel_part.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"
#include "platform/sarv/property_slot.h"
#include "view/orvel_view.h"

#include "html_document.table.h"
#include "html_document_proto.table.h"

namespace Sarv {

const ClassInfo HTMLDocument::info = {"HTMLDocument", &DOMDocument::info, &HTMLDocumentTable, nullptr};
const ClassInfo HTMLDocumentProto::info = {"HTMLDocument", nullptr, &HTMLDocumentProtoTable, nullptr};
const ClassInfo HTMLDocumentPseudoCtor::info = {"HTMLDocument", nullptr, nullptr, nullptr};

namespace {

// Attributes are addressed by namespace and local name in one number; the ones used here are all
// in the empty namespace.
quint32 attributeId(quint16 localName)
{
    return DOM::makeCombinedId(DOM::emptyNamespace, localName);
}

// The body attribute behind each colour token, in token order from bgColor.
const quint16 s_colourAttributes[]
    = {DOM::ATTR_BGCOLOR, DOM::ATTR_TEXT, DOM::ATTR_ALINK, DOM::ID_LINK, DOM::ATTR_VLINK};

// A range test, so it depends on the order of the tokens: one inserted between BgColor and Frames
// becomes shadowable by its position alone.
bool isShadowable(int token)
{
    return token >= HTMLDocument::BgColor && token <= HTMLDocument::Frames;
}

JSValue collectionOf(ExecState* exec, DOM::HTMLCollectionImpl* collection, bool hide = false)
{
    // Holds the collection until its wrapper has taken a reference of its own; without this, one
    // that nobody else owns could not be passed on.
    const VirelBase::RefPtr<DOM::HTMLCollectionImpl> hold(collection);
    return getHTMLCollection(exec, collection, hide);
}

// Gives null for a document that is in no part, so callers must test the result.
Window* windowOf(DOM::DocumentImpl* document)
{
    OrvelPart* part = document->part();
    return part ? Window::retrieveWindow(part) : nullptr;
}

} // namespace

HTMLDocument::HTMLDocument(ExecState* exec, DOM::DocumentImpl* document)
    : DOMDocument(HTMLDocumentProto::self(exec), document)
{
}

bool HTMLDocument::isAccessible(ExecState* exec) const
{
    OrvelPart* part = document()->part();
    // A document that is not shown has no window to ask, so the decision is left to a separate
    // rule.
    if (!part)
        return mayAccessUnshownDocument(exec, document());
    Window* window = Window::retrieveWindow(part);
    // A shown document whose part has no window is refused, since the tests below all need one.
    if (!window)
        return false;
    ScriptInterpreter* calling = ScriptInterpreter::of(exec);
    // The window's own script (one frame record behind both) has the window's part by definition.
    if (calling && calling->frame() == window->frame())
        return true;
    OrvelPart* callingPart = calling ? calling->part() : nullptr;
    // Script of another frame record is admitted when it runs in the same part, and otherwise only
    // if the window's own rule accepts the calling part.
    return callingPart == window->part() || window->isSafeScript(callingPart);
}

bool HTMLDocument::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    if (!isAccessible(exec)) {
        // Answering true with undefined ends the lookup here. With false the search would go on to
        // the prototype chain and could still find something.
        slot.setUndefined(this);
        return true;
    }
    DOM::DocumentImpl* document = this->document();

    // Named items first: a form named cookie hides the cookie. Every read of the document comes here, so
    // the name is made a DOM string only when the document has named items at all.
    DOM::ElementMappingCache& namedElements = document->namedElements();
    DOM::DOMString key;
    DOM::ElementMappingCache::Record* record = nullptr;
    if (namedElements.size()) {
        key = DOM::DOMString(name.qstring());
        record = namedElements.get(key);
    }
    // A record only means that the name is known to the cache, not that its element counts as a
    // named item of the document, so that is tested next.
    if (record) {
        bool found = record->element
            && DOM::HTMLMappedNameCollectionImpl::matchesName(
                record->element, DOM::HTMLCollectionImpl::NamedItems, key);
        // The remembered element is the cheap test. When there is none or it does not qualify, a
        // temporary collection tells whether at least one element matches; if none does, the name
        // goes on to the frames and the table.
        if (!found) {
            const VirelBase::RefPtr<DOM::HTMLCollectionImpl> items(
                new DOM::HTMLMappedNameCollectionImpl(document, DOM::HTMLCollectionImpl::NamedItems, key));
            found = items->firstItem() != nullptr;
        }
        if (found) {
            slot.setCustom(this, &nameGetter);
            return true;
        }
    }
    if (OrvelPart* part = document->part()) {
        // Frames come before the table, so a frame named images hides document.images.
        if (part->findFrame(name.qstring())) {
            slot.setCustom(this, &frameNameGetter);
            return true;
        }
    }

    const HashEntry* entry = Lookup::findEntry(&HTMLDocumentTable, name);
    // Table names outside the shadowable range are settled here, before stored properties are
    // looked at, so a stored property cannot hide them.
    if (entry && !isShadowable(entry->value)) {
        slot.setStaticEntry(this, entry, &valueGetter);
        return true;
    }
    // Plain properties stored by script win over the colours and the other shadowable names.
    int attributes = 0;
    // Just the presence of a stored property matters here; the attributes are not used. The plain
    // object lookup is called directly so that no table of the base classes gets in between.
    if (getDirectAttributes(name, attributes))
        return JSObject::getOwnPropertySlot(exec, name, slot);
    if (entry) {
        slot.setStaticEntry(this, entry, &valueGetter);
        return true;
    }
    return DOMDocument::getOwnPropertySlot(exec, name, slot);
}

JSValue HTMLDocument::valueGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    return static_cast<HTMLDocument*>(slot.slotBase())->getValueProperty(exec, slot.staticEntry()->value);
}

JSValue HTMLDocument::nameGetter(ExecState* exec, JSObject*, const Identifier& name, const PropertySlot& slot)
{
    auto* self = static_cast<HTMLDocument*>(slot.slotBase());
    DOM::DocumentImpl* document = self->document();
    const DOM::DOMString key(name.qstring());
    DOM::ElementMappingCache::Record* record = document->namedElements().get(key);
    // The quick way: an element remembered for this name is returned without building a
    // collection.
    if (record && record->element)
        return getDOMNode(exec, record->element);
    DOM::HTMLCollectionImpl* items
        = new DOM::HTMLMappedNameCollectionImpl(document, DOM::HTMLCollectionImpl::NamedItems, key);
    // The new collection has no other owner yet. This reference frees it on return unless a
    // wrapper has taken one as well.
    const VirelBase::RefPtr<DOM::HTMLCollectionImpl> hold(items);
    // Remembering needs a record to write to and exactly one match. With two forms named login
    // nothing is stored and the script gets a collection of both.
    if (record && items->length() == 1) {
        // One match: kept in the name cache, so the next read needs no collection.
        record->element = static_cast<DOM::ElementImpl*>(items->firstItem());
        return getDOMNode(exec, record->element);
    }
    return getHTMLCollection(exec, items);
}

JSValue HTMLDocument::frameNameGetter(ExecState*, JSObject*, const Identifier& name, const PropertySlot& slot)
{
    OrvelPart* part = static_cast<HTMLDocument*>(slot.slotBase())->document()->part();
    // The frame is looked up again because it may have gone since the slot was filled; the answer
    // is then undefined.
    OrvelPart* frame = part ? part->findFrame(name.qstring()) : nullptr;
    return frame ? Window::retrieve(frame) : jsUndefined();
}

void HTMLDocument::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // A refused write is dropped without an exception, as is a write to a read-only table name
    // below.
    if (!isAccessible(exec))
        return;
    const HashEntry* entry = Lookup::findEntry(&HTMLDocumentTable, name);
    if (!entry) {
        DOMDocument::put(exec, name, value, attr);
        return;
    }
    if (!(entry->attr & ReadOnly))
        putValueProperty(exec, entry->value, value, attr);
}

JSValue HTMLDocument::getValueProperty(ExecState* exec, int token) const
{
    DOM::DocumentImpl& document = *this->document();
    // Null when the implementation is not an HTML document. The texts that depend on it are then
    // empty, the collections undefined, and the active element is the body.
    auto* html = dynamic_cast<DOM::HTMLDocumentImpl*>(&document);
    DOM::ElementImpl* body = document.body();
    switch (token) {
    case Referrer:
        return jsString(UString(html ? html->referrer() : DOM::DOMString("")));
    case Domain:
        return jsString(UString(document.domain()));
    case URL:
        return jsString(UString(document.url().toString()));
    case Body:
        return getDOMNode(exec, body);
    case Location: {
        Window* window = windowOf(&document);
        Sarv::Location* location = window ? window->location() : nullptr;
        return location ? JSValue(location) : jsUndefined();
    }
    case Cookie:
        return jsString(UString(html ? html->cookie() : DOM::DOMString("")));
    case Images:
        return html ? collectionOf(exec, html->images()) : jsUndefined();
    case Applets:
        return html ? collectionOf(exec, html->applets()) : jsUndefined();
    case Links:
        return html ? collectionOf(exec, html->links()) : jsUndefined();
    case Forms:
        return html ? collectionOf(exec, html->forms()) : jsUndefined();
    case Layers:
    case All:
        // Both are hidden from scripts as HTML bindings hide them: layers always, all outside the
        // compatibility mode of the other engine family, where a hidden collection would still be a
        // true object.
        if (token == Layers || exec->interpreter()->compatibilityMode() != 1 || !html)
            return jsUndefined();
        return collectionOf(exec, html->all());
    case Anchors:
        return html ? collectionOf(exec, html->anchors()) : jsUndefined();
    case Scripts:
        return html ? collectionOf(exec, html->scripts()) : jsUndefined();
    case BgColor:
    case FgColor:
    case AlinkColor:
    case LinkColor:
    case VlinkColor:
        // The distance from BgColor is the index into the attribute table: LinkColor is three
        // places on and reads ID_LINK. Without a body the colour is an empty string, whereas dir
        // is undefined.
        return jsString(
            UString(body ? body->getAttribute(attributeId(s_colourAttributes[token - BgColor])) : DOM::DOMString("")));
    case LastModified:
        return jsString(UString(html ? html->lastModified() : DOM::DOMString("")));
    case Height:
    case Width: {
        // Width and height are those of the view's contents; a document without a view reports 0.
        OrvelView* view = document.view();
        return jsNumber(view ? double(token == Height ? view->contentsHeight() : view->contentsWidth()) : 0.0);
    }
    case Dir:
        return body ? jsString(UString(body->getAttribute(attributeId(DOM::ID_DIR)))) : jsUndefined();
    case Frames: {
        OrvelPart* part = document.part();
        // The value is the document's own window object, which stands for the list of its frames.
        return part && Window::retrieveWindow(part) ? Window::retrieve(part) : jsUndefined();
    }
    case CompatMode:
        // Only parse mode 1 reports BackCompat; every other mode reports CSS1Compat.
        return jsString(
            UString(document.parseMode() == 1 ? QStringLiteral("BackCompat") : QStringLiteral("CSS1Compat")));
    case DesignMode:
        return jsString(UString(document.designMode() ? QStringLiteral("on") : QStringLiteral("off")));
    case ActiveElement:
        return getDOMNode(exec, html ? html->activeElement() : body);
    }
    return jsUndefined();
}

void HTMLDocument::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    DOM::DocumentImpl& document = *this->document();
    auto* html = dynamic_cast<DOM::HTMLDocumentImpl*>(&document);
    // The conversion comes first for every token because it can run script and throw; nothing has
    // been changed by then.
    const DOM::DOMString text(value.toString(exec).domString());
    if (exec->hadException())
        return;
    int exceptionCode = 0;
    // Read after the conversion, since script run by it may have replaced the body.
    DOM::ElementImpl* body = document.body();
    // Colour and dir writes need a real body element, while reads take whatever body() returns.
    // The mask compares the local-name half of the id, and the cast then confirms the class.
    auto* bodyElement
        = body && (body->id() & 0xffff) == DOM::ID_BODY ? dynamic_cast<DOM::HTMLBodyElementImpl*>(body) : nullptr;
    switch (token) {
    case Domain:
        // The document refuses addresses, single labels and public suffixes itself.
        document.setDomain(text);
        break;
    case Body: {
        // Uses the value itself, not its text. Anything but an HTML element is ignored without an
        // exception, and the element test must come before the cast.
        DOM::NodeImpl* node = toNode(value);
        if (html && node && node->isElementNode() && static_cast<DOM::ElementImpl*>(node)->isHTMLElement())
            html->setBody(static_cast<DOM::ElementImpl*>(node), exceptionCode);
        break;
    }
    case Location:
        // Assigning to location navigates the window instead of storing a value; without a window
        // nothing happens.
        if (Window* window = windowOf(&document))
            window->goURL(exec, text.string(), false);
        break;
    case Cookie:
        // The document refuses texts that could break out of their header line.
        if (html)
            html->setCookie(text);
        break;
    case DesignMode:
        // "on" in any letter case switches design mode on, and every other text, "true" included,
        // switches it off.
        document.setDesignMode(text.string().toLower() == QLatin1String("on"));
        break;
    case BgColor:
    case FgColor:
    case AlinkColor:
    case LinkColor:
    case VlinkColor:
        // Writing the value already present is skipped, so setting bgColor to "red" twice changes
        // the element once.
        if (bodyElement && bodyElement->getAttribute(attributeId(s_colourAttributes[token - BgColor])) != text) {
            switch (token) {
            case BgColor:
                bodyElement->setBgColor(text);
                break;
            case FgColor:
                bodyElement->setText(text);
                break;
            case AlinkColor:
                bodyElement->setALink(text);
                break;
            case LinkColor:
                bodyElement->setLink(text);
                break;
            // This can only be VlinkColor, as the outer labels let just the five colour tokens in.
            default:
                bodyElement->setVLink(text);
                break;
            }
        }
        break;
    case Dir:
        if (bodyElement)
            bodyElement->setAttributeById(attributeId(DOM::ID_DIR), text);
        break;
    default:
        break;
    }
    // Only the body case can have set the code; after the other cases it is still zero.
    raiseDOMException(exec, exceptionCode);
}

JSValue HTMLDocument::callMethod(ExecState* exec, HTMLDocument* self, int token, const List& args, int&)
{
    DOM::DocumentImpl& document = *self->document();
    // Opening, writing or closing can run page script that drops other references to the document,
    // so one is kept until the method returns.
    const VirelBase::RefPtr<DOM::DocumentImpl> hold(&document);
    switch (token) {
    case Open:
        // With a URL, a name and features this is window.open: the document itself stays as it is.
        if (args.size() >= 3) {
            Window* window = windowOf(&document);
            return window ? window->openWindow(exec, args) : jsUndefined();
        }
        document.open(true);
        return jsUndefined();
    case Close:
        document.close();
        return jsUndefined();
    case Write:
    case WriteLn: {
        QString text;
        // The arguments are joined without a separator: write("a", 1) writes "a1". They are all
        // converted before anything is written, so an exception in a later one leaves the document
        // untouched.
        for (int i = 0; i < args.size(); ++i) {
            text += args[i].toString(exec).qstring();
            if (exec->hadException())
                return jsUndefined();
        }
        if (token == WriteLn)
            text += QLatin1Char('\n');
        // Asked with the full length, the line end of writeln included. A refusal drops the whole
        // text, and the script sees undefined just as after a successful write.
        if (!admitPageText(exec, text.size()))
            return jsUndefined();
        document.write(text);
        return jsUndefined();
    }
    case GetElementsByName: {
        auto* html = dynamic_cast<DOM::HTMLDocumentImpl*>(&document);
        const DOM::DOMString name(args[0].toString(exec).domString());
        // The exception is tested before the search, so a failed conversion never looks up a wrong
        // name.
        if (exec->hadException() || !html)
            return jsUndefined();
        DOM::NodeListImpl* list = html->getElementsByName(name);
        // Keeps the list alive until wrapNodeList is done with it.
        const VirelBase::RefPtr<DOM::NodeListImpl> holdList(list);
        return wrapNodeList(exec, list);
    }
    case GetSelection: {
        OrvelPart* part = document.part();
        // The result is the selected text as a plain string, not a selection object.
        return part ? jsString(UString(part->selectedText())) : jsUndefined();
    }
    default:
        // clear, captureEvents and releaseEvents do nothing.
        return jsUndefined();
    }
}

// Chained to the general document prototype, so methods not in the table here are found there.
HTMLDocumentProto::HTMLDocumentProto(ExecState* exec)
    : DOMObject(JSValue(DOMDocumentProto::self(exec)))
{
}

JSObject* HTMLDocumentProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("HTMLDocument.prototype");
    return cacheGlobalObject<HTMLDocumentProto>(exec, name);
}

bool HTMLDocumentProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Methods come from the static table, and the plain DOM object lookup answers for other names.
    return getStaticFunctionSlot<HTMLDocFunction, DOMObject>(exec, &HTMLDocumentProtoTable, this, name, slot);
}

// Receives the same prototype object that the HTMLDocument wrappers use, so properties that script
// adds to it show up on documents of this interpreter.
HTMLDocumentPseudoCtor::HTMLDocumentPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, HTMLDocumentProto::self(exec))
{
}

JSObject* HTMLDocumentPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("HTMLDocument.constructor");
    return cacheGlobalObject<HTMLDocumentPseudoCtor>(exec, name);
}

} // namespace Sarv
