#ifndef ORVEL_RENDERING_SHADOW_BLUR_H
#define ORVEL_RENDERING_SHADOW_BLUR_H

#include <QColor>
#include <QImage>

namespace orvel {

// Turns the alpha of a premultiplied ARGB image into a blurred shadow in place: a stack blur of
// the radius rounded to an integer (at most 254, the size of its tables) over the alpha, edges
// extended, then the whole image coloured with the colour in source-in composition. A negative
// radius leaves the image untouched; a radius that rounds to 0 only colours it.
void blurShadowImage(QImage& image, const QColor& color, float radius);

} // namespace orvel

#endif
