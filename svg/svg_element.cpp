/*
 * Gives SVG elements their common handling of attributes, load events, renderers and ancestor
 * lookup. A parsed attribute enters at handleAttribute() and goes to parseSVGAttribute(), which
 * subclasses override and call for what they do not know themselves; a changed one reaches
 * handleSVGAttributeChange() through attributeIdChanged(). Event-handler attributes become
 * listeners through the document's support object, and sendLoadEvent() looks for such listeners
 * before it dispatches anything.
 */
#include "svg/svg_element.h"

#include "core/document_impl.h"
#include "core/dom_implementation_impl.h"
#include "core/event_name_ref.h"
#include "core/event_target_impl.h"
#include "core/named_attr_map_impl.h"
#include "core/node_ref.h"
#include "css/css_style_declaration_impl.h"
#include "svg/svg_base_value_store.h"
#include "svg/svg_document_support.h"
#include "svg/svg_names.h"

namespace Virel {

namespace {

// Combined ids hold the namespace in the upper 16 bits and the local name in the lower: namespace
// 2 with name 5 would give 0x20005. They are constants so that they can serve as case labels.
constexpr quint32 onclickAttributeId = (quint32(DOM::emptyNamespace) << 16) | DOM::ATTR_ONCLICK;
constexpr quint32 onloadAttributeId = (quint32(DOM::emptyNamespace) << 16) | DOM::ATTR_ONLOAD;
constexpr quint32 classAttributeId = (quint32(DOM::emptyNamespace) << 16) | DOM::ATTR_CLASS;
constexpr quint32 svgElementId = (quint32(DOM::svgNamespace) << 16) | DOM::SVG_SVG;

// False for a null, empty or blank value: " \t" gives false, while " a" gives true at its second
// character.
bool hasNonSpace(const DOM::DOMStringImpl* value)
{
    for (unsigned i = 0; value && i < value->length(); ++i) {
        const ushort unit = value->unicode()[i].unicode();
        if (unit != ' ' && unit != '\t' && unit != '\n' && unit != '\r' && unit != '\f')
            return true;
    }
    return false;
}

} // namespace

// A combined id has no room for a prefix, so the record gets the empty one. Code that receives
// such a record should compare namespace and local name, not the prefix.
DOM::NameIdTriple nameRecordOf(quint32 combinedId)
{
    DOM::NameIdTable* prefixes = DOM::nameTable(DOM::NameTableKind::Prefix);
    prefixes->refId(DOM::emptyPrefix);
    DOM::NameIdTriple record(combinedId, DOM::emptyPrefix);
    prefixes->derefId(DOM::emptyPrefix);
    return record;
}

SVGElement::SVGElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : DOM::ElementImpl(document)
    , m_tagName(tagName)
{
    setPrefixId(tagName.prefixId());
}

SVGElement::~SVGElement()
{
    // The base-value stores outlive the element and are keyed by its address; a later element at
    // the same address would otherwise find these values.
    eraseStoredValuesOf(this);
}

void SVGElement::close()
{
    dispatchLoadEventWhenReady();
    DOM::ElementImpl::close();
}

// A subclass that is drawn must override both this and createRenderer(), which gives null here.
bool SVGElement::rendererIsNeeded(orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return false;
}

orvel::RenderObject* SVGElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(arena);
    Q_UNUSED(style);
    return nullptr;
}

void SVGElement::handleAttribute(DOM::AttributeEntry* entry)
{
    parseSVGAttribute(entry);
}

void SVGElement::attributeIdChanged(quint32 id)
{
    DOM::ElementImpl::attributeIdChanged(id);
    handleSVGAttributeChange(nameRecordOf(id));
}

// Text nodes and elements of other languages get no renderer under an SVG element; an SVG child
// decides through its own conditions.
bool SVGElement::childNeedsRenderer(DOM::NodeImpl* child)
{
    if (!child || !child->isSVGElement())
        return false;
    return static_cast<SVGElement*>(child)->passesConditions();
}

bool SVGElement::supportsFeature(const DOM::DOMString& feature, const DOM::DOMString& version) const
{
    // The feature test reads no state of its own; one object serves every element, for the process.
    static const DOM::DOMImplementationImpl* implementation = new DOM::DOMImplementationImpl;
    return implementation->hasFeature(feature, version);
}

void SVGElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    switch (entry->id()) {
    case onclickAttributeId:
        addEventListenerFromAttribute(DOM::CLICK_EVENT, entry);
        return;
    case onloadAttributeId:
        addEventListenerFromAttribute(DOM::LOAD_EVENT, entry);
        return;
    case DOM::idAttributeId:
        // The flag follows presence, not content: id="" sets it, and a removed attribute, whose
        // value is null, clears it.
        setFlag(HasIdFlag, entry->value() != nullptr);
        if (DOM::DocumentImpl* doc = document())
            doc->incDOMTreeVersion(1);
        return;
    case classAttributeId:
        // Class selectors match SVG elements as they match HTML ones.
        setFlag(HasClassFlag, hasNonSpace(entry->value()));
        if (entry->value())
            createAttributeMap()->updateClassNames(DOM::DOMString(entry->value()));
        if (DOM::DocumentImpl* doc = document())
            doc->incDOMTreeVersion(2);
        return;
    default:
        return;
    }
}

