/*
 * Works out where an SVG element lies by climbing its parents, and keeps the "transform" attribute
 * as a list. A matrix request goes from the element to its locatable parent and on upward until a
 * parent is missing or not locatable; transformable elements put their own matrix in front of the
 * parent's answer on the way back. No result is stored, so a changed list or extra matrix shows in
 * the next request.
 */
#include "svg/svg_styled_transformable_element.h"

#include "core/named_attr_map_impl.h"
#include "rendering/render_object.h"

namespace Virel {

namespace {

// Null ends the climb: for a missing element, for a parent that is the document or a foreign
// element, and for an SVG parent that is not locatable. Ancestors above such a parent are not
// looked at.
const SVGElement* locatableParent(const SVGElement* element)
{
    DOM::NodeImpl* parent = element ? element->parentNode() : nullptr;
    if (!parent || !parent->isElementNode() || !parent->isSVGElement())
        return nullptr;
    const auto* svgParent = static_cast<const SVGElement*>(parent);
    return svgParent->isLocatableKind() ? svgParent : nullptr;
}

} // namespace

AffineMatrix SVGLocatable::currentMatrixOf(const SVGElement* element)
{
    // Every locatable kind derives from the locatable mix-in, so the cast is safe.
    const SVGElement* parent = locatableParent(element);
    return parent ? dynamic_cast<const SVGLocatable*>(parent)->currentMatrix() : AffineMatrix();
}

// Climbs through screenMatrix() instead of currentMatrix(). An svg element answers that with the
// identity, so nothing above the nearest svg contributes.
AffineMatrix SVGLocatable::screenMatrixOf(const SVGElement* element)
{
    const SVGElement* parent = locatableParent(element);
    return parent ? dynamic_cast<const SVGLocatable*>(parent)->screenMatrix() : AffineMatrix();
}

AffineMatrix SVGTransformable::currentMatrixOf(const SVGElement* element) const
{
    // Matrix products do not commute: the own transform must stay the left factor here and in
    // screenMatrixOf().
    return ownTransform() * SVGLocatable::currentMatrixOf(element);
}

AffineMatrix SVGTransformable::screenMatrixOf(const SVGElement* element) const
{
    return ownTransform() * SVGLocatable::screenMatrixOf(element);
}

bool SVGTransformable::ownsAttribute(const DOM::NameIdTriple& name)
{
    return name == SVGNames::transformAttr;
}

SVGStyledLocatableElement::SVGStyledLocatableElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledElement(tagName, document)
{
}

SVGStyledLocatableElement::~SVGStyledLocatableElement() = default;

AffineMatrix SVGStyledLocatableElement::currentMatrix() const
{
    return SVGLocatable::currentMatrixOf(this);
}

AffineMatrix SVGStyledLocatableElement::screenMatrix() const
{
    return SVGLocatable::screenMatrixOf(this);
}

SVGStyledTransformableElement::SVGStyledTransformableElement(
    const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledLocatableElement(tagName, document)
    , m_transformList(new SVGTransformList(&SVGNames::transformAttr))
{
}

SVGStyledTransformableElement::~SVGStyledTransformableElement() = default;

AffineMatrix SVGStyledTransformableElement::currentMatrix() const
{
    return SVGTransformable::currentMatrixOf(this);
}

AffineMatrix SVGStyledTransformableElement::screenMatrix() const
{
    return SVGTransformable::screenMatrixOf(this);
}

AffineMatrix SVGStyledTransformableElement::ownTransform() const
{
    // A null list counts as the identity, so an extra matrix still applies alone.
    const TransformListRef list = transform();
    AffineMatrix matrix = list ? list->combinedTransform().matrixValue() : AffineMatrix();
    if (m_extraTransform)
        matrix = matrix * *m_extraTransform;
    return matrix;
}

AffineMatrix* SVGStyledTransformableElement::extraTransform()
{
    // Starts as the identity, so asking for it leaves ownTransform() unchanged until the caller
    // writes through the pointer. The element keeps ownership.
    if (!m_extraTransform)
        m_extraTransform.reset(new AffineMatrix);
    return m_extraTransform.get();
}

void SVGStyledTransformableElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() != SVGNames::transformAttr.id()) {
        SVGStyledElement::parseSVGAttribute(entry);
        return;
    }
    // The list is refilled in place, so wrappers and stored base values that hold it stay valid.
    TransformListRef list = transformBaseValue();
    if (!list) {
        list = new SVGTransformList(&SVGNames::transformAttr);
        setTransformBaseValue(list);
    }
    // Emptied before reading, so items of the previous value do not mix with the new ones, and
    // again after a failure, when some items may already have been added.
    list->clearItems();
    if (!SVGTransformable::readTransformList(list.get(), DOM::DOMString(entry->value())))
        list->clearItems();
}

bool SVGStyledTransformableElement::ownsAttribute(const DOM::NameIdTriple& name) const
{
    return SVGTransformable::ownsAttribute(name) || SVGStyledElement::ownsAttribute(name);
}

void SVGStyledTransformableElement::markRendererForLayout()
{
    if (orvel::RenderObject* object = renderer())
        object->markNeedsLayout(true, true);
}

} // namespace Virel
