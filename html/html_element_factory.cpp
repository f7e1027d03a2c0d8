#include "html/html_element_factory.h"

#include "core/local_name_ids.h"
#include "forms/html_button_element_impl.h"
#include "forms/html_field_set_element_impl.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "forms/html_keygen_element_impl.h"
#include "forms/html_label_element_impl.h"
#include "forms/html_opt_group_element_impl.h"
#include "forms/html_option_element_impl.h"
#include "forms/html_select_element_impl.h"
#include "forms/html_text_area_element_impl.h"
#include "html/html_canvas_element_impl.h"
#include "html/html_script_element_impl.h"

namespace DOM {

namespace {

template <class Element> ElementImpl* makeElement(DocumentImpl* document, quint16)
{
    return new Element(document);
}

} // namespace

QHash<quint16, DocumentImpl::HTMLElementMaker> builtInHTMLElementMakers()
{
    return {
        {ID_BUTTON, &makeElement<HTMLButtonElementImpl>},
        {ID_CANVAS, &makeElement<HTMLCanvasElementImpl>},
        {ID_FIELDSET, &makeElement<HTMLFieldSetElementImpl>},
        {ID_FORM, &makeElement<HTMLFormElementImpl>},
        {ID_INPUT, &makeElement<HTMLInputElementImpl>},
        {ID_ISINDEX, &makeElement<HTMLIsIndexElementImpl>},
        {ID_KEYGEN, &makeElement<HTMLKeygenElementImpl>},
        {ID_LABEL, &makeElement<HTMLLabelElementImpl>},
        {ID_LEGEND, &makeElement<HTMLLegendElementImpl>},
        {ID_OPTGROUP, &makeElement<HTMLOptGroupElementImpl>},
        {ID_OPTION, &makeElement<HTMLOptionElementImpl>},
        {ID_SCRIPT, &makeElement<HTMLScriptElementImpl>},
        {ID_SELECT, &makeElement<HTMLSelectElementImpl>},
        {ID_TEXTAREA, &makeElement<HTMLTextAreaElementImpl>},
    };
}

} // namespace DOM
