#ifndef ORVEL_CSS_CSS_SERIALIZATION_H
#define ORVEL_CSS_CSS_SERIALIZATION_H

#include <QString>

namespace DOM {

// Writing text back as CSS so that it reads back as the same token: the object model's text is
// re-parsed (style attributes, editing, saved pages), so nothing from outside may end a string,
// a URL or an identifier early.

// An identifier: characters that may not stand there raw are written as CSS escapes.
QString serializeCSSIdentifier(const QString& text);
// A string between the quote characters (double or single), with the quote, "\", line breaks
// and control characters escaped.
QString serializeCSSString(const QString& text, QChar quote = QLatin1Char('"'));
// url("...") with the text written as a string.
QString serializeCSSURL(const QString& text);

} // namespace DOM

#endif
