// Markup set as an element's inner HTML, inside a small page, as scripts do.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "fuzz/fuzz_support.h"
#include "html/html_element_impl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    // The chunk size of 1 << 20 exceeds this short page, so the parser gets it in one piece.
    DOM::DocumentImpl* document = orvelFuzz::parseHTMLDocument(
        QStringLiteral("<html><body><div id=target>x</div><table><tr><td id=cell></td></tr></table>"), 1 << 20);
    const QString markup = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    // The same markup is parsed in two contexts, a block and a table cell. An id that isn't found
    // gives a null, which the cast passes on and the if skips.
    for (const char* id : {"target", "cell"}) {
        DOM::ElementImpl* element = document->getElementById(DOM::DOMString(id));
        if (auto* html = dynamic_cast<DOM::HTMLElementImpl*>(element)) {
            int code = 0;
            html->setInnerHTML(DOM::DOMString(markup), code);
        }
    }
    document->deref();
    return 0;
}
