#ifndef ORVEL_SVG_SVG_SVG_ELEMENT_H
#define ORVEL_SVG_SVG_SVG_ELEMENT_H

#include "svg/svg_external_resources_required.h"
#include "svg/svg_fit_to_view_box.h"
#include "svg/svg_lang_space.h"
#include "svg/svg_length.h"
#include "svg/svg_styled_transformable_element.h"
#include "svg/svg_tests.h"
#include "svg/svg_view_spec.h"

#include <QSize>
#include <memory>

namespace Virel {

// The "svg" element: the root of every SVG fragment, outermost or nested. Its x, y, width and
// height make a viewport in the parent's user space, into which the viewBox is fitted; the root
// renderer applies its zoom scale and pan offset. The redraw, timeline and hit-list operations of
// the SVG interface have no effect here and give fixed answers.
class SVGSVGElement final : public SVGStyledLocatableElement,
                            public SVGTests,
                            public SVGLangSpace,
                            public SVGExternalResourcesRequired,
                            public SVGFitToViewBox,
                            public SVGZoomAndPan {
public:
    SVGSVGElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGSVGElement() override;

    // Wherever it stands, also inside HTML content: the node rule alone.
    bool rendererIsNeeded(orvel::RenderStyle* style) override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    bool isSVGSVGKind() const override { return true; }
    bool passesConditions() const override { return SVGTests::passesConditions(); }
    SVGElement* hostElement() const override { return const_cast<SVGSVGElement*>(this); }
    bool usesRelativeLengths() const override;

    // Nested: translated by x and y, then the viewBox while the attribute is there.
    AffineMatrix currentMatrix() const override;
    AffineMatrix screenMatrix() const override { return AffineMatrix(); }
    // From the svgView() fragment's viewBox and transform while the current view is active.
    AffineMatrix viewBoxTransform(float viewWidth, float viewHeight) const override;

    FloatRect viewBox() const override { return SVGFitToViewBox::viewBox(); }
    void setViewBox(const FloatRect& value) override { SVGFitToViewBox::setViewBox(value); }
    FloatRect viewBoxBaseValue() const override { return SVGFitToViewBox::viewBoxBaseValue(); }
    void setViewBoxBaseValue(const FloatRect& value) override { SVGFitToViewBox::setViewBoxBaseValue(value); }
    void saveViewBoxBaseValue() override { SVGFitToViewBox::saveViewBoxBaseValue(); }
    void restoreViewBoxBaseValue() override { SVGFitToViewBox::restoreViewBoxBaseValue(); }
    AspectRatioRef preserveAspectRatio() const override { return SVGFitToViewBox::preserveAspectRatio(); }
    void setPreserveAspectRatio(const AspectRatioRef& value) override
    {
        SVGFitToViewBox::setPreserveAspectRatio(value);
    }
    AspectRatioRef preserveAspectRatioBaseValue() const override
    {
        return SVGFitToViewBox::preserveAspectRatioBaseValue();
    }
    void setPreserveAspectRatioBaseValue(const AspectRatioRef& value) override
    {
        SVGFitToViewBox::setPreserveAspectRatioBaseValue(value);
    }
    void savePreserveAspectRatioBaseValue() override { SVGFitToViewBox::savePreserveAspectRatioBaseValue(); }
    void restorePreserveAspectRatioBaseValue() override { SVGFitToViewBox::restorePreserveAspectRatioBaseValue(); }
    ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()
    using SVGStyledLocatableElement::handleAttribute;
    using SVGStyledLocatableElement::ownsAttribute;

    ORVEL_SVG_ANIMATED_PROPERTY(SVGSVGElement, SVGLength, X, x, m_x, SVGNames::xAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGSVGElement, SVGLength, Y, y, m_y, SVGNames::yAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGSVGElement, SVGLength, Width, width, m_width, SVGNames::widthAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGSVGElement, SVGLength, Height, height, m_height, SVGNames::heightAttr, this)

    // "text/ecmascript" and "text/css" while the attributes are absent.
    DOM::DOMString contentScriptType() const;
    void setContentScriptType(const DOM::DOMString& type);
    DOM::DOMString contentStyleType() const;
    void setContentStyleType(const DOM::DOMString& type);

    // The viewport in the parent's user space, mapped through the viewBox.
    FloatRect viewportRect() const;
    // An outermost svg element shown in a frame or object of another document.
    bool isEmbeddedOutermost() const;
    // The visible size of the document's view, 300 x 150 without one.
    QSize hostViewSize() const;
    // Percentage width and height of the host view size in whole pixels; 0 for other units.
    int relativeWidthInPixels() const;
    int relativeHeightInPixels() const;
    float millimetresPerPixelX() const { return millimetresPerPixel; }
    float millimetresPerPixelY() const { return millimetresPerPixel; }
    float millimetresPerScreenPixelX() const { return millimetresPerPixel; }
    float millimetresPerScreenPixelY() const { return millimetresPerPixel; }

    bool currentViewActive() const { return m_currentViewActive; }
    void setCurrentViewActive(bool active) { m_currentViewActive = active; }
    // Made on first request, with this element as its owner.
    SVGViewSpec* viewSpec() const;

    float zoomScale() const { return 1; }
    void setZoomScale(float scale) { Q_UNUSED(scale); }
    FloatPoint panOffset() const { return m_panOffset; }
    // The document element asks for a repaint of the whole visible area.
    void setPanOffset(const FloatPoint& offset);

    unsigned holdRedraw(unsigned maxWaitMilliseconds)
    {
        Q_UNUSED(maxWaitMilliseconds);
        return 0;
    }
    void releaseRedraw(unsigned id) { Q_UNUSED(id); }
    void releaseAllRedraws() { }
    void redrawNow() { }
    void pauseTimeline() { }
    void resumeTimeline() { }
    bool timelinePaused() const { return false; }
    float timelineTime() const { return 0; }
    void setTimelineTime(float seconds) { Q_UNUSED(seconds); }
    // The svg element's own bounding box is the zero rectangle; the element argument is not used.
    bool intersectsElement(const SVGElement* element, const FloatRect& rect) const;
    bool enclosesElement(const SVGElement* element, const FloatRect& rect) const;
    void clearSelection() { }
    float newNumber() const { return 0; }
    SVGLength newLength() const { return SVGLength(nullptr, SVGLength::Other); }
    SVGAngle* newAngle() const { return new SVGAngle; }
    FloatPoint newPoint() const { return FloatPoint(); }
    AffineMatrix newMatrix() const { return AffineMatrix(); }
    FloatRect newRect() const { return FloatRect(); }
    SVGTransform newTransform() const { return SVGTransform(); }
    SVGTransform newTransformFromMatrix(const AffineMatrix& matrix) const { return SVGTransform(matrix); }

private:
    static constexpr float millimetresPerPixel = 0.26458332f;

    bool parentIsSVGElement() const;

    SVGLength m_x;
    SVGLength m_y;
    SVGLength m_width;
    SVGLength m_height;
    bool m_currentViewActive = false;
    FloatPoint m_panOffset;
    mutable std::unique_ptr<SVGViewSpec> m_viewSpec;
};

} // namespace Virel

#endif
