/*
 * Turns the "points" attribute into a list and the list into a path. Parsing refills the list in
 * place, openPath reads it back, and the polygon closes that path while the polyline returns it as
 * it is. A change of the attribute marks the renderer for layout, if there is one.
 */
#include "svg/svg_poly_element.h"

#include "core/named_attr_map_impl.h"
#include "svg/render_path.h"

namespace Virel {

SVGPolyElement::SVGPolyElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledTransformableElement(tagName, document)
{
}

SVGPolyElement::~SVGPolyElement() = default;

void SVGPolyElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() == SVGNames::pointsAttr.id()) {
        // Unlike path data, a list with an error draws nothing at all.
        SVGPointList* list = pointList();
        list->clearItems();
        if (!readPointList(list, DOM::DOMString(entry->value())))
            list->clearItems();
        return;
    }
    // The first mix-in that takes the attribute ends the search, so the base sees just what all
    // three refuse.
    if (SVGTests::handleAttribute(entry) || SVGLangSpace::handleAttribute(entry)
        || SVGExternalResourcesRequired::handleAttribute(entry))
        return;
    SVGStyledTransformableElement::parseSVGAttribute(entry);
}

orvel::RenderObject* SVGPolyElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return arena ? new (arena) RenderPath(this) : nullptr;
}

void SVGPolyElement::handleSVGAttributeChange(const DOM::NameIdTriple& name)
{
    if (m_changeGuard)
        return;
    SVGStyledTransformableElement::handleSVGAttributeChange(name);
    if (!renderer())
        return;
    if (name == SVGNames::pointsAttr) {
        m_changeGuard = true;
        markRendererForLayout();
        m_changeGuard = false;
        return;
    }
    if (SVGTests::ownsAttribute(name) || SVGLangSpace::ownsAttribute(name)
        || SVGExternalResourcesRequired::ownsAttribute(name) || ownsAttribute(name))
        markRendererForLayout();
}

SVGPointList* SVGPolyElement::pointList() const
{
    // The member is mutable so that const callers such as openPath can be the ones that create the
    // list.
    if (!m_pointList)
        m_pointList = VirelBase::RefPtr<SVGPointList>(new SVGPointList(&SVGNames::pointsAttr));
    return m_pointList.get();
}

VectorPath SVGPolyElement::openPath() const
{
    VectorPath path;
    const SVGPointList* list = pointList();
    const unsigned count = list->itemCount();
    if (!count)
        return path;
    path.moveTo(list->valueAt(0));
    for (unsigned i = 1; i < count; ++i)
        path.lineTo(list->valueAt(i));
    return path;
}

VectorPath SVGPolygonElement::shapePath() const
{
    VectorPath path = openPath();
    // Without points the path stays empty and gets no closing either. The points 0,0 10,0 10,10
    // give a move, two lines and the closing line back to 0,0.
    if (pointList()->itemCount())
        path.closeSubpath();
    return path;
}

} // namespace Virel
