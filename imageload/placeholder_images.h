#ifndef ORVEL_IMAGELOAD_PLACEHOLDER_IMAGES_H
#define ORVEL_IMAGELOAD_PLACEHOLDER_IMAGES_H

#include <QImage>

namespace orvelImLoad {

// The pictures shown instead of an image: one for images the ad filter blocked, one for images
// that failed to load or decode. Drawn in code (shapes only, no text), so they need no font,
// no icon theme and no resource file.
class PlaceholderImages {
public:
    // 64 x 64 with an alpha channel: a "no entry" sign over a faint picture frame.
    static QImage blocked();
    // 16 x 16 with an alpha channel: a torn picture frame with a red cross.
    static QImage broken();
};

} // namespace orvelImLoad

#endif
