// An XML or XHTML document through the XML tokenizer and tree handler, in chunks.

#include "core/document_impl.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    const QByteArray bytes = orvelFuzz::bytesOf(data, size);
    DOM::DocumentImpl* document
        = orvelFuzz::parseXMLDocument(QString::fromUtf8(bytes), orvelFuzz::chunkSizeFrom(bytes));
    document->deref();
    return 0;
}
