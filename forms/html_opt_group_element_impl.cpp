/*
 * Builds option groups as plain generic form controls and gives them the id by which a select
 * recognises them.
 */
#include "forms/html_opt_group_element_impl.h"

#include "core/local_name_ids.h"

namespace DOM {

HTMLOptGroupElementImpl::HTMLOptGroupElementImpl(DocumentImpl* document, HTMLFormElementImpl* form)
    : HTMLGenericFormElementImpl(document, form)
{
}

HTMLOptGroupElementImpl::~HTMLOptGroupElementImpl() = default;

quint32 HTMLOptGroupElementImpl::id() const
{
    return ID_OPTGROUP;
}

} // namespace DOM
