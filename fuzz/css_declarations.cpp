// A declaration block as a style attribute holds it, parsed and read back.

#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_text_parser.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    const DOM::DOMString text(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
    auto* sheet = new DOM::CSSStyleSheetImpl(static_cast<DOM::StyleBaseImpl*>(nullptr));
    // This reference is the function's own; the matching deref at the end gives it up.
    sheet->ref();
    auto* block = new DOM::CSSStyleDeclarationImpl(sheet);
    block->ref();
    // The input's length picks the mode: 5 bytes pass true, 4 bytes pass false.
    DOM::CSSTextParser parser(size % 2);
    parser.parseDeclaration(block, text);
    block->cssText();
    // Released before the sheet, which the block was given as its parent.
    DOM::StyleBaseImpl::releaseChild(block);
    sheet->deref();
    return 0;
}
