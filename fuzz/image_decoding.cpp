/*
 * Decodes one image through DecodedImage, in chunks sized by the input's first byte, with an owner
 * whose callbacks are empty.
 */
#include "fuzz/image_decoding.h"

#include "imageload/decoded_image.h"
#include "imageload/image_owner.h"

namespace orvelFuzz {

namespace {

class IgnoringOwner : public orvelImLoad::ImageOwner {
public:
    void sizeKnown(orvelImLoad::DecodedImage*, int, int) override { }
    void areaChanged(orvelImLoad::DecodedImage*, const QRect&) override { }
    void decodeFailed(orvelImLoad::DecodedImage*) override { }
    void decodeFinished(orvelImLoad::DecodedImage*) override { }
};

} // namespace

void decodeImage(const QByteArray& input, const QByteArray& signature)
{
    if (input.isEmpty())
        return;
    // The first byte chooses the chunk size (1 to 256 bytes); the rest is the image.
    const int chunk = 1 + static_cast<unsigned char>(input.at(0));
    QByteArray image = input.mid(1);
    if (!image.startsWith(signature))
        image.prepend(signature);

    // Declared before the decoder, which is given its address, so that it is destroyed after it.
    IgnoringOwner owner;
    orvelImLoad::DecodedImage decoded(&owner);
    const auto* bytes = reinterpret_cast<const unsigned char*>(image.constData());
    // A first byte of 9 makes chunks of 10, so a 25-byte image goes in as 10, 10 and 5.
    for (int at = 0; at < image.size(); at += chunk) {
        if (!decoded.receiveData(bytes + at, qMin(chunk, image.size() - at)))
            break;
    }
    decoded.receiveEnd();
}

} // namespace orvelFuzz
