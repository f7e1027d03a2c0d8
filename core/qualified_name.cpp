#include "core/qualified_name.h"

#include "core/name_id_table.h"

#include <algorithm>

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

namespace {

// Puts a name's new id, already counted, in its slot and gives up the one the slot held.
void replaceId(NameIdTable* table, quint16& slot, quint16 newId)
{
    if (slot != NameIdTable::noId)
        table->derefId(slot);
    slot = newId;
}

} // namespace

void splitPrefixLocalName(
    DOMStringImpl* name, quint16& prefixId, quint16& localNameId, bool foldCase, int colonPosition)
{
    const NameIdTable::CaseMode mode = foldCase ? NameIdTable::LowerCase : NameIdTable::Exact;
    const unsigned length = name ? name->length() : 0;
    if (colonPosition == searchForColon) {
        const QChar* units = name ? name->unicode() : nullptr;
        const QChar* colon = std::find(units, units + length, QLatin1Char(':'));
        colonPosition = colon == units + length ? -1 : int(colon - units);
    }
    NameIdTable* prefixes = buildPrefixTable();
    NameIdTable* localNames = buildLocalNameTable();
    if (length && (colonPosition < 0 || unsigned(colonPosition) >= length)) {
        // Nearly every name a script passes has no prefix: the name itself is interned, and the
        // prefix is the empty one that a split would have found, without the two copies a split makes.
        prefixes->refId(emptyPrefix);
        replaceId(prefixes, prefixId, emptyPrefix);
        replaceId(localNames, localNameId, localNames->addName(name, mode));
        return;
    }

    DOMString prefix;
    DOMString localName;
    splitQualifiedNameText(name, prefix, localName, colonPosition);
    replaceId(prefixes, prefixId, prefixes->addName(prefix, mode));
    replaceId(localNames, localNameId, localNames->addName(localName, mode));
}

} // namespace DOM
