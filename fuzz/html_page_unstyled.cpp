// A whole HTML page, decoded and parsed only: the tokenizer and tree builder without style.

#include "core/document_impl.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    const QByteArray bytes = orvelFuzz::bytesOf(data, size);
    DOM::DocumentImpl* document
        = orvelFuzz::parseHTMLDocument(orvelFuzz::decodedText(bytes), orvelFuzz::chunkSizeFrom(bytes));
    document->deref();
    return 0;
}
