#include "svg/svg_clip_path_element.h"

#include "core/named_attr_map_impl.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"

namespace Virel {

SVGClipPathElement::SVGClipPathElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledTransformableElement(tagName, document)
{
    hearChildrenChanged();
}

SVGClipPathElement::~SVGClipPathElement() = default;

bool SVGClipPathElement::rendererIsNeeded(orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return false;
}

void SVGClipPathElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() == SVGNames::clipPathUnitsAttr.id()) {
        const QString text = DOM::DOMString(entry->value()).string();
        if (text == QLatin1String("userSpaceOnUse"))
            setClipPathUnitsBaseValue(UserSpaceOnUse);
        else if (text == QLatin1String("objectBoundingBox"))
            setClipPathUnitsBaseValue(ObjectBoundingBox);
        return;
    }
    if (SVGTests::handleAttribute(entry) || SVGLangSpace::handleAttribute(entry)
        || SVGExternalResourcesRequired::handleAttribute(entry))
        return;
    SVGStyledTransformableElement::parseSVGAttribute(entry);
}

void SVGClipPathElement::handleSVGAttributeChange(const DOM::NameIdTriple& name)
{
    SVGStyledTransformableElement::handleSVGAttributeChange(name);
    if (!m_clipper)
        return;
    if (name == SVGNames::clipPathUnitsAttr || SVGTests::ownsAttribute(name) || SVGLangSpace::ownsAttribute(name)
        || SVGExternalResourcesRequired::ownsAttribute(name) || ownsAttribute(name))
        m_clipper->invalidate();
}

void SVGClipPathElement::childrenChanged()
{
    SVGStyledTransformableElement::childrenChanged();
    if (m_clipper)
        m_clipper->invalidate();
}

SVGResource* SVGClipPathElement::resource()
{
    if (m_clipper)
        m_clipper->resetClipData();
    else
        m_clipper = VirelBase::RefPtr<SVGResourceClipper>(new SVGResourceClipper);
    const bool boundingBox = clipPathUnits() == ObjectBoundingBox;
    DOM::DocumentImpl* doc = document();
    orvel::CSSStyleSelector* selector = doc ? doc->styleSelector() : nullptr;
    for (DOM::NodeImpl* node = firstChild(); node; node = node->nextSibling()) {
        if (!node->isElementNode() || !node->isSVGElement())
            continue;
        auto* child = static_cast<SVGElement*>(static_cast<DOM::ElementImpl*>(node));
        // Only shapes, paths and use give an outline; text and the children of groups do not.
        if (!child->isTransformableKind() || !selector)
            continue;
        // The clip path has no renderer, so the child's style inherits nothing: a clip-rule counts
        // only when the child sets it itself.
        orvel::RenderStyle* style = selector->computeElementStyle(child, nullptr);
        if (!style)
            continue;
        style->ref();
        if (!style->isDisplayNone()) {
            auto* shape = static_cast<SVGStyledTransformableElement*>(child);
            VectorPath path = shape->clipShapePath();
            path.applyMatrix(shape->ownTransform());
            if (!path.isEmpty())
                m_clipper->addClipData(path, style->svgStyle().inherited(SVGStyleBlock::ClipRule), boundingBox);
        }
        style->deref();
    }
    // A clipper without entries would not clip at all; a clip path with nothing to show hides
    // everything instead.
    if (m_clipper->clipData().isEmpty()) {
        VectorPath empty;
        empty.addRect(FloatRect(0, 0, 0, 0));
        m_clipper->addClipData(empty, 1, boundingBox);
    }
    return m_clipper.get();
}

} // namespace Virel
