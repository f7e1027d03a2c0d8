// A selector list as selector queries and style rules parse it.

#include "css/css_text_parser.h"
#include "css/parsed_selector.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    const DOM::DOMString text(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
    DOM::CSSTextParser parser;
    const QList<DOM::ParsedSelector*> chains = parser.parseSelector(nullptr, text);
    for (DOM::ParsedSelector* chain : chains)
        chain->selectorText();
    qDeleteAll(chains);
    return 0;
}
