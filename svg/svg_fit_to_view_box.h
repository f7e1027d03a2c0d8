#ifndef ORVEL_SVG_SVG_FIT_TO_VIEW_BOX_H
#define ORVEL_SVG_SVG_FIT_TO_VIEW_BOX_H

#include "core/ref_ptr.h"
#include "svg/affine_matrix.h"
#include "svg/svg_preserve_aspect_ratio.h"

namespace DOM {
class ElementImpl;
}

namespace Virel {

// The viewBox rectangle and its preserveAspectRatio setting, and the matrix from viewBox
// coordinates to the viewport they give.
class SVGFitToViewBox {
public:
    SVGFitToViewBox();
    virtual ~SVGFitToViewBox();

    // The identity while the viewBox has no width or no height.
    virtual AffineMatrix viewBoxTransform(float viewWidth, float viewHeight) const;
    virtual DOM::ElementImpl* hostElement() const = 0;

    // Four numbers, the first three each followed by an optional separator. Without validate any
    // prefix is accepted, the values not read keeping what they held, and the caller checks the
    // cursor; with validate all four must be there, width and height must not be negative and
    // nothing may follow.
    static bool readViewBox(
        const QChar*& cursor, const QChar* end, float& x, float& y, float& width, float& height, bool validate);

    const FloatRect& viewBoxBaseValue() const { return m_viewBox; }
    void setViewBoxBaseValue(const FloatRect& viewBox) { m_viewBox = viewBox; }
    SVGPreserveAspectRatio* preserveAspectRatioBaseValue() const { return m_preserveAspectRatio.get(); }

private:
    FloatRect m_viewBox;
    VirelBase::RefPtr<SVGPreserveAspectRatio> m_preserveAspectRatio;
};

} // namespace Virel

#endif
