#ifndef ORVEL_IMAGELOAD_IMAGE_CLOCK_H
#define ORVEL_IMAGELOAD_IMAGE_CLOCK_H

#include <QtGlobal>

namespace orvelImLoad {

// The time source of the image library: pacing of progressive output passes and of animation
// delays. The process uses a monotonic clock; tests put in one they move by hand.
class ImageClock {
public:
    virtual ~ImageClock() = default;
    // Milliseconds since an arbitrary fixed point.
    virtual qint64 nowMs() const = 0;
};

} // namespace orvelImLoad

#endif
