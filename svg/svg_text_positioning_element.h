#ifndef ORVEL_SVG_SVG_TEXT_POSITIONING_ELEMENT_H
#define ORVEL_SVG_SVG_TEXT_POSITIONING_ELEMENT_H

#include "svg/svg_locatable.h"
#include "svg/svg_text_content_element.h"
#include "svg/svg_transform.h"

#include <memory>

namespace Virel {

// The positioning lists of SVG text: absolute positions "x" and "y", shifts "dx" and "dy" and
// rotations "rotate", applied character by character by the chunk layout. Each list is refilled in
// place, so that what holds it stays valid.
class SVGTextPositioningElement : public SVGTextContentElement {
public:
    using LengthListRef = VirelBase::RefPtr<SVGLengthList>;
    using NumberListRef = VirelBase::RefPtr<SVGNumberList>;

    SVGTextPositioningElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGTextPositioningElement() override = 0;

    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    bool ownsAttribute(const DOM::NameIdTriple& name) const;

    ORVEL_SVG_ANIMATED_PROPERTY(SVGTextPositioningElement, LengthListRef, X, x, m_x, SVGNames::xAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGTextPositioningElement, LengthListRef, Y, y, m_y, SVGNames::yAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGTextPositioningElement, LengthListRef, Dx, dx, m_dx, SVGNames::dxAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGTextPositioningElement, LengthListRef, Dy, dy, m_dy, SVGNames::dyAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(
        SVGTextPositioningElement, NumberListRef, Rotate, rotate, m_rotate, SVGNames::rotateAttr, this)

private:
    // The base value of a length list, made when an animation parked a null one.
    void parseLengthList(LengthListRef list, const DOM::DOMString& text, int mode);

    LengthListRef m_x;
    LengthListRef m_y;
    LengthListRef m_dx;
    LengthListRef m_dy;
    NumberListRef m_rotate;
};

// "text": the start of a block of SVG text, with its own transform.
class SVGTextElement final : public SVGTextPositioningElement, public SVGTransformable {
public:
    using TransformListRef = VirelBase::RefPtr<SVGTransformList>;

    SVGTextElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGTextElement() override;

    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    // Text, and the inline SVG children text lays out.
    bool childNeedsRenderer(DOM::NodeImpl* child) override;
    void handleSVGAttributeChange(const DOM::NameIdTriple& name) override;
    AffineMatrix* extraTransform() override;
    bool isLocatableKind() const override { return true; }

    SVGElement* nearestViewport() const override { return nullptr; }
    SVGElement* farthestViewport() const override { return nullptr; }
    FloatRect boundingBox() const override { return FloatRect(); }
    AffineMatrix currentMatrix() const override { return SVGTransformable::currentMatrixOf(this); }
    AffineMatrix screenMatrix() const override { return SVGTransformable::screenMatrixOf(this); }
    // The transform list combined, then the extra matrix when there is one.
    AffineMatrix ownTransform() const override;

    ORVEL_SVG_ANIMATED_PROPERTY(
        SVGTextElement, TransformListRef, Transform, transform, m_transformList, SVGNames::transformAttr, this)

private:
    TransformListRef m_transformList;
    std::unique_ptr<AffineMatrix> m_extraTransform;
};

// "tspan": a run inside a text, laid out as an inline.
class SVGTSpanElement final : public SVGTextPositioningElement {
public:
    SVGTSpanElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);

    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    // Text and the inline SVG children; links do not nest inside a tspan.
    bool childNeedsRenderer(DOM::NodeImpl* child) override;
};

} // namespace Virel

#endif
