#include "rendering/line_breaker.h"

#include "core/local_name_ids.h"
#include "rendering/bidi.h"
#include "rendering/break_opportunity.h"
#include "rendering/font.h"
#include "rendering/leaf_walk.h"
#include "rendering/render_arena.h"
#include "rendering/render_block.h"
#include "rendering/render_text.h"
#include "style/render_style.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orvel {

namespace {

LineLayoutState s_lineState;

using WS = RenderStyle::WhiteSpace;

WS modeOf(const RenderObject* o)
{
    return o && o->style() ? o->style()->whiteSpace() : RenderStyle::NormalWhiteSpace;
}

bool wraps(WS mode)
{
    return mode == RenderStyle::NormalWhiteSpace || mode == RenderStyle::PreWrap || mode == RenderStyle::PreLine;
}

bool keepsNewlines(WS mode)
{
    return mode == RenderStyle::Pre || mode == RenderStyle::PreWrap || mode == RenderStyle::PreLine;
}

bool keepsSpaces(WS mode)
{
    return mode == RenderStyle::Pre || mode == RenderStyle::PreWrap;
}

bool needsStaticPosition(const RenderObject* o)
{
    const RenderStyle* s = o->style();
    return s && ((s->left().isAuto() && s->right().isAuto()) || (s->top().isAuto() && s->bottom().isAuto()));
}

int textLength(const RenderObject* o)
{
    return o && o->isTextObject() ? int(static_cast<const RenderText*>(o)->text().length()) : 0;
}

const QChar* textChars(const RenderObject* o)
{
    return static_cast<const RenderText*>(o)->text().unicode();
}

// Auto is 0, a fixed length its value; only anything else is asked of the object.
int edgeMargin(const RenderObject* o, const Length& margin, bool left)
{
    if (margin.isAuto())
        return 0;
    if (margin.isFixed())
        return margin.value();
    return left ? o->marginLeft() : o->marginRight();
}

// The margin, border and padding of the side of an inline flow that a position enters or leaves:
// the left side when entering a left-to-right flow or leaving a right-to-left one.
// Inline: the breaker asks it of every flow a line passes, and most answers are a few reads of the style.
Q_ALWAYS_INLINE int flowEdgeWidth(const FlowPosition& p)
{
    const RenderObject* o = p.object;
    const RenderStyle* s = o->style();
    if (!s)
        return 0;
    const bool left = s->rightToLeft() == bool(p.endOfInline);
    return edgeMargin(o, left ? s->marginLeft() : s->marginRight(), left)
        + static_cast<const RenderFlow*>(o)->inlineSideEdge(left);
}

// Inline: asked of every position a line start passes over.
Q_ALWAYS_INLINE bool atContent(const FlowPosition& p)
{
    const RenderObject* o = p.object;
    if (!o || isFloatingObject(o) || isPositionedObject(o))
        return false;
    if (isInlineFlowByClass(o))
        return flowEdgeWidth(p) != 0;
    if (!o->isTextObject())
        return true; // reads as a no-break space
    const int length = textLength(o);
    if (length == 0)
        return false;
    if (keepsSpaces(modeOf(o)) || o->isLineBreakObject())
        return true;
    if (p.offset >= length)
        return false;
    const ushort c = textChars(o)[p.offset].unicode();
    return !(c == '\t' || c == '\n' || c == '\f' || c == ' ' || c == 0x200B);
}

// The breaker's walk: leaves, and inline flows on entry and again after their children.
void advanceObject(FlowPosition& p)
{
    quint8 endOfInline = p.endOfInline;
    p.object = stepToNextLeafObject(p.block, p.object, nullptr, false, &endOfInline);
    p.endOfInline = endOfInline;
    p.offset = 0;
}

// One character on in text, else the next leaf (used where a line must take something).
void stepForward(FlowPosition& p, LineDirectionState* state)
{
    if (p.object && p.object->isTextObject() && p.offset + 1 < textLength(p.object)) {
        ++p.offset;
        return;
    }
    quint8 endOfInline = p.endOfInline;
    p.object = stepToNextLeafObject(p.block, p.object, state, false, &endOfInline);
    p.endOfInline = endOfInline;
    p.offset = 0;
}

// A Latin-1 character that is neither a space, a line feed nor a soft hyphen: no break
// opportunity in any white-space mode, and content in every one.
bool isPlainWordChar(QChar c)
{
    const ushort u = c.unicode();
    return u < 0x100 && u != ' ' && u != '\n' && u != 0xAD;
}

// The last plain word character of the run that chars[from] (one of them) starts.
int lastPlainWordChar(const QChar* chars, int from, int length)
{
    int i = from + 1;
#ifdef __SSE2__
    // Eight characters at a time: nearly every word of a page is passed in one or two blocks.
    const __m128i space = _mm_set1_epi16(' ');
    const __m128i lineFeed = _mm_set1_epi16('\n');
    const __m128i softHyphen = _mm_set1_epi16(short(0xAD));
    const __m128i highByte = _mm_set1_epi16(short(0xFF00));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= length; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
        const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(block, space), _mm_cmpeq_epi16(block, lineFeed)),
            _mm_cmpeq_epi16(block, softHyphen));
        const __m128i latin1 = _mm_cmpeq_epi16(_mm_and_si128(block, highByte), zero);
        if (const int mask = _mm_movemask_epi8(ends) | (~_mm_movemask_epi8(latin1) & 0xFFFF))
            return i + __builtin_ctz(unsigned(mask)) / 2 - 1;
    }
