#include "svg/svg_text_positioning_element.h"

#include "core/named_attr_map_impl.h"
#include "rendering/render_object.h"
#include "svg/render_svg_inline.h"
#include "svg/render_svg_text.h"

namespace Virel {

namespace {

// Element kinds are told by namespace and local name: a prefix names no other kind.
bool isSVGElementOfKind(const DOM::NodeImpl* node, const DOM::NameIdTriple& tag)
{
    return node && node->isElementNode() && node->id() == tag.id();
}

} // namespace

bool isTextChildOfKind(const DOM::NodeImpl* child, std::initializer_list<const DOM::NameIdTriple*> kinds)
{
    if (!child)
        return false;
    if (child->isTextNode())
        return true;
    for (const DOM::NameIdTriple* kind : kinds) {
        if (isSVGElementOfKind(child, *kind))
            return true;
    }
    return false;
}

// The positioning layer.

SVGTextPositioningElement::SVGTextPositioningElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGTextContentElement(tagName, document)
    , m_x(new SVGLengthList(&SVGNames::xAttr))
    , m_y(new SVGLengthList(&SVGNames::yAttr))
    , m_dx(new SVGLengthList(&SVGNames::dxAttr))
    , m_dy(new SVGLengthList(&SVGNames::dyAttr))
    , m_rotate(new SVGNumberList(&SVGNames::rotateAttr))
{
}

SVGTextPositioningElement::~SVGTextPositioningElement() = default;

void SVGTextPositioningElement::parseLengthList(LengthListRef list, const DOM::DOMString& text, int mode)
{
    if (list)
        list->parse(text, this, mode);
}

void SVGTextPositioningElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    const quint32 id = entry->id();
    const DOM::DOMString text(entry->value());
    if (id == SVGNames::xAttr.id()) {
        parseLengthList(xBaseValue(), text, SVGLength::Width);
    } else if (id == SVGNames::yAttr.id()) {
        parseLengthList(yBaseValue(), text, SVGLength::Height);
    } else if (id == SVGNames::dxAttr.id()) {
        parseLengthList(dxBaseValue(), text, SVGLength::Width);
    } else if (id == SVGNames::dyAttr.id()) {
        parseLengthList(dyBaseValue(), text, SVGLength::Height);
    } else if (id == SVGNames::rotateAttr.id()) {
        if (const NumberListRef list = rotateBaseValue())
            list->parse(text);
    } else {
        SVGTextContentElement::parseSVGAttribute(entry);
    }
}

bool SVGTextPositioningElement::ownsAttribute(const DOM::NameIdTriple& name) const
{
    return name == SVGNames::xAttr || name == SVGNames::yAttr || name == SVGNames::dxAttr || name == SVGNames::dyAttr
        || name == SVGNames::rotateAttr || SVGTextContentElement::ownsAttribute(name);
}

// The text element.

SVGTextElement::SVGTextElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGTextPositioningElement(tagName, document)
    , m_transformList(new SVGTransformList(&SVGNames::transformAttr))
{
}

SVGTextElement::~SVGTextElement() = default;

orvel::RenderObject* SVGTextElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return arena ? new (arena) RenderSVGText(this) : nullptr;
}

void SVGTextElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() != SVGNames::transformAttr.id()) {
        SVGTextPositioningElement::parseSVGAttribute(entry);
        return;
    }
    TransformListRef list = transformBaseValue();
    if (!list) {
        list = new SVGTransformList(&SVGNames::transformAttr);
        setTransformBaseValue(list);
    }
    list->clearItems();
    // A transform that fails to read leaves no transform at all, not the part read before the
    // error.
    if (!SVGTransformable::readTransformList(list.get(), DOM::DOMString(entry->value()))) {
        list->clearItems();
        return;
    }
    if (orvel::RenderObject* object = renderer())
        object->markNeedsLayout(true, true);
}

bool SVGTextElement::childNeedsRenderer(DOM::NodeImpl* child)
{
    return isTextChildOfKind(child,
        {&SVGNames::altGlyphTag, &SVGNames::tspanTag, &SVGNames::trefTag, &SVGNames::aTag, &SVGNames::textPathTag});
}

void SVGTextElement::handleSVGAttributeChange(const DOM::NameIdTriple& name)
{
    SVGTextPositioningElement::handleSVGAttributeChange(name);
    // "transform" marks the layout in its parse.
    orvel::RenderObject* object = renderer();
    if (object && SVGTextPositioningElement::ownsAttribute(name))
        object->markNeedsLayout(true, true);
}

AffineMatrix* SVGTextElement::extraTransform()
{
    if (!m_extraTransform)
        m_extraTransform.reset(new AffineMatrix);
    return m_extraTransform.get();
}

AffineMatrix SVGTextElement::ownTransform() const
{
    const TransformListRef list = transform();
    AffineMatrix matrix = list ? list->combinedTransform().matrixValue() : AffineMatrix();
    if (m_extraTransform)
        matrix = matrix * *m_extraTransform;
    return matrix;
}

// The tspan element.

SVGTSpanElement::SVGTSpanElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGTextPositioningElement(tagName, document)
{
}

orvel::RenderObject* SVGTSpanElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return arena ? new (arena) RenderSVGTSpan(this) : nullptr;
}

bool SVGTSpanElement::childNeedsRenderer(DOM::NodeImpl* child)
{
    return isTextChildOfKind(
        child, {&SVGNames::altGlyphTag, &SVGNames::tspanTag, &SVGNames::trefTag, &SVGNames::textPathTag});
}

} // namespace Virel
