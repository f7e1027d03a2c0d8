#include "svg/svg_element_factory.h"

#include "core/local_name_ids.h"
#include "svg/svg_basic_shapes.h"
#include "svg/svg_svg_element.h"

namespace Virel {

namespace {

template <class T> DOM::ElementImpl* make(DOM::DocumentImpl* document, const DOM::NameIdTriple& name)
{
    return new T(name, document);
}

} // namespace

QHash<quint16, DOM::DocumentImpl::SVGElementMaker> builtInSVGElementMakers()
{
    // Each element class adds its row here as it lands.
    QHash<quint16, DOM::DocumentImpl::SVGElementMaker> makers;
    makers.insert(DOM::SVG_SVG, &make<SVGSVGElement>);
    makers.insert(DOM::SVG_RECT, &make<SVGRectElement>);
    makers.insert(DOM::SVG_CIRCLE, &make<SVGCircleElement>);
    makers.insert(DOM::SVG_ELLIPSE, &make<SVGEllipseElement>);
    makers.insert(DOM::SVG_LINE, &make<SVGLineElement>);
    return makers;
}

} // namespace Virel
