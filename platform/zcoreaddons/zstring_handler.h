#ifndef ORVEL_PLATFORM_ZCOREADDONS_ZSTRING_HANDLER_H
#define ORVEL_PLATFORM_ZCOREADDONS_ZSTRING_HANDLER_H

#include <QString>

// Shortening texts for labels, captions and menu entries.
namespace ZStringHandler {

// The text shortened to at most maxLength characters by replacing its middle (csqueeze) or its
// end (rsqueeze) with "...". Texts that fit come back unchanged; a limit too small for the marker
// gives the text cut to the limit, and a limit of 0 or less an empty text. A surrogate pair is
// never split.
QString csqueeze(const QString& text, int maxLength = 40);
QString rsqueeze(const QString& text, int maxLength = 40);

} // namespace ZStringHandler

#endif
