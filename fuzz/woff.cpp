// WOFF web fonts unpacked into plain fonts, as a downloaded font is before it is installed.

#include "fuzz/fuzz_support.h"
#include "loader/cached_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    QByteArray body = orvelFuzz::bytesOf(data, size);
    if (!body.startsWith("wOFF"))
        body.prepend("wOFF");
    bool ok = false;
    orvel::CachedFont::sfntFromWebFont(body, ok);
    return 0;
}
