#include "bindings/html_element.h"

#include "bindings/html_collection.h"
#include "bindings/html_element_prototypes.h"
#include "bindings/html_form_elements.h"
#include "bindings/html_frame_object_elements.h"
#include "bindings/html_link_image_elements.h"
#include "bindings/html_select_collection.h"
#include "bindings/html_structure_elements.h"
#include "bindings/html_table_elements.h"
#include "bindings/js_event_listener.h"
#include "bindings/scriptable_extension_property.h"
#include "bindings/window.h"
#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_generic_form_element_impl.h"
#include "forms/html_select_element_impl.h"
#include "html/html_collection_impl.h"
#include "html/html_element_impl.h"
#include "part/orvel_part.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/function.h"
#include "platform/sarv/list.h"
#include "platform/sarv/lookup.h"
#include "settings/orvel_logging.h"

#include <QHash>

#include <cmath>
#include <limits>

#include "html_attribute_bindings.h"
#include "html_element.table.h"

namespace Sarv {

const ClassInfo HTMLElement::info = {"HTMLElement", &DOMElement::info, &HTMLElementTable, nullptr};

namespace {

// The kinds' own properties and methods, each group answering false for a token that is not its kinds'.
struct KindCode {
    bool (*get)(ExecState*, const HTMLElement&, int, JSValue&);
    bool (*put)(ExecState*, HTMLElement&, int, const JSValue&);
    bool (*call)(ExecState*, HTMLElement&, int, const List&, JSValue&, int&);
};

const KindCode s_kindCode[] = {
    {getFormControlProperty, putFormControlProperty, callFormControlMethod},
    {getStructureElementProperty, putStructureElementProperty, callStructureElementMethod},
    {getLinkImageProperty, putLinkImageProperty, callLinkImageMethod},
    {getTablePartProperty, putTablePartProperty, callTablePartMethod},
    {getFrameObjectProperty, putFrameObjectProperty, callFrameObjectMethod},
};

// A number as the 32-bit integer a setter takes: toward zero, saturating, NaN as 0.
qint32 saturatedInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(value);
}

bool isArrayIndex(const Identifier& name, unsigned& index)
{
    bool ok = false;
    index = name.toStrictUInt32(&ok);
    return ok && index != 0xFFFFFFFFu;
}

// A collection made here, handed to the wrapper cache, its own reference dropped again.
JSValue collectionValue(ExecState* exec, DOM::HTMLCollectionImpl* collection)
{
    collection->ref();
    const JSValue result = getHTMLCollection(exec, collection);
    collection->deref();
    return result;
}

// A new options wrapper over a new options collection of the select.
JSValue selectOptionsValue(ExecState* exec, DOM::HTMLSelectElementImpl* select)
{
    DOM::HTMLCollectionImpl* options = select->options();
    if (!options)
        return jsNull();
    options->ref();
    const JSValue result = getSelectHTMLCollection(exec, options, select);
    options->deref();
    return result;
}

// The form controls of a form matching name, as HTMLCollection::getNamedItems gives them.
JSValue formNamedItems(ExecState* exec, DOM::HTMLFormElementImpl* form, const Identifier& name)
{
    DOM::HTMLCollectionImpl* controls = form->elements();
    controls->ref();
    const JSValue result = HTMLCollection::namedItemsOf(exec, controls, name);
    controls->deref();
    return result;
}

bool embedsComponent(unsigned tag)
{
    return tag == DOM::ID_APPLET || tag == DOM::ID_EMBED || tag == DOM::ID_OBJECT;
}

// The scriptable extension of the component an applet, embed or object element shows; null without one.
Vessa::ScriptableExtension* componentExtension(DOM::ElementImpl& element)
{
    DOM::DocumentImpl* document = element.document();
    OrvelPart* part = document ? document->part() : nullptr;
    return part ? part->scriptableExtension(&element) : nullptr;
}

} // namespace

// ---- Records, lookup and writes ----

HTMLElement::HTMLElement(ExecState* exec, DOM::HTMLElementImpl* element)
    : DOMElement(htmlElementKindPrototype(exec, htmlElementKindForTag(element->id() & 0xffff)), element)
{
}

DOM::HTMLElementImpl* HTMLElement::htmlElement() const
{
    return static_cast<DOM::HTMLElementImpl*>(element());
}

