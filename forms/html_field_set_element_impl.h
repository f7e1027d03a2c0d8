#ifndef ORVEL_FORMS_HTML_FIELD_SET_ELEMENT_IMPL_H
#define ORVEL_FORMS_HTML_FIELD_SET_ELEMENT_IMPL_H

#include "forms/html_generic_form_element_impl.h"

namespace DOM {

// The fieldset element: it only chooses its renderer. Its disabled attribute is not tracked, so it
// neither disables the fieldset's own flags nor its controls.
class HTMLFieldSetElementImpl : public HTMLGenericFormElementImpl {
public:
    explicit HTMLFieldSetElementImpl(DocumentImpl* document, HTMLFormElementImpl* form = nullptr);
    ~HTMLFieldSetElementImpl() override;

    quint32 id() const override;
    void attach() override;
    void handleAttribute(AttributeEntry* entry) override;
};

// The legend element of a fieldset: it only chooses its renderer.
class HTMLLegendElementImpl : public HTMLGenericFormElementImpl {
public:
    explicit HTMLLegendElementImpl(DocumentImpl* document, HTMLFormElementImpl* form = nullptr);
    ~HTMLLegendElementImpl() override;

    quint32 id() const override;
    void attach() override;
    void handleAttribute(AttributeEntry* entry) override;
};

} // namespace DOM

#endif
