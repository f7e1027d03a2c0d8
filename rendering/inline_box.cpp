#include "rendering/inline_box.h"

#include "core/document_impl.h"
#include "rendering/bidi.h"
#include "rendering/render_arena.h"
#include "rendering/render_box.h"
#include "rendering/render_flow.h"
#include "rendering/render_text.h"
#include "style/render_style.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RootInlineBox);

namespace {

bool isPositioned(const RenderObject* o)
{
    return o->flag(RenderObject::IsOutOfFlowPositioned);
}

// The style a box is drawn and measured with: the first-line style on the first line.
const RenderStyle* styleForBox(const InlineBox* box)
{
    const RenderObject* o = box->object();
    const RenderStyle* s = o->style();
    if (s && box->onFirstLine() && o->flag(RenderObject::HasFirstLineStyle)) {
        if (const RenderStyle* firstLine = s->findPseudoStyle(FirstLine))
            return firstLine;
    }
    return s;
}

// A margin as a line box carries it: auto is 0, a fixed length its value, anything else what
// layout computed.
int lineMargin(const Length& margin, int computed)
{
    if (margin.isAuto())
        return 0;
    if (margin.isFixed())
        return margin.value();
    return computed;
}

// Text and flow boxes whose baseline sits further from the font's ascent than half the leading
// shrink to the font (its line spacing), keeping the baseline where it is.
void shrinkBoxToFont(InlineBox* box)
{
    const RenderStyle* s = styleForBox(box);
    if (!s)
        return;
    const QFontMetrics fm(styleFont(s));
    const int halfLeading = fm.leading() / 2;
    if (std::abs(fm.ascent() - box->baseline()) > halfLeading) {
        const int newBaseline = fm.ascent() + halfLeading;
        box->setY(box->y() + box->baseline() - newBaseline);
        box->setBaseline(newBaseline);
        box->setHeight(fm.lineSpacing());
    }
}

// Whether the block's nearest real object lives in a strict-mode document.
bool strictDocument(const RenderObject* block)
{
    const RenderObject* o = block;
    while (o && o->isAnonymous() && o->parent())
        o = o->parent();
    const DOM::DocumentImpl* document = o ? o->document() : nullptr;
    return document && document->parseMode() == 3;
}

// Does endObject close owner on this line: the last child of each parent from endObject up to
// the block, without passing owner?
bool endsOnLastChildChain(const RenderObject* endObject, const RenderObject* owner)
{
    if (!endObject)
        return false;
    for (const RenderObject* o = endObject; o->parent() && !o->parent()->isBlockObject(); o = o->parent()) {
        if (o->parent()->lastChildRenderer() != o || o->parent() == owner)
            return false;
    }
    return true;
}

} // namespace

// ---- InlineBox ----

InlineBox::InlineBox(RenderObject* object)
    : m_object(object)
{
}

void* InlineBox::operator new(std::size_t size, RenderArena* arena)
{
    return arena ? arena->allocate(size) : nullptr;
}

void InlineBox::operator delete(void* pointer, std::size_t size)
{
    // The arena takes the block back by size; discard() reads it from here.
    *static_cast<std::size_t*>(pointer) = size;
}

void InlineBox::operator delete(void*, RenderArena*) { }

void InlineBox::discard(RenderArena* arena, bool keepInParent)
{
    if (m_parentFlow && !keepInParent)
        m_parentFlow->removeChildBox(this);
    delete this;
    if (arena)
        arena->free(*reinterpret_cast<std::size_t*>(this), this);
}

void InlineBox::paintBox(PaintInfo&, int, int)
{
    // FIXME: replaced objects and inline-blocks on a line paint from here once line box painting lands.
}

bool InlineBox::hitBox(HitTestRecord& record, int x, int y, int tx, int ty)
{
    return m_object->hitTestPoint(record, x, y, tx, ty, 0, false);
}

bool InlineBox::hitOwnArea(HitTestRecord& record, int x, int y, int tx, int ty)
{
    const RenderStyle* s = m_object->style();
    if (!s || s->visibility() != RenderStyle::Visible || x < tx + m_x || x >= tx + m_x + m_width || y < ty + m_y
        || y >= ty + m_y + m_height)
        return false;
    m_object->setHitTestInnerNode(record);
    return true;
}

