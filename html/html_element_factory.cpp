#include "html/html_element_factory.h"

#include "core/local_name_ids.h"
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
        {ID_CANVAS, &makeElement<HTMLCanvasElementImpl>},
        {ID_SCRIPT, &makeElement<HTMLScriptElementImpl>},
    };
}

} // namespace DOM
