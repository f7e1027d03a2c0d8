#ifndef ORVEL_SVG_SVG_FIT_TO_VIEW_BOX_H
#define ORVEL_SVG_SVG_FIT_TO_VIEW_BOX_H

#include "core/ref_ptr.h"
#include "svg/affine_matrix.h"
#include "svg/float_geometry.h"
#include "svg/svg_animated_template.h"
#include "svg/svg_names.h"
#include "svg/svg_preserve_aspect_ratio.h"

namespace DOM {
class AttributeEntry;
}

namespace Virel {

class SVGElement;
class SVGDocumentSupport;

// The viewBox rectangle and its preserveAspectRatio setting, and the matrix from viewBox
// coordinates to the viewport they give.
class SVGFitToViewBox {
public:
    using AspectRatioRef = VirelBase::RefPtr<SVGPreserveAspectRatio>;

    SVGFitToViewBox();
    virtual ~SVGFitToViewBox();

    // The identity while the viewBox has no width or no height.
    virtual AffineMatrix viewBoxTransform(float viewWidth, float viewHeight) const;
    virtual SVGElement* hostElement() const = 0;

    // Four numbers, the first three each followed by an optional separator. Without validate any
    // prefix is accepted, the values not read keeping what they held, and the caller checks the
    // cursor; with validate all four must be there, width and height must not be negative and
    // nothing may follow. A negative size is reported to the support object when one is given.
    static bool readViewBox(const QChar*& cursor, const QChar* end, float& x, float& y, float& width, float& height,
        bool validate, SVGDocumentSupport* reports = nullptr);

    // "viewBox" and "preserveAspectRatio". A viewBox that fails to read keeps the previous one; a
    // removed attribute gives its default back.
    bool handleAttribute(DOM::AttributeEntry* entry);
    static bool ownsAttribute(const DOM::NameIdTriple& name);

    ORVEL_SVG_ANIMATED_PROPERTY(
        SVGFitToViewBox, FloatRect, ViewBox, viewBox, m_viewBox, SVGNames::viewBoxAttr, baseValueHost())
    ORVEL_SVG_ANIMATED_PROPERTY(SVGFitToViewBox, AspectRatioRef, PreserveAspectRatio, preserveAspectRatio,
        m_preserveAspectRatio, SVGNames::preserveAspectRatioAttr, baseValueHost())

protected:
    // The element whose base-value store and wrapper cache hold these values; null keeps them to
    // this object alone.
    virtual const DOM::ElementImpl* baseValueHost() const;

private:
    FloatRect m_viewBox;
    AspectRatioRef m_preserveAspectRatio;
};

} // namespace Virel

#endif