void InlineBox::markBuilt()
{
    for (InlineBox* box = this; box; box = box->m_lineNext) {
        box->setBoxFlag(Built, true);
        if (box->isFlowBox()) {
            if (InlineBox* child = static_cast<InlineFlowBox*>(box)->firstChildBox())
                child->markBuilt();
        }
    }
}

void InlineBox::dropFromLine(RenderArena* arena)
{
    if (m_object->isBoxObject() && !isDetached())
        m_object->forgetInlineBox(this);
    discard(arena, true);
}

void InlineBox::detachFromObject()
{
    setDetached(true);
    if (m_object->isBoxObject())
        m_object->forgetInlineBox(this);
}

void InlineBox::reattachToObject()
{
    setDetached(false);
    if (m_object->isBoxObject())
        static_cast<RenderBox*>(m_object)->adoptPlaceholderBox(this);
}

bool InlineBox::roomForEllipsis(bool ltr, int blockEdge, int ellipsisWidth) const
{
    if (!m_object->isReplacedObject())
        return true;
    const int e = ltr ? blockEdge - ellipsisWidth : blockEdge;
    // A replaced object is never cut: the ellipsis may not cover any of it.
    return !(m_x < e + ellipsisWidth && e < m_x + m_width);
}

int InlineBox::truncateForEllipsis(bool, int, int, bool&)
{
    return -1;
}

RootInlineBox* InlineBox::root()
{
    InlineBox* box = this;
    while (box->m_parentFlow)
        box = box->m_parentFlow;
    return box->isRootBox() ? static_cast<RootInlineBox*>(box) : nullptr;
}

void InlineBox::removeFromParentFlow()
{
    if (m_parentFlow)
        m_parentFlow->removeChildBox(this);
}

void InlineBox::markStale()
{
    setStale(true);
    for (InlineBox* box = m_parentFlow; box && !box->isStale(); box = box->m_parentFlow)
        box->setStale(true);
}

void InlineBox::shiftBy(int dx, int dy)
{
    m_x = qint16(m_x + dx);
    m_y += dy;
    if (m_object->isReplacedObject() || m_object->isLineBreakObject())
        m_object->setPosition(m_object->xPosition() + dx, m_object->yPosition() + dy);
}

bool InlineBox::laterOnLine() const
{
    if (isRootBox())
        return false;
    for (const InlineBox* box = this; box && !box->isRootBox(); box = box->m_parentFlow) {
        if (box->m_lineNext)
            return true;
    }
    return false;
}

bool InlineBox::earlierOnLine() const
{
    if (isRootBox())
        return false;
    for (const InlineBox* box = this; box && !box->isRootBox(); box = box->m_parentFlow) {
        if (box->m_linePrev)
            return true;
    }
    return false;
}

QList<QRectF> runBoxRects(const RenderObject* object, InlineRunBox* first)
{
    QList<QRectF> rects;
    int x = 0;
    int y = 0;
    object->locateInDocument(x, y);
    for (InlineRunBox* box = first; box; box = box->objectNextBox())
        rects << object->viewportRect(QRectF(x + box->x(), y + box->y(), box->width(), box->height()));
    return rects;
}

// ---- InlineTextBox ----

void InlineTextBox::dropFromLine(RenderArena* arena)
{
    m_object->forgetInlineBox(this);
    discard(arena, true);
}

namespace {

struct BoxText {
    const QChar* chars = nullptr;
    int length = 0;
    const StyleFontData* font = nullptr;
    bool fast = true;
    bool justified = false;
};

BoxText boxTextOf(const InlineTextBox* box)
{
    BoxText t;
    const RenderText* text = static_cast<const RenderText*>(box->object());
    const DOM::DOMString string = text->text();
    if (string.isNull() || !text->style())
        return t;
    t.chars = string.implementation()->unicode();
    t.length = int(string.length());
    t.font = text->fontForLine(box->onFirstLine());
    t.fast = text->textFlag(RenderText::UsesAdvanceCache);
    t.justified = text->style()->textAlign() == RenderStyle::TextAlignJustify && box->justificationExtra() != 0;
    return t;
}

int spacesIn(const QChar* chars, int from, int to)
{
    int spaces = 0;
    for (int i = from; i < to; ++i)
        spaces += chars[i] == QLatin1Char(' ');
    return spaces;
}

} // namespace

