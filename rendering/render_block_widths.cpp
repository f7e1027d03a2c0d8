// A block's intrinsic widths: the narrowest it can be laid out without overflowing (its widest
// unbreakable piece) and its width when no line is broken.

#include "core/local_name_ids.h"
#include "rendering/bidi.h"
#include "rendering/leaf_walk.h"
#include "rendering/render_block.h"
#include "rendering/render_layer.h"
#include "rendering/render_marquee.h"
#include "rendering/render_table_cell.h"
#include "rendering/render_text.h"

namespace orvel {

namespace {

bool wraps(const RenderStyle* s)
{
    if (!s)
        return true;
    const RenderStyle::WhiteSpace ws = s->whiteSpace();
    return ws == RenderStyle::NormalWhiteSpace || ws == RenderStyle::PreWrap || ws == RenderStyle::PreLine;
}

bool floatsLeft(const RenderStyle* s)
{
    return s->floating() == RenderStyle::FloatLeft || s->floating() == RenderStyle::FloatOrvelLeft;
}

// The text-indent a block's first line starts with; a percentage is one of cw.
int textIndentOf(const RenderStyle* s, int cw)
{
    const Length indent = s->textIndent();
    if (indent.isPercent())
        return int(qint64(cw) * indent.value() / 12800);
    return indent.isFixed() ? indent.value() : 0;
}

// Fixed and auto lengths read the same whenever they are read; any other one is resolved against
// a width that the next layout may change.
bool followsLayout(const Length& length)
{
    return !length.isFixed() && !length.isAuto();
}

// A margin or padding for measuring lines: fixed counts its value, auto nothing, anything else
// what layout last computed (asked of the object only then: nearly every inline's edges are
// fixed, and the question is virtual).
template <typename Computed> int sideAmount(const Length& length, Computed computed)
{
    if (length.isFixed())
        return length.value();
    return length.isAuto() ? 0 : computed();
}

// What an inline flow adds to a line on one side: its margin, padding and border there.
int flowEdge(const RenderObject* flow, bool leftSide)
{
    const RenderStyle* s = flow->style();
    if (!s)
        return 0;
    if (leftSide)
        return sideAmount(s->marginLeft(), [flow]() { return flow->marginLeft(); })
            + sideAmount(s->paddingLeft(), [flow]() { return flow->paddingLeft(); }) + flow->borderLeftWidth();
    return sideAmount(s->marginRight(), [flow]() { return flow->marginRight(); })
        + sideAmount(s->paddingRight(), [flow]() { return flow->paddingRight(); }) + flow->borderRightWidth();
}

int fixedMargins(const RenderStyle* s)
{
    return (s->marginLeft().isFixed() ? s->marginLeft().value() : 0)
        + (s->marginRight().isFixed() ? s->marginRight().value() : 0);
}

// A horizontally scrolling marquee shows any width of content; one that unfurls does not.
bool scrollsHorizontally(const RenderBlock* block)
{
    if (block->style()->overflowX() != RenderStyle::OverflowMarquee || !block->ownLayer())
        return false;
    const Marquee* marquee = block->ownLayer()->marquee();
    return marquee && marquee->runsHorizontally() && !marquee->unfurls();
}

} // namespace

bool RenderBlock::widthBoundsReadByParentOnly() const
{
    // Block layout gives a block in normal flow the width of its containing block. What sizes a
    // box to its content (floats, inline-blocks, positioned boxes, compacts, buttons and legends,
    // the children of a marquee) or lays out around it (tables, fieldsets, a marquee's scrolling)
    // reads the bounds. A style change that starts one does not always mark the block: a box that
    // sizes to its content measures what was left unmeasured itself (RenderBox::computeWidth).
    // A marquee's children need no test of their own: the marquee's bounds are read, and so theirs.
    if (flags() & (IsFloatingBox | IsOutOfFlowPositioned | IsInlineLevel))
        return false;
    const RenderStyle* s = style();
    if (!s || (s->display() != RenderStyle::Block && s->display() != RenderStyle::ListItem)
        || s->overflowX() == RenderStyle::OverflowMarquee)
        return false;
    if (isAnonymous())
        return true;
    const quint16 tag = elementTagId();
    return tag != DOM::ID_BUTTON && tag != DOM::ID_LEGEND;
}

void RenderBlock::computeMinMaxWidths()
{
    const RenderStyle* s = style();
    if (!s) {
        setIntrinsicWidths(0, 0);
        setBlockFlag(WidthBoundsFollowLayout, false);
        setFlag(WidthBoundsValid, true);
        return;
    }
    int minWidth = 0;
    int maxWidth = 0;
    bool follows = followsLayout(s->paddingLeft()) || followsLayout(s->paddingRight());
    if (!isTableCellObject() && s->width().isFixed() && s->width().value() > 0) {
        minWidth = maxWidth = contentWidthForSpecified(s->width().value());
    } else {
        if (inlineContent())
            computeInlineMinMaxWidths(minWidth, maxWidth, follows);
        else
            computeBlockMinMaxWidths(minWidth, maxWidth);
        maxWidth = qMax(maxWidth, minWidth);
        if (!wraps(s) && inlineContent()) {
            minWidth = maxWidth;
            if (scrollsHorizontally(this))
                minWidth = 0;
        }
        if (isTableCellObject()) {
            // A cell without a width of its own takes the one its column element gives.
            const Length width = static_cast<const RenderTableCell*>(this)->widthFromStyleOrColumn();
            if (width.isFixed() && width.value() > 0)
                maxWidth = qMax(minWidth, contentWidthForSpecified(width.value()));
        }
    }
    if (s->minWidth().isFixed() && s->minWidth().value() > 0) {
        const int w = contentWidthForSpecified(s->minWidth().value());
        minWidth = qMax(minWidth, w);
        maxWidth = qMax(maxWidth, w);
    }
    if (s->maxWidth().isFixed() && s->maxWidth().value() != -1) {
        const int w = contentWidthForSpecified(s->maxWidth().value());
        minWidth = qMin(minWidth, w);
        maxWidth = qMin(maxWidth, w);
    }
    const int edges = borderLeftWidth() + borderRightWidth() + paddingLeft() + paddingRight();
    setIntrinsicWidths(minWidth + edges, maxWidth + edges);
    setBlockFlag(WidthBoundsFollowLayout, follows);
    setFlag(WidthBoundsValid, true);
}

namespace {

// A child whose part in the block-level width walk is the same wherever it stands: in flow, no
// float beside it to sum with, margins of its own, and none of the table quirks.
bool widthsSplitAt(const RenderObject* child)
{
    const RenderStyle* cs = child->style();
    const bool keepsClear = child->isReplacedObject() || child->isInlineBlockOrOverflowClip();
    return cs && !child->isFloatOrOutOfFlow() && !keepsClear && !child->isTableObject() && !cs->marginLeft().isPercent()
        && !cs->marginRight().isPercent();
}

} // namespace

void RenderBlock::computeBlockMinMaxWidths(int& minWidth, int& maxWidth)
{
    const RenderStyle* s = style();
    const bool blockWraps = wraps(s);
    const RenderObject* changed = s_widthChangedChild;
    if (m_stackRecords && changed && m_stackRecords->widthSplit.child == changed && changed->parent() == this
        && widthsSplitAt(changed)) {
        const WidthSplit& split = m_stackRecords->widthSplit;
        const int margins = fixedMargins(changed->style());
        const int w = margins + changed->minimumWidth();
        minWidth = qMax(qMax(minWidth, split.minBefore), w);
        maxWidth = qMax(qMax(maxWidth, split.maxBefore), split.floatLeftBefore + split.floatRightBefore);
        if (!blockWraps)
            maxWidth = qMax(maxWidth, w);
        maxWidth = qMax(maxWidth, margins + changed->maximumWidth());
        minWidth = qMax(minWidth, split.minAfter);
        maxWidth = qMax(maxWidth, split.maxAfter);
        return;
    }
    if (m_stackRecords)
        m_stackRecords->widthSplit = WidthSplit {};
    // The walk is split at the changed child: the children after it start from nothing, as no
    // float stays open past it, and their part is kept apart from what came before.
    WidthSplit found;
    WidthSplit* split = &found;
    const bool splitting = changed && changed->parent() == this && widthsSplitAt(changed);
    // The quirk that widens the block for a percentage table reads the sum so far.
    bool keepSplit = splitting;
    bool pastSplit = false;
    int callerMin = minWidth;
    int callerMax = maxWidth;
    int floatLeft = 0;
    int floatRight = 0;
    bool ownWidthKnown = false;
    for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        if (splitting && child == changed) {
            split->child = changed;
            split->minBefore = minWidth;
            split->maxBefore = maxWidth;
            split->floatLeftBefore = floatLeft;
            split->floatRightBefore = floatRight;
        } else if (splitting && split->child && !pastSplit) {
            // Everything up to and with the changed child is what stands before the rest.
            pastSplit = true;
            callerMin = minWidth;
            callerMax = maxWidth;
            minWidth = 0;
            maxWidth = 0;
        }
        const RenderStyle* cs = child->style();
        if (!cs || child->flag(IsOutOfFlowPositioned))
            continue;
        const bool floating = child->flag(IsFloatingBox);
        const bool clearsFloats = keepsClearOfFloats(child);
        if (floating || clearsFloats) {
            const int clear = cs->clear();
            if (clear & ClearLeft) {
                maxWidth = qMax(maxWidth, floatLeft + floatRight);
                floatLeft = 0;
            }
            if (clear & ClearRight) {
                maxWidth = qMax(maxWidth, floatLeft + floatRight);
                floatRight = 0;
            }
        }

        // A percentage margin is only known against this block's own width.
        if (!ownWidthKnown && (cs->marginLeft().isPercent() || cs->marginRight().isPercent())) {
            computeWidth();
            ownWidthKnown = true;
        }
        const Length ml = cs->marginLeft();
        const Length mr = cs->marginRight();
        const int marginLeft = ml.isFixed() ? ml.value() : ml.isPercent() ? child->marginLeft() : 0;
        const int marginRight = mr.isFixed() ? mr.value() : mr.isPercent() ? child->marginRight() : 0;
        const int margins = marginLeft + marginRight;

        const int w = margins + child->minimumWidth();
        minWidth = qMax(minWidth, w);
        if (!blockWraps && !child->isTableObject())
            maxWidth = qMax(maxWidth, w);
        int childMax = margins + child->maximumWidth();

        if (!floating) {
            if (clearsFloats) {
                // Floats may sit in the child's margins.
                const int leftPart = marginLeft > 0 ? qMax(floatLeft, marginLeft) : floatLeft + marginLeft;
                const int rightPart = marginRight > 0 ? qMax(floatRight, marginRight) : floatRight + marginRight;
                childMax = qMax(floatLeft + floatRight, child->maximumWidth() + leftPart + rightPart);
            } else {
                maxWidth = qMax(maxWidth, floatLeft + floatRight);
            }
            floatLeft = floatRight = 0;
            maxWidth = qMax(maxWidth, childMax);
        } else if (floatsLeft(cs)) {
            floatLeft += childMax;
        } else {
            floatRight += childMax;
        }

        // A percentage table makes its quirks-mode block as wide as possible, outside table cells.
        if (cs->quirksDocument() && child->isTableObject() && cs->width().isPercent() && !isTableCellObject()
            && maxWidth <= 14999) {
            bool inCell = false;
            for (const RenderObject* cb = containingBlock(); cb && !cb->isCanvasObject(); cb = cb->containingBlock()) {
                if (cb->isTableCellObject()) {
                    inCell = true;
                    break;
                }
                if (cb == cb->containingBlock())
                    break;
            }
            if (!inCell)
                maxWidth = 15000;
            keepSplit = false;
        }
    }
    maxWidth = qMax(maxWidth, floatLeft + floatRight);
    if (pastSplit) {
        split->minAfter = minWidth;
        split->maxAfter = maxWidth;
        minWidth = qMax(callerMin, minWidth);
        maxWidth = qMax(callerMax, maxWidth);
    }
    // With nothing after the changed child, the part after it is nothing: its floats were closed at it.
    if (keepSplit && split->child && !ownWidthKnown) {
        if (!m_stackRecords)
            m_stackRecords = std::make_unique<StackRecords>();
        m_stackRecords->widthSplit = found;
    }
}

