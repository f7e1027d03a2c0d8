#ifndef ORVEL_SVG_SVG_STYLED_TRANSFORMABLE_ELEMENT_H
#define ORVEL_SVG_SVG_STYLED_TRANSFORMABLE_ELEMENT_H

#include "svg/svg_locatable.h"
#include "svg/svg_styled_element.h"
#include "svg/svg_transform.h"
#include "svg/vector_path.h"

#include <memory>

namespace Virel {

// A styled element that knows where it lies: its matrices follow its parent's.
class SVGStyledLocatableElement : public SVGStyledElement, public virtual SVGLocatable {
public:
    SVGStyledLocatableElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGStyledLocatableElement() override = 0;

    bool isLocatableKind() const override { return true; }
    SVGElement* nearestViewport() const override { return nullptr; }
    SVGElement* farthestViewport() const override { return nullptr; }
    FloatRect boundingBox() const override { return FloatRect(); }
    AffineMatrix currentMatrix() const override;
    AffineMatrix screenMatrix() const override;
};

// A styled element with a "transform" attribute and an outline: the base of shapes, paths, groups,
// clip paths, use and links. Its renderer asks it for its own transform and its path at every
// layout; nothing here caches either.
class SVGStyledTransformableElement : public SVGStyledLocatableElement, public SVGTransformable {
public:
    using TransformListRef = VirelBase::RefPtr<SVGTransformList>;

    SVGStyledTransformableElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGStyledTransformableElement() override = 0;

    bool isTransformableKind() const override { return true; }
    SVGElement* nearestViewport() const override { return nullptr; }
    SVGElement* farthestViewport() const override { return nullptr; }
    FloatRect boundingBox() const override { return FloatRect(); }
    AffineMatrix currentMatrix() const override;
    AffineMatrix screenMatrix() const override;

    // The transform list recombined on every call, then the extra matrix when there is one.
    AffineMatrix ownTransform() const override;
    AffineMatrix* extraTransform() override;
    // The outline in user units; empty here.
    virtual VectorPath shapePath() const { return VectorPath(); }
    // The outline a clip path takes from this element.
    virtual VectorPath clipShapePath() const { return shapePath(); }

    // A transform that fails to read leaves no transform at all, not the part read before the error.
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    bool ownsAttribute(const DOM::NameIdTriple& name) const;

    ORVEL_SVG_ANIMATED_PROPERTY(SVGStyledTransformableElement, TransformListRef, Transform, transform, m_transformList,
        SVGNames::transformAttr, this)

protected:
    // Marks the renderer for layout, with its ancestors, when there is one.
    void markRendererForLayout();

private:
    TransformListRef m_transformList;
    std::unique_ptr<AffineMatrix> m_extraTransform;
};

} // namespace Virel

#endif
