// A whole HTML page: decoded as an undeclared page is, tokenized in chunks, built into a tree and
// styled with the document's own style selector.

#include "core/document_impl.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    const QByteArray bytes = orvelFuzz::bytesOf(data, size);
    DOM::DocumentImpl* document
        = orvelFuzz::parseHTMLDocument(orvelFuzz::decodedText(bytes), orvelFuzz::chunkSizeFrom(bytes));
    orvelFuzz::styleDocument(document);
    document->deref();
    return 0;
}