#endif
    while (i < length && isPlainWordChar(chars[i]))
        ++i;
    return i - 1;
}

bool startsWithSpaceOrNewline(const RenderObject* o)
{
    if (!o || !o->isTextObject() || o->isLineBreakObject() || textLength(o) == 0)
        return false;
    const QChar c = textChars(o)[0];
    return c.category() == QChar::Separator_Space || c == QLatin1Char('\n');
}

} // namespace

LineLayoutState& lineLayoutState()
{
    return s_lineState;
}

void LineLayoutState::reset()
{
    lineStillEmpty = true;
    prevLineHardBreak = true;
    floatsKept = false;
    edgesOf = nullptr;
    clearCollapseMarks();
    releaseLineRuns();
    lineRuns().spaceCount = 0;
}

bool hasInlineContentFrom(RenderObject* block, RenderObject* object)
{
    FlowPosition p(block, object, 0);
    while (p.object) {
        if (atContent(p))
            return true;
        if (p.object->isTextObject() && p.offset + 1 < textLength(p.object))
            ++p.offset;
        else
            advanceObject(p);
    }
    return false;
}

void RenderBlock::setStaticPositionOf(RenderObject* object, bool& xOnLine, bool& yOnLine)
{
    const RenderStyle* s = object->style();
    xOnLine = yOnLine = false;
    if (!s)
        return;
    const int display = s->originalDisplay();
    const bool inlineLevel
        = display == RenderStyle::Inline || display == RenderStyle::InlineBlock || display == RenderStyle::InlineTable;
    if (s->left().isAuto() && s->right().isAuto()) {
        if (object->isBoxObject()) {
            const bool rtlParent
                = object->parent() && object->parent()->style() && object->parent()->style()->rightToLeft();
            static_cast<RenderBox*>(object)->setStaticLeft(
                rtlParent ? borderRightWidth() + paddingRight() : borderLeftWidth() + paddingLeft());
            xOnLine = inlineLevel;
        } else {
            xOnLine = true;
        }
    }
    if (s->top().isAuto() && s->bottom().isAuto()) {
        if (object->isBoxObject()) {
            static_cast<RenderBox*>(object)->setStaticTop(boxHeight());
            yOnLine = !inlineLevel;
        } else {
            yOnLine = true;
        }
    }
}

void RenderBlock::dropBelowFloatsToFit(int needed, int& available)
{
    int y = boxHeight();
    for (;;) {
        const int bottom = floatBottomAfter(y);
        if (bottom <= y)
            return;
        y = bottom;
        const int width = availableLineWidth(y);
        if (width > available) {
            assignHeight(y);
            available = width;
        }
        if (width >= needed)
            return;
    }
}

