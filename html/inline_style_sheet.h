#ifndef ORVEL_HTML_INLINE_STYLE_SHEET_H
#define ORVEL_HTML_INLINE_STYLE_SHEET_H

#include "core/dom_string.h"

#include <QString>

namespace DOM {

class CSSStyleSheetImpl;
class ElementImpl;
class PendingSheetCount;

// Remakes the sheet of a style element, HTML's or a drawing's, from its text: the old sheet is let go, and a new one
// is made when the type is CSS (or not given) and the media take in the screen or print. While the text is parsed,
// loading is set and the owner holds its one pending-sheet count, which goes back once nothing is left to load.
void rebuildInlineSheet(ElementImpl* owner, const QString& text, bool strict, const DOMString& type,
    const QString& media, CSSStyleSheetImpl*& sheet, bool& loading, PendingSheetCount& pending);

} // namespace DOM

#endif
