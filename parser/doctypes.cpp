/*
 * Picks the parse mode and HTML mode for a document type declaration by testing its name, then its
 * internal subset and public identifier, and last a table row.
 */
#include "parser/doctypes.h"

#include <QByteArray>

#include <cstddef>
#include <cstring>

namespace orvel {
namespace {
#include "parser/doctypes_table.inc"
} // namespace

const DoctypeEntry* findDoctypeEntry(const char* identifier, unsigned int length)
{
    if (!identifier || length < 4 || length > 80) {
        return nullptr;
    }
    return DoctypeHash::lookup(identifier, length);
}

DoctypeModes modesForDoctype(
    const QString& name, const QString& publicId, const QString& systemId, const QString& internalSubset)
{
    if (name.toLower() != QLatin1String("html")) {
        return {ParseModeCompat, HtmlModeHtml3};
    }
    // An internal subset decides before the table is asked, so even a listed public identifier
    // gives strict mode here.
    if (!internalSubset.isEmpty() || publicId.isEmpty()) {
        return {ParseModeStrict, HtmlModeHtml4};
    }
    const QByteArray identifier = publicId.toLower().toLocal8Bit();
    const DoctypeEntry* entry = findDoctypeEntry(identifier.constData(), identifier.size());
    if (!entry) {
        return {ParseModeStrict, HtmlModeHtml4};
    }
    // A row with values 0 and 2 gives quirks mode without a system identifier and transitional
    // mode with one.
    switch (systemId.isEmpty() ? entry->modeWithoutSystemId : entry->modeWithSystemId) {
    case 0:
        return {ParseModeCompat, HtmlModeHtml4};
    case 1:
        return {ParseModeCompat, HtmlModeHtml3};
    default:
        return {ParseModeTransitional, HtmlModeHtml4};
    }
}

} // namespace orvel
