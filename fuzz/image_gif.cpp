// GIF, animated or not images through the image library's progressive loader, fed in chunks.

#include "fuzz/fuzz_support.h"
#include "fuzz/image_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    orvelFuzz::decodeImage(orvelFuzz::bytesOf(data, size), QByteArray::fromRawData("GIF8", sizeof "GIF8" - 1));
    return 0;
}
