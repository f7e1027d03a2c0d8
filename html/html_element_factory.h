#ifndef ORVEL_HTML_HTML_ELEMENT_FACTORY_H
#define ORVEL_HTML_HTML_ELEMENT_FACTORY_H

#include "core/document_impl.h"

#include <QHash>

namespace DOM {

// The HTML element classes of their own, by tag id, that the document's factory starts with; tags
// without one get the generic HTML element.
QHash<quint16, DocumentImpl::HTMLElementMaker> builtInHTMLElementMakers();

// The element the tree builder makes for a tag id: the class of its own where there is one (layer and
// ilayer too, which the document's factory leaves generic), else the generic HTML element.
ElementImpl* createParserHTMLElement(DocumentImpl* document, quint16 tagId);

} // namespace DOM

#endif
