#ifndef ORVEL_SVG_SVG_PRESERVE_ASPECT_RATIO_H
#define ORVEL_SVG_SVG_PRESERVE_ASPECT_RATIO_H

#include "core/dom_string.h"
#include "core/ref_counted.h"
#include "svg/affine_matrix.h"

namespace Virel {

// How a viewBox is aligned and scaled into its viewport.
class SVGPreserveAspectRatio : public VirelBase::RefCounted<SVGPreserveAspectRatio> {
public:
    enum Alignment {
        Unknown = 0,
        None = 1,
        XMinYMin = 2,
        XMidYMin = 3,
        XMaxYMin = 4,
        XMinYMid = 5,
        XMidYMid = 6,
        XMaxYMid = 7,
        XMinYMax = 8,
        XMidYMax = 9,
        XMaxYMax = 10,
    };
    enum FitMode { UnknownFit = 0, Meet = 1, Slice = 2 };

    virtual ~SVGPreserveAspectRatio() = default;

    unsigned short alignment() const { return m_alignment; }
    void setAlignment(unsigned short alignment) { m_alignment = alignment; }
    unsigned short fitMode() const { return m_fitMode; }
    void setFitMode(unsigned short fitMode) { m_fitMode = fitMode; }

    // An alignment keyword and an optional "meet" or "slice". With validate, nothing else may
    // follow. A text that fails gives the default, xMidYMid meet.
    bool readFrom(const QChar*& cursor, const QChar* end, bool validate);
    bool readFrom(const DOM::DOMString& text, bool validate);

    // From the rectangle in viewBox coordinates to a viewport of the given size. The view origin
    // is not used.
    AffineMatrix fittingMatrix(double x, double y, double width, double height, double viewX, double viewY,
        double viewWidth, double viewHeight) const;

private:
    unsigned short m_alignment = XMidYMid;
    unsigned short m_fitMode = Meet;
};

} // namespace Virel

#endif