int InlineTextBox::widthUpTo(int count) const
{
    const BoxText t = boxTextOf(this);
    if (!t.font)
        return 0;
    count = qBound(0, count, std::max(0, std::min(m_length, t.length - m_start)));
    const int end = m_start + m_length;
    int spacesLeft = t.justified ? spacesIn(t.chars, m_start, std::min(end, t.length)) : 0;
    if (!spacesLeft)
        return t.font->runWidth(t.chars, t.length, m_start, count, false, 0, 0, 0);
    // Spaces take their running shares of the extra in text order, as the line drew them.
    const int spaceAdvance = t.font->letterSpacing + t.font->wordSpacing
        + t.font->sharedFont()->metrics.horizontalAdvance(QLatin1Char(' '));
    int extra = m_justificationExtra;
    int width = 0;
    int i = m_start;
    const int stop = m_start + count;
    while (i < stop) {
        int j = i;
        if (t.chars[i] == QLatin1Char(' ')) {
            for (; j < stop && t.chars[j] == QLatin1Char(' '); ++j) {
                const int share = extra / spacesLeft;
                extra -= share;
                --spacesLeft;
                width += spaceAdvance + share;
            }
        } else {
            while (j < stop && t.chars[j] != QLatin1Char(' '))
                ++j;
            width += t.font->runWidth(t.chars, t.length, i, j - i, false, 0, 0, 0);
        }
        i = j;
    }
    return width;
}

int InlineTextBox::offsetAtPoint(int x, int y, int tx, int ty, int& offset) const
{
    offset = 0;
    if (y < ty + m_y)
        return 0;
    if (ty + m_y + m_height < y) {
        offset = m_length;
        return 1;
    }
    if (x > tx + m_x + m_width)
        return 4;
    if (x < tx + m_x)
        return 3;
    const BoxText t = boxTextOf(this);
    if (!t.font)
        return 2;
    const int end = std::min(m_start + m_length, t.length);
    int spacesLeft = t.justified ? spacesIn(t.chars, m_start, end) : 0;
    int extra = m_justificationExtra;
    int a = m_rightToLeft ? x - (tx + m_x + m_width) : x - (tx + m_x);
    offset = m_length;
    for (int i = m_start; i < end; ++i) {
        int g = t.font->glyphAdvance(t.chars, t.length, i, t.fast);
        if (spacesLeft && t.chars[i] == QLatin1Char(' ')) {
            const int share = extra / spacesLeft;
            extra -= share;
            --spacesLeft;
            g += share;
        }
        if (m_rightToLeft ? a + g / 2 >= 0 : a - g / 2 < 1) {
            offset = i - m_start;
            break;
        }
        a += m_rightToLeft ? g : -g;
    }
    return 2;
}

// ---- InlineFlowBox ----

void InlineFlowBox::discard(RenderArena* arena, bool keepInParent)
{
    // The children belong to their own objects, which discard them; here they only lose their parent.
    releaseChildren();
    InlineBox::discard(arena, keepInParent);
}

void InlineFlowBox::paintBox(PaintInfo&, int, int)
{
    // FIXME: backgrounds, borders, decorations and the children paint from here once line box painting lands.
}

void InlineFlowBox::paintFlowBackground(PaintInfo&, int, int) { }

void InlineFlowBox::paintFlowDecorations(PaintInfo&, int, int, bool) { }

bool InlineFlowBox::hitBox(HitTestRecord& record, int x, int y, int tx, int ty)
{
    for (InlineBox* child = m_lastChildBox; child; child = child->linePrev()) {
        // Objects with layers of their own are tested through their layer.
        if (child->object()->ownLayer())
            continue;
        if (child->hitBox(record, x, y, tx, ty)) {
            m_object->setHitTestInnerNode(record);
            return true;
        }
    }
    return hitOwnArea(record, x, y, tx, ty);
}

