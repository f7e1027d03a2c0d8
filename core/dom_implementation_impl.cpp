#include "core/dom_implementation_impl.h"

#include "core/name_id_table.h"
#include "core/xml_names.h"

namespace DOM {

namespace {

bool fail(int* exceptionCode, int code)
{
    if (exceptionCode)
        *exceptionCode = code;
    return false;
}

} // namespace

bool validateNameAndNamespace(const DOMString& qualifiedName, const DOMString& namespaceURI, int* colonPosition,
    bool nullNameAllowed, bool emptyNameAllowed, int* exceptionCode)
{
    if (qualifiedName.isNull()) {
        if (!nullNameAllowed)
            return fail(exceptionCode, 14);
    } else if (!isValidQualifiedName(qualifiedName)) {
        if (!(qualifiedName.isEmpty() && emptyNameAllowed))
            return fail(exceptionCode, 5);
    }

    const int colon = qualifiedName.isNull() ? -1 : qualifiedName.find(QLatin1Char(':'));
    const bool xmlPrefix = colon == 3 && qualifiedName.startsWith(DOMString("xml"));
    const bool xmlnsPrefix = colon == 5 && qualifiedName.startsWith(DOMString("xmlns"));
    if (!qualifiedName.isNull() && !qualifiedName.isEmpty() && isMalformedQualifiedName(qualifiedName))
        return fail(exceptionCode, 14);

    const bool colonOk = colon < 0 || (!namespaceURI.isNull() && colon != 0);
    const bool nullOk = !qualifiedName.isNull() || namespaceURI.isNull();
    const bool xmlOk = !xmlPrefix || namespaceURI == XML_NAMESPACE;
    if (!colonOk || !nullOk || !xmlOk)
        return fail(exceptionCode, 14);

    const bool isXmlnsNamespace = namespaceURI == XMLNS_NAMESPACE;
    if (xmlnsPrefix ? !isXmlnsNamespace : (isXmlnsNamespace && qualifiedName != "xmlns"))
        return fail(exceptionCode, 14);

    if (colonPosition)
        *colonPosition = colon;
    return true;
}

} // namespace DOM
