#ifndef ORVEL_SVG_SVG_ELEMENT_FACTORY_H
#define ORVEL_SVG_SVG_ELEMENT_FACTORY_H

#include "core/document_impl.h"

#include <QHash>

namespace Virel {

// The SVG element classes of their own, by local-name id, that the document's SVG factory starts
// with; any other SVG name becomes a generic XML element.
QHash<quint16, DOM::DocumentImpl::SVGElementMaker> builtInSVGElementMakers();

} // namespace Virel

#endif
