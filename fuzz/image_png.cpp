// PNG images through the image library's progressive loader, fed in chunks.

#include "fuzz/fuzz_support.h"
#include "fuzz/image_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    orvelFuzz::decodeImage(
        orvelFuzz::bytesOf(data, size), QByteArray::fromRawData("\x89PNG\r\n\x1A\n", sizeof "\x89PNG\r\n\x1A\n" - 1));
    return 0;
}
