#include "forms/html_label_element_impl.h"

#include "core/document_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "core/local_name_ids.h"
#include "core/node_ref.h"
#include "forms/activation_key.h"

namespace DOM {

namespace {

bool isLabelableTag(const NodeImpl* node)
{
    if (!node->isHTMLElement())
        return false;
    const quint32 id = node->id();
    return id == ID_INPUT || id == ID_SELECT || id == ID_TEXTAREA;
}

} // namespace

HTMLLabelElementImpl::HTMLLabelElementImpl(DocumentImpl* document, HTMLFormElementImpl* form)
    : HTMLGenericFormElementImpl(document, nullptr)
{
    Q_UNUSED(form);
}

HTMLLabelElementImpl::~HTMLLabelElementImpl() = default;

quint32 HTMLLabelElementImpl::id() const
{
    return ID_LABEL;
}

void HTMLLabelElementImpl::attach()
{
    // The plain element attach: no form search and no renderer refresh.
    HTMLElementImpl::attach();
}

bool HTMLLabelElementImpl::isFocusable(int kind) const
{
    if (hasExplicitTabIndex())
        return HTMLGenericFormElementImpl::isFocusable(kind);
    // Reachable by pointer, but Tab passes over it to the control itself.
    return kind != 2;
}

ElementImpl* HTMLLabelElementImpl::labelledControl() const
{
    const DOMString target = getAttribute(makeCombinedId(emptyNamespace, ATTR_FOR));
    if (!target.isEmpty()) {
        DocumentImpl* doc = document();
        return doc ? doc->getElementById(target) : nullptr;
    }
    // A label around nothing but its control need not forward: a click on the control reaches it anyway.
    if (childNodeCount() < 2)
        return nullptr;
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        if (isLabelableTag(child))
            return static_cast<ElementImpl*>(child);
    }
    return nullptr;
}

void HTMLLabelElementImpl::defaultEventHandler(EventImpl* event)
{
    if (!disabled()) {
        const quint16 id = event->id();
        const bool activation
            = id == CLICK_EVENT || ((id == KEYUP_EVENT || id == KEYPRESS_EVENT) && active() && isActivationKey(event));
        ElementImpl* control = activation ? labelledControl() : nullptr;
        if (control && control != event->target()) {
            NodeRef hold(control);
            // The document refuses a control that cannot take the focus (a disabled one), and the
            // focus stays where it was.
            if (DocumentImpl* doc = document())
                doc->setFocusNode(control);
            const bool enabledInput = control->id() == ID_INPUT && control->isGenericFormElement()
                && !static_cast<HTMLGenericFormElementImpl*>(control)->disabled();
            if (enabledInput) {
                dispatchSyntheticRelease(control, MOUSEUP_EVENT);
                dispatchSyntheticRelease(control, CLICK_EVENT);
            }
            event->setDefaultHandled();
        }
    }
    HTMLGenericFormElementImpl::defaultEventHandler(event);
}

} // namespace DOM
