// The password store's side of HTMLFormElementImpl.

#include "forms/form_login_store.h"
#include "forms/html_form_element_impl.h"

namespace DOM {

void HTMLFormElementImpl::collectLoginFields()
{
    FormLoginStore::collectLoginFields(this);
}

void HTMLFormElementImpl::offerLoginData()
{
    FormLoginStore::offerLoginData(this);
}

} // namespace DOM
