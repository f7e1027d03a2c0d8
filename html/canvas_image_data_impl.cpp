/*
 * Stores pixels in a QImage that is either ARGB32 or null, and addresses them row by row with one
 * index. The accessors pass that index through isValidIndex before they divide by the width.
 * Channel writes read the whole pixel, replace one byte and store it back.
 */
#include "html/canvas_image_data_impl.h"

#include "imageload/image_registry.h"

namespace DOM {

CanvasImageDataImpl::CanvasImageDataImpl(int width, int height)
{
    if (width > 0 && height > 0 && orvelImLoad::ImageRegistry::isSizeAllowed(width, height))
        m_image = QImage(width, height, QImage::Format_ARGB32);
}

CanvasImageDataImpl::CanvasImageDataImpl(const QImage& image)
    : m_image(image.convertToFormat(QImage::Format_ARGB32))
{
    // convertToFormat shares the pixels when the format already matches, so detaching is what
    // makes clone a separate copy here.
    m_image.detach();
}

CanvasImageDataImpl* CanvasImageDataImpl::clone() const
{
    return new CanvasImageDataImpl(m_image);
}

bool CanvasImageDataImpl::isValidIndex(int i) const
{
    // The 64-bit product cannot overflow. A null image has width 0, so no index passes and the
    // callers never divide by zero. In a 4 by 3 block, 11 is the last valid index, at (3, 2).
    return i >= 0 && qint64(i) < qint64(width()) * height();
}

QColor CanvasImageDataImpl::pixel(int i) const
{
    if (!isValidIndex(i))
        return QColor(0, 0, 0, 0);
    return QColor::fromRgba(m_image.pixel(i % width(), i / width()));
}

void CanvasImageDataImpl::setPixel(int i, const QColor& color)
{
    if (!isValidIndex(i))
        return;
    m_image.setPixel(i % width(), i / width(), color.rgba());
}

void CanvasImageDataImpl::setChannel(int i, int channel, int value)
{
    if (!isValidIndex(i))
        return;
    const int x = i % width();
    const int y = i / width();
    const QRgb old = m_image.pixel(x, y);
    // Values wrap rather than clamp: 256 stores 0 and -1 stores 255.
    const int v = value & 0xFF;
    QRgb updated;
    switch (channel) {
    case 0:
        updated = qRgba(v, qGreen(old), qBlue(old), qAlpha(old));
        break;
    case 1:
        updated = qRgba(qRed(old), v, qBlue(old), qAlpha(old));
        break;
    case 2:
        updated = qRgba(qRed(old), qGreen(old), v, qAlpha(old));
        break;
    default:
        updated = qRgba(qRed(old), qGreen(old), qBlue(old), v);
        break;
    }
    m_image.setPixel(x, y, updated);
}

} // namespace DOM
