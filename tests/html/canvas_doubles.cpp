/*
 * Backs canvas tests that need no document. A canvas creates its context on first request and
 * keeps that one for life, so reading an image or pixel may itself create it. Free helpers build
 * solid pictures and compare colours.
 */
#include "canvas_doubles.h"

#include "core/page_origin.h"
#include "imageload/decoded_image.h"

DOM::PageOrigin* FakeImage::sourceOrigin() const
{
    // The origin is rebuilt only when documentUrl differs from the one it was made for, so
    // repeated calls give the same object, which this image goes on owning.
    if (m_originUrl != documentUrl || !m_origin) {
        m_origin = documentUrl.isEmpty() ? nullptr : DOM::PageOrigin::create(documentUrl);
        m_originUrl = documentUrl;
    }
    return m_origin.get();
}

FakeCanvas::~FakeCanvas()
{
    // Another holder can keep the context alive past this point, so clearCanvas() runs while the
    // canvas still exists.
    if (m_context) {
        m_context->clearCanvas();
        m_context->deref();
    }
}

DOM::CanvasContext2DImpl* FakeCanvas::canvasContext2D()
{
    if (!m_context) {
        m_context = new DOM::CanvasContext2DImpl(this, m_width, m_height);
        m_context->ref();
    }
    return m_context;
}

bool FakeCanvas::setSize(int width, int height)
{
    if (!DOM::CanvasContext2DImpl::isSizeAllowed(width, height))
        return false;
    m_width = width;
    m_height = height;
    if (m_context)
        m_context->reset(width, height);
    return true;
}

QImage FakeCanvas::image()
{
    return context()->bitmapImage();
}

QRgb FakeCanvas::pixel(int x, int y)
{
    return image().convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

QImage solidImage(int width, int height, const QColor& color)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

bool near(QRgb actual, QRgb expected, int tolerance)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance
        && qAbs(qBlue(actual) - qBlue(expected)) <= tolerance && qAbs(qAlpha(actual) - qAlpha(expected)) <= tolerance;
}