FlowPosition RenderBlock::findLineEnd(FlowPosition& start, LineDirectionState& state)
{
    LineLayoutState& line = s_lineState;
    const FlowPosition endOfContent(this, nullptr, 0);
    start.block = this;

    // 1. Leading white space, floats and positioned objects before the line's content.
    FlowPosition firstPositioned;
    while (start.object && !atContent(start)) {
        RenderObject* o = start.object;
        if (isFloatingObject(o)) {
            registerFloat(o);
            placePendingFloats();
        } else if (isPositionedObject(o) && needsStaticPosition(o)) {
            bool xOnLine = false;
            bool yOnLine = false;
            setStaticPositionOf(o, xOnLine, yOnLine);
            addCollapseMark(start);
            if (!firstPositioned.object)
                firstPositioned = start;
            else
                addCollapseMark(start); // kept; collapsing goes on after it
        }
        if (o->isTextObject() && start.offset + 1 < textLength(o)) {
            ++start.offset;
        } else {
            quint8 endOfInline = start.endOfInline;
            start.object = stepToNextLeafObject(this, o, &state, false, &endOfInline);
            start.endOfInline = endOfInline;
            start.offset = 0;
        }
    }
    auto restoreStart = [&]() {
        if (firstPositioned.object)
            start = firstPositioned;
    };
    if (!start.object) {
        restoreStart();
        return endOfContent;
    }
    if (firstPositioned.object)
        addCollapseMark(start);

    // 2.
    int width = availableLineWidth(boxHeight());
    int w = 0;
    int tmp = 0;
    FlowPosition candidate = start;
    FlowPosition overflow = endOfContent;
    const bool hadHardBreak = line.prevLineHardBreak;
    line.prevLineHardBreak = false;

    bool ignoringSpaces = false;
    bool currentIsSpace = false;
    bool previousIsSpace = false;
    bool afterSoftHyphen = false;
    bool floatsFit = true;
    RenderObject* trailingSpaceObject = nullptr;
    FlowPosition firstSpace;
    RenderObject* previousObject = nullptr;
    bool lastWasListMarker = false;
    bool lineEnded = false;

    FlowPosition current = start;
    int pos = start.offset;

    // 3.
    while (current.object && !lineEnded) {
        RenderObject* o = current.object;
        lastWasListMarker = false;
        if (o->isLineBreakObject()) {
            // a.
            if (w + tmp > width) {
                // Too wide already: the line break starts the next line.
                overflow = FlowPosition(this, o, 0);
                lineEnded = true;
                break;
            }
            if (hadHardBreak)
                line.lineStillEmpty = false;
            line.prevLineHardBreak = true;
            if (!line.lineStillEmpty && o->style())
                setPendingClear(pendingClear() | o->style()->clear());
            candidate = FlowPosition(this, o, 0);
            trailingSpaceObject = nullptr;
            lineEnded = true;
            break;
        } else if (isFloatingObject(o)) {
            // b.
            registerFloat(o);
            if (floatsFit) {
                if (w + tmp + o->boxWidth() + o->marginLeft() + o->marginRight() <= width) {
                    placePendingFloats();
                    width = availableLineWidth(boxHeight());
                } else {
                    floatsFit = false;
                }
            }
        } else if (isPositionedObject(o)) {
            // c.
            if (needsStaticPosition(o)) {
                bool xOnLine = false;
                bool yOnLine = false;
                setStaticPositionOf(o, xOnLine, yOnLine);
                if (xOnLine || yOnLine) {
                    firstSpace = FlowPosition(this, o, 0);
                    trailingSpaceObject = nullptr;
                    if (ignoringSpaces) {
                        addCollapseMark(FlowPosition(this, o, 0));
                        addCollapseMark(FlowPosition(this, o, 0));
                    }
                }
            }
        } else if (o->isTextObject()) {
            // d. The character loop.
            RenderText* text = static_cast<RenderText*>(o);
            const WS mode = modeOf(o);
            const bool modeWraps = wraps(mode);
            const bool modeKeepsNewlines = keepsNewlines(mode);
            const bool modeKeepsSpaces = keepsSpaces(mode);
            bool breakWords = modeWraps && o->style() && o->style()->wordWrapBreakWord();
            const StyleFontData* font = text->fontForLine(firstLineActive());
            const QChar* chars = textChars(o);
            const int length = textLength(o);
            const ThaiTextKey key = text->breakKey();
            // A part of a text whose width is the sum of cached advances is summed here, as
            // StyleFontData::runWidth would sum it: the line measures a part at every break
            // opportunity. The whole text still goes through textWidth, which may know its width.
            Font* summedFont = font && !text->text().isNull() && text->textFlag(RenderText::UsesAdvanceCache)
                    && font->sumsCachedAdvances()
                ? font->sharedFont()
                : nullptr;
            auto widthOf = [&](int from, int len) {
                if (len <= 0)
                    return 0;
                if (summedFont && from >= 0 && from + len <= length && len < length)
                    return summedFont->cachedRunAdvance(chars + from, len);
                return text->textWidth(from, len, font);
            };
            // A text the line takes whole from its first character, with no space collapsing into
            // it, goes through the loop below as its spaces alone decide, and the width-bounds walk
            // found where the last of them starts and how wide the text is up to there: the loop
            // is left nothing to do.
            if (pos == 0 && length > 0 && !ignoringSpaces && !afterSoftHyphen && !breakWords && summedFont
                && font == &text->style()->fontData() && text->plainTextWidths()) {
                const int total = text->maximumWidth();
                const int run = text->lastSpaceRunStart();
                const bool startsWithSpace = text->textFlag(RenderText::StartsWithSpace);
                const bool endsWithSpace = text->textFlag(RenderText::EndsWithSpace);
                bool passed = false;
                if (mode == RenderStyle::NormalWhiteSpace) {
                    // Each space is a break opportunity that fits, and the last one is the candidate.
                    if (!text->textFlag(RenderText::HasAdjacentSpaces) && !(previousIsSpace && startsWithSpace)
                        && w + tmp + total <= width) {
                        if (run >= 0) {
                            const int before = text->widthBeforeLastSpaceRun();
                            w += tmp + before;
                            tmp = total - before;
                            candidate = FlowPosition(this, o, run);
                            firstSpace = candidate;
                        } else {
                            tmp += total;
                        }
                        if (length > 1 || !startsWithSpace)
                            line.lineStillEmpty = false;
                        trailingSpaceObject = endsWithSpace ? o : nullptr;
                        passed = true;
                    }
                } else if (mode == RenderStyle::Pre) {
                    // Nothing breaks, and every character is content.
                    if (run > 0 || (run == 0 && !previousIsSpace))
                        firstSpace = FlowPosition(this, o, run);
                    tmp += total;
                    line.lineStillEmpty = false;
                    trailingSpaceObject = nullptr;
                    passed = true;
                }
                if (passed) {
                    currentIsSpace = previousIsSpace = endsWithSpace;
                    pos = length;
                }
            }
            int lastSpace = pos;
            // A plain text with single spaces that goes on past the line, or starts inside it, in
            // normal white space: each space is a break opportunity, and the loop below would take
            // every one that fits, summing the words between them. The width-bounds walk kept the
            // width before each space, so the spaces that fit are found among those at once and
            // the loop goes on after the last of them, where the line ends or the text does.
            if (pos < length && mode == RenderStyle::NormalWhiteSpace && !ignoringSpaces && !afterSoftHyphen
                && !breakWords && summedFont && font == &text->style()->fontData() && text->plainTextWidths()
                && !text->textFlag(RenderText::HasAdjacentSpaces)
                && !(previousIsSpace && chars[pos] == QLatin1Char(' '))) {
                if (const std::vector<RenderText::SpaceWidth>* spaces = text->spaceWidths()) {
                    auto first = std::lower_bound(spaces->begin(), spaces->end(), pos,
                        [](const RenderText::SpaceWidth& space, int offset) { return space.offset < offset; });
                    if (first != spaces->end()) {
                        // The width of the text before pos, from the space before it.
                        int widthBeforePos = 0;
                        if (first != spaces->begin()) {
                            const RenderText::SpaceWidth& previous = *(first - 1);
                            widthBeforePos = previous.widthBefore
                                + summedFont->cachedRunAdvance(chars + previous.offset, pos - previous.offset);
                        } else if (pos > 0) {
                            widthBeforePos = summedFont->cachedRunAdvance(chars, pos);
                        }
                        // A space fits when the line up to it does.
                        const int limit = width - w - tmp + widthBeforePos;
                        const auto fitting = std::upper_bound(
                            first, spaces->end(), limit, [](int widthLimit, const RenderText::SpaceWidth& space) {
                                return widthLimit < space.widthBefore;
                            });
                        if (fitting != first) {
                            const RenderText::SpaceWidth& last = *(fitting - 1);
                            w += tmp + last.widthBefore - widthBeforePos;
                            tmp = 0;
                            if (last.offset > pos)
                                line.lineStillEmpty = false;
                            candidate = FlowPosition(this, o, last.offset);
                            firstSpace = candidate;
                            trailingSpaceObject = o;
                            currentIsSpace = previousIsSpace = true;
                            lastSpace = last.offset;
                            pos = last.offset + 1;
                        }
                    }
                }
            }
            for (; pos < length; ++pos) {
                if (w != 0)
                    breakWords = false;
                // Latin-1 letters inside a word, once no spaces are being collapsed, offer no break
                // and only mark the line as having content: the rest of the word is passed at once.
                if (!ignoringSpaces && !afterSoftHyphen && !breakWords && isPlainWordChar(chars[pos])) {
                    pos = lastPlainWordChar(chars, pos, length);
                    line.lineStillEmpty = false;
                    trailingSpaceObject = nullptr;
                    currentIsSpace = false;
                    previousIsSpace = false;
                    continue;
                }
                const QChar c = chars[pos];
                const bool isSpace = c == QLatin1Char(' ');
                const bool content = modeKeepsSpaces || !isSpace;
                if (content)
                    line.lineStillEmpty = false;
                if (c.unicode() == 0xAD && pos > 0) {
                    if (!ignoringSpaces) {
                        addCollapseMark(FlowPosition(this, o, pos - 1));
                        tmp += widthOf(lastSpace, pos - lastSpace);
                        if (modeWraps && font)
                            tmp += font->glyphAdvance(chars, length, pos, false);
                        addCollapseMark(FlowPosition(this, o, pos + 1));
                    }
                    afterSoftHyphen = true;
                    lastSpace = pos + 1;
                    continue;
                }
                if (ignoringSpaces) {
                    if (isSpace && !modeKeepsSpaces) {
                        afterSoftHyphen = false;
                        continue;
                    }
                    addCollapseMark(FlowPosition(this, o, pos));
                    lastSpace = pos;
                }
                const bool opportunity = modeWraps && (isBreakOpportunity(chars, pos, length, key) || afterSoftHyphen);
                const bool breakable = modeKeepsNewlines ? (c == QLatin1Char('\n') || opportunity) : opportunity;
                if (breakable || breakWords) {
                    tmp += widthOf(lastSpace, pos - lastSpace);
                    if (modeWraps && w == 0 && tmp > width)
                        dropBelowFloatsToFit(tmp, width);
                    if (modeWraps && w + tmp > width) {
                        overflow = FlowPosition(this, o, pos);
                        // A word that may break is split before the character that overflowed.
                        if (breakWords && pos > 0)
                            candidate = FlowPosition(this, o, pos - 1);
                        lineEnded = true;
                        break;
                    }
                    if (modeWraps && pos > 1 && chars[pos - 1].unicode() == 0xAD)
                        tmp -= widthOf(pos - 1, 1);
                    if (modeKeepsNewlines && c == QLatin1Char('\n')) {
                        restoreStart();
                        return FlowPosition(this, o, pos);
                    }
                    lastSpace = pos;
                    if (modeWraps && breakable) {
                        w += tmp;
                        tmp = 0;
                        candidate = FlowPosition(this, o, pos);
                    }
                }
                if (!content && previousIsSpace) {
                    addCollapseMark(firstSpace);
                    lastSpace = pos;
                } else if (isSpace && !previousIsSpace) {
                    firstSpace = FlowPosition(this, o, pos);
                }
                ignoringSpaces = !content && previousIsSpace;
                if (content)
                    trailingSpaceObject = nullptr;
                else if (!ignoringSpaces)
                    trailingSpaceObject = o;
                currentIsSpace = isSpace;
                afterSoftHyphen = false;
                previousIsSpace = isSpace;
            }
            if (lineEnded)
                break;
            if (!ignoringSpaces)
                tmp += widthOf(lastSpace, length - lastSpace);
            if (breakWords && pos > 0 && tmp > width) {
                overflow = FlowPosition(this, o, length - 1);
                candidate = FlowPosition(this, o, length - 1);
                lineEnded = true;
                break;
            }
        } else if (isReplacedLike(o) || o->isGlyphObject()) {
            // e.
            const WS m1 = modeOf(o);
            const WS m2 = modeOf(previousObject ? previousObject : o->parent());
            if (m1 == RenderStyle::NormalWhiteSpace || m2 == RenderStyle::NormalWhiteSpace) {
                w += tmp;
                tmp = 0;
                candidate = FlowPosition(this, o, 0);
            }
            tmp += o->boxWidth() + o->marginLeft() + o->marginRight();
            if (ignoringSpaces)
                addCollapseMark(FlowPosition(this, o, 0));
            line.lineStillEmpty = false;
            trailingSpaceObject = nullptr;
            currentIsSpace = false;
            ignoringSpaces = false;
            // The object is content between spaces: a space after it starts a sequence of its own
            // rather than collapsing back over the object to the space before it.
            previousIsSpace = false;
            lastWasListMarker = o->isListMarkerObject();
        } else if (isInlineFlowByClass(o)) {
            // f. The flow the line starts on, or a word-break element.
            tmp += flowEdgeWidth(current);
            if (line.lineStillEmpty && tmp != 0)
                line.lineStillEmpty = false;
            if (o->isWordBreakObject()) {
                w += tmp;
                tmp = 0;
                candidate = current;
            }
        }

        // g. On to the next object, adding the edges of the flows passed on the way.
        const FlowPosition handled = current;
        advanceObject(current);
        // A word-break element is an inline flow the line may end at: it stops the passing of flows.
        while (current.object && isInlineFlowByClass(current.object) && !current.object->isWordBreakObject()) {
            tmp += flowEdgeWidth(current);
            if (line.lineStillEmpty && tmp != 0)
                line.lineStillEmpty = false;
            advanceObject(current);
        }
        RenderObject* last = handled.object;
        RenderObject* next = current.object;

        // h.
        const bool startFlowOnEntry = handled == start && isInlineFlowByClass(last) && !handled.endOfInline;
        if ((lastWasListMarker || startFlowOnEntry) && !keepsSpaces(modeOf(this)) && startsWithSpaceOrNewline(next)) {
            addCollapseMark(handled);
            currentIsSpace = ignoringSpaces = true;
        }

        // i. A break between last and next?
        const bool skip
            = candidate.object && isInlineFlowByClass(candidate.object) && firstChildOfFlow(candidate.object);
        if (!skip) {
            const WS lastMode = modeOf(last);
            const bool lastWraps = wraps(lastMode);
            bool check = false;
            if (!lastWraps && w > 0 && w + tmp > width && candidate.object && !keepsNewlines(lastMode)) {
                check = true;
            } else if (!next || !last->isTextObject() || !next->isTextObject() || next->isLineBreakObject()) {
                check = lastWraps;
            } else if (lastWraps || wraps(modeOf(next))) {
                if (currentIsSpace) {
                    check = true;
                } else {
                    const int nextLength = textLength(next);
                    bool noSpaceAhead = nextLength == 0;
                    if (!noSpaceAhead) {
                        const QChar c = textChars(next)[0];
                        noSpaceAhead = c != QLatin1Char(' ') && c != QLatin1Char('\t')
                            && (c != QLatin1Char('\n') || keepsNewlines(modeOf(next)));
                    }
                    bool fits = w + tmp <= width;
                    if (w == 0 && !fits) {
                        dropBelowFloatsToFit(tmp, width);
                        fits = w + tmp <= width;
                    }
                    if (!noSpaceAhead && !(lastWraps && !fits)) {
                        w += tmp;
                        tmp = 0;
                        candidate = FlowPosition(this, next, 0);
                        check = true;
                    }
                }
            }
            if (check && w + tmp > width) {
                if (!ignoringSpaces && currentIsSpace && !keepsSpaces(lastMode))
                    trailingSpaceObject = nullptr;
                if (w == 0) {
                    dropBelowFloatsToFit(tmp, width);
                    if (tmp > width) {
                        overflow = next ? FlowPosition(this, next, 0) : endOfContent;
                        lineEnded = true;
                    }
                } else {
                    lineEnded = true;
                }
            }
            if (!lineEnded && isReplacedLike(last) && !isFloatingObject(last) && !isPositionedObject(last)
                && lastWraps) {
                w += tmp;
                tmp = 0;
                candidate = FlowPosition(this, next, 0);
            }
            if (keepsSpaces(lastMode))
                currentIsSpace = false;
        }
        if (!isFloatingObject(last) && !isPositionedObject(last))
            previousObject = last;
        pos = 0;
    }

    // 4. The content ended.
    if (!lineEnded && !current.object) {
        RenderObject* last = previousObject;
        if (!(w + tmp > width && last && wraps(modeOf(last))))
            candidate = endOfContent;
    }

    // 5. A line takes at least one character or object.
    if (candidate == start && !(candidate.object && candidate.object->isLineBreakObject())) {
        candidate = overflow;
        if (modeOf(this) == RenderStyle::Pre && candidate.object) {
            if (candidate.offset - 1 > 0) {
                candidate.offset -= 1;
            } else if (previousObject && previousObject != candidate.object) {
                candidate = FlowPosition(this, previousObject, std::max(textLength(previousObject), 0));
            }
        }
        if (candidate == start)
            stepForward(candidate, nullptr);
    }

    // 6. Collapse-mark repair at the line end.
    QVector<FlowPosition>& marks = collapseMarkList();
    if (candidate.object && !marks.isEmpty() && marks.size() % 2 == 0) {
        FlowPosition& open = marks[marks.size() - 2];
        const FlowPosition& close = marks.last();
        const bool inside = (candidate.object == open.object && candidate.offset >= open.offset
                                && (close.object != open.object || candidate.offset <= close.offset))
            || (candidate.object == close.object && close.object != open.object && candidate.offset <= close.offset);
        if (inside) {
            RenderObject* spanObject = open.object;
            const bool softHyphenAfter = spanObject && spanObject->isTextObject()
                && open.offset + 1 < textLength(spanObject) && textChars(spanObject)[open.offset + 1].unicode() == 0xAD;
            marks.removeLast();
            FlowPosition& opening = marks.last();
            if (!keepsSpaces(modeOf(spanObject)) && !softHyphenAfter && opening.offset > 0)
                --opening.offset;
        }
    }
    if (trailingSpaceObject) {
        if (marks.size() % 2 == 0 && !candidate.object && trailingSpaceObject->isTextObject()) {
            const int length = textLength(trailingSpaceObject);
            addCollapseMark(FlowPosition(this, trailingSpaceObject, length == 1 ? -1 : length - 2));
        } else if (marks.size() % 2 == 1 && marks.last().offset > 0) {
            --marks.last().offset;
        }
    }

    // 7. The result.
    restoreStart();
    if (!candidate.object || candidate.offset == 0) {
        // A word-break element's place after it keeps its end-of-inline mark.
        FlowPosition result(this, candidate.object, 0);
        result.endOfInline = candidate.endOfInline;
        return result;
    }
    if (!candidate.object->isTextObject() || candidate.offset >= textLength(candidate.object)) {
        RenderObject* next = nextLeafObject(this, candidate.object, nullptr, true, nullptr);
        return FlowPosition(this, next, 0);
    }
    const int offset = std::max(candidate.offset, 1);
    if (!marks.isEmpty() && textChars(candidate.object)[offset - 1].unicode() == 0xAD) {
        for (int i = 0; i < marks.size(); ++i) {
            if (marks[i].object == candidate.object && marks[i].offset == offset - 2) {
                marks.resize(i);
                break;
            }
        }
    }
    return FlowPosition(this, candidate.object, offset);
}

} // namespace orvel
