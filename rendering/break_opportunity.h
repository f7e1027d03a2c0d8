#ifndef ORVEL_RENDERING_BREAK_OPPORTUNITY_H
#define ORVEL_RENDERING_BREAK_OPPORTUNITY_H

#include "rendering/thai_breaker.h"

#include <QChar>

namespace orvel {

// May a line break before text[index] of a text of length code units? Spaces and line feeds
// allow it; Thai asks the Thai word breaker (key names the text, see ThaiTextKey); Lao never
// allows it; Chinese, Japanese and Korean text allows it between characters except around the
// punctuation that may not start or end a line.
bool isBreakOpportunity(const QChar* text, int index, int length, ThaiTextKey key = ThaiTextKey());

} // namespace orvel

#endif