unsigned HTMLElement::tagId() const
{
    return element()->id() & 0xffff;
}

const ClassInfo* HTMLElement::classInfoForTag(unsigned tagId)
{
    return htmlElementKindInfo(htmlElementKindForTag(tagId));
}

const ClassInfo* HTMLElement::classInfo() const
{
    return classInfoForTag(tagId());
}

const AttributeBinding* HTMLElement::attributeBinding(int token)
{
    static const QHash<int, const AttributeBinding*> bindings = [] {
        QHash<int, const AttributeBinding*> hash;
        for (const AttributeBinding* record = htmlAttributeBindings; record->elementId; ++record)
            hash.insert(int(record->token), record);
        return hash;
    }();
    return bindings.value(token, nullptr);
}

bool HTMLElement::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    DOM::ElementImpl& element = *this->element();
    const unsigned tag = tagId();

    if (embedsComponent(tag)) {
        if (Vessa::ScriptableExtension* extension = componentExtension(element)) {
            if (getScriptableExtensionProperty(exec, extension, name, slot))
                return true;
        }
    }

    unsigned index = 0;
    if (tag == DOM::ID_FORM) {
        if (isArrayIndex(name, index)) {
            slot.setCustomIndex(this, index, &indexSlotGetter);
            return true;
        }
        auto* form = static_cast<DOM::HTMLFormElementImpl*>(&element);
        if (!formNamedItems(exec, form, name).isUndefined()) {
            slot.setCustom(this, &formNamedItemGetter);
            return true;
        }
        if (DOM::HTMLGenericFormElementImpl* control = form->controlByPastName(DOM::DOMString(name.qstring()))) {
            slot.setValueSlot(this, getDOMNode(exec, control));
            return true;
        }
    } else if (tag == DOM::ID_SELECT && isArrayIndex(name, index)) {
        slot.setCustomIndex(this, index, &indexSlotGetter);
        return true;
    }

    // The kind's table, then the HTMLElement table (the same one for a plain HTML element). The kind's
    // record comes from the tag already read: every property read of an element passes here.
    const ClassInfo* kind = classInfoForTag(tag);
    const HashTable* kindTable = kind == &info ? nullptr : kind->propHashTable;
    const HashTable* tables[] = {kindTable, &HTMLElementTable};
    for (const HashTable* table : tables) {
        const HashEntry* entry = table ? Lookup::findEntry(table, name) : nullptr;
        if (!entry)
            continue;
        if (entry->attr & Function)
            slot.setStaticEntry(this, entry, &methodObjectGetter<HTMLElementFunction>);
        else
            slot.setStaticEntry(this, entry, &valueGetter);
        return true;
    }
    return DOMElement::getOwnPropertySlot(exec, name, slot);
}

JSValue HTMLElement::valueGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    return static_cast<HTMLElement*>(slot.slotBase())->getValueProperty(exec, slot.staticEntry()->value);
}

JSValue HTMLElement::indexSlotGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    return static_cast<HTMLElement*>(slot.slotBase())->indexGetter(exec, slot.index());
}

JSValue HTMLElement::formNamedItemGetter(ExecState* exec, JSObject*, const Identifier& name, const PropertySlot& slot)
{
    auto* form = static_cast<DOM::HTMLFormElementImpl*>(static_cast<HTMLElement*>(slot.slotBase())->element());
    const JSValue result = formNamedItems(exec, form, name);
    // A single control found by name stays reachable under its id and name of now, after either changes.
    DOM::NodeImpl* node = toNode(result);
    if (node && node->isGenericFormElement())
        form->rememberPastNames(static_cast<DOM::HTMLGenericFormElementImpl*>(node));
    return result;
}

JSValue HTMLElement::indexGetter(ExecState* exec, unsigned index) const
{
    DOM::HTMLCollectionImpl* collection = nullptr;
    switch (tagId()) {
    case DOM::ID_FORM:
        collection = static_cast<DOM::HTMLFormElementImpl*>(element())->elements();
        break;
    case DOM::ID_SELECT:
        collection = static_cast<DOM::HTMLSelectElementImpl*>(element())->options();
        break;
    default:
        return jsUndefined();
    }
    if (!collection)
        return jsNull();
    collection->ref();
    const JSValue result = getDOMNode(exec, collection->item(index));
    collection->deref();
    return result;
}

