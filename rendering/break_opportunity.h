#ifndef ORVEL_RENDERING_BREAK_OPPORTUNITY_H
#define ORVEL_RENDERING_BREAK_OPPORTUNITY_H

#include "rendering/thai_breaker.h"

#include <QChar>

namespace orvel {

// isBreakOpportunity for a character beyond Latin-1; index is known to be inside the text.
bool isBreakOpportunityBeyondLatin1(const QChar* text, int index, int length, ThaiTextKey key);

// May a line break before text[index] of a text of length code units? Spaces and line feeds
// allow it; Thai asks the Thai word breaker (key names the text, see ThaiTextKey); Lao never
// allows it; Chinese, Japanese and Korean text allows it between characters except around the
// punctuation that may not start or end a line.
// The line breaker and the width-bounds walk ask once per character, and nearly all of a
// page's characters are Latin-1: those are answered inline, without a call.
inline bool isBreakOpportunity(const QChar* text, int index, int length, ThaiTextKey key = ThaiTextKey())
{
    if (!text || index < 0 || index >= length)
        return false;
    const ushort u = text[index].unicode();
    if (u < 0x100)
        return u == ' ' || u == '\n';
    return isBreakOpportunityBeyondLatin1(text, index, length, key);
}

} // namespace orvel

#endif
