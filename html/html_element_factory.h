#ifndef ORVEL_HTML_HTML_ELEMENT_FACTORY_H
#define ORVEL_HTML_HTML_ELEMENT_FACTORY_H

#include "core/document_impl.h"

#include <QHash>

namespace DOM {

// The HTML element classes of their own, by tag id, that the document's factory starts with; tags
// without one get the generic HTML element.
QHash<quint16, DocumentImpl::HTMLElementMaker> builtInHTMLElementMakers();

} // namespace DOM

#endif
