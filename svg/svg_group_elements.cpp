/*
 * Implements the group and definitions elements, which differ mainly in their renderer: one
 * container shows its children transformed, the other hides them. Only the group reacts here to
 * changes, by marking its renderer for layout.
 */
#include "svg/svg_group_elements.h"

#include "svg/render_svg_container.h"

namespace Virel {

SVGGElement::SVGGElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledTransformableElement(tagName, document)
{
    hearChildrenChanged();
}

SVGGElement::~SVGGElement() = default;

orvel::RenderObject* SVGGElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return arena ? new (arena) RenderSVGTransformableContainer(this) : nullptr;
}

// The handlers are tried in turn and the first to claim the attribute ends the search; the base
// class gets what is left.
void SVGGElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    if (SVGTests::handleAttribute(entry) || SVGLangSpace::handleAttribute(entry)
        || SVGExternalResourcesRequired::handleAttribute(entry))
        return;
    SVGStyledTransformableElement::parseSVGAttribute(entry);
}

void SVGGElement::handleSVGAttributeChange(const DOM::NameIdTriple& name)
{
    SVGStyledTransformableElement::handleSVGAttributeChange(name);
    // Without a renderer there is nothing to lay out.
    if (!renderer())
        return;
    if (SVGTests::ownsAttribute(name) || SVGLangSpace::ownsAttribute(name)
        || SVGExternalResourcesRequired::ownsAttribute(name) || ownsAttribute(name))
        markRendererForLayout();
}

// Children added or removed can alter the group's extent, so it is laid out again.
void SVGGElement::childrenChanged()
{
    SVGStyledTransformableElement::childrenChanged();
    markRendererForLayout();
}

SVGDefsElement::SVGDefsElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledTransformableElement(tagName, document)
{
}

SVGDefsElement::~SVGDefsElement() = default;

orvel::RenderObject* SVGDefsElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    // As for the group, a null arena gives no renderer.
    return arena ? new (arena) RenderSVGHiddenContainer(this) : nullptr;
}

} // namespace Virel
