/*
 * Works out a box's width, height, margins and offset from its style and its containing block, and
 * keeps them in the box's own fields. computeWidth and computeHeight are the entries: boxes out of
 * the flow go on to solvers that balance offsets, margins and size against the container, while
 * others resolve a length and clamp it by the maximum, then the minimum. Percentage heights climb
 * the chain of containing blocks, with -1 for a height that is not known. setStyle turns a style
 * into placement flags, creates or dissolves the layer and then repairs the tree around the box.
 * The rest maps positions towards the document for repaints and carets, keeps the placeholder that
 * stands for the box on a line, and tears the box down.
 */
#include "rendering/render_box.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "rendering/inline_box.h"
#include "rendering/render_arena.h"
#include "rendering/render_block.h"
#include "rendering/render_canvas.h"
#include "rendering/render_flow.h"
#include "rendering/render_inline.h"
#include "rendering/render_layer.h"
#include "rendering/render_marquee.h"
#include "view/orvel_view.h"

#include <QFontMetrics>

#include <limits>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderBox);

namespace {

// Resolves a length against a base: percentages in 1/128 %, truncated toward zero; auto gives
// autoValue; the types a property does not use give -1.
int resolveLength(Length length, int base, int autoValue = -1)
{
    switch (length.type()) {
    case Percent:
        // 50 % is stored as 6400, so a base of 301 gives 301 * 6400 / 12800 = 150. The product is
        // taken in 64 bits: a base of 100000 at 200 % makes 2560000000, which an int cannot hold.
        return int(qint64(base) * length.value() / 12800);
    case Fixed:
        return length.value();
    case Auto:
        return autoValue;
    default:
        return -1;
    }
}

bool isNone(Length maximum)
{
    // Looks at the number alone, not at the type: a maximum of any type whose value is -1 counts
    // as no maximum.
    return maximum.value() == -1;
}

const RenderBox* asBox(const RenderObject* object)
{
    // Null and objects that are no boxes both give null, so callers need a single test before they
    // use the RenderBox interface.
    return object && object->isBoxObject() ? static_cast<const RenderBox*>(object) : nullptr;
}

int viewportHeight(const RenderCanvas* canvas)
{
    if (!canvas)
        return 0;
    // Not the box's height: while the canvas lays its children out, that is where the block
    // layout has got to.
    if (canvas->isPrinting() || !canvas->view())
        return canvas->printHeight();
    return canvas->view()->visibleHeight();
}

int viewportWidth(const RenderCanvas* canvas)
{
    if (!canvas)
        return 0;
    // When printing or without a view the width is the canvas's own box width, whereas
    // viewportHeight asks for the print height in that case.
    if (canvas->isPrinting() || !canvas->view())
        return canvas->boxWidth();
    return canvas->view()->visibleWidth();
}

// The body element's box, whichever class renders it.
bool isBodyBox(const RenderObject* object)
{
    return object->isBodyObject() || object->elementTagId() == DOM::ID_BODY;
}

bool isRightToLeft(const RenderObject* object)
{
    return object && object->style() && object->style()->rightToLeft();
}

int fontHeightOf(const RenderStyle* style)
{
    return QFontMetrics(styleFont(style)).height();
}

} // namespace

// Stands for "no shift", so that m_shift can be followed without a null test. Boxes that leave
// their shift through joinShift(nullptr) share this one object, so a change to its delta would
// move all of them.
PositionShift noPositionShift;

RenderBox::RenderBox(DOM::NodeImpl* node)
    : RenderContainer(node)
{
}

// The y is stored less the delta of the shift the box has joined. At a delta of 20, y = 120 is
// stored as 100; when the delta grows to 30 the box stands at 130 without being touched. Code that
// writes m_boxY itself has to take the delta off as well.
void RenderBox::setPosition(int x, int y)
{
    m_boxX = x;
    m_boxY = y - m_shift->delta;
}

// Changes the shift without moving the box: with y = 120, going from a delta of 20 to one of 50
// changes the stored value from 100 to 70. Null means the shared empty shift.
void RenderBox::joinShift(PositionShift* shift)
{
    if (!shift)
        shift = &noPositionShift;
    if (shift == m_shift)
        return;
    // The position has to be read before m_shift changes, since it is made from the stored value
    // and the old delta.
    const int y = boxY();
    m_shift = shift;
    m_boxY = y - shift->delta;
}

// Goes over the direct children and no deeper. Each box child keeps its present position but no
// longer follows the shift it had joined.
void RenderBox::childrenLeaveShifts(const RenderObject* parent)
{
    for (RenderObject* child = parent->firstChildRenderer(); child; child = child->nextSibling()) {
        if (child->isBoxObject())
            static_cast<RenderBox*>(child)->joinShift(nullptr);
    }
}

int RenderBox::horizontalBordersPaddings() const
{
    return borderLeftWidth() + borderRightWidth() + paddingLeft() + paddingRight();
}

int RenderBox::verticalBordersPaddings() const
{
    return borderTopWidth() + borderBottomWidth() + paddingTop() + paddingBottom();
}

bool RenderBox::contentBoxSizing() const
{
    // The style keeps 1 for content-box, 0 for border-box.
    return !style() || style()->boxSizing() != 0;
}

bool RenderBox::isReplacedSized() const
{
    // Form controls are inline-blocks by the default sheet, yet size as the replaced boxes they
    // are: their widgets have natural sizes and no content to grow around.
    return isReplacedObject() && style() && (style()->display() != RenderStyle::InlineBlock || isFormElementObject());
}

// Width.

void RenderBox::computeWidth()
{
    // Sets m_boxWidth, which includes borders and paddings, and the horizontal margins. The order
    // counts: bounds are measured before a width shrinks to them, and the width is settled before
    // the margins share out what it leaves. Boxes out of the flow also get their x here, through
    // their solvers.
    const RenderStyle* s = style();
    if (!s)
        return;
    // The pass before layout leaves unmeasured the bounds of a block that nothing read then; a
    // style change can make it size to them since, without a mark of its own.
    const bool unmeasured = flag(WidthBoundsUnmeasured);
    // setStyle marks the canvas as out of flow too, but it has no container to be solved against,
    // so it takes the in-flow path.
    if (flag(IsOutOfFlowPositioned) && !isCanvasObject()) {
        if (unmeasured)
            recomputeWidthBounds();
        if (isReplacedObject())
            resolveOutOfFlowReplacedWidth();
        else
            resolveOutOfFlowWidth();
        return;
    }
    // The raw width is kept beside the clamped one: percentages use the clamped value, while the
    // over-constraint step at the end asks the raw one whether there is a usable container at all.
    const int cbw = blockContainerWidth();
    const int cw = qMax(0, cbw);
    const bool replacedSized = isReplacedSized();
    const Length marginLeftLength = s->marginLeft();
    const Length marginRightLength = s->marginRight();
    m_marginLeft = 0;
    m_marginRight = 0;

    if (isInlineLevel() && s->display() != RenderStyle::InlineBlock) {
        m_marginLeft = resolveLength(marginLeftLength, cw, 0);
        m_marginRight = resolveLength(marginRightLength, cw, 0);
        // An inline flow takes its margins from here and nothing else; m_boxWidth is left as it
        // was.
        if (isInlineFlowObject())
            return;
        if (replacedSized) {
            m_boxWidth = replacedContentWidth() + horizontalBordersPaddings();
            // A replaced box on a line is not made narrower than its measured minimum, even when
            // the style asks for less.
            if (m_cachedMinWidth > m_boxWidth)
                m_boxWidth = m_cachedMinWidth;
            return;
        }
    }

    if (replacedSized) {
        m_boxWidth = replacedContentWidth() + horizontalBordersPaddings();
        computeHorizontalMargins(marginLeftLength, marginRightLength, cw);
    } else {
        const bool shrinks = shrinksToContent();
        // The bounds are read by auto widths that shrink to content, so measuring is put off until
        // it is known that this box shrinks.
        if (unmeasured && shrinks)
            recomputeWidthBounds();
        LengthType type = Auto;
        int width = resolveWidthLength(WidthOfBox, cw, type, shrinks);
        // The maximum is applied before the minimum, so the minimum wins when they conflict: a
        // width of 500 with a maximum of 300 and a minimum of 400 becomes 300, then 400.
        if (!isNone(s->maxWidth())) {
            LengthType maxType = Auto;
            const int maximum = resolveWidthLength(MaxWidthOfBox, cw, maxType, shrinks);
            if (maximum < width) {
                width = maximum;
                // The type goes with the length that won, because it decides below whether auto
                // margins get a share. An auto width of 800 cut to a fixed maximum of 600 counts
                // as fixed, so two auto margins become 100 each.
                type = maxType;
            }
        }
        LengthType minType = Auto;
        const int minimum = resolveWidthLength(MinWidthOfBox, cw, minType, shrinks);
        if (minimum > width) {
            width = minimum;
            type = minType;
        }
        m_boxWidth = width;
        const int intrinsic = naturalWidth();
        // A natural width other than 0 is a floor even above the maximum. The margins are then
        // worked out again, as the width is no longer the one the style gave.
        if (intrinsic != 0 && intrinsic > m_boxWidth) {
            m_boxWidth = intrinsic;
            computeHorizontalMargins(marginLeftLength, marginRightLength, cw);
        } else if (type != Auto) {
            computeHorizontalMargins(marginLeftLength, marginRightLength, cw);
        } else {
            // An auto width has filled the container or shrunk to its content, so auto margins
            // count as 0 here and do not centre the box.
            m_marginLeft = resolveLength(marginLeftLength, cw, 0);
            m_marginRight = resolveLength(marginRightLength, cw, 0);
        }
    }

    // Over-constraint: the margin on the far side takes what is left.
    if (cbw >= 1 && !flag(IsFloatingBox) && !isInlineLevel() && m_boxWidth + m_marginLeft + m_marginRight != cw) {
        // In a container of 800, a box of 500 with margins of 20 ends with a right margin of 800 -
        // 500 - 20 = 280. A box of 900 gets -120, so the sum still matches the container. The
        // direction is the containing block's, not the box's own.
        if (isRightToLeft(containingBlock()))
            m_marginLeft = cw - m_boxWidth - m_marginRight;
        else
            m_marginRight = cw - m_boxWidth - m_marginLeft;
    }
}