// Down through the first (or last) children to the first box that is not a flow box; a flow box
// without children ends the descent.
InlineBox* InlineFlowBox::edgeLeaf(bool first)
{
    InlineBox* box = first ? m_firstChildBox : m_lastChildBox;
    while (box && box->isFlowBox()) {
        auto* flow = static_cast<InlineFlowBox*>(box);
        InlineBox* child = first ? flow->firstChildBox() : flow->lastChildBox();
        if (!child)
            return box;
        box = child;
    }
    return box;
}

void InlineFlowBox::dropFromLine(RenderArena* arena)
{
    InlineBox* child = m_firstChildBox;
    // The children go first, and are no longer ours to release afterwards.
    m_firstChildBox = m_lastChildBox = nullptr;
    while (child) {
        InlineBox* next = child->lineNext();
        child->dropFromLine(arena);
        child = next;
    }
    m_object->forgetInlineBox(this);
    discard(arena, true);
}

void InlineFlowBox::detachFromObject()
{
    if (!isDetached() && m_object->isBoxObject())
        static_cast<RenderFlow*>(m_object)->cutLineBoxesFrom(this);
    setDetached(true);
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext())
        child->detachFromObject();
}

void InlineFlowBox::reattachToObject()
{
    if (isDetached() && m_object->isBoxObject())
        static_cast<RenderFlow*>(m_object)->appendLineBoxChain(this);
    setDetached(false);
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext())
        child->reattachToObject();
}

void InlineFlowBox::removeTruncation()
{
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext())
        child->removeTruncation();
}

bool InlineFlowBox::roomForEllipsis(bool ltr, int blockEdge, int ellipsisWidth) const
{
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        if (!child->roomForEllipsis(ltr, blockEdge, ellipsisWidth))
            return false;
    }
    return true;
}

void InlineFlowBox::addChildBox(InlineBox* child)
{
    child->setParentFlow(this);
    child->setLinePrev(m_lastChildBox);
    child->setLineNext(nullptr);
    if (m_lastChildBox)
        m_lastChildBox->setLineNext(child);
    else
        m_firstChildBox = child;
    m_lastChildBox = child;
    child->setOnFirstLine(onFirstLine());
    if (child->isTextBox() && !flowFlag(HasTextChild)) {
        setFlowFlag(HasTextChild, true);
        for (InlineFlowBox* box = this; box && !box->flowFlag(HasTextDescendant); box = box->parentFlow())
            box->setFlowFlag(HasTextDescendant, true);
    }
}

void InlineFlowBox::removeChildBox(InlineBox* child)
{
    if (child->parentFlow() != this)
        return;
    markStale();
    if (RootInlineBox* line = root())
        line->forgetBreakObject(child->object());
    if (child->linePrev())
        child->linePrev()->setLineNext(child->lineNext());
    else
        m_firstChildBox = child->lineNext();
    if (child->lineNext())
        child->lineNext()->setLinePrev(child->linePrev());
    else
        m_lastChildBox = child->linePrev();
    child->setParentFlow(nullptr);
    child->setLinePrev(nullptr);
    child->setLineNext(nullptr);
}

void InlineFlowBox::releaseChildren()
{
    while (m_firstChildBox) {
        InlineBox* child = m_firstChildBox;
        m_firstChildBox = child->lineNext();
        child->setParentFlow(nullptr);
        child->setLinePrev(nullptr);
        child->setLineNext(nullptr);
    }
    m_lastChildBox = nullptr;
}

InlineBox* InlineFlowBox::childAtX(int px, int offsetX)
{
    if (!m_firstChildBox)
        return nullptr;
    if (px < offsetX + m_firstChildBox->x())
        return m_firstChildBox;
    if (px >= offsetX + m_lastChildBox->x() + m_lastChildBox->width())
        return m_lastChildBox;
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        if (px >= offsetX + child->x() && px < offsetX + child->x() + child->width())
            return child;
    }
    return nullptr;
}

InlineBox* InlineFlowBox::leafAtX(int px, int offsetX)
{
    InlineBox* box = this;
    while (box->isFlowBox()) {
        InlineBox* child = static_cast<InlineFlowBox*>(box)->childAtX(px, offsetX);
        // A point in a gap between children answers the box reached so far.
        if (!child)
            return box;
        box = child;
    }
    return box;
}

