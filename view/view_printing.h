#ifndef ORVEL_VIEW_VIEW_PRINTING_H
#define ORVEL_VIEW_VIEW_PRINTING_H

// What printing decides apart from the painter it prints with.

#include <QString>

#include <functional>

namespace orvel {

// The two sheets appended to the user sheet while a page prints; friendly mode also drops
// backgrounds and prints black text.
QString printStyleSheet(bool printerFriendly);

// The document name for the header line: shortened from 120 characters in steps of 10 until
// width() says it fits in available. A name that never fits stops at the shortest step that still
// keeps some of it beside the "..." marker, so a narrow header cannot loop forever.
QString headerUrlText(const QString& documentName, int available, const std::function<int(const QString&)>& width);

} // namespace orvel

#endif
