#include "core/qualified_name.h"

#include "core/name_id_table.h"

namespace DOM {

void splitQualifiedNameText(DOMStringImpl* name, DOMString& prefix, DOMString& localName, int colonPosition)
{
    const unsigned length = name ? name->length() : 0;
    if (colonPosition == searchForColon) {
        colonPosition = -1;
        for (unsigned i = 0; i < length; ++i) {
            if (name->unicode()[i] == QLatin1Char(':')) {
                colonPosition = int(i);
                break;
            }
        }
    }
    if (colonPosition < 0 || unsigned(colonPosition) >= length) {
        localName = name ? DOMString(name) : DOMString("");
        return;
    }
    prefix = DOMString(name->unicode(), unsigned(colonPosition));
    localName = DOMString(name->unicode() + colonPosition + 1, length - unsigned(colonPosition) - 1);
}

void splitPrefixLocalName(
    DOMStringImpl* name, quint16& prefixId, quint16& localNameId, bool foldCase, int colonPosition)
{
    DOMString prefix;
    DOMString localName;
    splitQualifiedNameText(name, prefix, localName, colonPosition);
    const NameIdTable::CaseMode mode = foldCase ? NameIdTable::LowerCase : NameIdTable::Exact;

    NameIdTable* prefixes = buildPrefixTable();
    const quint16 newPrefix = prefixes->addName(prefix, mode);
    if (prefixId != NameIdTable::noId)
        prefixes->derefId(prefixId);
    prefixId = newPrefix;

    NameIdTable* localNames = buildLocalNameTable();
    const quint16 newLocal = localNames->addName(localName, mode);
    if (localNameId != NameIdTable::noId)
        localNames->derefId(localNameId);
    localNameId = newLocal;
}

} // namespace DOM