void HTMLElement::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    DOM::ElementImpl& element = *this->element();
    const unsigned tag = tagId();

    if (embedsComponent(tag)) {
        if (Vessa::ScriptableExtension* extension = componentExtension(element)) {
            if (putScriptableExtensionProperty(exec, extension, name, value))
                return;
        }
    }

    if (tag == DOM::ID_SELECT) {
        bool ok = false;
        name.qstring().toUInt(&ok, 10);
        if (ok) {
            // An option set at an index is the options collection's write.
            const JSValue wrapper = selectOptionsValue(exec, static_cast<DOM::HTMLSelectElementImpl*>(&element));
            if (JSObject* object = wrapper.getObject())
                object->put(exec, name, value, attr);
            return;
        }
    }

    const ClassInfo* kind = classInfoForTag(tag);
    const HashTable* kindTable = kind == &info ? nullptr : kind->propHashTable;
    if (kindTable) {
        if (const HashEntry* entry = Lookup::findEntry(kindTable, name)) {
            if (entry->attr & Function) {
                JSObject::put(exec, name, value, attr);
                return;
            }
            if (!(entry->attr & ReadOnly)) {
                putValueProperty(exec, entry->value, value, attr);
                return;
            }
        }
    }
    if (const HashEntry* entry = Lookup::findEntry(&HTMLElementTable, name)) {
        if (entry->attr & Function)
            JSObject::put(exec, name, value, attr);
        else if (!(entry->attr & ReadOnly))
            putValueProperty(exec, entry->value, value, attr);
        return;
    }
    DOMNode::put(exec, name, value, attr);
}

// ---- Values ----

JSValue HTMLElement::getValueProperty(ExecState* exec, int token) const
{
    JSValue bound;
    if (getBoundProperty(exec, token, bound))
        return bound;

    for (const KindCode& kind : s_kindCode) {
        if (kind.get(exec, *this, token, bound))
            return bound;
    }

    DOM::HTMLElementImpl& element = *htmlElement();
    switch (token) {
    case InnerHTML:
        return jsString(UString(element.innerHTML()));
    case InnerText:
        return jsString(UString(element.innerText()));
    case Document:
        return getDOMNode(exec, element.document());
    case ContentEditable:
        return jsString(UString(element.contentEditable()));
    case IsContentEditable:
        return jsBoolean(element.isContentEditable());
    case All: {
        // Only the compatibility mode of the other engine family offers the collection. A hidden
        // collection would still be a true object in script, so where it is hidden it reads undefined:
        // feature tests for it then take the standard path.
        if (exec->interpreter()->compatibilityMode() != 1)
            return jsUndefined();
        return collectionValue(exec, new DOM::HTMLCollectionImpl(&element, DOM::HTMLCollectionImpl::AllElements));
    }
    case TabIndex:
        return jsNumber(double(element.tabIndex()));
    }
    if (orvelLoggingCategory().isCriticalEnabled())
        qCCritical(orvelLoggingCategory).nospace() << "HTMLElement::getValueProperty unhandled token " << token;
    return jsUndefined();
}

void HTMLElement::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    if (putBoundProperty(exec, token, value))
        return;
    for (const KindCode& kind : s_kindCode) {
        if (kind.put(exec, *this, token, value))
            return;
    }
    const DOM::DOMString text = value.isNull() ? DOM::DOMString() : value.toString(exec).domString();
    if (exec->hadException())
        return;
    int exceptionCode = 0;
    DOM::HTMLElementImpl& element = *htmlElement();
    switch (token) {
    case InnerHTML:
        element.setInnerHTML(text, exceptionCode);
        break;
    case InnerText:
        element.setInnerText(text, exceptionCode);
        break;
    case ContentEditable:
        element.setContentEditable(text);
        break;
    case TabIndex:
        element.setTabIndex(short(saturatedInt32(value.toInteger(exec))));
        break;
    default:
        break;
    }
    raiseDOMException(exec, exceptionCode);
}