// Gives a width that includes borders and paddings, whichever box-sizing applies, and reports the
// length's type through the reference. With content-box sizing a fixed minimum of 0 therefore
// comes out as the borders and paddings, which keeps the box at least that wide.
int RenderBox::resolveWidthLength(int which, int containerWidth, LengthType& type, bool shrinks) const
{
    const RenderStyle* s = style();
    const Length length = which == MinWidthOfBox ? s->minWidth() : which == MaxWidthOfBox ? s->maxWidth() : s->width();
    type = length.type();
    if (length.isAuto()) {
        int fill = containerWidth - resolveLength(s->marginLeft(), containerWidth, 0)
            - resolveLength(s->marginRight(), containerWidth, 0);
        // A container of no width gives nothing to fill, so the box keeps the width it has instead
        // of collapsing to minus its margins.
        if (containerWidth == 0)
            fill = m_boxWidth;
        // Shrink to fit, with the measured bounds as limits: for bounds of 80 and 300, a fill of
        // 500 gives 300, a fill of 200 stays 200 and a fill of 50 gives 80. The limits already
        // include borders and paddings, as the fill does.
        if (shrinks)
            fill = qMin(qMax(fill, int(m_cachedMinWidth)), m_cachedMaxWidth);
        return fill;
    }
    int width = -1;
    if (length.isFixed())
        width = length.value();
    else if (length.isPercent())
        width = int(qint64(containerWidth) * length.value() / 12800);
    return contentBoxSizing() ? width + horizontalBordersPaddings() : width;
}

// Tells whether an auto width fits the content instead of filling the container.
// resolveWidthLength acts on the answer for auto lengths and ignores it for fixed and percentage
// ones.
bool RenderBox::shrinksToContent() const
{
    const RenderStyle* s = style();
    if (!s)
        return false;
    if (flag(IsFloatingBox) || s->display() == RenderStyle::Compact)
        return true;
    // A marquee that has an element of its own is left out: it fills the line like a block, as a
    // window for its content to move through.
    if (s->display() == RenderStyle::InlineBlock && !(isMarqueeObject() && !isAnonymous()))
        return true;
    if (!isAnonymous()) {
        const quint16 tag = elementTagId();
        if (tag == DOM::ID_BUTTON || tag == DOM::ID_LEGEND)
            return true;
    }
    // Content of a marquee that moves sideways is as wide as it needs to be, not as wide as the
    // marquee. In one that moves up or down it fills the width as usual.
    const RenderObject* p = parent();
    if (p && p->style() && p->style()->overflowX() == RenderStyle::OverflowMarquee) {
        // A horizontally moving marquee: auto, left, right, forwards or backwards.
        const int direction = p->style()->marquee().direction;
        return direction == 0 || direction == 1 || direction == -1 || direction == 3 || direction == -3;
    }
    return false;
}

// Shares out what m_boxWidth leaves of the container, so the width has to be final by now. Floats
// and inline-level boxes get no share: their auto margins are 0.
void RenderBox::computeHorizontalMargins(Length marginLeft, Length marginRight, int containerWidth)
{
    const int cw = containerWidth;
    if (flag(IsFloatingBox) || isInlineLevel()) {
        m_marginLeft = resolveLength(marginLeft, cw, 0);
        m_marginRight = resolveLength(marginRight, cw, 0);
        return;
    }
    const int w = m_boxWidth;
    const RenderObject* cb = containingBlock();
    const RenderStyle* cbStyle = cb ? cb->style() : nullptr;
    const RenderStyle::TextAlign align = cbStyle ? cbStyle->textAlign() : RenderStyle::TextAlignAuto;
    const bool rtl = cbStyle && cbStyle->rightToLeft();
    if ((!marginLeft.isAuto() && !marginRight.isAuto() && align == RenderStyle::TextAlignOrvelCenter)
        || (marginLeft.isAuto() && marginRight.isAuto() && w < cw)) {
        // In a container of 801 a box of 300 gets 250 on the left and the remaining 251 on the
        // right, so no pixel is lost to rounding. A centred box wider than its container starts at
        // 0 and lets the right margin go negative.
        m_marginLeft = qMax(0, (cw - w) / 2);
        m_marginRight = cw - w - m_marginLeft;
    } else if ((marginRight.isAuto() && w < cw)
        || (!marginLeft.isAuto() && rtl && align == RenderStyle::TextAlignOrvelLeft)) {
        // The left margin is resolved first and the right one takes the rest; the next branch does
        // the same the other way round.
        m_marginLeft = resolveLength(marginLeft, cw, 0);
        m_marginRight = cw - w - m_marginLeft;
    } else if ((marginLeft.isAuto() && w < cw)
        || (!marginRight.isAuto() && !rtl && align == RenderStyle::TextAlignOrvelRight)) {
        m_marginRight = resolveLength(marginRight, cw, 0);
        m_marginLeft = cw - w - m_marginRight;
    } else {
        // Reached with two set margins and no alignment to apply, or when the box fills or exceeds
        // the container; auto margins then count as 0.
        m_marginLeft = resolveLength(marginLeft, cw, 0);
        m_marginRight = resolveLength(marginRight, cw, 0);
    }
}

// The position is ignored here, as a plain box offers the same width all the way down.
// blockContainerWidth passes the child's y for boxes that have to fit beside floats.
int RenderBox::availableLineWidthAt(int) const
{
    return innerContentWidth();
}

// Remembers the content width of the one block that is stacking its children, so that its children
// need not each have it computed. It is static, one slot for all boxes, and holds while that
// block's content width stays the same.
RenderBox::StackingWidth RenderBox::s_stackingWidth;

// Gives the width that percentages and auto widths are measured against. Without an argument it
// takes the box's own containing block; outOfFlowContext passes the container instead. The result
// can be negative, and it is 0 when there is no block to ask.
int RenderBox::blockContainerWidth(const RenderObject* cb) const
{
    if (isCanvasObject()) {
        const RenderCanvas* canvas = static_cast<const RenderCanvas*>(static_cast<const RenderObject*>(this));
        if (canvas->view() && !canvas->isPrinting())
            return canvas->view()->visibleWidth();
        // A printing canvas is its own measure: the page width already stands in m_boxWidth.
        if (canvas->isPrinting())
            return m_boxWidth;
    }
    if (!cb)
        cb = containingBlock();
    if (!cb || cb == this)
        return 0;
    // A caption goes by the table's whole width, borders and paddings included, rather than by a
    // content width.
    if (style() && style()->display() == RenderStyle::TableCaption && parent() && parent()->isTableObject())
        return parent()->boxWidth();
    if (flag(IsOutOfFlowPositioned)) {
        // Boxes out of the flow are laid out against the padding box, so the paddings that the
        // content width leaves out are added again.
        if (!cb->isInlineFlowObject())
            return cb->innerContentWidth() + cb->paddingLeft() + cb->paddingRight();
        // A relatively positioned inline: between the padding edges of its line boxes.
        const RenderFlow* flow = static_cast<const RenderFlow*>(cb);
        // The area runs from the start of the first line box to the end of the last one. A border
        // is taken off just where that line box shows the edge, since an inline broken over
        // several lines does not show both edges on each of them.
        const InlineFlowBox* first = flow->firstLineBox();
        const InlineFlowBox* last = flow->lastLineBox();
        if (!first)
            return 0;
        int from = 0;
        int to = 0;
        if (!isRightToLeft(cb)) {
            from = first->x() + (first->leftEdgeShown() ? cb->borderLeftWidth() : 0);
            to = last->x() + last->width() - (last->rightEdgeShown() ? cb->borderRightWidth() : 0);
        } else {
            from = last->x() + (last->leftEdgeShown() ? cb->borderLeftWidth() : 0);
            to = first->x() + first->width() - (first->rightEdgeShown() ? cb->borderRightWidth() : 0);
        }
        // The last line can end to the left of where the first began: with a first edge at 102 and
        // a last one at 58 the difference is -44, which counts as 0.
        return qMax(0, to - from);
    }
    if (narrowsForFloats()) {
        if (const RenderBox* box = asBox(cb))
            return box->availableLineWidthAt(boxY());
    }
    if (cb == s_stackingWidth.block) {
        // The first child to ask fills the slot and its later siblings reuse it. The assertion
        // below checks, in builds that keep assertions, that the width has not changed in between.
        if (!s_stackingWidth.known) {
            s_stackingWidth.width = cb->innerContentWidth();
            s_stackingWidth.known = true;
        }
        Q_ASSERT_X(s_stackingWidth.width == cb->innerContentWidth(), "RenderBox",
            "the content width of the block stacking its children changed");
        return s_stackingWidth.width;
    }
    return cb->innerContentWidth();
}

