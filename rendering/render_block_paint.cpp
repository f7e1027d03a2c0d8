/*
 * Draws a block phase by phase, and answers which block, float or caret position lies under a
 * point. Painting runs from the damage test into the contents, which hand one shared PaintInfo
 * down the tree; its phase field is rewritten on the way, so code that needs the old phase must
 * save it. Floats are skipped in the walk over the children and drawn from the float list instead.
 * Painting, hit testing and float coverage derive a float's place from the same list entry and
 * margins, and painting and hit testing undo the same scroll shift, so a change to one has to be
 * matched in the others.
 */
#include "rendering/render_block.h"

#include "core/document_impl.h"
#include "core/node_impl.h"
#include "editing/selection.h"
#include "part/orvel_part.h"
#include "rendering/inline_box.h"
#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"

#include <QGuiApplication>

namespace orvel {

namespace {

// Tests the style pointer first, so callers may read the style without a check of their own once
// this returns true.
bool isVisible(const RenderObject* o)
{
    return o->style() && o->style()->visibility() == RenderStyle::Visible;
}

bool hasOutline(const RenderStyle* s)
{
    const int style = s->outline().style();
    return style != StyleBorderEdge::None && style != StyleBorderEdge::Hidden;
}

// One scrolling axis is enough; hidden overflow clips as well but does not count here.
bool scrollsByStyle(const RenderStyle* s)
{
    const auto scrolls = [](int v) { return v == RenderStyle::OverflowScroll || v == RenderStyle::OverflowAuto; };
    return scrolls(s->overflowX()) || scrolls(s->overflowY());
}

// Floats the block paints and hit-tests itself: neither painted by another block nor by a layer.
bool ownsFloatPaint(const FloatEntry* entry)
{
    // A float that fails this test is left out of painting, coverage and hit testing alike, so it
    // is not handled twice.
    return !entry->paintedElsewhere() && !entry->floatBox->ownLayer();
}

// Follows first children down to a leaf. Returns null when the object has no children, and callers
// rely on that to fall through to their next case.
RenderObject* deepestFirstDescendant(const RenderObject* o)
{
    RenderObject* found = nullptr;
    for (RenderObject* child = o->firstChildRenderer(); child; child = child->firstChildRenderer())
        found = child;
    return found;
}

RenderObject* deepestLastDescendant(const RenderObject* o)
{
    RenderObject* found = nullptr;
    for (RenderObject* child = o->lastChildRenderer(); child; child = child->lastChildRenderer())
        found = child;
    return found;
}

} // namespace

// The offsets passed in are those of the parent's origin; the block adds its own position. Only
// blocks in normal flow are tested against the damage: a root, an inline flow or a positioned
// block always goes on to its contents.
void RenderBlock::paint(PaintInfo& info, int tx, int ty)
{
    ty += yPosition();
    const RenderStyle* s = style();
    const bool positioned = s && s->position() != RenderStyle::StaticPosition;
    if (!isRoot() && !isInlineFlowObject() && !positioned) {
        // Floats may hang below the block's own overflow, so the lowest one extends the tested
        // area. With ty 100 and a bottom of 50, damage starting at 150 is skipped, while damage
        // starting at 149 is painted.
        int bottom = overflowExtentHeight();
        if (m_floatList)
            bottom = qMax(bottom, lowestFloatBottom());
        // An outline lies outside the box, so the damage is widened by what this phase may draw
        // there.
        const int o = outlineExtentForPhase(info.phase);
        if (info.damage.bottom() + o < ty + overflowExtentTop() || info.damage.top() - o >= ty + bottom)
            return;
    }
    paintContents(info, tx + xPosition(), ty, true);
}

// The background phase stops after this block's own decorations. The foreground entry phase skips
// those and turns into the child background phase, in which each child block paints its
// decorations and then passes the phase on to its own children.
void RenderBlock::paintContents(PaintInfo& info, int tx, int ty, bool paintOutline)
{
    const bool flowLike = isInlineFlowObject();
    if (!flowLike && (info.phase == PaintPhaseBackground || info.phase == PaintPhaseChildBackground)
        && flag(PaintsDecorations) && isVisible(this))
        paintDecorations(info, tx, ty);
    if (info.phase == PaintPhaseBackground)
        return;
    // The children's backgrounds are their own background phase; the record stays at it.
    if (info.phase == PaintPhaseForegroundEntry)
        info.phase = PaintPhaseChildBackground;

    // Only the copies lose the scroll shift: the contents move with scrolling, while the outline
    // further down is drawn at the unshifted tx and ty.
    int cx = tx;
    int cy = ty;
    if (clipsOverflow() && ownLayer())
        ownLayer()->removeScrollShift(cx, cy);
    if (inlineContent()) {
        paintLineList(info, cx, cy);
    } else {
        for (RenderObject* child = firstChildRenderer(); child; child = child->nextSibling()) {
            // Floats are left to the float phases below, and a child with a layer is not painted
            // from here.
            if (!child->ownLayer() && !child->flag(IsFloatingBox))
                child->paint(info, cx, cy);
        }
    }

    if (!flowLike) {
        if (info.phase == PaintPhaseFloats) {
            paintFloatEntries(info, cx, cy, false);
        } else if (info.phase == PaintPhaseSelection) {
            paintFloatEntries(info, cx, cy, true);
        } else if (info.phase == PaintPhaseOutline && paintOutline && style() && hasOutline(style())
            && style()->outline().storedWidth() != 0 && isVisible(this)) {
            RenderObject::paintOutline(info.painter, tx, ty, boxWidth(), boxHeight(), style());
        }
    }

    // With a selection the caret waits for the selection phase, so that it is not drawn in both;
    // without one the foreground phase draws it too.
    if (info.phase == PaintPhaseSelection || info.phase == PaintPhaseForeground) {
        const RenderCanvas* canvas = rootObject();
        const bool selection = canvas && canvas->selectionStart() && canvas->selectionEnd();
        if (info.phase == PaintPhaseSelection || !selection)
            paintCaretIfOwned(info);
    }
}

// Many blocks reach this in one pass. Only the containing block of the caret node's renderer gets
// past the tests, which keeps the caret from being drawn once per block.
void RenderBlock::paintCaretIfOwned(PaintInfo& info) const
{
    const DOM::DocumentImpl* doc = document();
    OrvelPart* part = doc ? doc->part() : nullptr;
    if (!part || !info.painter)
        return;
    DOM::NodeImpl* node = part->caret().start().node();
    if (!node || !node->renderer() || node->renderer()->containingBlock() != this)
        return;
    // Outside caret browsing only an editable node shows a caret.
    if (!part->isCaretMode() && !node->isContentEditable())
        return;
    part->paintCaret(info.painter, info.damage);
    part->paintDragCaret(info.painter, info.damage);
}

void RenderBlock::paintFloatEntries(PaintInfo& info, int tx, int ty, bool selectionOnly)
{
    if (!m_floatList)
        return;
    const int phase = info.phase;
    for (const FloatEntry* entry : *m_floatList) {
        RenderObject* box = entry->floatBox;
        if (!box->flag(IsFloatingBox) || !ownsFloatPaint(entry))
            continue;
        // The box adds its own position again when it paints, so it is taken off here. With tx
        // 100, leftX 10, a left margin of 5 and an xPosition of 40, fx is 75 and the box lands at
        // 115, which is 100 + 10 + 5.
        const int fx = tx + entry->leftX + box->marginLeft() - box->xPosition();
        const int fy = ty + entry->topY + box->marginTop() - box->yPosition();
        if (selectionOnly) {
            info.phase = PaintPhaseSelection;
            box->paint(info, fx, fy);
            continue;
        }
        // A float stacks as a unit of its own: all its phases before the next float's.
        for (int p : {PaintPhaseBackground, PaintPhaseForegroundEntry, PaintPhaseFloats, PaintPhaseForeground,
                 PaintPhaseOutline}) {
            // Set anew before each call, because painting the entry phase leaves the record at
            // another phase.
            info.phase = p;
            box->paint(info, fx, fy);
        }
    }
    // The caller still tests the phase for the caret, and later siblings are painted with the same
    // record.
    info.phase = phase;
}

// Collects the area the block's own visible floats cover. A float with a background, border,
// outline or replaced content counts as a full rectangle; any other one adds only the region it
// reports as painted.
QRegion RenderBlock::floatCoverage(int tx, int ty) const
{
    QRegion region;
    if (!m_floatList)
        return region;
    for (const FloatEntry* entry : *m_floatList) {
        const RenderObject* box = entry->floatBox;
        if (!ownsFloatPaint(entry) || !isVisible(box))
            continue;
        const RenderStyle* s = box->style();
        const int x = tx + entry->leftX + box->marginLeft();
        const int y = ty + entry->topY + box->marginTop();
        const bool outline = hasOutline(s);
        if (s->backgroundColor().isValid() || s->backgroundLayers().image || hasVisibleBorder(s)
            || box->isReplacedObject() || outline) {
            // The rectangle is the margin box less its margins, grown by the outline on both
            // sides. An outerWidth of 120 with margins of 10 each, an outline of 2 and an offset
            // of 1 gives o = 3 and a width of 106.
            const int o = outline ? s->outline().storedWidth() + s->outlineOffset() : 0;
            const int width = entry->outerWidth - box->marginLeft() - box->marginRight() + 2 * o;
            const int height = entry->bottomY - entry->topY - box->marginTop() - box->marginBottom() + 2 * o;
            region += QRect(x - o, y - o, width, height);
        } else {
            region += box->paintedRegion(x, y);
        }
    }
    return region;
}

bool RenderBlock::hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside)
{
    const bool onBar = scrollbarAtPoint(x, y, tx + xPosition(), ty + yPosition());
    if (onBar && action != 2)
        inside = true;
    // A point on a scroll bar never reaches the floats beneath it.
    if (action != 1 && !onBar && m_floatList) {
        int sx = tx + xPosition();
        int sy = ty + yPosition();
        if (clipsOverflow() && ownLayer())
            ownLayer()->removeScrollShift(sx, sy);
        // The later float lies above the earlier one; every float is asked all the same.
        for (int i = m_floatList->size() - 1; i >= 0; --i) {
            const FloatEntry* entry = m_floatList->at(i);
            RenderObject* box = entry->floatBox;
            if (!ownsFloatPaint(entry))
                continue;
            if (box->hitTestPoint(record, x, y, sx + entry->leftX + box->marginLeft() - box->xPosition(),
                    sy + entry->topY + box->marginTop() - box->yPosition(), 0, false))
                inside = true;
        }
    }
    // The base class call has to stand first: with the operands swapped, a hit on a float would
    // skip it and leave its part of the record undone.
    return RenderFlow::hitTestPoint(record, x, y, tx, ty, action, inside) || inside;
}

