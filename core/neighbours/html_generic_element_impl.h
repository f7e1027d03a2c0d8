#ifndef ORVEL_CORE_NEIGHBOURS_HTML_GENERIC_ELEMENT_IMPL_H
#define ORVEL_CORE_NEIGHBOURS_HTML_GENERIC_ELEMENT_IMPL_H

// The HTML elements subsystem has its generic element now; the factory makes that one.
#include "html/html_generic_element_impl.h"

#endif