// The width left for content once borders, paddings and a vertical scrollbar are taken off. It is
// not clamped: a box narrower than its borders and paddings gives a negative number, which
// computeWidth raises to 0 for itself.
int RenderBox::innerContentWidth() const
{
    int width = m_boxWidth - horizontalBordersPaddings();
    if (m_layer && clipsOverflow() && style()) {
        const RenderStyle::Overflow y = style()->overflowY();
        // Vertical overflow decides here because it is the vertical scrollbar that takes up width;
        // innerContentHeight asks the horizontal overflow for the same reason.
        if (y == RenderStyle::OverflowScroll || y == RenderStyle::OverflowAuto)
            width -= m_layer->verticalScrollbarWidth();
    }
    return width;
}

int RenderBox::innerContentHeight() const
{
    int height = m_boxHeight - verticalBordersPaddings();
    if (m_layer && clipsOverflow() && style()) {
        const RenderStyle::Overflow x = style()->overflowX();
        if (x == RenderStyle::OverflowScroll || x == RenderStyle::OverflowAuto)
            height -= m_layer->horizontalScrollbarHeight();
    }
    return height;
}

// Height.

void RenderBox::computeHeight()
{
    // On entry m_boxHeight holds the height that layout has reached with the content, borders and
    // paddings included. It serves as the height when the style's own does not resolve, so the
    // content has to be laid out before this call. Cells and inline flows are left alone.
    const RenderStyle* s = style();
    if (!s || isTableCellObject() || isInlineFlowObject())
        return;
    if (flag(IsOutOfFlowPositioned) && !isCanvasObject()) {
        if (isReplacedObject())
            resolveOutOfFlowReplacedHeight();
        else
            resolveOutOfFlowHeight();
    } else {
        resolveVerticalMargins();
        // A table gets its vertical margins here but keeps the height it already has.
        if (isTableObject())
            return;
        if (isReplacedSized()) {
            m_boxHeight = replacedContentHeight() + verticalBordersPaddings();
        } else {
            const int bp = contentBoxSizing() ? verticalBordersPaddings() : 0;
            // The -1 of a height that does not resolve is tested before borders and paddings are
            // added; afterwards it could no longer be told from a real height.
            const int own = resolveOwnHeightLength(s->height());
            const int height = own >= 0 ? own + bp : m_boxHeight;
            const int minimumOwn = resolveOwnHeightLength(s->minHeight());
            // A minimum that does not resolve becomes the smallest int, and a maximum that does
            // not resolve becomes the height itself, so neither changes the result. With borders
            // and paddings of 20, content reaching 120 and a minimum of 150, the minimum is 170
            // and the box becomes 170.
            const int minimum = minimumOwn >= 0 ? minimumOwn + bp : std::numeric_limits<int>::min();
            const int maximumOwn = isNone(s->maxHeight()) ? -1 : resolveOwnHeightLength(s->maxHeight());
            const int maximum = maximumOwn >= 0 ? maximumOwn + bp : height;
            m_boxHeight = qMax(qMin(height, maximum), minimum);
        }
    }
    // A vertically unfurling marquee shows only as much of its height as it has unfurled.
    if (m_layer && s->overflowX() == RenderStyle::OverflowMarquee) {
        // Comes after the clamping, so a minimum height does not undo the part that is still
        // furled.
        Marquee* marquee = m_layer->marquee();
        if (marquee && marquee->unfurls() && !marquee->runsHorizontally())
            m_boxHeight = marquee->limitUnfurledHeight(m_boxHeight);
    }
}

// -1 when the length does not resolve (auto, or a percentage of an unknown height).
int RenderBox::resolveOwnHeightLength(Length length) const
{
    // A negative fixed height becomes 0, so that it cannot be mistaken for the -1 of an unresolved
    // length.
    if (length.isFixed())
        return qMax(0, length.value());
    if (length.isPercent())
        return resolveHeightAgainstContainer(length);
    return -1;
}

void RenderBox::resolveVerticalMargins()
{
    if (isTableCellObject()) {
        // Table code reads this value as "no margins".
        m_marginTop = -16384;
        m_marginBottom = -16384;
        return;
    }
    if (!style())
        return;
    const Length top = style()->marginTop();
    const Length bottom = style()->marginBottom();
    // Every block child of every layout comes here, nearly always with fixed or auto margins:
    // only a percentage needs the containing block found.
    int base = 0;
    if (top.isPercent() || bottom.isPercent()) {
        const RenderObject* cb = containingBlock();
        // Vertical percentages go by the containing block's width, not its height: 10 % in a block
        // with a content width of 400 gives 40 at the top and at the bottom alike.
        base = cb && cb != this ? cb->innerContentWidth() : 0;
    }
    m_marginTop = qint16(resolveLength(top, base, 0));
    m_marginBottom = qint16(resolveLength(bottom, base, 0));
}

// Gives a height for a percentage, or -1 when no height up the chain is known. For 25 % inside a
// block of 50 % inside one fixed at 400, the middle block first resolves to 200 through the
// recursion and the result is 50. Apart from the cell case at the end, box-sizing is left to the
// caller.
int RenderBox::resolveHeightAgainstContainer(Length length) const
{
    const RenderObject* cbObject = containingBlock();
    const RenderBox* cb = asBox(cbObject);
    if (!cb || cb == this || !cb->style() || !style())
        return -1;
    const bool quirks = style()->quirksDocument();
    const Length cbHeight = cb->style()->height();
    int base = -1;
    if (cb->isTableCellObject() && quirks) {
        base = cb->forcedCellHeight();
    } else if (cbHeight.isPercent()) {
        const int resolved = cb->resolveHeightAgainstContainer(cbHeight);
        // An unknown height further up makes this one unknown too; taking -1 as a base would turn
        // it into a size.
        if (resolved < 0)
            return -1;
        base = cb->contentHeightForSpecified(resolved);
    } else if (cbHeight.isFixed()) {
        base = cb->contentHeightForSpecified(cbHeight.value());
    } else if (cb->isCanvasObject()) {
        // The canvas stands for the viewport, so the view's height is the base whatever height the
        // canvas itself has reached.
        base = viewportHeight(static_cast<const RenderCanvas*>(cbObject)) - cb->verticalBordersPaddings();
    } else if (quirks && isBodyBox(cb) && cbHeight.isAuto() && !cb->flag(IsFloatingBox)
        && !cb->flag(IsOutOfFlowPositioned)) {
        // The body's margins as they collapse, less what the document element takes.
        base = viewportHeight(rootObject()) - cb->marginTop() - cb->marginBottom();
        if (const RenderBox* html = asBox(cb->parent()))
            base -= html->marginTop() + html->marginBottom() + html->verticalBordersPaddings();
    } else if (cb->isRoot() && quirks && cbHeight.isAuto()) {
        // The margins, borders and paddings taken off here are this box's own, as the fields stand
        // now. computeHeight therefore resolves the vertical margins before it asks for an in-flow
        // height.
        base = viewportHeight(rootObject()) - m_marginTop - m_marginBottom - verticalBordersPaddings();
    } else if (flag(IsOutOfFlowPositioned)) {
        // Boxes out of the flow measure against the padding box, so the container's borders go and
        // its paddings stay.
        base = cb->boxHeight() - cb->borderTopWidth() - cb->borderBottomWidth();
    } else if (cb->flag(IsOutOfFlowPositioned) && !cb->style()->top().isAuto() && !cb->style()->bottom().isAuto()) {
        // A container held by both its top and its bottom has a known height even though its own
        // height is auto.
        base = cb->heightFromOffsets();
    } else if ((cb->isAnonymous() && cb->isBlockObject() && cb->node() && cb->node()->isDocumentNode()) || quirks) {
        // The length passed on is usually auto here, and an auto length returns the base
        // unchanged. In quirks mode a percentage thus looks past blocks of auto height to the
        // nearest ancestor whose height is known.
        const int resolved = cb->resolveHeightAgainstContainer(cbHeight);
        if (resolved < 0)
            return -1;
        base = cb->contentHeightForSpecified(resolved);
    } else {
        return -1;
    }
    int result = base;
    if (length.isPercent())
        result = int(qint64(base) * length.value() / 12800);
    else if (length.isFixed())
        result = length.value();
    // The caller adds borders and paddings for content-box sizing, so they come off first. At 100
    // % in a cell of 200, a box with paddings of 10 above and below gets 180 and ends at 200, not
    // 220.
    if (cb->isTableCellObject() && contentBoxSizing())
        result = qMax(0, result - verticalBordersPaddings());
    return result;
}

// The content height of a box stretched between its offsets: in a padding box of 400, with top 50,
// bottom 30 and 20 of borders and paddings, it is 300. An auto offset would count as the full
// height, so both callers check first that neither is auto.
int RenderBox::heightFromOffsets() const
{
    const RenderObject* cb = containingBlock();
    if (!cb || cb == this || !style())
        return 0;
    const int h = cb->boxHeight() - cb->borderTopWidth() - cb->borderBottomWidth();
    const int top = resolveLength(style()->top(), h, h);
    const int bottom = resolveLength(style()->bottom(), h, h);
    return h - top - bottom - verticalBordersPaddings();
}

// Climbs as resolveHeightAgainstContainer does, but answers 0 where nothing is known, so the
// result needs no test for -1. A box of auto height passes on what its containing block offers.
int RenderBox::availablePercentHeight() const
{
    const RenderStyle* s = style();
    if (!s)
        return 0;
    const Length length = s->height();
    if (length.isFixed())
        return contentHeightForSpecified(length.value());
    if (isCanvasObject()) {
        const auto* canvas = static_cast<const RenderCanvas*>(static_cast<const RenderObject*>(this));
        // On paper the page gives the height; on screen it is the visible part of the view.
        return canvas->isPrinting() ? canvas->pageHeight() : viewportHeight(canvas);
    }
    if (isTableCellObject() && (length.isAuto() || length.isPercent()))
        return forcedCellHeight() - verticalBordersPaddings();
    const RenderObject* cb = containingBlock();
    const int above = cb && cb != this ? cb->availablePercentHeight() : 0;
    if (!length.isPercent()) {
        // A box pinned at top and bottom has a height of its own to offer, which takes the place
        // of whatever comes from above.
        if (flag(IsOutOfFlowPositioned) && !s->top().isAuto() && !s->bottom().isAuto())
            return heightFromOffsets();
        return above;
    }
    return contentHeightForSpecified(int(qint64(above) * length.value() / 12800));
}