bool RenderBlock::scrollbarAtPoint(int x, int y, int tx, int ty) const
{
    const RenderLayer* layer = ownLayer();
    if (!clipsOverflow() || !layer || !style() || !scrollsByStyle(style()))
        return false;
    const int w = layer->verticalScrollbarWidth();
    if (w > 0) {
        // FIXME: the bar's own layout direction decides its side, as its placement does, once
        // layer scroll bars land; until then bars follow the application's direction.
        const bool onLeft = QGuiApplication::layoutDirection() == Qt::RightToLeft;
        const int left = tx + (onLeft ? borderLeftWidth() : boxWidth() - borderRightWidth() - w);
        // Extra cell space above moves the top up, and the height takes in both extras. A height
        // of 100, extras of 10 and borders of 1 make the bar run from ty - 9 to ty + 109.
        const int top = ty + borderTopWidth() - cellExtraTop();
        const int height = boxHeight() + cellExtraTop() + cellExtraBottom() - borderTopWidth() - borderBottomWidth();
        if (x >= left && x <= left + w && y >= top && y <= top + height) {
            // FIXME: remember the vertical bar's widget once layers carry their bars.
            return true;
        }
    }
    const int g = layer->horizontalScrollbarHeight();
    if (g > 0) {
        const int left = tx + borderLeftWidth();
        const int width = boxWidth() - borderLeftWidth() - borderRightWidth();
        const int top = ty + boxHeight() + cellExtraBottom() - borderBottomWidth() - g;
        if (x >= left && x <= left + width && y >= top && y <= top + g) {
            // FIXME: remember the horizontal bar's widget once layers carry their bars.
            return true;
        }
    }
    return false;
}

