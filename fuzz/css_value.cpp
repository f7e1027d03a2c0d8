// One property value: the first byte picks the property, the rest is the value text.

#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_text_parser.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    if (size < 1)
        return 0;
    // The remainder runs from 0 to CSS_PROP_TOTAL - 2, so adding 1 keeps the id between 1 and
    // CSS_PROP_TOTAL - 1; a first byte of 0 gives property 1.
    const int propertyId = 1 + data[0] % (DOM::CSS_PROP_TOTAL - 1);
    const DOM::DOMString text(QString::fromUtf8(reinterpret_cast<const char*>(data + 1), int(size - 1)));
    auto* sheet = new DOM::CSSStyleSheetImpl(
        static_cast<DOM::StyleBaseImpl*>(nullptr), DOM::DOMString("http://example.test/a.css"));
    sheet->ref();
    auto* block = new DOM::CSSStyleDeclarationImpl(sheet);
    block->ref();
    // Both passes fill the same block, so the second one, in quirks mode, meets whatever the
    // strict one left there.
    for (bool strict : {true, false}) {
        DOM::CSSTextParser parser(strict);
        parser.parseValue(block, propertyId, text, !strict);
    }
    block->cssText();
    DOM::StyleBaseImpl::releaseChild(block);
    sheet->deref();
    return 0;
}