// Follows the widths given in the styles up the chain instead of reading laid-out box widths,
// apart from a canvas that falls back on its own. An auto width hands on the width from above
// unchanged, with no margins or paddings taken off.
int RenderBox::specifiedContentWidth() const
{
    const RenderStyle* s = style();
    if (!s)
        return 0;
    const Length length = s->width();
    if (length.isFixed())
        return contentWidthForSpecified(length.value());
    if (isCanvasObject())
        return viewportWidth(static_cast<const RenderCanvas*>(static_cast<const RenderObject*>(this)));
    const RenderBox* cb = asBox(containingBlock());
    if (!cb || cb == this)
        return 0;
    const int above = cb->specifiedContentWidth();
    if (length.isPercent())
        return contentWidthForSpecified(int(qint64(above) * length.value() / 12800));
    return above;
}

// Replaced sizes.

int RenderBox::replacedWidthFromLength(int which) const
{
    // The selector picks the width, its minimum or its maximum; the result is a content width
    // without borders and paddings. Auto lengths give the natural width.
    const RenderStyle* s = style();
    const Length length = which == MinWidthOfBox ? s->minWidth() : which == MaxWidthOfBox ? s->maxWidth() : s->width();
    if (length.isPercent()) {
        const int cbw = blockContainerWidth();
        if (cbw >= 1)
            return contentWidthForSpecified(int(qint64(cbw) * length.value() / 12800));
        // A percentage of a container that has no width yet would be 0, so the natural width is
        // used until there is one.
        return naturalWidth();
    }
    if (length.isFixed())
        return contentWidthForSpecified(length.value());
    return naturalWidth();
}

// The selectors are those for widths: MinWidthOfBox picks the minimum height here and
// MaxWidthOfBox the maximum height.
int RenderBox::replacedHeightFromLength(int which) const
{
    const RenderStyle* s = style();
    const Length length = which == MinWidthOfBox ? s->minHeight()
        : which == MaxWidthOfBox                 ? s->maxHeight()
                                                 : s->height();
    if (length.isPercent()) {
        const int resolved = resolveHeightAgainstContainer(length);
        // A percentage of an unknown height behaves like auto and falls back on the natural
        // height.
        return resolved >= 0 ? contentHeightForSpecified(resolved) : naturalHeight();
    }
    if (length.isFixed())
        return contentHeightForSpecified(length.value());
    return naturalHeight();
}

int RenderBox::replacedContentWidth() const
{
    if (!style())
        return naturalWidth();
    const int width = replacedWidthFromLength(WidthOfBox);
    const int maximum = isNone(style()->maxWidth()) ? width : replacedWidthFromLength(MaxWidthOfBox);
    // The minimum is applied last and wins: a natural width of 200 with a maximum of 100 and a
    // minimum of 150 gives 150.
    return qMax(qMin(width, maximum), replacedWidthFromLength(MinWidthOfBox));
}

int RenderBox::replacedContentHeight() const
{
    if (!style())
        return naturalHeight();
    const int height = replacedHeightFromLength(WidthOfBox);
    const int maximum = isNone(style()->maxHeight()) ? height : replacedHeightFromLength(MaxWidthOfBox);
    return qMax(qMin(height, maximum), replacedHeightFromLength(MinWidthOfBox));
}

// Goes from a specified width to that of the whole box. contentWidthForSpecified goes the other
// way, to the content, so the two must not be applied to the same value in turn.
int RenderBox::adjustWidthForBoxSizing(int width) const
{
    return contentBoxSizing() ? width + horizontalBordersPaddings() : width;
}

int RenderBox::adjustHeightForBoxSizing(int height) const
{
    return contentBoxSizing() ? height + verticalBordersPaddings() : height;
}

int RenderBox::contentWidthForSpecified(int width) const
{
    // For a specified width of 100 with 30 of borders and paddings, content-box gives 100 and
    // border-box 70. A border-box width of 20 would leave -10 and gives 0.
    return qMax(0, contentBoxSizing() ? width : width - horizontalBordersPaddings());
}

int RenderBox::contentHeightForSpecified(int height) const
{
    return qMax(0, contentBoxSizing() ? height : height - verticalBordersPaddings());
}

// Out-of-flow geometry.

RenderBox::OutOfFlowContext RenderBox::outOfFlowContext() const
{
    // Gathers what the four out-of-flow solvers share. The style is read without a test here:
    // computeWidth and computeHeight have already returned for a box that has none.
    OutOfFlowContext context;
    const RenderObject* c = container();
    context.container = c;
    // In quirks documents the parent's direction decides, otherwise the container's. The two can
    // differ when the container is further up than the parent.
    const RenderStyle* directionStyle = style()->quirksDocument() && parent() ? parent()->style()
        : c                                                                   ? c->style()
                                                                              : nullptr;
    context.rightToLeft = directionStyle && directionStyle->rightToLeft();
    if (c) {
        context.width = blockContainerWidth(c);
        context.height = c->boxHeight() - c->borderTopWidth() - c->borderBottomWidth();
    }
    return context;
}

// With both offsets auto the box stays where it would have stood in the flow. One offset is
// replaced by that static position and the other stays auto, so the solver can still shrink the
// width to the content.
void RenderBox::substituteStaticHorizontal(
    const RenderObject* container, bool rightToLeft, int containerWidth, Length& left, Length& right) const
{
    if (!left.isAuto() || !right.isAuto())
        return;
    int sum = 0;
    // The static position counts from the parent, so the positions of the ancestors below the
    // container are added. With a static left of 10, a parent at 30 and a container border of 5,
    // the left offset is 35, counted from the padding edge.
    for (const RenderObject* a = parent(); a && a != container; a = a->parent())
        sum += a->xPosition();
    if (!rightToLeft) {
        left = Length(m_staticLeft - container->borderLeftWidth() + sum, Fixed);
    } else {
        const int parentWidth = parent() ? parent()->boxWidth() : 0;
        // Counts from the right-hand side: in a borderless container of 400, a parent 300 wide at
        // x = 50 with a static position of 0 gives a right offset of 50, which is the gap to the
        // right of the parent.
        right = Length(m_staticLeft + containerWidth + container->borderRightWidth() - parentWidth - sum, Fixed);
    }
}

// The vertical counterpart has one case, as direction plays no part. Callers use it when both top
// and bottom are auto.
Length RenderBox::staticTopLength(const RenderObject* container) const
{
    int sum = 0;
    for (const RenderObject* a = parent(); a && a != container; a = a->parent())
        sum += a->yPosition();
    return Length(m_staticTop - container->borderTopWidth() + sum, Fixed);
}

// Sets margins and x but not the width. The solution carries a content width, and the callers
// store m_boxWidth themselves with borders and paddings added.
void RenderBox::applyHorizontal(const HorizontalSolution& solution)
{
    m_marginLeft = solution.marginLeft;
    m_marginRight = solution.marginRight;
    m_boxX = solution.x;
}

void RenderBox::applyVertical(const VerticalSolution& solution)
{
    m_marginTop = qint16(solution.marginTop);
    m_marginBottom = qint16(solution.marginBottom);
    // The shift's delta comes off as in setPosition, so that the box reads back at the solved y.
    m_boxY = solution.y - m_shift->delta;
}

void RenderBox::resolveOutOfFlowWidth()
{
    const OutOfFlowContext context = outOfFlowContext();
    if (!context.container)
        return;
    const RenderStyle* s = style();
    const int bp = horizontalBordersPaddings();
    Length left = s->left();
    Length right = s->right();
    substituteStaticHorizontal(context.container, context.rightToLeft, context.width, left, right);
    // Margins and x depend on the width, so a maximum or minimum that wins cannot just replace the
    // number: the whole equation is solved again with it. The offsets are captured after the
    // static position has been put in.
    auto solve = [&](Length width) {
        return solveOutOfFlowHorizontal(width, context.container, context.rightToLeft, context.width, bp, left, right,
            s->marginLeft(), s->marginRight());
    };
    HorizontalSolution solution = solve(s->width());
    if (!isNone(s->maxWidth())) {
        const HorizontalSolution maximum = solve(s->maxWidth());
        // The solutions are compared by the width they reach and the winner is taken whole, with
        // its margins and x. The minimum comes second and so has the last word.
        if (maximum.width < solution.width)
            solution = maximum;
    }
    if (s->minWidth().value() != 0) {
        const HorizontalSolution minimum = solve(s->minWidth());
        if (minimum.width > solution.width)
            solution = minimum;
    }
    const int intrinsic = naturalWidth();
    if (intrinsic != 0 && solution.width < intrinsic - bp)
        solution = solve(Length(intrinsic - bp, Fixed));
    m_boxWidth = solution.width + bp;
    applyHorizontal(solution);
}