// Maps a document point to a caret position. Points above or below the content go to the first or
// last descendant; otherwise the lines, or the children in flow, are searched from the top. An
// anonymous block has no node to offer, so some results carry a null node.
DOM::Position RenderBlock::positionAtPoint(int x, int y) const
{
    if (isTableObject())
        return RenderFlow::positionAtPoint(x, y);
    DOM::NodeImpl* ownNode = isAnonymous() ? nullptr : node();
    int bx = 0;
    int by = 0;
    locateInDocument(bx, by);
    const int contentTop = by + borderTopWidth() + paddingTop();
    const int contentBottom = contentTop + innerContentHeight();

    // Above or below the content: the first or last place inside the block.
    const auto edgeOf = [&](RenderObject* descendant, bool first) -> DOM::Position {
        const long offset = first ? descendant->firstCaretOffset() : descendant->lastCaretOffset();
        if (!descendant->isAnonymous() && descendant->node())
            return DOM::Position(descendant->node(), offset);
        return DOM::Position(ownNode, offset);
    };
    if (y < contentTop) {
        if (RenderObject* first = deepestFirstDescendant(this))
            return edgeOf(first, true);
    } else if (y >= contentBottom) {
        if (RenderObject* last = deepestLastDescendant(this))
            return edgeOf(last, false);
    }

    if (inlineContent()) {
        auto* first = static_cast<RootInlineBox*>(firstLineBox());
        if (!first)
            return DOM::Position(node(), 0);
        if (y < by + first->visualTop())
            return positionAtLineEdge(first->firstLeaf(), true);
        RootInlineBox* last = first;
        for (RootInlineBox* line = first; line; line = static_cast<RootInlineBox*>(line->objectNextBox())) {
            last = line;
            auto* next = static_cast<RootInlineBox*>(line->objectNextBox());
            const int top = by + line->visualTop();
            // A line reaches down to the top of the next, so the gap between them belongs to the
            // upper one: with a line ending at 18 and the next starting at 20, 19 still finds the
            // first.
            const int bottom = by + (next ? next->visualTop() : line->visualBottom());
            if (y < top || y >= bottom || !line->firstChildBox())
                continue;
            InlineBox* leaf = line->leafAtX(x, bx);
            // The leaf's own top is passed on instead of y, which may lie in such a gap.
            if (leaf && leaf->object())
                return leaf->object()->positionAtPoint(x, by + leaf->y());
        }
        return positionAtLineEdge(last->lastLeaf(), false);
    }

    RenderObject* firstInFlow = nullptr;
    for (RenderObject* child = firstChildRenderer(); child; child = child->nextSibling()) {
        if (child->flag(IsFloatingBox) || child->flag(IsOutOfFlowPositioned))
            continue;
        if (!firstInFlow)
            firstInFlow = child;
        RenderObject* next = child->nextSibling();
        while (next && (next->flag(IsFloatingBox) || next->flag(IsOutOfFlowPositioned)))
            next = next->nextSibling();
        const int top = by + child->yPosition();
        // Space between two children goes to the upper one in the same way. The last child has no
        // neighbour, so its band is this block's content height.
        const int bottom = next ? by + next->yPosition() : top + innerContentHeight();
        if (y >= top && y < bottom)
            return child->positionAtPoint(x, y);
    }
    // Reached when no band holds the point, for instance above a first child that starts below the
    // content top.
    if (firstInFlow)
        return firstInFlow->positionAtPoint(x, y);
    return DOM::Position(ownNode, 0);
}

// Gives the caret place at the start or end of a line's outermost leaf. A text box covering 5
// characters from offset 12 yields 12 or 17; a leaf without a node falls back to the block's own
// node and caret offsets.
DOM::Position RenderBlock::positionAtLineEdge(InlineBox* leaf, bool start) const
{
    if (!leaf || !leaf->object())
        return DOM::Position();
    const RenderObject* o = leaf->object();
    if (o->isAnonymous() || !o->node())
        return DOM::Position(isAnonymous() ? nullptr : node(), start ? firstCaretOffset() : lastCaretOffset());
    if (leaf->isTextBox()) {
        const auto* text = static_cast<const InlineTextBox*>(leaf);
        return DOM::Position(o->node(), text->start() + (start ? 0 : text->length()));
    }
    return DOM::Position(o->node(), start ? o->firstCaretOffset() : o->lastCaretOffset());
}

} // namespace orvel
