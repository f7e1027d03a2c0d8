#ifndef ORVEL_FUZZ_IMAGE_DECODING_H
#define ORVEL_FUZZ_IMAGE_DECODING_H

#include <QByteArray>

namespace orvelFuzz {

// Decodes the bytes as an image arriving over the network: fed in chunks whose sizes come from the
// input, then ended. The format's signature is put in front when the input lacks it, so the
// fuzzer's mutations stay inside that format's decoder.
void decodeImage(const QByteArray& input, const QByteArray& signature);

} // namespace orvelFuzz

#endif