// Solves left + margins + borders and paddings + width + right = container width for whatever is
// auto. The width in the solution is that of the content, and x counts from the container's border
// edge.
RenderBox::HorizontalSolution RenderBox::solveOutOfFlowHorizontal(Length width, const RenderObject* container,
    bool rightToLeft, int containerWidth, int bordersPaddings, Length left, Length right, Length marginLeft,
    Length marginRight) const
{
    const int cbw = containerWidth;
    const int bp = bordersPaddings;
    HorizontalSolution out;
    int l = 0;
    if (width.isAuto() || left.isAuto() || right.isAuto()) {
        // While a size or an offset is still auto, that one takes up the slack and auto margins
        // count as 0.
        out.marginLeft = resolveLength(marginLeft, cbw, 0);
        out.marginRight = resolveLength(marginRight, cbw, 0);
        const int available = cbw - bp - out.marginLeft - out.marginRight;
        const int shrinkMin = m_cachedMinWidth - bp;
        const int shrinkMax = m_cachedMaxWidth - bp;
        if (width.isAuto() && left.isAuto()) {
            const int r = resolveLength(right, cbw);
            // Shrink to fit against the right edge: in 500 with a right offset of 20, no margins
            // or borders and bounds of 50 and 200, the width is 200 and the left offset becomes
            // 500 - 20 - 200 = 280.
            out.width = qMin(qMax(shrinkMin, available - r), shrinkMax);
            l = available - r - out.width;
        } else if (width.isAuto() && right.isAuto()) {
            l = resolveLength(left, cbw);
            out.width = qMin(qMax(shrinkMin, available - l), shrinkMax);
        } else if (left.isAuto()) {
            const int r = resolveLength(right, cbw);
            out.width = contentWidthForSpecified(resolveLength(width, cbw));
            l = available - r - out.width;
        } else if (right.isAuto()) {
            l = resolveLength(left, cbw);
            out.width = contentWidthForSpecified(resolveLength(width, cbw));
        } else {
            l = resolveLength(left, cbw);
            // Both offsets are set and the width alone is auto, so the box is stretched between
            // them and the measured bounds are not used.
            out.width = available - resolveLength(right, cbw) - l;
        }
    } else {
        out.width = contentWidthForSpecified(resolveLength(width, cbw));
        l = resolveLength(left, cbw);
        // What is left for the margins once the size and both offsets are set. In 500 with offsets
        // of 0 and a width of 200 it is 300, which two auto margins split into 150 and 150.
        const int free = cbw - bp - l - out.width - resolveLength(right, cbw);
        if (!marginLeft.isAuto() && !marginRight.isAuto()) {
            out.marginLeft = resolveLength(marginLeft, cbw);
            out.marginRight = resolveLength(marginRight, cbw);
            // Over-constrained: the offset on the far side gives way.
            if (rightToLeft)
                l += free - out.marginLeft - out.marginRight;
        } else if (marginRight.isAuto() && !marginLeft.isAuto()) {
            out.marginLeft = resolveLength(marginLeft, cbw);
            out.marginRight = free - out.marginLeft;
        } else if (marginLeft.isAuto() && !marginRight.isAuto()) {
            out.marginRight = resolveLength(marginRight, cbw);
            out.marginLeft = free - out.marginRight;
        } else if (free >= 0) {
            out.marginLeft = free / 2;
            out.marginRight = free - out.marginLeft;
        } else if (rightToLeft) {
            // When the box does not fit, the whole overflow goes into the margin on the far side,
            // so the edge where reading starts stays in place.
            out.marginLeft = free;
            out.marginRight = 0;
        } else {
            out.marginLeft = 0;
            out.marginRight = free;
        }
    }
    // The offsets count from the padding edge and x from the border edge, hence the container's
    // left border. The result is held to the 16-bit range.
    out.x = clampToInt16(l + out.marginLeft + container->borderLeftWidth());
    return out;
}

void RenderBox::resolveOutOfFlowReplacedWidth()
{
    const OutOfFlowContext context = outOfFlowContext();
    if (!context.container)
        return;
    const RenderStyle* s = style();
    // A replaced box knows its width before the offsets are looked at, so just the offsets and
    // margins remain to be solved. The limits on the width are already applied in
    // replacedContentWidth.
    m_boxWidth = replacedContentWidth() + horizontalBordersPaddings();
    const int width = m_boxWidth;
    const int free = context.width - width;
    Length left = s->left();
    Length right = s->right();
    substituteStaticHorizontal(context.container, context.rightToLeft, context.width, left, right);
    Length marginLeft = s->marginLeft();
    Length marginRight = s->marginRight();
    // An auto offset takes up the free space, so auto margins are fixed at 0 first. Left auto they
    // would lead into the branches where a margin takes that space.
    if (left.isAuto() || right.isAuto()) {
        if (marginLeft.isAuto())
            marginLeft = Length(0, Fixed);
        if (marginRight.isAuto())
            marginRight = Length(0, Fixed);
    }
    int l = 0;
    int r = 0;
    int ml = 0;
    int mr = 0;
    if (!left.isAuto() && !right.isAuto() && marginLeft.isAuto() && marginRight.isAuto()) {
        l = resolveLength(left, context.width);
        r = resolveLength(right, context.width);
        // With both offsets set and both margins auto, the rest is halved: 400 wide with a box of
        // 100 and offsets of 0 gives 150 on each side. A rest below 1 goes entirely to the far
        // margin.
        const int rest = free - l - r;
        if (rest < 1) {
            ml = context.rightToLeft ? rest : 0;
            mr = context.rightToLeft ? 0 : rest;
        } else {
            ml = rest / 2;
            mr = rest - ml;
        }
    } else if (!left.isAuto()) {
        l = resolveLength(left, context.width);
        if (right.isAuto()) {
            ml = resolveLength(marginLeft, context.width);
            mr = resolveLength(marginRight, context.width);
            r = free - ml - mr - l;
        } else {
            r = resolveLength(right, context.width);
            if (marginLeft.isAuto()) {
                mr = resolveLength(marginRight, context.width);
                ml = free - l - mr - r;
            } else if (marginRight.isAuto()) {
                ml = resolveLength(marginLeft, context.width);
                mr = free - l - ml - r;
            } else {
                ml = resolveLength(marginLeft, context.width);
                mr = resolveLength(marginRight, context.width);
                // All four values are set and need not add up, so one offset gives way: left in
                // right-to-left text, right otherwise.
                if (context.rightToLeft)
                    l = free - ml - mr - r;
                else
                    r = free - ml - mr - l;
            }
        }
    } else {
        ml = resolveLength(marginLeft, context.width);
        mr = resolveLength(marginRight, context.width);
        r = resolveLength(right, context.width);
        l = free - ml - mr - r;
    }
    const int total = l + width + r + ml + mr;
    int x = ml + context.container->borderLeftWidth() + l;
    if (context.rightToLeft && context.width < total)
        x = ml + context.container->borderLeftWidth() + (context.width + l - total);
    HorizontalSolution solution;
    solution.marginLeft = ml;
    solution.marginRight = mr;
    solution.x = clampToInt16(x);
    applyHorizontal(solution);
}

// Has to run after the content is laid out: an auto height takes the content's height, which the
// solver reads from m_boxHeight.
void RenderBox::resolveOutOfFlowHeight()
{
    const OutOfFlowContext context = outOfFlowContext();
    if (!context.container)
        return;
    const RenderStyle* s = style();
    const int bp = verticalBordersPaddings();
    Length top = s->top();
    const Length bottom = s->bottom();
    if (top.isAuto() && bottom.isAuto())
        top = staticTopLength(context.container);
    auto solve = [&](Length height) {
        return solveOutOfFlowVertical(
            height, context.container, context.height, bp, top, bottom, s->marginTop(), s->marginBottom());
    };
    // m_boxHeight is written only after the last of the three solves, because each solve reads it
    // as the height of the content. Storing an early result would feed it into the next one.
    VerticalSolution solution = solve(s->height());
    if (!isNone(s->maxHeight())) {
        const VerticalSolution maximum = solve(s->maxHeight());
        if (maximum.height < solution.height)
            solution = maximum;
    }
    if (s->minHeight().value() != 0) {
        const VerticalSolution minimum = solve(s->minHeight());
        if (minimum.height > solution.height)
            solution = minimum;
    }
    m_boxHeight = bp + solution.height;
    applyVertical(solution);
}

// The vertical equation has no direction to heed, and instead of measured bounds there is the
// height the content has reached. The height in the solution leaves out borders and paddings.
RenderBox::VerticalSolution RenderBox::solveOutOfFlowVertical(Length height, const RenderObject* container,
    int containerHeight, int bordersPaddings, Length top, Length bottom, Length marginTop, Length marginBottom) const
{
    const int cbh = containerHeight;
    const int bp = bordersPaddings;
    const bool table = isTableObject();
    const int contentHeight = m_boxHeight - bp;
    VerticalSolution out;
    if (height.isAuto()) {
        out.height = contentHeight;
    } else {
        out.height = contentHeightForSpecified(resolveLength(height, cbh));
        // A table grows to hold its rows, so a specified height smaller than its content is
        // ignored.
        if (out.height < contentHeight && table)
            out.height = contentHeight;
    }
    int t = 0;
    // A table joins this branch even with an auto height: it keeps the height of its content and
    // may be centred between the offsets, where another box would be stretched.
    if (!top.isAuto() && !bottom.isAuto() && (!height.isAuto() || table)) {
        t = resolveLength(top, cbh);
        // In a container of 400 with offsets of 0 and a height of 100, 300 is left; two auto
        // margins take 150 each and centre the box.
        const int free = cbh - bp - t - out.height - resolveLength(bottom, cbh);
        if (!marginTop.isAuto() && !marginBottom.isAuto()) {
            // The bottom offset gives way.
            out.marginTop = resolveLength(marginTop, cbh);
            out.marginBottom = resolveLength(marginBottom, cbh);
        } else if (marginBottom.isAuto() && !marginTop.isAuto()) {
            out.marginTop = resolveLength(marginTop, cbh);
            out.marginBottom = free - out.marginTop;
        } else if (marginTop.isAuto() && !marginBottom.isAuto()) {
            out.marginBottom = resolveLength(marginBottom, cbh);
            out.marginTop = free - out.marginBottom;
        } else {
            out.marginTop = free / 2;
            out.marginBottom = free - out.marginTop;
        }
    } else {
        out.marginTop = resolveLength(marginTop, cbh, 0);
        out.marginBottom = resolveLength(marginBottom, cbh, 0);
        const int available = cbh - bp - out.marginTop - out.marginBottom;
        if (top.isAuto() && height.isAuto()) {
            out.height = contentHeight;
            // Held at the bottom alone, the box grows upwards: its top follows from the height of
            // its content.
            t = available - resolveLength(bottom, cbh) - contentHeight;
        } else if (bottom.isAuto() && height.isAuto()) {
            t = resolveLength(top, cbh);
            out.height = contentHeight;
        } else if (top.isAuto()) {
            t = available - resolveLength(bottom, cbh) - out.height;
        } else if (height.isAuto()) {
            t = resolveLength(top, cbh);
            // Stretched between both offsets: 400 with top 50, bottom 30 and 20 of borders and
            // paddings leaves 300. Offsets that overlap give 0 rather than a negative height.
            out.height = qMax(0, available - resolveLength(bottom, cbh) - t);
        } else {
            t = resolveLength(top, cbh);
        }
    }
    out.y = t + out.marginTop + container->borderTopWidth();
    return out;
}

