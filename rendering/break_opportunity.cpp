/*
 * Tells whether a line may break before the character at index. Thai goes to thaiBreakAllowed, Lao
 * never breaks, and the ideographic ranges break anywhere except where punctuation or the two
 * tables forbid it. Anything else breaks only at a space.
 */
#include "rendering/break_opportunity.h"

#include <algorithm>
#include <iterator>

namespace orvel {

namespace {

// Characters that may not start a line, and characters that may not end one (both sorted).
const ushort s_noLineStart[] = {0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3041, 0x3043, 0x3045, 0x3047,
    0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x309B, 0x309C, 0x309D, 0x309E, 0x30A1, 0x30A3, 0x30A5, 0x30A7,
    0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FC, 0x30FD, 0x30FE, 0xFF01, 0xFF09, 0xFF0D,
    0xFF1F, 0xFF3D, 0xFF5D, 0xFF63, 0xFF67, 0xFF68, 0xFF69, 0xFF6A, 0xFF6B, 0xFF6C, 0xFF6D, 0xFF6E, 0xFF6F, 0xFF70};
const ushort s_noLineEnd[] = {0x3012, 0xFF03, 0xFF04, 0xFF20, 0xFFE1, 0xFFE5};
// Adding or removing an entry means changing this count too.
static_assert(std::size(s_noLineStart) == 53, "53 characters may not start a line");

// The binary search misses entries if a table is not in ascending order.
template <std::size_t N> bool listed(const ushort (&table)[N], ushort c)
{
    return std::binary_search(std::begin(table), std::end(table), c);
}

} // namespace

bool isBreakOpportunityBeyondLatin1(const QChar* text, int index, int length, ThaiTextKey key)
{
    const QChar c = text[index];
    const ushort u = c.unicode();
    if (u >= 0x0E00 && u <= 0x0E7F)
        return thaiBreakAllowed(text, index, length, key);
    if (u >= 0x0E80 && u <= 0x0EFF)
        return false;
    const bool ideographic = (u >= 0x1100 && u <= 0x11FF) || (u >= 0x2E00 && u <= 0xFAFF);
    if (!ideographic)
        return c.isSpace();
    // Must come before the read of text[index - 1] below.
    if (index == 0)
        return false;
    const QChar::Category category = c.category();
    if (category == QChar::Punctuation_Close || category == QChar::Punctuation_Other)
        return false;
    const QChar previous = text[index - 1];
    // An opening bracket stays with what follows: no break comes after 0x300C.
    if (previous.category() == QChar::Punctuation_Open)
        return false;
    if (listed(s_noLineStart, u) || listed(s_noLineEnd, previous.unicode()))
        return false;
    return true;
}

} // namespace orvel
