// The password store's side of HTMLFormElementImpl.

#include "forms/html_form_element_impl.h"

namespace DOM {

// FIXME: the login-field collection and the store offer arrive with the password-store integration;
// until then a submission gathers and offers nothing.
void HTMLFormElementImpl::collectLoginFields()
{
    m_loginData.clear();
    setLoginFlags(false, false);
}

void HTMLFormElementImpl::offerLoginData() { }

} // namespace DOM