void RenderBox::resolveOutOfFlowReplacedHeight()
{
    const OutOfFlowContext context = outOfFlowContext();
    if (!context.container)
        return;
    const RenderStyle* s = style();
    // The height is settled first, limits included, and the content plays no part in it. What
    // follows finds the margins and the top.
    m_boxHeight = replacedContentHeight() + verticalBordersPaddings();
    const int free = context.height - m_boxHeight;
    Length top = s->top();
    const Length bottom = s->bottom();
    if (top.isAuto() && bottom.isAuto())
        top = staticTopLength(context.container);
    Length marginTop = s->marginTop();
    Length marginBottom = s->marginBottom();
    // As for the width, an auto offset takes the free space, so auto margins must be 0 before the
    // cases are told apart.
    if (top.isAuto() || bottom.isAuto()) {
        if (marginTop.isAuto())
            marginTop = Length(0, Fixed);
        if (marginBottom.isAuto())
            marginBottom = Length(0, Fixed);
    }
    int t = 0;
    int mt = 0;
    int mb = 0;
    if (!top.isAuto() && !bottom.isAuto() && marginTop.isAuto() && marginBottom.isAuto()) {
        t = resolveLength(top, context.height);
        const int b = resolveLength(bottom, context.height);
        mt = (free - b - t) / 2;
        mb = free - b - t - mt;
    } else if (top.isAuto()) {
        mt = resolveLength(marginTop, context.height);
        mb = resolveLength(marginBottom, context.height);
        t = free - mt - mb - resolveLength(bottom, context.height);
    } else if (bottom.isAuto()) {
        t = resolveLength(top, context.height);
        mt = resolveLength(marginTop, context.height);
        mb = resolveLength(marginBottom, context.height);
    } else {
        t = resolveLength(top, context.height);
        const int b = resolveLength(bottom, context.height);
        if (marginTop.isAuto()) {
            mb = resolveLength(marginBottom, context.height);
            mt = free - b - mb - t;
        } else if (marginBottom.isAuto()) {
            mt = resolveLength(marginTop, context.height);
            mb = free - b - t - mt;
        } else {
            // With offsets and margins all set, the bottom offset is not looked at again: top and
            // top margin alone place the box.
            mt = resolveLength(marginTop, context.height);
            mb = resolveLength(marginBottom, context.height);
        }
    }
    VerticalSolution solution;
    solution.marginTop = mt;
    solution.marginBottom = mb;
    solution.y = t + mt + context.container->borderTopWidth();
    applyVertical(solution);
}

// Style and placement.

void RenderBox::setStyle(RenderStyle* newStyle)
{
    // A style is compared by identity, so passing the same object again does nothing, even if its
    // contents have changed.
    if (!newStyle || newStyle == style())
        return;
    const RenderObject* p = parent();
    // Has to be worked out before the base class takes the new style: the flags still describe the
    // old placement, and the new style tells the coming one. The tree is repaired at the end, once
    // flags and layer are settled.
    const bool replaceAfterwards = style() && (flag(IsFloatingBox) || flag(IsOutOfFlowPositioned))
        && !newStyle->isFloating() && !newStyle->isPositioned() && p
        && (p->isBlockFlowObject() || p->isInlineFlowObject());
    // And the other way: a block that floats or is positioned now leaves the inline runs it split.
    const bool rejoinAfterwards = style() && !flag(IsFloatingBox) && !flag(IsOutOfFlowPositioned) && !isInlineLevel()
        && (newStyle->isFloating() || newStyle->isPositioned()) && p && p->isBlockFlowObject();

    const bool hadStyle = style();
    const bool wasOutOfFlow = flag(IsFloatingBox) || flag(IsOutOfFlowPositioned);
    RenderContainer::setStyle(newStyle);
    const RenderStyle* s = style();
    const bool canvas = isCanvasObject();

    // The placement flags are worked out together and set at once.
    quint32 placement = flags();
    // Works on a copy of the flags. Until assignPlacementFlags below, flag() and the isX()
    // questions still answer from the old state, which the run-in case relies on when it asks
    // isInlineLevel().
    const auto put = [&placement](Flag f, bool on) { placement = on ? (placement | f) : (placement & ~quint32(f)); };

    // The document element's background covers the canvas; the canvas paints it in its own
    // background phase, under everything stacked below zero.
    if (isRoot() || canvas)
        put(PaintsDecorations, true);

    const int display = s->display();
    if (display == RenderStyle::Inline || display == RenderStyle::InlineBlock || display == RenderStyle::InlineTable)
        put(IsInlineLevel, true);
    else if (display == RenderStyle::RunIn)
        put(IsInlineLevel, isInlineLevel() && parent() && parent()->holdsInlineChildren());
    else
        put(IsInlineLevel, false);
    if (display == RenderStyle::InlineBlock || display == RenderStyle::InlineTable)
        put(IsAtomicInline, true);

    // Positioning wins over floating: a style that asks for both gives a positioned box and no
    // float.
    if (s->isPositioned()) {
        put(IsOutOfFlowPositioned, true);
        put(IsFloatingBox, false);
        put(IsRelativelyPositioned, false);
    } else {
        // The root object stays out of flow: it holds the root layer.
        put(IsOutOfFlowPositioned, canvas);
        // A table cell does not float, since its place is set by the row.
        put(IsFloatingBox, s->isFloating() && !isTableCellObject());
        put(IsRelativelyPositioned, s->position() == RenderStyle::RelativePosition);
    }

    bool clips = false;
    // Most styles leave overflow visible: the kind of box is asked only when they do not.
    if (s->overflowX() != RenderStyle::OverflowVisible
        && (isBlockFlowObject() || isTableRowObject() || isTableSectionObject()) && !isRoot()) {
        clips = true;
        // The body's overflow belongs to the viewport while the document element's is visible.
        if (isBodyBox(this) && document() && document()->isHTMLDocument()) {
            DOM::NodeImpl* root = document()->documentElement();
            RenderObject* rootRenderer = root ? root->renderer() : nullptr;
            if (rootRenderer && rootRenderer->style()
                && rootRenderer->style()->overflowX() == RenderStyle::OverflowVisible)
                clips = false;
        }
    }
    put(ClipsOverflow, clips);
    // The flags must be stored before the code below, which reads them back through flag() to see
    // whether the box has changed its place in the flow.
    assignPlacementFlags(placement);
    // The block recorded where its children stacked as they were; a child that floats or is
    // positioned now, or no longer, stacks differently from itself on, though it changed no size.
    const bool outOfFlow = flag(IsFloatingBox) || flag(IsOutOfFlowPositioned);
    // A box getting its first style has not been stacked under an earlier one, so there is nothing
    // to forget.
    if (hadStyle && outOfFlow != wasOutOfFlow && p && p->isBlockClass())
        static_cast<RenderBlock*>(const_cast<RenderObject*>(p))->forgetStackFrom(this);

    // Most boxes neither get nor lose a layer here: the arena is looked up only when one does.
    if (needsOwnLayer() || canvas) {
        // A box that already has a layer keeps it: the arena stays null, nothing is created, and
        // the layer just takes the new style further down.
        RenderArena* arena = m_layer ? nullptr : renderArena();
        if (arena) {
            m_layer = new (arena) RenderLayer(this);
            // A box not yet in a tree has no layer above to attach to, so its layer is made but
            // left unattached.
            if (m_layer && parent() && containingBlock()) {
                m_layer->attachToTree();
                m_layer->placeInParent();
            }
        }
    } else if (RenderArena* arena = m_layer ? renderArena() : nullptr) {
        // Dissolved: the child layers move up to the layer above, in order.
        RenderLayer* layer = m_layer;
        // The field is cleared before the layer goes, so the box does not point to a layer that is
        // being destroyed.
        m_layer = nullptr;
        if (layer->parent()) {
            layer->dissolve();
        } else {
            // An unattached layer has no parent to pass its children to, so they are unlinked one
            // by one before it is destroyed. Each pass removes the first child, which ends the
            // loop.
            while (RenderLayer* child = layer->firstChild())
                layer->unlinkChild(child);
            layer->destroy(arena);
        }
    }
    if (m_layer)
        m_layer->applyStyle();

    // The canvas's largest outline extent was raised by the render-object part of the style change.

    if (replaceAfterwards)
        restoreInFlowPlacement();
    else if (rejoinAfterwards && parent() && parent()->isBlockFlowObject())
        static_cast<RenderBlock*>(parent())->rejoinInlineRunsAround(this);
}

