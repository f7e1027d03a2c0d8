/*
 * Reads "points" text into a list, adding to what the list already holds and never clearing it.
 */
#include "svg/svg_point_list.h"

#include "svg/svg_number_parser.h"

namespace Virel {

bool readPointList(SVGPointList* list, const DOM::DOMString& text)
{
    if (text.isEmpty())
        return true;
    const QChar* cursor = text.unicode();
    const QChar* end = cursor + text.length();
    skipSVGSpaces(cursor, end);
    bool comma = false;
    while (cursor < end) {
        if (list->itemCount() >= SVGPointList::maxPoints)
            return false;
        float x = 0;
        float y = 0;
        if (!readNumber(cursor, end, x, true) || !readNumber(cursor, end, y, false))
            return false;
        skipSVGSpaces(cursor, end);
        // Kept beyond the loop for the final result: "1,2," appends (1, 2), then the text ends
        // with comma still true, so the call returns false.
        comma = cursor < end && cursor->unicode() == ',';
        if (comma) {
            ++cursor;
            skipSVGSpaces(cursor, end);
        }
        if (!list->appendValue(FloatPoint(x, y)))
            return false;
    }
    return !comma;
}

} // namespace Virel