int InlineFlowBox::leftMargin() const
{
    if (!leftEdgeShown() || !m_object->style())
        return 0;
    return lineMargin(m_object->style()->marginLeft(), m_object->marginLeft());
}

int InlineFlowBox::rightMargin() const
{
    if (!rightEdgeShown() || !m_object->style())
        return 0;
    return lineMargin(m_object->style()->marginRight(), m_object->marginRight());
}

int InlineFlowBox::leftEdgeWidth() const
{
    if (!leftEdgeShown())
        return 0;
    return leftMargin() + m_object->borderLeftWidth() + m_object->paddingLeft();
}

int InlineFlowBox::rightEdgeWidth() const
{
    if (!rightEdgeShown())
        return 0;
    return rightMargin() + m_object->borderRightWidth() + m_object->paddingRight();
}

int InlineFlowBox::edgeWidthsTotal() const
{
    int total = leftEdgeWidth() + rightEdgeWidth();
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        if (child->isFlowBox())
            total += static_cast<InlineFlowBox*>(child)->edgeWidthsTotal();
    }
    return total;
}

void InlineFlowBox::decideEdges(bool lastLine, RenderObject* endObject)
{
    if (isRootBox())
        setEdgesShown(false, false);
    else
        decideOwnEdges(lastLine, endObject);
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        if (child->isFlowBox())
            static_cast<InlineFlowBox*>(child)->decideEdges(lastLine, endObject);
    }
}

void InlineFlowBox::decideOwnEdges(bool lastLine, RenderObject* endObject)
{
    const RenderFlow* owner = static_cast<const RenderFlow*>(m_object);
    const bool ltr = !(owner->style() && owner->style()->rightToLeft());
    const InlineFlowBox* first = owner->firstLineBox();
    const InlineFlowBox* last = owner->lastLineBox();
    const bool startedEarlier = (first && first->isBuilt()) || owner->isContinuationClone();
    const bool lastBuilt = last && last->isBuilt();
    bool left = false;
    bool right = false;
    if (!startedEarlier) {
        if (ltr)
            left = first == this;
        else
            right = last == this;
    }
    if (!lastBuilt) {
        const bool closing = closingEdgeShown(ltr, lastLine, endObject);
        if (ltr)
            right = closing;
        else
            left = closing;
    }
    setEdgesShown(left, right);
}

bool InlineFlowBox::closingEdgeShown(bool ltr, bool lastLine, RenderObject* endObject) const
{
    if (ltr) {
        if (objectNextBox())
            return false;
    } else if (objectPrevBox() && !objectPrevBox()->isBuilt()) {
        return false;
    }
    if (lastLine && !m_object->nextContinuation())
        return true;
    for (const InlineBox* box = this; box && !box->isRootBox(); box = box->parentFlow()) {
        if (ltr ? box->lineNext() : box->linePrev())
            return true;
    }
    return endObject == m_object || endsOnLastChildChain(endObject, m_object);
}

int InlineFlowBox::placeHorizontally(int startX)
{
    setX(startX);
    int cursor = startX;
    if (leftEdgeShown())
        cursor += m_object->borderLeftWidth() + m_object->paddingLeft();
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        RenderObject* o = child->object();
        if (child->isTextBox()) {
            child->setX(cursor);
            cursor += child->width();
        } else if (isPositioned(o)) {
            const bool rtlParent = o->parent() && o->parent()->style() && o->parent()->style()->rightToLeft();
            RootInlineBox* line = root();
            child->setX(rtlParent && line ? line->object()->boxWidth() - cursor : cursor);
        } else if (child->isFlowBox()) {
            InlineFlowBox* flow = static_cast<InlineFlowBox*>(child);
            cursor += flow->leftMargin();
            cursor = flow->placeHorizontally(cursor);
            cursor += flow->rightMargin();
        } else {
            child->setX(cursor + o->marginLeft());
            cursor += o->marginLeft() + child->width() + o->marginRight();
        }
    }
    if (rightEdgeShown())
        cursor += m_object->borderRightWidth() + m_object->paddingRight();
    setWidth(cursor - startX);
    return cursor;
}

