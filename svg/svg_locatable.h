#ifndef ORVEL_SVG_SVG_LOCATABLE_H
#define ORVEL_SVG_SVG_LOCATABLE_H

#include "svg/affine_matrix.h"
#include "svg/float_geometry.h"

namespace Virel {

class SVGElement;

// Where an element lies: its viewport elements, its bounding box and its matrices to the
// viewport and to the screen.
class SVGLocatable {
public:
    virtual ~SVGLocatable() = default;

    virtual SVGElement* nearestViewport() const = 0;
    virtual SVGElement* farthestViewport() const = 0;
    virtual FloatRect boundingBox() const = 0;
    virtual AffineMatrix currentMatrix() const = 0;
    virtual AffineMatrix screenMatrix() const = 0;

    // The parent's matrix when the parent is a locatable SVG element, else the identity.
    static AffineMatrix currentMatrixOf(const SVGElement* element);
    static AffineMatrix screenMatrixOf(const SVGElement* element);
};

} // namespace Virel

#endif