void RenderBlock::computeInlineMinMaxWidths(int& minWidth, int& maxWidth, bool& follows) const
{
    const RenderStyle* s = style();
    int lineMin = 0;
    int lineMax = 0;
    bool stripFront = true;
    const RenderText* trailingText = nullptr;
    bool indentAdded = false;
    const RenderObject* previousFloat = nullptr;
    bool previousWraps = wraps(s);
    const bool cellQuirk = isTableCellObject() && s->quirksDocument() && s->width().isAuto();
    // Only a percentage indent is resolved against the containing block.
    int cw = 0;
    if (s->textIndent().isPercent()) {
        const RenderObject* cb = containingBlock();
        cw = cb && cb != this ? cb->innerContentWidth() : 0;
    }
    follows = follows || s->textIndent().isPercent();
    RenderObject* self = const_cast<RenderBlock*>(this);

    auto flush = [&](bool both) {
        minWidth = qMax(minWidth, lineMin);
        lineMin = 0;
        if (both) {
            maxWidth = qMax(maxWidth, lineMax);
            lineMax = 0;
        }
    };

    // Every inline child is met on entry, so the walk starts at the first child itself (a
    // floating or positioned block would not be entered from the block).
    quint8 endOfInline = 0;
    for (RenderObject* o = firstChild(); o; o = stepToNextLeafObject(self, o, nullptr, false, &endOfInline)) {
        const bool leaving = endOfInline;
        // A text is neither replaced nor an inline flow: told by a flag, it skips those virtual questions.
        const bool isText = o->isTextObject();
        const bool replaced = !isText && o->isReplacedObject();
        const RenderStyle* os = replaced && o->parent() ? o->parent()->style() : o->style();
        if (!os)
            continue;
        const bool objectWraps = wraps(os);

        if (o->isLineBreakObject()) {
            flush(true);
            stripFront = true;
            trailingText = nullptr;
            previousWraps = objectWraps;
            continue;
        }
        // Out-of-flow objects take no room on a line.
        if (o->flag(IsOutOfFlowPositioned))
            continue;

        int flowAmount = 0;
        bool flowCounted = false;
        if (!isText && o->isInlineFlowObject()) {
            const bool rtl = os->rightToLeft();
            flowAmount = flowEdge(o, leaving == rtl);
            flowCounted = true;
            if (const RenderStyle* fs = o->style()) {
                follows = follows || followsLayout(fs->marginLeft()) || followsLayout(fs->marginRight())
                    || followsLayout(fs->paddingLeft()) || followsLayout(fs->paddingRight());
            }
            lineMin += flowAmount;
            lineMax += flowAmount;
            if (o->isWordBreakObject())
                flush(false);
        }

        if (isText) {
            const RenderText* text = static_cast<const RenderText*>(o);
            int firstWord = 0;
            int lastWord = 0;
            int firstLine = 0;
            int lastLine = 0;
            int textMin = 0;
            int textMax = 0;
            bool startsWithSpace = false;
            bool endsWithSpace = false;
            bool breakOpportunity = false;
            bool hardBreak = false;
            const_cast<RenderText*>(text)->collectWidthInfo(firstWord, startsWithSpace, lastWord, endsWithSpace,
                breakOpportunity, hardBreak, firstLine, lastLine, textMin, textMax, stripFront);
            // A text that renders nothing changes nothing, not even the wrapping seen last.
            if (!hardBreak && textMax == 0)
                continue;
            int indent = 0;
            if (!indentAdded) {
                indent = textIndentOf(s, cw);
                textMin += indent;
                firstWord += indent;
                textMax += indent;
                firstLine += indent;
                indentAdded = true;
            }
            if (breakOpportunity) {
                if (startsWithSpace) {
                    minWidth = qMax(minWidth, lineMin);
                } else {
                    minWidth = qMax(minWidth, lineMin + firstWord);
                    textMin -= indent;
                }
                minWidth = qMax(minWidth, textMin);
                lineMin = endsWithSpace ? 0 : lastWord;
            } else {
                lineMin += textMin;
            }
            if (hardBreak) {
                lineMax += firstLine;
                maxWidth = qMax(maxWidth, qMax(lineMax, textMax));
                lineMax = lastLine;
            } else {
                lineMax += textMax;
            }
            trailingText = stripFront ? text : nullptr;
            previousWraps = objectWraps;
            continue;
        }

        if (!o->isInlineObject()) {
            // Replaced objects, inline-blocks and floats, measured whole.
            const int margins = flowCounted ? flowAmount : fixedMargins(o->style() ? o->style() : os);
            int childMin = margins + o->minimumWidth();
            int childMax = margins + o->maximumWidth();
            const bool floating = o->flag(IsFloatingBox);
            const bool quirk = cellQuirk && !floating;
            if (floating) {
                const RenderStyle* fs = o->style();
                const RenderStyle* ps = previousFloat ? previousFloat->style() : nullptr;
                if (ps && fs
                    && ((floatsLeft(ps) && (fs->clear() & ClearLeft))
                        || (!floatsLeft(ps) && (fs->clear() & ClearRight)))) {
                    flush(true);
                } else if (!quirk && (objectWraps || previousWraps)) {
                    flush(false);
                }
                previousFloat = o;
            } else if (!quirk && (objectWraps || previousWraps)) {
                flush(false);
            }
            if (!indentAdded) {
                const int indent = textIndentOf(s, cw);
                childMin += indent;
                childMax += indent;
                indentAdded = true;
            }
            if ((objectWraps && !quirk) || (!objectWraps && !quirk && floating)) {
                minWidth = qMax(minWidth, childMin);
                lineMin = 0;
            } else {
                lineMin += childMin;
            }
            if (!floating) {
                stripFront = false;
                trailingText = nullptr;
            }
            lineMax += childMax;
            if (o->isListMarkerObject())
                stripFront = true;
        }
        previousWraps = objectWraps;
    }

    const RenderStyle::WhiteSpace ws = s->whiteSpace();
    if (ws != RenderStyle::Pre && ws != RenderStyle::PreWrap && trailingText && trailingText->style()) {
        // A lone space: the advance cache holds what the font metrics give it, without the string
        // that asking them for one character of a text builds.
        const QChar space(QLatin1Char(' '));
        lineMax -= trailingText->style()->fontData().glyphAdvance(&space, 1, 0, true);
        lineMin = qMin(lineMin, lineMax);
    }
    minWidth = qMax(minWidth, lineMin);
    maxWidth = qMax(maxWidth, lineMax);
}

} // namespace orvel