void InlineFlowBox::measureHeights(LineMaxima& maxima, bool strict)
{
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        RenderObject* o = child->object();
        if (isPositioned(o))
            continue;
        const bool firstLine = child->onFirstLine();
        child->setHeight(o->lineHeight(firstLine));
        child->setBaseline(o->baselinePosition(firstLine));
        child->setY(o->verticalAlignShift(firstLine));
        const int hint = child->y();
        if (hint == RenderObject::alignTopMarker) {
            maxima.topAligned = std::max(maxima.topAligned, child->height());
        } else if (hint == RenderObject::alignBottomMarker) {
            maxima.bottomAligned = std::max(maxima.bottomAligned, child->height());
        } else if (child->holdsText() || strict) {
            const int ascent = child->baseline() - hint;
            maxima.ascent = std::max(maxima.ascent, ascent);
            maxima.descent = std::max(maxima.descent, child->height() - ascent);
        }
        if (child->isFlowBox())
            static_cast<InlineFlowBox*>(child)->measureHeights(maxima, strict);
    }
}

// Top- and bottom-aligned boxes taller than the rest of the line grow its descent or ascent;
// answers true once the line is as tall as the tallest of them.
bool InlineFlowBox::growForAlignedBoxes(LineMaxima& maxima) const
{
    const int needed = std::max(maxima.topAligned, maxima.bottomAligned);
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        if (isPositioned(child->object()))
            continue;
        if (child->y() == RenderObject::alignTopMarker) {
            if (child->height() > maxima.ascent + maxima.descent)
                maxima.descent = child->height() - maxima.ascent;
        } else if (child->y() == RenderObject::alignBottomMarker) {
            if (child->height() > maxima.ascent + maxima.descent)
                maxima.ascent = child->height() - maxima.descent;
        }
        if (maxima.ascent + maxima.descent >= needed)
            return true;
        if (child->isFlowBox() && static_cast<InlineFlowBox*>(child)->growForAlignedBoxes(maxima))
            return true;
    }
    return false;
}

void InlineFlowBox::placeVertically(int lineTop, int lineHeight, int maxAscent, bool strict, int& top, int& bottom)
{
    if (isRootBox()) {
        m_y = lineTop + maxAscent - m_baseline;
        if (holdsText() && m_object->lineHeight(onFirstLine()) > lineHeight)
            lineHeight = m_object->lineHeight(onFirstLine());
    }
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        RenderObject* o = child->object();
        if (isPositioned(o))
            continue;
        if (child->isFlowBox())
            static_cast<InlineFlowBox*>(child)->placeVertically(lineTop, lineHeight, maxAscent, strict, top, bottom);
        const int hint = child->y();
        const bool aligned = hint == RenderObject::alignTopMarker || hint == RenderObject::alignBottomMarker;
        int y;
        if (hint == RenderObject::alignTopMarker)
            y = lineTop;
        else if (hint == RenderObject::alignBottomMarker)
            y = lineTop + lineHeight - child->height();
        else
            y = lineTop + maxAscent + hint - child->baseline();
        child->setY(y);
        const bool counts = aligned || strict || child->holdsTextBelow();
        int topExtent = 0;
        int bottomExtent = 0;
        if (child->isTextBox() || child->isFlowBox()) {
            shrinkBoxToFont(child);
            if (const RenderStyle* s = styleForBox(child)) {
                for (const StyleShadow* shadow = s->textShadow(); shadow; shadow = shadow->next) {
                    bottomExtent = std::max(bottomExtent, shadow->y + shadow->blur);
                    topExtent = std::min(topExtent, shadow->y - shadow->blur);
                }
            }
            if (child->isFlowBox()) {
                const int above = o->borderTopWidth() + o->paddingTop();
                child->setHeight(child->height() + above + o->borderBottomWidth() + o->paddingBottom());
                child->setY(child->y() - above);
                child->setBaseline(child->baseline() + above);
            }
        } else {
            child->setY(child->y() + o->marginTop());
            child->setHeight(child->height() - o->marginTop() - o->marginBottom());
            topExtent = o->topExtent();
            bottomExtent = o->bottomExtent() - o->boxHeight();
        }
        if (counts) {
            top = std::min(top, child->y() + topExtent);
            bottom = std::max(bottom, child->y() + child->height() + bottomExtent);
        }
    }
    if (isRootBox()) {
        shrinkBoxToFont(this);
        if (holdsTextBelow() || strict) {
            top = std::min(top, m_y);
            bottom = std::max(bottom, m_y + m_height);
        }
    }
}

