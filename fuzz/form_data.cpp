// The form data set of a form whose content and attributes come from the input, built in every
// encoding: URL-encoded, multipart and plain text, with the charset the markup asks for.

#include "core/document_impl.h"
#include "forms/html_form_element_impl.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    QString markup = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    // Key generation makes a real key pair per control: far too slow for a fuzzing loop.
    markup.replace(QLatin1String("keygen"), QLatin1String("kEygen_"), Qt::CaseInsensitive);
    DOM::DocumentImpl* document
        = orvelFuzz::parseHTMLDocument(QLatin1String("<html><body><form id=f method=post>") + markup, 1 << 20);
    auto* form = dynamic_cast<DOM::HTMLFormElementImpl*>(document->getElementById(DOM::DOMString("f")));
    if (form) {
        for (const char* type : {"application/x-www-form-urlencoded", "multipart/form-data", "text/plain"}) {
            form->setEnctype(DOM::DOMString(type));
            bool ok = false;
            form->buildFormData(ok);
        }
    }
    document->deref();
    return 0;
}
