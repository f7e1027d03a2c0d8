#ifndef ORVEL_HTML_PRESENTATIONAL_ATTRIBUTE_H
#define ORVEL_HTML_PRESENTATIONAL_ATTRIBUTE_H

#include <QString>

// The text conversions behind the presentational attribute helpers of the HTML element base. They only choose
// the text handed to the CSS declaration; whether it parses for a property is the CSS parser's business.

namespace orvel {

// White space of attribute values: U+0009 to U+000D, U+0020, U+0085, U+00A0 and whatever Qt classes as space.
bool isAttributeSpace(QChar c);

// The CSS text for a length attribute ("100px", "50%", or the bare "3" of a multi-length "3*"), or a null string
// when the text holds no number and nothing is to change. numberOnly drops any unit.
QString lengthAttributeText(const QString& text, bool numberOnly, bool multiLength);

// The "#rrggbb" that old pages mean by a colour text CSS does not accept ("fooblue" is #f0b0e0), or a null
// string when the text is too short to be one and black is to be used.
QString legacyColorText(const QString& text);

} // namespace orvel

#endif