// Repairs the tree for a box that has come back into the flow. A parent holds either inline or
// block children, so there is nothing to do when the box already matches the kind its parent
// holds.
void RenderBox::restoreInFlowPlacement()
{
    RenderObject* p = parent();
    if (!p || isInlineLevel() == p->holdsInlineChildren())
        return;
    if (isInlineLevel()) {
        // An inline box among block children goes into an anonymous block of its own.
        RenderBlock* wrapper = RenderFlow::makeAnonymousBlockFor(this);
        if (!wrapper)
            return;
        // The wrapper goes in before the box while the box is still linked, since the box marks
        // the spot. Detaching first would lose the position.
        p->addChild(wrapper, this);
        p->detachChildLink(this);
        wrapper->addChild(this);
        return;
    }
    if (p->isInlineObject()) {
        // A block inside an inline splits it around the block.
        RenderObject* next = nextSibling();
        p->detachChildLink(this);
        static_cast<RenderInline*>(p)->insertIntoFlow(this, next);
        return;
    }
    if (p->isBlockFlowObject()) {
        RenderBlock* block = static_cast<RenderBlock*>(p);
        // The box is a block among inline children now, so the runs around it are wrapped in
        // anonymous blocks. If the parent is an anonymous block itself, it is unwrapped
        // afterwards, and this must stay the last step that uses it.
        block->wrapInlineRuns(nullptr);
        if (RenderFlow::isAnonymousBlock(block) && block->parent())
            block->parent()->unwrapChild(block);
    }
}

void RenderBox::discardPlaceholder(bool withTree)
{
    if (!m_placeholderBox)
        return;
    // The field is cleared before the box is discarded, so that nothing reached from the discard
    // can find it here.
    InlineBox* box = m_placeholderBox;
    m_placeholderBox = nullptr;
    // A box still on a line leaves it first: the line must not keep a freed child.
    if (withTree)
        box->discardWithTree(renderArena());
    else
        box->discard(renderArena(), false);
}

// A box has at most one placeholder, so an earlier one is discarded before a new one is made.
// Without an arena the result is null and the old placeholder is gone all the same.
InlineBox* RenderBox::makeInlineBox(bool, bool)
{
    discardPlaceholder();
    RenderArena* arena = renderArena();
    if (!arena)
        return nullptr;
    m_placeholderBox = new (arena) PlaceHolderBox(this);
    return m_placeholderBox;
}

void RenderBox::discardInlineBoxes()
{
    discardPlaceholder();
}

// A full layout builds the lines anew, so the placeholder goes. Otherwise it stays on its line and
// is marked for another look.
void RenderBox::markInlineBoxesStale(bool fullLayout, bool)
{
    if (!m_placeholderBox)
        return;
    if (fullLayout)
        discardPlaceholder();
    else
        m_placeholderBox->markStale();
}

// Drops the pointer without destroying anything, for a placeholder that goes by another route.
// Some other inline box is ignored.
void RenderBox::forgetInlineBox(InlineBox* box)
{
    if (box && box == m_placeholderBox)
        m_placeholderBox = nullptr;
}

void RenderBox::adoptPlaceholderBox(InlineBox* box)
{
    if (box && box != m_placeholderBox) {
        // The box takes over a placeholder made elsewhere. What earlier walks over siblings have
        // remembered is dropped first, then the old placeholder; adopting the same one again
        // changes nothing.
        RenderFlow::invalidateSiblingWalks();
        discardPlaceholder();
        m_placeholderBox = box;
    }
}

void RenderBox::placeFromInlineBox(InlineBox* box, int, int, bool)
{
    if (!box || !style())
        return;
    const RenderStyle* s = style();
    if (flag(IsOutOfFlowPositioned)) {
        // For a box out of the flow the placeholder marks the spot it would have had. The original
        // display tells whether it would have stood on the line, which gives a static left, or
        // below as a block, which gives a static top. The solvers read these when both offsets of
        // an axis are auto.
        const int display = s->originalDisplay();
        const bool inlineLevel = display == RenderStyle::Inline || display == RenderStyle::InlineBlock
            || display == RenderStyle::InlineTable;
        if (!inlineLevel && s->top().isAuto() && s->bottom().isAuto())
            m_staticTop = box->y();
        if (inlineLevel && s->left().isAuto() && s->right().isAuto())
            m_staticLeft = box->x();
    } else if (isReplacedObject() || flag(IsAtomicInline)) {
        // Inline blocks and inline tables sit on the line like replaced content.
        setPosition(box->x(), box->y());
    }
}

// Adds up positions from the container chain down to this box. If the chain breaks anywhere, both
// coordinates are 0 and the result is false. Once a fixed box is met, the fixed flag stays set for
// the rest of the way up.
bool RenderBox::locateInDocument(int& x, int& y, bool fixed) const
{
    const RenderObject* c = container();
    const bool fixedBox = style() && style()->position() == RenderStyle::FixedPosition;
    if (!c || !c->locateInDocument(x, y, fixed || fixedBox)) {
        x = y = 0;
        return false;
    }
    if (RenderLayer* layer = c->ownLayer()) {
        // What a container has scrolled away comes off before the box's own position is added.
        if (c->clipsOverflow())
            layer->removeScrollShift(x, y);
        layer->inlineContainerShift(this, x, y);
    }
    // An inline flow has no position of its own to add; its line boxes carry the positions.
    if (!isInlineFlowObject()) {
        x += m_boxX;
        y += boxY();
    }
    if (flag(IsRelativelyPositioned))
        relativeShift(x, y);
    return true;
}

void RenderBox::relativeShift(int& dx, int& dy) const
{
    const RenderStyle* s = style();
    if (!s)
        return;
    const int cbw = blockContainerWidth();
    const Length left = s->left();
    const Length right = s->right();
    if (!left.isAuto()) {
        // With both offsets set, one gives way by direction: for left 10 and right 20 the box
        // moves 10 to the right in left-to-right text and 20 to the left in right-to-left text.
        // Vertically, top wins over bottom.
        if (!right.isAuto() && isRightToLeft(containingBlock()))
            dx -= resolveLength(right, cbw);
        else
            dx += resolveLength(left, cbw);
    } else if (!right.isAuto()) {
        dx -= resolveLength(right, cbw);
    }
    const Length top = s->top();
    const Length bottom = s->bottom();
    const Length vertical = !top.isAuto() ? top : bottom;
    if (vertical.isAuto())
        return;
    int shift = 0;
    // The resolver uses -1 for an unknown height, so it is asked with the absolute value and the
    // sign is put back afterwards: -25 % of 200 is resolved as 50 and becomes -50.
    if (vertical.isPercent()) {
        // A percentage of a height that is not known shifts nothing.
        shift = resolveHeightAgainstContainer(Length(qAbs(vertical.value()), Percent));
        if (shift < 0)
            return;
        if (vertical.value() < 0)
            shift = -shift;
    } else {
        shift = resolveLength(vertical, 0);
    }
    if (!top.isAuto())
        dy += shift;
    else
        dy -= shift;
}

// The area within the borders and beside the scrollbars, for a box whose border edge is at tx, ty.
// A vertical scrollbar on the left moves the area to the right as well as narrowing it.
QRect RenderBox::clipRectForOverflow(int tx, int ty) const
{
    int x = tx + borderLeftWidth();
    const int y = ty + borderTopWidth();
    int width = m_boxWidth - borderLeftWidth() - borderRightWidth();
    int height = m_boxHeight + cellExtraTop() + cellExtraBottom() - borderTopWidth() - borderBottomWidth();
    if (m_layer) {
        if (m_layer->hasRightToLeftScrollbar())
            x += m_layer->verticalScrollbarWidth();
        width -= m_layer->verticalScrollbarWidth();
        height -= m_layer->horizontalScrollbarHeight();
    }
    return QRect(x, y, width, height);
}

QRect RenderBox::clipPropertyRect(int tx, int ty) const
{
    const RenderStyle* s = style();
    if (!s || !s->hasClip() || s->position() != RenderStyle::AbsolutePosition)
        return QRect(tx, ty, m_boxWidth, m_boxHeight);
    const int width = m_boxWidth;
    const int height = m_boxHeight;
    const int leftLength = resolveLength(s->clipLeft(), width, 0);
    const int rightLength = resolveLength(s->clipRight(), width, width);
    int left = leftLength;
    int right = rightLength;
    if (s->rightToLeft()) {
        left = width - leftLength;
        right = width - rightLength;
    }
    const int top = resolveLength(s->clipTop(), height, 0);
    const int bottom = resolveLength(s->clipBottom(), height, height);
    // A QRect made from two points includes both corners, so the far edges are one less: from 10
    // to 60 covers the pixels 10 to 59, a width of 50.
    return QRect(QPoint(tx + left, ty + top), QPoint(tx + right - 1, ty + bottom - 1));
}

int RenderBox::outlineExtent() const
{
    const RenderStyle* s = style();
    // Relies on the order of the border styles: those up to and including Hidden draw nothing, so
    // they need no extra room when the display is invalidated.
    if (!s || s->outline().style() <= StyleBorderEdge::Hidden)
        return 0;
    return s->outline().storedWidth() + s->outlineOffset();
}

