/*
 * Shortens text to a length counted in UTF-16 units, moving each cut so that surrogate pairs stay
 * whole.
 */
#include "platform/zcoreaddons/zstring_handler.h"

namespace ZStringHandler {

namespace {

const QLatin1String marker("...");

// Moves a cut position off the low half of a surrogate pair, so that no half character is left.
int keepPairs(const QString& text, int position, bool forwards)
{
    if (position > 0 && position < text.size() && text.at(position).isLowSurrogate()
        && text.at(position - 1).isHighSurrogate())
        return forwards ? position + 1 : position - 1;
    return position;
}

QString cut(const QString& text, int maxLength)
{
    // left() returns the whole string for a negative length, so this case needs its own answer.
    if (maxLength <= 0)
        return QString();
    return text.left(keepPairs(text, maxLength, false));
}

} // namespace

QString csqueeze(const QString& text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    if (maxLength <= marker.size())
        return cut(text, maxLength);
    const int room = maxLength - marker.size();
    // The head gets the odd character, and both cuts move towards less text, so the limit holds.
    // With a limit of 10, room is 7: "abcdefghijklmn" keeps 4 and 3 characters and gives
    // "abcd...lmn".
    const int head = keepPairs(text, (room + 1) / 2, false);
    const int tailStart = keepPairs(text, text.size() - (room - (room + 1) / 2), true);
    return text.left(head) + marker + text.mid(tailStart);
}

QString rsqueeze(const QString& text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    if (maxLength <= marker.size())
        return cut(text, maxLength);
    return text.left(keepPairs(text, maxLength - marker.size(), false)) + marker;
}

} // namespace ZStringHandler
