#ifndef ORVEL_DOM_API_HTML_ELEMENT_HANDLES_IMPL_H
#define ORVEL_DOM_API_HTML_ELEMENT_HANDLES_IMPL_H

// The element implementation classes behind the typed HTML handles; not part of the public
// interface.

#include "forms/html_button_element_impl.h"
#include "forms/html_field_set_element_impl.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "forms/html_label_element_impl.h"
#include "forms/html_opt_group_element_impl.h"
#include "forms/html_option_element_impl.h"
#include "forms/html_select_element_impl.h"
#include "forms/html_text_area_element_impl.h"
#include "html/html_anchor_element_impl.h"
#include "html/html_base_element_impl.h"
#include "html/html_body_element_impl.h"
#include "html/html_div_element_impl.h"
#include "html/html_frame_element_impl.h"
#include "html/html_frameset_element_impl.h"
#include "html/html_generic_element_impl.h"
#include "html/html_image_element_impl.h"
#include "html/html_link_element_impl.h"
#include "html/html_list_element_impl.h"
#include "html/html_map_element_impl.h"
#include "html/html_object_element_impl.h"
#include "html/html_script_element_impl.h"
#include "html/html_style_element_impl.h"
#include "html/html_table_element_impl.h"
#include "html/html_text_level_element_impl.h"

namespace DOM {

// The element part of an implementation object (several have QObject or cache-client bases
// in front of it).
inline HTMLElementImpl* toHTMLElement(HTMLElementImpl* element)
{
    return element;
}

} // namespace DOM

// The default and copy constructors, the copy assignment and the destructor of a typed HTML
// handle: all of them leave the choice of the element to HTMLElement.
#define ORVEL_HTML_HANDLE_COPY(Class)                                                                                  \
    Class::Class() = default;                                                                                          \
    Class::Class(const Class& other)                                                                                   \
        : HTMLElement(other)                                                                                           \
    {                                                                                                                  \
    }                                                                                                                  \
    Class& Class::operator=(const Class& other)                                                                        \
    {                                                                                                                  \
        HTMLElement::operator=(other);                                                                                 \
        return *this;                                                                                                  \
    }                                                                                                                  \
    Class::~Class() = default;

#endif