// A node that passes svgKindTest() goes up through its companion instead of parentNode();
// nearestSVGAncestor() applies the same rule at each step.
DOM::NodeImpl* SVGElement::parentOrShadowParent() const
{
    if (svgKindTest())
        return svgCompanion();
    return parentNode();
}

void SVGElement::setInlineStyleProperty(DOM::AttributeEntry* entry, int propertyId, const DOM::DOMString& value)
{
    Q_UNUSED(entry);
    inlineStyleDecls()->setProperty(propertyId, value, false);
    setChanged();
}

void SVGElement::setInlineStylePropertyValueId(DOM::AttributeEntry* entry, int propertyId, int valueId)
{
    Q_UNUSED(entry);
    inlineStyleDecls()->setProperty(propertyId, valueId, false);
    setChanged();
}

// Searches depth-first and stops at the first child that is not ready. An element without SVG
// children counts as loaded, and a non-SVG child is skipped together with all below it.
bool SVGElement::requiredResourcesLoaded() const
{
    for (DOM::NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        if (child->isSVGElement() && !static_cast<SVGElement*>(child)->requiredResourcesLoaded())
            return false;
    }
    return true;
}

DOM::DOMString SVGElement::idAttribute() const
{
    return attributes(true) ? DOM::ElementImpl::getAttribute(DOM::idAttributeId) : DOM::DOMString();
}

void SVGElement::setIdAttribute(const DOM::DOMString& value)
{
    setAttributeById(DOM::idAttributeId, value);
}

DOM::DOMString SVGElement::xmlBaseAttribute() const
{
    const quint32 baseId = (quint32(DOM::xmlNamespace) << 16) | DOM::ID_BASE;
    return attributes(true) ? DOM::ElementImpl::getAttribute(baseId, DOM::emptyPrefix, true) : DOM::DOMString();
}

void SVGElement::setXmlBaseAttribute(const DOM::DOMString& value)
{
    setAttributeById((quint32(DOM::xmlNamespace) << 16) | DOM::ID_BASE, value);
}

DOM::DOMString SVGElement::getAttribute(const DOM::NameIdTriple& name) const
{
    int exceptionCode = 0;
    // The lookup goes by namespace and local name, so the prefix in the record plays no part. The
    // exception code is dropped.
    return getAttributeNS(name.namespaceURI(), name.localName(), exceptionCode);
}

// The search starts above this element, so an svg element does not find itself: a rect in a g in
// an svg gives that svg, and a root svg gives null.
SVGElement* SVGElement::nearestSVGAncestor() const
{
    DOM::NodeImpl* node = parentOrShadowParent();
    while (node) {
        if (node->id() == svgElementId && node->isSVGElement())
            return static_cast<SVGElement*>(node);
        if (node->svgKindTest())
            node = node->svgCompanion();
        else
            node = node->parentNode();
    }
    return nullptr;
}

void SVGElement::addEventListenerFromAttribute(quint16 eventId, DOM::AttributeEntry* entry)
{
    const DOM::EventNameRef event = DOM::EventNameRef::fromId(eventId);
    DOM::EventListener* listener = nullptr;
    // A removed attribute takes its listener with it.
    if (entry->value()) {
        if (SVGDocumentSupport* support = documentSupport())
            listener
                = support->createEventListener(entry->name().string(), DOM::DOMString(entry->value()).string(), this);
    }
    // Reached with a null listener too, also when a value is present but the component makes none;
    // the attribute's former listener goes in that case as well.
    setHTMLEventListener(event, listener);
}

void SVGElement::sendLoadEvent()
{
    // A load handler may drop the last reference to this element, so one is held until the method
    // returns.
    const DOM::NodeRef keep(this);
    // Nothing is remembered for later: once the resources are there, this method has to be called
    // again.
    if (!requiredResourcesLoaded())
        return;
    // Looks for a possible hearer from this element upwards, so that no event is made when there
    // is none. A listener found on an ancestor still leads to a dispatch at this element, not at
    // the ancestor.
    for (DOM::NodeImpl* node = this; node && node->isElementNode(); node = node->parentNode()) {
        const QList<DOM::ListenerEntry>* listeners = node->listenerList();
        if (!listeners)
            continue;
        for (const DOM::ListenerEntry& listener : *listeners) {
            if (listener.id() == DOM::LOAD_EVENT || listener.useCapture()) {
                dispatchHTMLEvent(DOM::LOAD_EVENT, false, false);
                // Leaving at once keeps it to one event per call, and the loops must not go on
                // anyway: a handler may have changed the listener list or the tree.
                return;
            }
        }
    }
}

// Null when the element has no document, so callers have to test the result.
SVGDocumentSupport* SVGElement::documentSupport() const
{
    DOM::DocumentImpl* doc = document();
    return doc ? doc->accessSVGExtensions() : nullptr;
}

} // namespace Virel
