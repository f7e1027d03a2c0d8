/*
 * Draws an image at a chosen size and tracks whether it holds a reference on the scaled version.
 * The reference is taken in paint, not when a size is set, so a painter that never paints holds
 * none. A change of size, an assignment and the destructor give it back through releaseReference,
 * which needs the size it was taken for.
 */
#include "imageload/sized_image_painter.h"

#include "imageload/anim_provider.h"
#include "imageload/decoded_image.h"
#include "imageload/display_frame.h"
#include "imageload/image_registry.h"

#include <QRect>

namespace orvelImLoad {

SizedImagePainter::SizedImagePainter(DecodedImage* image)
    : m_image(image ? image->guard() : nullptr)
    , m_size(image ? image->size() : QSize())
{
}

SizedImagePainter::SizedImagePainter(DecodedImage* image, const QSize& size)
    : SizedImagePainter(image)
{
    // A refused size leaves the natural one that the delegated constructor has set.
    if (ImageRegistry::isScaleSizeAllowed(size.width(), size.height()))
        m_size = size;
}

// The reference is not copied: the flag starts false, and the copy takes its own when it paints.
SizedImagePainter::SizedImagePainter(const SizedImagePainter& other)
    : m_image(other.m_image)
    , m_size(other.m_size)
{
}

SizedImagePainter& SizedImagePainter::operator=(const SizedImagePainter& other)
{
    if (this == &other)
        return *this;
    // Must come before the members change, since the release uses the old image and the old
    // m_size.
    releaseReference();
    m_image = other.m_image;
    m_size = other.m_size;
    return *this;
}

SizedImagePainter::~SizedImagePainter()
{
    releaseReference();
}

void SizedImagePainter::releaseReference()
{
    if (!m_holdsReference)
        return;
    m_holdsReference = false;
    if (DecodedImage* decoded = image())
        decoded->releaseScaled(m_size);
}

void SizedImagePainter::setSize(const QSize& size)
{
    if (ImageRegistry::isScaleSizeAllowed(size.width(), size.height())) {
        if (size == m_size)
            return;
        releaseReference();
        m_size = size;
        return;
    }
    releaseReference();
    if (DecodedImage* decoded = image())
        m_size = decoded->size();
}

void SizedImagePainter::paint(int dx, int dy, QPainter* painter, int sx, int sy, int sw, int sh)
{
    DecodedImage* decoded = image();
    if (!decoded || !decoded->firstFrame())
        return;
    // A failed acquire leaves the flag false, so the next paint tries again.
    if (!m_holdsReference && m_size != decoded->size())
        m_holdsReference = decoded->acquireScaled(m_size);
    DisplayFrame* frame = decoded->frameForSize(m_size);
    if (!frame)
        return;
    if (!frame->animProvider) {
        frame->paintTiles(dx, dy, painter, sx, sy, sw, sh);
        return;
    }
    if (sw == -1)
        sw = m_size.width();
    if (sh == -1)
        sh = m_size.height();
    // Clipped to the display size: at 100x50, sx 80 with sw 40 gives a width of 20.
    const QRect source = QRect(sx, sy, sw, sh).intersected(QRect(0, 0, m_size.width(), m_size.height()));
    frame->animProvider->paint(dx, dy, painter, source.x(), source.y(), source.width(), source.height());
}

} // namespace orvelImLoad
