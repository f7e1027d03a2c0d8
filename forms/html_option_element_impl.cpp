/*
 * Holds one option's value, its current and default selection flags, and the link to the select
 * around it. Attributes write the flags directly, while setSelected() writes the current flag and
 * then lets the select settle the other options. A rebuild of the select's item list may rewrite
 * the flag as well, so selected() has the list brought up to date before it reads.
 */
#include "forms/html_option_element_impl.h"

#include "core/character_data_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "forms/html_select_element_impl.h"
#include "settings/orvel_logging.h"

namespace DOM {

// Attributes of HTML elements live in the empty namespace.
inline quint32 attr(quint16 localId)
{
    return makeCombinedId(emptyNamespace, localId);
}

HTMLOptionElementImpl::HTMLOptionElementImpl(DocumentImpl* document, HTMLFormElementImpl* form)
    : HTMLGenericFormElementImpl(document, form)
{
}

HTMLOptionElementImpl::~HTMLOptionElementImpl() = default;

quint32 HTMLOptionElementImpl::id() const
{
    return ID_OPTION;
}

void HTMLOptionElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace) {
        switch (entry->localNameId()) {
        case ATTR_VALUE:
            // A null value makes value() answer the option's text again.
            m_value = DOMString(entry->value());
            return;
        case ATTR_SELECTED:
            // The select hears nothing of it: its other options keep their flags until it rebuilds.
            m_selected = m_defaultSelected = entry->value() != nullptr;
            return;
        default:
            break;
        }
    }
    HTMLGenericFormElementImpl::handleAttribute(entry);
}

DOMString HTMLOptionElementImpl::text() const
{
    NodeImpl* first = firstChild();
    if (first && first->isTextNode() && !first->nextSibling())
        return static_cast<CharacterDataImpl*>(first)->data();
    QString text;
    // Only direct children count, so text inside a nested element is left out: "A", a comment and
    // "B" give "AB".
    for (NodeImpl* child = first; child; child = child->nextSibling()) {
        const unsigned short type = child->nodeType();
        if (type == TEXT_NODE || type == CDATA_SECTION_NODE)
            text += static_cast<CharacterDataImpl*>(child)->data().string();
    }
    return DOMString(text);
}

DOMString HTMLOptionElementImpl::value() const
{
    return m_value.isNull() ? text() : m_value;
}

void HTMLOptionElementImpl::setValue(const DOMString& text)
{
    setAttributeById(attr(ATTR_VALUE), text);
}

HTMLSelectElementImpl* HTMLOptionElementImpl::enclosingSelect() const
{
    for (NodeImpl* n = parentNode(); n; n = n->parentNode()) {
        // A keygen counts too, being a select by inheritance. Optgroups on the way up are simply
        // passed.
        if (n->isElementNode() && (n->id() == ID_SELECT || n->id() == ID_KEYGEN))
            return dynamic_cast<HTMLSelectElementImpl*>(n);
    }
    return nullptr;
}

bool HTMLOptionElementImpl::selected() const
{
    // Called for its side effect: a pending rebuild may set or clear this very flag.
    if (HTMLSelectElementImpl* select = enclosingSelect())
        select->listItems();
    return m_selected;
}

void HTMLOptionElementImpl::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    // The flag goes first: in a multiple select the notice below changes no flags, so this write
    // is what selects the option.
    m_selected = selected;
    if (HTMLSelectElementImpl* select = enclosingSelect())
        select->notifyOptionSelected(this, selected);
}

void HTMLOptionElementImpl::setDefaultSelected(bool selected)
{
    if (selected) {
        setAttributeById(attr(ATTR_SELECTED), DOMString(""));
    } else {
        int exceptionCode = 0;
        removeAttributeById(attr(ATTR_SELECTED), exceptionCode);
    }
}

long HTMLOptionElementImpl::index() const
{
    if (HTMLSelectElementImpl* select = enclosingSelect()) {
        long optionIndex = 0;
        // Groups share the list but are not counted: in group, A, B the option B has index 1.
        for (HTMLGenericFormElementImpl* item : select->listItems()) {
            if (item == this)
                return optionIndex;
            if (item->id() == ID_OPTION)
                ++optionIndex;
        }
    }
    qCWarning(orvelLoggingCategory) << "HTMLOptionElementImpl::index(): option not found!";
    return 0;
}

void HTMLOptionElementImpl::setIndex(long)
{
    qCWarning(orvelLoggingCategory) << "Unimplemented HTMLOptionElementImpl::setIndex(long) called";
}

} // namespace DOM