bool HTMLElement::getBoundProperty(ExecState* exec, int token, JSValue& result) const
{
    const AttributeBinding* binding = attributeBinding(token);
    if (!binding)
        return false;
    DOM::ElementImpl& element = *this->element();
    switch (binding->kind & ~AttributeBinding::ReadOnlyBinding) {
    case AttributeBinding::String:
        result = jsString(UString(element.getAttribute(binding->attributeId)));
        return true;
    case AttributeBinding::StringOrNull:
        result = jsStringOrNull(element.getAttribute(binding->attributeId));
        return true;
    case AttributeBinding::Boolean:
        result = jsBoolean(!element.getAttribute(binding->attributeId).isNull());
        return true;
    case AttributeBinding::Integer:
        result = jsNumber(double(element.getAttribute(binding->attributeId).toInt()));
        return true;
    case AttributeBinding::Url:
        result = jsString(UString(completeUrlAttribute(binding->attributeId)));
        return true;
    case AttributeBinding::Reserved:
        result = jsString(UString(QString()));
        return true;
    case AttributeBinding::Collection:
        result = collectionValue(exec, new DOM::HTMLCollectionImpl(&element, int(binding->attributeId)));
        return true;
    }
    return false;
}

bool HTMLElement::putBoundProperty(ExecState* exec, int token, const JSValue& value)
{
    const AttributeBinding* binding = attributeBinding(token);
    if (!binding || (binding->kind & AttributeBinding::ReadOnlyBinding))
        return false;
    if (binding->kind == AttributeBinding::Collection)
        return false;
    const DOM::DOMString text = value.isNull() ? DOM::DOMString() : value.toString(exec).domString();
    if (exec->hadException())
        return true;
    DOM::ElementImpl& element = *this->element();
    switch (binding->kind) {
    case AttributeBinding::Boolean:
        element.setAttributeById(binding->attributeId, value.toBoolean(exec) ? DOM::DOMString("") : DOM::DOMString());
        return true;
    case AttributeBinding::Integer:
        // The decimal integer: an exponent form would read back as another number.
        element.setAttributeById(binding->attributeId,
            value.isNull() ? DOM::DOMString() : DOM::DOMString(QString::number(saturatedInt32(value.toInteger(exec)))));
        return true;
    case AttributeBinding::Reserved:
        return true;
    case AttributeBinding::String:
    case AttributeBinding::StringOrNull:
    case AttributeBinding::Url:
        element.setAttributeById(binding->attributeId, text);
        return true;
    }
    return false;
}

DOM::DOMString HTMLElement::completeUrlAttribute(quint32 attributeId) const
{
    const DOM::DOMString value = element()->getAttribute(attributeId);
    if (value.isNull())
        return DOM::DOMString();
    DOM::DocumentImpl* document = element()->document();
    const QString trimmed = value.string().trimmed();
    return DOM::DOMString(document ? document->completeURL(trimmed) : trimmed);
}

// ---- String form, handler scope, window handlers ----

UString HTMLElement::toString(ExecState* exec) const
{
    DOM::ElementImpl& element = *this->element();
    const unsigned tag = tagId();
    if (tag == DOM::ID_A)
        return UString(completeUrlAttribute(DOM::makeCombinedId(DOM::emptyNamespace, DOM::ATTR_HREF)).string());
    if (tag == DOM::ID_IMG) {
        const DOM::DOMString alt = element.getAttribute(DOM::makeCombinedId(DOM::emptyNamespace, DOM::ATTR_ALT));
        if (!alt.isEmpty())
            return UString(alt.string() + QLatin1Char(' ') + DOMElement::toString(exec).qstring());
    }
    return DOMElement::toString(exec);
}

DOM::HTMLFormElementImpl* HTMLElement::handlerScopeForm() const
{
    DOM::ElementImpl* element = this->element();
    switch (tagId()) {
    case DOM::ID_FIELDSET:
    case DOM::ID_INPUT:
    case DOM::ID_ISINDEX:
    case DOM::ID_LABEL:
    case DOM::ID_LEGEND:
    case DOM::ID_OPTION:
    case DOM::ID_SELECT:
    case DOM::ID_TEXTAREA:
        if (element->isGenericFormElement()) {
            if (DOM::HTMLFormElementImpl* form = static_cast<DOM::HTMLGenericFormElementImpl*>(element)->form())
                return form;
        }
        break;
    case DOM::ID_OBJECT:
        // An object element keeps no form of its own; the ancestor walk below answers for it.
        break;
    default:
        break;
    }
    for (DOM::NodeImpl* node = element->parentNode(); node; node = node->parentNode()) {
        if (node->isElementNode() && static_cast<DOM::ElementImpl*>(node)->isHTMLElement()
            && (node->id() & 0xffff) == DOM::ID_FORM)
            return static_cast<DOM::HTMLFormElementImpl*>(node);
    }
    return nullptr;
}

