#pragma once

#include <QString>

namespace orvel {

// A known public identifier (lower case) with the mode value used when the doctype has no system
// identifier and the one used when it has: 0 quirks with HTML 4, 1 quirks with HTML 3, 2 transitional.
struct DoctypeEntry {
    const char* name;
    int modeWithoutSystemId;
    int modeWithSystemId;
};

// Exact, case-sensitive lookup of a lower-cased public identifier of `length` bytes; identifiers of
// fewer than 4 or more than 80 bytes find nothing.
const DoctypeEntry* findDoctypeEntry(const char* identifier, unsigned int length);

// Parse modes and HTML modes as the document keeps them.
enum DoctypeParseMode { ParseModeCompat = 1, ParseModeTransitional = 2, ParseModeStrict = 3 };
enum DoctypeHtmlMode { HtmlModeHtml3 = 0, HtmlModeHtml4 = 1, HtmlModeXhtml = 2 };

struct DoctypeModes {
    int parseMode;
    int htmlMode;
};

// The modes an HTML document switches to for a document type declaration. The identifiers are expected
// with their white space already simplified, as the tokenizer hands them over.
DoctypeModes modesForDoctype(
    const QString& name, const QString& publicId, const QString& systemId, const QString& internalSubset);

} // namespace orvel