void InlineFlowBox::clampIntoExtent(int top, int bottom)
{
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        if (!child->isFlowBox())
            continue;
        InlineFlowBox* flow = static_cast<InlineFlowBox*>(child);
        flow->clampIntoExtent(top, bottom);
        if (flow->holdsTextBelow())
            continue;
        flow->m_y = std::max(flow->m_y, top);
        if (flow->m_y + flow->m_height > bottom)
            flow->m_height = bottom - flow->m_y;
        flow->m_baseline = std::min(flow->m_baseline, flow->m_height);
    }
}

// ---- RootInlineBox ----

RootInlineBox::RootInlineBox(RenderObject* block)
    : InlineFlowBox(block)
{
}

void RootInlineBox::discard(RenderArena* arena, bool keepInParent)
{
    if (m_breakFrame) {
        m_breakFrame->deref();
        m_breakFrame = nullptr;
    }
    discardEllipsis();
    InlineFlowBox::discard(arena, keepInParent);
}

void RootInlineBox::paintBox(PaintInfo& info, int tx, int ty)
{
    InlineFlowBox::paintBox(info, tx, ty);
    paintEllipsis(info, tx, ty);
}

bool RootInlineBox::hitBox(HitTestRecord& record, int x, int y, int tx, int ty)
{
    const RenderStyle* s = m_object->style();
    if (m_ellipsis && s && s->visibility() == RenderStyle::Visible && m_ellipsis->hitBox(record, x, y, tx, ty))
        return true;
    return InlineFlowBox::hitBox(record, x, y, tx, ty);
}

void RootInlineBox::removeTruncation()
{
    discardEllipsis();
    InlineFlowBox::removeTruncation();
}

void RootInlineBox::alignVertically(int& blockHeight)
{
    const bool strict = strictDocument(m_object);
    LineMaxima maxima;
    const bool firstLine = onFirstLine();
    m_height = m_object->lineHeight(firstLine);
    m_baseline = m_object->baselinePosition(firstLine);
    if (holdsText() || strict) {
        maxima.ascent = std::max(maxima.ascent, m_baseline);
        maxima.descent = std::max(maxima.descent, m_height - m_baseline);
    }
    measureHeights(maxima, strict);
    if (maxima.ascent + maxima.descent < std::max(maxima.topAligned, maxima.bottomAligned))
        growForAlignedBoxes(maxima);
    const int lineHeight = maxima.ascent + maxima.descent;
    int top = blockHeight;
    int bottom = blockHeight;
    placeVertically(blockHeight, lineHeight, maxima.ascent, strict, top, bottom);
    setLineOverflow(top, bottom);
    if (!strict)
        clampIntoExtent(top, bottom);
    blockHeight += lineHeight;
}

void RootInlineBox::setBreakInfo(RenderObject* object, int offset, const DirectionStatus& status, EmbeddingFrame* frame)
{
    m_breakObject = object;
    m_breakOffset = offset;
    m_breakStatus = quint16((m_breakStatus & 0x8000) | (quint16(status.end) & 31)
        | ((quint16(status.lastStrong) & 31) << 5) | ((quint16(status.last) & 31) << 10));
    if (frame)
        frame->ref();
    if (m_breakFrame)
        m_breakFrame->deref();
    m_breakFrame = frame;
}

DirectionStatus RootInlineBox::breakStatusUnpacked() const
{
    DirectionStatus status;
    status.end = QChar::Direction(m_breakStatus & 31);
    status.lastStrong = QChar::Direction((m_breakStatus >> 5) & 31);
    status.last = QChar::Direction((m_breakStatus >> 10) & 31);
    return status;
}

