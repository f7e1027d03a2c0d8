/*
 * Decides whether closing an SVG document also fires the window's load event, and finds its root
 * svg element.
 */
#include "svg/svg_document.h"

#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "svg/svg_element.h"

namespace Virel {

SVGDocument::SVGDocument(OrvelView* view)
    : DOM::DocumentImpl(view)
{
}

SVGDocument::~SVGDocument() = default;

void SVGDocument::close()
{
    if (parsing()) {
        DOM::DocumentImpl::close();
        return;
    }
    // Read before the base close(), which may drop the tokenizer.
    const bool hadTokenizer = tokenizer();
    DOM::DocumentImpl::close();
    if (hadTokenizer)
        dispatchWindowEvent(DOM::LOAD_EVENT, false, false);
}

SVGElement* SVGDocument::rootSVGElement() const
{
    DOM::NodeImpl* root = documentElement();
    // The namespace fills the upper 16 bits, so an "svg" element of another namespace does not
    // match.
    const quint32 svgId = (quint32(DOM::svgNamespace) << 16) | DOM::SVG_SVG;
    return root && root->id() == svgId && root->isSVGElement() ? static_cast<SVGElement*>(root) : nullptr;
}

} // namespace Virel
