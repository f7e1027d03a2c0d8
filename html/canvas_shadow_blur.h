#ifndef ORVEL_HTML_CANVAS_SHADOW_BLUR_H
#define ORVEL_HTML_CANVAS_SHADOW_BLUR_H

#include <QColor>
#include <QImage>

namespace DOM {

// Blurs the alpha of a premultiplied ARGB image in place with a stack (triangle) blur of the radius
// rounded to an integer, then colours it with the colour in source-in composition. A negative
// radius leaves the image untouched; 0 only colours it.
// FIXME: the render tree's shadow blur takes this place once rendering is in; this one divides
// exactly instead of using the multiply-and-shift tables, which differs by at most one level.
void blurCanvasShadow(QImage& image, const QColor& color, float radius);

} // namespace DOM

#endif
