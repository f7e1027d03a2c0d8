/*
 * Makes a two-coloured PNG in memory and feeds image bytes to a cached image.
 */
#include "image_fixture.h"

#include "loader/cached_image.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

QByteArray halvesPng(int width, int height, QRgb left, QRgb right)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // The split rounds down: at width 5, columns 0 and 1 are left, 2 to 4 right.
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? left : right);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

void deliverImage(orvel::CachedImage* image, const QByteArray& data)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    buffer.write(data);
    // Both calls pass the same full buffer; only the flag differs.
    image->dataReceived(buffer, false);
    image->dataReceived(buffer, true);
    image->finish();
}