void HTMLElement::extendHandlerScope(ExecState* exec, ScopeChain& scope) const
{
    DOM::ElementImpl* element = this->element();
    if (JSObject* document = getDOMNode(exec, element->document()).getObject())
        scope.push(document);
    if (DOM::HTMLFormElementImpl* form = handlerScopeForm()) {
        if (JSObject* formWrapper = getDOMNode(exec, form).getObject())
            scope.push(formWrapper);
    }
    scope.push(const_cast<HTMLElement*>(this));
}

JSValue HTMLElement::getWindowEventHandler(ExecState* exec, unsigned eventId) const
{
    DOM::DocumentImpl* document = element()->document();
    OrvelPart* part = document ? document->part() : nullptr;
    Window* window = part ? Window::retrieveWindow(part) : nullptr;
    if (!window)
        return jsNull();
    if (!window->isSafeScript(exec))
        return jsUndefined();
    DOM::EventListener* listener = document->windowEventListener(quint16(eventId));
    auto* scriptListener = dynamic_cast<JSEventListener*>(listener);
    if (!scriptListener)
        return jsNull();
    const JSValue function = scriptListener->functionObject();
    return function.isObject() ? function : jsNull();
}

void HTMLElement::putWindowEventHandler(ExecState* exec, unsigned eventId, const JSValue& value)
{
    DOM::DocumentImpl* document = element()->document();
    OrvelPart* part = document ? document->part() : nullptr;
    Window* window = part ? Window::retrieveWindow(part) : nullptr;
    if (!window)
        return;
    // The window's own write: a script that may not read the window's handlers may not set them either.
    window->setWindowEventHandler(exec, quint16(eventId), value);
}

// ---- Methods ----

HTMLElementFunction::HTMLElementFunction(ExecState* exec, const Identifier& name, int token, int params)
    : DOMFunction(exec, name, token, params)
{
}

namespace {

bool tableHasMethod(const HashTable* table, int token)
{
    if (!table)
        return false;
    for (int i = 0; i < table->size; ++i) {
        const HashEntry& entry = table->entries[i];
        if (entry.key && (entry.attr & Function) && entry.value == token)
            return true;
    }
    return false;
}

// The first element kind whose prototype has the method, for the type error of a call on another kind.
const ClassInfo* kindWithMethod(int token)
{
    for (int kind = 0; kind < HTMLElementKindCount; ++kind) {
        if (tableHasMethod(htmlElementKindMethods(HTMLElementKind(kind)), token))
            return htmlElementKindInfo(HTMLElementKind(kind));
    }
    return &HTMLElement::info;
}

} // namespace

JSValue HTMLElementFunction::callAsFunction(ExecState* exec, JSObject* thisObj, const List& args)
{
    if (!checkThisObject(exec, thisObj, &HTMLElement::info))
        return exec->exception();
    auto* self = static_cast<HTMLElement*>(thisObj);
    // A kind's method taken to an element of another kind (a form's submit called on a div) is refused as
    // a call on anything but an element is.
    if (!tableHasMethod(htmlElementKindMethods(HTMLElementKind::HTMLElement), token())
        && !tableHasMethod(htmlElementKindMethods(htmlElementKindForTag(self->element()->id() & 0xffff)), token())
        && !checkThisObject(exec, thisObj, kindWithMethod(token())))
        return exec->exception();
    int exceptionCode = 0;
    JSValue result = jsUndefined();
    if (token() == HTMLElement::ScrollIntoView) {
        self->element()->scrollIntoView(args.size() == 0 || args[0].toBoolean(exec));
    } else {
        for (const KindCode& kind : s_kindCode) {
            if (kind.call(exec, *self, token(), args, result, exceptionCode))
                break;
        }
    }
    raiseDOMException(exec, exceptionCode);
    return result;
}

} // namespace Sarv