void RootInlineBox::clearBreak()
{
    m_breakObject = nullptr;
    m_breakOffset = 0;
    m_breakStatus = quint16((m_breakStatus & 0x8000) | clearedBreakStatus);
    if (m_breakFrame) {
        m_breakFrame->deref();
        m_breakFrame = nullptr;
    }
}

void RootInlineBox::forgetBreakObject(RenderObject* object)
{
    if (m_breakObject == object)
        clearBreak();
    // The lines that break at one object are consecutive (its own lines and the one before its
    // first), so the walk back ends at the first earlier line that breaks elsewhere; a removal
    // from a long block, or the teardown of one, then costs what the object spans, not the block.
    for (InlineRunBox* box = objectPrevBox(); box; box = box->objectPrevBox()) {
        RootInlineBox* line = static_cast<RootInlineBox*>(box);
        if (line->m_breakObject != object)
            break;
        line->clearBreak();
        line->setStale(true);
    }
}

bool RootInlineBox::roomForEllipsis(bool ltr, int blockEdge, int lineBoxEdge, int ellipsisWidth) const
{
    const int room = ltr ? blockEdge - lineBoxEdge : lineBoxEdge - blockEdge;
    if (room + width() < ellipsisWidth)
        return false;
    return InlineFlowBox::roomForEllipsis(ltr, blockEdge, ellipsisWidth);
}

void RootInlineBox::insertEllipsisBox(
    const DOM::DOMString& text, bool ltr, int blockEdge, int ellipsisWidth, InlineBox* trailingMarkBox)
{
    discardEllipsis();
    RenderArena* arena = m_object->renderArena();
    if (!arena)
        return;
    EllipsisBox* box = new (arena) EllipsisBox(m_object, text, trailingMarkBox);
    if (!box)
        return;
    box->setParentFlow(this);
    box->setWidth(ellipsisWidth - (trailingMarkBox ? trailingMarkBox->width() : 0));
    box->setY(m_y);
    box->setHeight(m_height);
    box->setBaseline(m_baseline);
    box->setOnFirstLine(!objectPrevBox());
    box->setBoxFlag(Built, true);
    m_ellipsis = box;
    if (ltr && x() + width() + ellipsisWidth <= blockEdge) {
        box->setX(x() + width());
        return;
    }
    int position = -1;
    bool foundBox = false;
    for (InlineBox* child = firstChildBox(); child && position == -1; child = child->lineNext())
        position = child->truncateForEllipsis(ltr, blockEdge, ellipsisWidth, foundBox);
    if (position == -1)
        position = ltr ? blockEdge - ellipsisWidth : blockEdge;
    box->setX(position);
}

void RootInlineBox::discardEllipsis()
{
    if (!m_ellipsis)
        return;
    EllipsisBox* box = m_ellipsis;
    m_ellipsis = nullptr;
    // The ellipsis is not among the line's children; only the line knows it.
    box->setParentFlow(nullptr);
    box->discard(m_object->renderArena(), true);
}

void RootInlineBox::paintEllipsis(PaintInfo& info, int tx, int ty)
{
    if (m_ellipsis)
        m_ellipsis->paintBox(info, tx, ty);
}

// ---- EllipsisBox ----

EllipsisBox::EllipsisBox(RenderObject* object, const DOM::DOMString& text, InlineBox* trailingMarkBox)
    : InlineBox(object)
    , m_ellipsisText(text)
    , m_trailingMarkBox(trailingMarkBox)
{
}

void EllipsisBox::paintBox(PaintInfo&, int, int)
{
    // FIXME: the ellipsis text is drawn from here once line box painting lands.
}

bool EllipsisBox::hitBox(HitTestRecord& record, int x, int y, int tx, int ty)
{
    if (m_trailingMarkBox) {
        const int mx = tx + m_x + m_width - m_trailingMarkBox->x();
        const int my = ty + m_y + m_baseline - m_trailingMarkBox->y() - m_trailingMarkBox->baseline();
        if (m_trailingMarkBox->hitBox(record, x, y, mx, my))
            return true;
    }
    return hitOwnArea(record, x, y, tx, ty);
}

} // namespace orvel
