/*
 * Maps the presentational attributes of lists to style declarations and carries item numbers to
 * the renderer. A type attribute ends in addCSSProperty, as a keyword id for the five letters or
 * as plain text, while start is kept in the ol itself. An li's value is not stored here: it is
 * read from the attribute and pushed to the list-item renderer, both when the attribute changes
 * and again at attach, since a renderer may not exist earlier. What a class does not handle goes
 * on to its base class.
 */
#include "html/html_list_element_impl.h"

#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "css/css_name_ids.h"
#include "rendering/render_list_item.h"

namespace DOM {

namespace {

// The five type letters of lists; case matters ("a" and "A" differ). 0 for any other text.
int listStyleForTypeLetter(const DOMString& value)
{
    if (value == "a")
        return CSS_VAL_LOWER_ALPHA;
    if (value == "A")
        return CSS_VAL_UPPER_ALPHA;
    if (value == "i")
        return CSS_VAL_LOWER_ROMAN;
    if (value == "I")
        return CSS_VAL_UPPER_ROMAN;
    if (value == "1")
        return CSS_VAL_DECIMAL;
    return 0;
}

// An attribute of the same local name in another namespace does not match, so it falls through to
// the base class handler.
bool isPlainAttribute(const AttributeEntry* entry, quint16 localNameId)
{
    return entry->namespaceId() == emptyNamespace && entry->localNameId() == localNameId;
}

} // namespace

HTMLUListElementImpl::HTMLUListElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLUListElementImpl::id() const
{
    return ID_UL;
}

void HTMLUListElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (isPlainAttribute(entry, ATTR_TYPE)) {
        // disc, circle and square are CSS keywords already.
        addCSSProperty(CSS_PROP_LIST_STYLE_TYPE, DOMString(entry->value()));
        return;
    }
    HTMLElementImpl::handleAttribute(entry);
}

HTMLOListElementImpl::HTMLOListElementImpl(DocumentImpl* document)
    : HTMLUListElementImpl(document)
{
}

quint32 HTMLOListElementImpl::id() const
{
    return ID_OL;
}

void HTMLOListElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (isPlainAttribute(entry, ATTR_START)) {
        // A null value sets the number back to 1, the same as the field's initial value.
        m_start = entry->value() ? DOMString(entry->value()).toInt() : 1;
        return;
    }
    if (isPlainAttribute(entry, ATTR_TYPE)) {
        // An ol takes the five letters only: "i" adds lower-roman, while "square" maps to 0 and
        // adds no declaration.
        if (const int style = listStyleForTypeLetter(DOMString(entry->value())))
            addCSSProperty(CSS_PROP_LIST_STYLE_TYPE, style);
        return;
    }
    HTMLUListElementImpl::handleAttribute(entry);
}

HTMLLIElementImpl::HTMLLIElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLLIElementImpl::id() const
{
    return ID_LI;
}

void HTMLLIElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (isPlainAttribute(entry, ATTR_TYPE)) {
        const DOMString value(entry->value());
        // An item may sit in either kind of list, so it takes letters and keywords: "A" becomes
        // upper-alpha by id, "square" is passed on as text.
        if (const int style = listStyleForTypeLetter(value))
            addCSSProperty(CSS_PROP_LIST_STYLE_TYPE, style);
        else
            addCSSProperty(CSS_PROP_LIST_STYLE_TYPE, value);
        return;
    }
    if (isPlainAttribute(entry, ATTR_VALUE)) {
        // Before attach there is no renderer and this call does nothing; attach() repeats it.
        passValueToRenderer();
        return;
    }
    HTMLElementImpl::handleAttribute(entry);
}

void HTMLLIElementImpl::attach()
{
    HTMLElementImpl::attach();
    // The base attach has to run first, because renderer() is tested here. The type check guards
    // the static_cast: an li styled with another display value may have a different kind of
    // renderer.
    if (renderer() && renderer()->isListItemObject())
        static_cast<orvel::RenderListItem*>(renderer())->setUnderListElement(hasListAncestor());
    passValueToRenderer();
}

void HTMLLIElementImpl::passValueToRenderer()
{
    if (!renderer() || !renderer()->isListItemObject())
        return;
    auto* item = static_cast<orvel::RenderListItem*>(renderer());
    // Every int is a value, -1 included; what is not a number gives the item no value.
    bool ok = false;
    const int value = getAttribute(ATTR_VALUE).toInt(&ok);
    if (ok)
        item->setValueAttribute(value);
    else
        item->clearValueAttribute();
}

bool HTMLLIElementImpl::hasListAncestor() const
{
    // The walk goes all the way up, so an li inside a div inside a ul still counts as being in a
    // list.
    for (const NodeImpl* ancestor = parentNode(); ancestor; ancestor = ancestor->parentNode()) {
        if (ancestor->isElementNode() && (ancestor->id() == ID_OL || ancestor->id() == ID_UL))
            return true;
    }
    return false;
}

HTMLDirectoryElementImpl::HTMLDirectoryElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLDirectoryElementImpl::id() const
{
    return ID_DIR;
}

HTMLMenuElementImpl::HTMLMenuElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLMenuElementImpl::id() const
{
    return ID_MENU;
}

HTMLDListElementImpl::HTMLDListElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLDListElementImpl::id() const
{
    return ID_DL;
}

} // namespace DOM
