// A media list, as media attributes and @media rules give it.

#include "css/css_text_parser.h"
#include "css/media_list_impl.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    const DOM::DOMString text(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
    DOM::MediaListImpl list(nullptr, false);
    DOM::CSSTextParser parser;
    parser.parseMediaQuery(&list, text);
    list.mediaText();
    DOM::MediaListImpl fromText(nullptr, text, true);
    fromText.mediaText();
    return 0;
}
