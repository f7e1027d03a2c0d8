// A style sheet through the object model's parser, in strict and in quirks mode, then read back as
// text (serialising every rule the parse kept).

#include "css/css_rule_impl.h"
#include "css/css_style_sheet_impl.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    const DOM::DOMString text(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
    for (bool strict : {true, false}) {
        auto* sheet = new DOM::CSSStyleSheetImpl(
            static_cast<DOM::StyleBaseImpl*>(nullptr), DOM::DOMString("http://example.test/a.css"));
        sheet->ref();
        sheet->parseString(text, strict);
        for (unsigned i = 0; i < sheet->length(); ++i)
            static_cast<DOM::CSSRuleImpl*>(sheet->item(i))->cssText();
        sheet->deref();
    }
    return 0;
}
