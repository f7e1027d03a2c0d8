#include "svg/svg_element_factory.h"

namespace Virel {

QHash<quint16, DOM::DocumentImpl::SVGElementMaker> builtInSVGElementMakers()
{
    // Each element class adds its row here as it lands.
    QHash<quint16, DOM::DocumentImpl::SVGElementMaker> makers;
    return makers;
}

} // namespace Virel