void RenderBox::invalidateDisplay(int kind)
{
    const int o = outlineExtent();
    // An inline flow has no single rectangle to repaint, so the nearest ancestor that is not one
    // is repainted instead. The outline extent is still the one of the box that was asked.
    RenderObject* b = this;
    while (b && b->isInlineFlowObject())
        b = b->parent();
    if (!b)
        return;
    const bool clips = b->clipsOverflow();
    const int extras = b->cellExtraTop() + b->cellExtraBottom();
    const int x = clips ? 0 : b->overflowExtentLeft();
    const int y = clips ? 0 : b->overflowExtentTop();
    // Where overflow is visible, content can stick out, so the area runs from its left extent to
    // its right one: -10 and 100 make a width of 110. A box that clips is covered by its own
    // rectangle.
    const int w = clips ? b->boxWidth() : b->overflowExtentWidth() - b->overflowExtentLeft();
    const int h = clips ? b->boxHeight() + extras
                        : qMax(b->overflowExtentHeight() - b->overflowExtentTop(), b->boxHeight() + extras);
    // The outline lies outside the box, so the area grows on all sides: for an extent of 3, a
    // width of 100 starts 3 earlier and becomes 106.
    b->invalidateArea(x - o, y - o, w + 2 * o, h + 2 * o, kind, false);
}

void RenderBox::invalidateArea(int x, int y, int width, int height, int kind, bool fixed)
{
    // The area arrives in this box's coordinates and has to be in the container's before the
    // scroll shift comes off. Each container on the way up repeats this, and an object without a
    // container ends the walk here.
    moveIntoContainerCoordinates(x, y);
    RenderObject* c = container();
    if (!c)
        return;
    if (RenderLayer* layer = c->ownLayer()) {
        if (c->style() && c->style()->overflowX() != RenderStyle::OverflowVisible && !c->isInlineFlowObject())
            layer->removeScrollShift(x, y);
        layer->inlineContainerShift(this, x, y);
    }
    const bool fixedBox = style() && style()->position() == RenderStyle::FixedPosition;
    c->invalidateArea(x, y, width, height, kind, fixed || fixedBox);
}

void RenderBox::moveIntoContainerCoordinates(int& x, int& y) const
{
    x += m_boxX;
    y += boxY();
    // The relative shift is counted for a box that has a layer; locateInDocument adds it for each
    // relatively positioned box.
    if (flag(IsRelativelyPositioned) && m_layer)
        relativeShift(x, y);
}

void RenderBox::markWidthBoundsStale()
{
    invalidateWidthBounds();
    markNeedsLayout(true);
}

void RenderBox::caretGeometry(int, int flags, int& x, int& y, int& width, int& height) const
{
    // The caret is first placed in the containing block's coordinates and moved into the
    // document's at the end. The lowest bit of flags chooses between a caret outside the box and
    // one inside it, the next bit between the far edge and the near one.
    x = m_boxX;
    y = boxY();
    width = 1;
    const RenderObject* cb = containingBlock();
    if (flags & 1) {
        // Before or after the box as a whole: the metrics of the surrounding text.
        const RenderStyle* fontStyle = nullptr;
        DOM::NodeImpl* parentNode = node() ? node()->parentNode() : nullptr;
        // The text around the box belongs to the parent element, so its font is preferred; the
        // containing block's and then the box's own are the fallbacks.
        if (!isAnonymous() && parentNode && parentNode->renderer())
            fontStyle = parentNode->renderer()->style();
        const RenderObject* metricsSource = fontStyle ? parentNode->renderer() : cb;
        if (!fontStyle && cb)
            fontStyle = cb->style();
        if (!fontStyle)
            fontStyle = style();
        height = fontHeightOf(fontStyle);
        // After the box the caret stands at its right edge, before it one pixel to the left, so
        // that it does not cover the box.
        x += (flags & 2) ? m_boxWidth : -1;
        // baselinePosition is half the leading plus the ascent.
        const int ascentWithLeading = metricsSource ? metricsSource->baselinePosition(false) : height;
        // The caret is as high as the font, not the line, so half of the difference lies above it:
        // a line height of 20 and a font height of 16 give 2.
        const int halfLeading = metricsSource ? (metricsSource->lineHeight(false) - height) / 2 : 0;
        if (isReplacedObject() && style() && style()->display() != RenderStyle::Block)
            y += baselinePosition(false) - ascentWithLeading;
        else if (bool(flags & 2) != isRightToLeft(this))
            y += qMax(0, m_boxHeight - ascentWithLeading);
        else
            y -= halfLeading;
    } else {
        // Inside an empty box.
        height = style() ? fontHeightOf(style()) : 0;
        x += borderLeftWidth() + paddingLeft();
        y += borderTopWidth() + paddingTop();
        const RenderStyle::TextAlign align = style() ? style()->textAlign() : RenderStyle::TextAlignAuto;
        // An empty box has no text to stand beside, so the caret goes where the alignment would
        // put the first character.
        if (align == RenderStyle::TextAlignRight || align == RenderStyle::TextAlignOrvelRight)
            x += innerContentWidth();
        else if (align == RenderStyle::TextAlignCenter || align == RenderStyle::TextAlignOrvelCenter)
            x += innerContentWidth() / 2;
    }
    int cx = 0;
    int cy = 0;
    if (cb && cb != this && cb->locateInDocument(cx, cy)) {
        x += cx;
        y += cy;
    } else if (cb != this) {
        // The position in the document could not be found, which -1 in both coordinates tells the
        // caller. A box that is its own containing block keeps its local coordinates.
        x = y = -1;
    }
}

int RenderBox::bottomExtent(bool, bool includeSelf) const
{
    return includeSelf ? m_boxHeight : 0;
}

// Without the box itself the answer is the bottom edge, a starting value for a minimum that does
// not claim any room at the top. leftExtent does the same with the full width.
int RenderBox::topExtent(bool, bool includeSelf) const
{
    return includeSelf ? 0 : m_boxHeight;
}

int RenderBox::rightExtent(bool, bool includeSelf) const
{
    // A box without height shows nothing, so it adds no width, even if it is wide.
    if (!includeSelf || m_boxHeight == 0)
        return 0;
    return m_boxWidth + relativeOffset().x();
}

int RenderBox::leftExtent(bool, bool includeSelf) const
{
    if (!includeSelf || m_boxHeight == 0)
        return m_boxWidth;
    return relativeOffset().x();
}

QPoint RenderBox::relativeOffset() const
{
    int dx = 0;
    int dy = 0;
    if (flag(IsRelativelyPositioned))
        relativeShift(dx, dy);
    return QPoint(dx, dy);
}

int RenderBox::nextPageTop(int y) const
{
    const RenderObject* c = container();
    // Pages are known further up, so the position is turned into the container's coordinates and
    // the answer back into this box's. For a box at 100 and y = 50 the question is 150, and an
    // answer of 800 comes back as 700.
    return c ? c->nextPageTop(y + boxY()) - boxY() : 0;
}

int RenderBox::pageBreakBetween(int top, int bottom) const
{
    const RenderObject* c = container();
    return c ? c->pageBreakBetween(top + boxY(), bottom + boxY()) : 0;
}

bool RenderBox::removeChild(RenderObject* child)
{
    if (!child)
        return false;
    // The child leaves the lists of floats and positioned objects before it is unlinked, while its
    // place in the tree can still be followed. It is not destroyed here, so it still has to be by
    // whoever removed it.
    child->leaveFloatAndPositionedLists();
    detachChildLink(child);
    return false;
}

void RenderBox::destroyChildren()
{
    // A document that has let go of its root object tears its render tree down from the root: this
    // object goes right after its children and the rest of the tree with it, so a child only leaves
    // the list, spared the bookkeeping of leaving a tree that stays.
    const bool treeGoes = renderTreeGoes();
    // Takes the first child again and again, so each pass has to get that child out of the list.
    // Whatever detach() or the functions called here do, they must keep to that, or the loop does
    // not end.
    while (RenderObject* child = firstChild()) {
        const RenderStyle* cs = child->style();
        if (cs && cs->pseudoKind() == FirstLetter && !child->isTextObject()) {
            // Its owner destroys a first letter; here it only leaves the tree.
            detachChildLink(child);
            continue;
        }
        // The node's pointer is cleared if it points to this very child, since the node may
        // already have another renderer.
        if (!child->isAnonymous() && child->node() && child->node()->renderer() == child)
            child->node()->setRenderer(nullptr);
        if (treeGoes) {
            // The child stays in the lists of floats and positioned objects its ancestors keep: each of
            // them goes after the child, with its lists, and nothing reads a list in between.
            takeFirstChildAsTreeGoes();
            child->markTakenByTree();
        }
        child->detach();
    }
}

// The field is cleared first, so the box does not point to a layer in the middle of being
// destroyed. Without a layer or an arena nothing is destroyed.
void RenderBox::destroyLayer()
{
    RenderLayer* layer = m_layer;
    RenderArena* arena = renderArena();
    m_layer = nullptr;
    if (layer && arena)
        layer->destroy(arena);
}

void RenderBox::detach()
{
    // The layer is held in a local variable while the field is cleared, so that the box shows no
    // layer while its children go. It is destroyed after them and after the placeholder.
    RenderLayer* layer = m_layer;
    m_layer = nullptr;
    // A flow has destroyed its children already.
    if (firstChild())
        destroyChildren();
    if (m_placeholderBox)
        discardPlaceholder(renderTreeGoes());
    // The layer leaves the layer tree while its object is still whole: a layer whose visibility is
    // still to be worked out reads it from the object as it leaves.
    if (RenderArena* arena = layer ? renderArena() : nullptr) {
        if (renderTreeGoes())
            layer->destroyWithTree(arena);
        else
            layer->destroy(arena);
    }
    // Comes last because the steps above still ask this object for its arena and whether the whole
    // tree goes.
    RenderObject::detach();
}

} // namespace orvel
