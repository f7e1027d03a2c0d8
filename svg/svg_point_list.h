#ifndef ORVEL_SVG_SVG_POINT_LIST_H
#define ORVEL_SVG_SVG_POINT_LIST_H

#include "core/dom_string.h"
#include "svg/float_geometry.h"
#include "svg/svg_list.h"

namespace Virel {

// The points of a "points" attribute.
class SVGPointList : public SVGPODList<FloatPoint> {
public:
    // A points list stops as at an error past this many points: a 50 MB attribute would
    // otherwise hold millions of shared holders.
    static constexpr unsigned maxPoints = 1000000;

    using SVGPODList<FloatPoint>::SVGPODList;
};

// Pairs of numbers, appended as they are read. True for empty text or white space only; false at
// a bad number, an odd count, a trailing comma or past the cap, the points read before staying.
bool readPointList(SVGPointList* list, const DOM::DOMString& text);

} // namespace Virel

#endif
