#include "forms/html_button_element_impl.h"

#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/node_ref.h"
#include "forms/activation_key.h"
#include "forms/html_form_element_impl.h"


namespace DOM {

HTMLButtonElementImpl::HTMLButtonElementImpl(DocumentImpl* document, HTMLFormElementImpl* form)
    : HTMLGenericFormElementImpl(document, form)
{
}

HTMLButtonElementImpl::~HTMLButtonElementImpl() = default;

quint32 HTMLButtonElementImpl::id() const
{
    return ID_BUTTON;
}

DOMString HTMLButtonElementImpl::type() const
{
    switch (m_type) {
    case Reset:
        return DOMString("reset");
    case Button:
        return DOMString("button");
    case Submit:
        break;
    }
    return DOMString("submit");
}

void HTMLButtonElementImpl::attach()
{
    // A button is laid out as ordinary content, so it takes the plain element's renderer.
    HTMLElementImpl::attach();
}

void HTMLButtonElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace) {
        const DOMString value(entry->value());
        switch (entry->localNameId()) {
        case ATTR_TYPE:
            if (value.string().compare(QLatin1String("reset"), Qt::CaseInsensitive) == 0)
                m_type = Reset;
            else if (value.string().compare(QLatin1String("button"), Qt::CaseInsensitive) == 0)
                m_type = Button;
            else
                m_type = Submit;
            return;
        case ATTR_VALUE:
            m_value = value;
            m_valueText = value.string();
            return;
        case ATTR_ACCESSKEY:
        case ATTR_ALIGN:
            return;
        default:
            break;
        }
    }
    HTMLGenericFormElementImpl::handleAttribute(entry);
}

void HTMLButtonElementImpl::defaultEventHandler(EventImpl* event)
{
    if (m_type != Button && !disabled()) {
        const bool activation
            = event->id() == DOMACTIVATE_EVENT || (event->id() == KEYUP_EVENT && active() && isActivationKey(event));
        if (activation)
            activate();
    }
    HTMLGenericFormElementImpl::defaultEventHandler(event);
}

void HTMLButtonElementImpl::activate()
{
    HTMLFormElementImpl* owner = form();
    if (!owner)
        return;
    NodeRef holdSelf(this);
    NodeRef holdForm(owner);
    if (m_type == Submit) {
        m_submitter = true;
        owner->dispatchSubmit();
        m_submitter = false;
    } else if (m_type == Reset) {
        owner->reset();
    }
}

void HTMLButtonElementImpl::click()
{
    dispatchSyntheticRelease(this, CLICK_EVENT);
}

bool HTMLButtonElementImpl::appendFormData(QTextCodec* codec, FormDataEntries& entries, bool multipart)
{
    Q_UNUSED(multipart);
    if (m_type != Submit || !m_submitter)
        return false;
    const DOMString controlName = name();
    if (controlName.isEmpty())
        return false;
    entries << HTMLFormElementImpl::encodeWithCodec(codec, controlName.string());
    entries << HTMLFormElementImpl::encodeWithCodec(codec, m_valueText.isNull() ? QString("") : m_valueText);
    return true;
}

} // namespace DOM
