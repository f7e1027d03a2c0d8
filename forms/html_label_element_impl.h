#ifndef ORVEL_FORMS_HTML_LABEL_ELEMENT_IMPL_H
#define ORVEL_FORMS_HTML_LABEL_ELEMENT_IMPL_H

#include "forms/html_generic_form_element_impl.h"

namespace DOM {

// The label element: passes clicks and focus on to the control it stands for.
class HTMLLabelElementImpl : public HTMLGenericFormElementImpl {
public:
    // A label always searches for its form.
    explicit HTMLLabelElementImpl(DocumentImpl* document, HTMLFormElementImpl* form = nullptr);
    ~HTMLLabelElementImpl() override;

    void defaultEventHandler(EventImpl* event) override;
    bool isFocusable(int kind) const override;
    quint32 id() const override;
    void attach() override;

    // The element named by the for attribute; else, for a label with more than one child, its first
    // direct child that is an input, select or text area.
    ElementImpl* labelledControl() const;
};

} // namespace DOM

#endif
