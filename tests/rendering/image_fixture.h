#ifndef ORVEL_TESTS_RENDERING_IMAGE_FIXTURE_H
#define ORVEL_TESTS_RENDERING_IMAGE_FIXTURE_H

// Images made in the test and handed to the cache's image objects the way a transfer would.

#include <QByteArray>
#include <QColor>

namespace orvel {
class CachedImage;
}

// A PNG file whose left half is one colour and right half another: a probe tells which part it sees.
QByteArray halvesPng(int width, int height, QRgb left = qRgb(255, 0, 0), QRgb right = qRgb(0, 0, 255));
// Hands the whole file to the image as the transfer would, then ends it.
void deliverImage(orvel::CachedImage* image, const QByteArray& data);

#endif
