#include "svg/svg_fit_to_view_box.h"

#include "svg/svg_number_parser.h"

namespace Virel {

SVGFitToViewBox::SVGFitToViewBox()
    : m_preserveAspectRatio(new SVGPreserveAspectRatio)
{
}

SVGFitToViewBox::~SVGFitToViewBox() = default;

AffineMatrix SVGFitToViewBox::viewBoxTransform(float viewWidth, float viewHeight) const
{
    if (m_viewBox.width() == 0 || m_viewBox.height() == 0)
        return AffineMatrix();
    return m_preserveAspectRatio->fittingMatrix(
        m_viewBox.x(), m_viewBox.y(), m_viewBox.width(), m_viewBox.height(), 0, 0, viewWidth, viewHeight);
}

bool SVGFitToViewBox::readViewBox(
    const QChar*& cursor, const QChar* end, float& x, float& y, float& width, float& height, bool validate)
{
    skipSVGSpaces(cursor, end);
    float* values[4] = {&x, &y, &width, &height};
    int read = 0;
    while (read < 4 && readNumber(cursor, end, *values[read], read < 3))
        ++read;
    if (!validate)
        return true;
    // The messages for a negative width or height go nowhere: the document drops them.
    if (read < 4 || width < 0 || height < 0)
        return false;
    skipSVGSpaces(cursor, end);
    return cursor == end;
}

} // namespace Virel
