/*
 * Passes a stop's style change on to the gradient around it, by going from the stop's node to its
 * parent and invalidating the resource that parent holds.
 */
#include "svg/render_svg_gradient_stop.h"

#include "svg/svg_names.h"
#include "svg/svg_resource.h"
#include "svg/svg_styled_element.h"

namespace Virel {

ORVEL_ARENA_CLASS_FITS(RenderSVGGradientStop);

RenderSVGGradientStop::RenderSVGGradientStop(DOM::NodeImpl* node)
    : orvel::RenderObject(node)
{
}

void RenderSVGGradientStop::setStyle(orvel::RenderStyle* style)
{
    // The style is set first, so that a rebuild after the invalidation reads the new one.
    orvel::RenderObject::setStyle(style);
    DOM::NodeImpl* parent = node() ? node()->parentNode() : nullptr;
    if (!parent || !parent->isElementNode() || !parent->isSVGElement())
        return;
    auto* gradient = static_cast<SVGElement*>(parent);
    if (!gradient->isStyledKind()
        || (gradient->id() != SVGNames::linearGradientTag.id() && gradient->id() != SVGNames::radialGradientTag.id()))
        return;
    if (SVGResource* resource = static_cast<SVGStyledElement*>(gradient)->resource())
        resource->invalidate();
}

} // namespace Virel
