#ifndef ORVEL_FORMS_HTML_OPT_GROUP_ELEMENT_IMPL_H
#define ORVEL_FORMS_HTML_OPT_GROUP_ELEMENT_IMPL_H

#include "forms/html_generic_form_element_impl.h"

namespace DOM {

// A labelled group of options inside a select; its options are the select's items as well.
class HTMLOptGroupElementImpl : public HTMLGenericFormElementImpl {
public:
    HTMLOptGroupElementImpl(DocumentImpl* document, HTMLFormElementImpl* form = nullptr);
    ~HTMLOptGroupElementImpl() override;

    quint32 id() const override;
};

} // namespace DOM

#endif
