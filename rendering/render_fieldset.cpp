/*
 * Lays out and paints a block whose legend interrupts the top border. placeLegend positions the
 * legend and sets the height below which the other children follow. When painting,
 * paintDecorations works out from the legend's position how far border and background start below
 * the top of the box, then passes the legend's extent to paintBorderWithLegendGap, which leaves
 * that stretch open. For quirks documents computeMinMaxWidths also records the width the legend
 * needs. Each of these steps looks the legend up again, so no pointer to it is kept.
 */
#include "rendering/render_fieldset.h"

#include "core/local_name_ids.h"
#include "core/node_impl.h"
#include "rendering/render_arena.h"

#include <QPainter>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderFieldset);
ORVEL_ARENA_CLASS_FITS(RenderLegend);

namespace {

// A side shows from inset on; its used width is 0 otherwise.
bool shows(const StyleBorderEdge& edge)
{
    return edge.style() >= StyleBorderEdge::Inset;
}

int usedWidth(const StyleBorderEdge& edge)
{
    return shows(edge) ? edge.storedWidth() : 0;
}

// Styles whose corners join the next side with a mitre.
bool joinable(int style)
{
    // This test and the two below compare ranges, so they depend on the order of the style values
    // in StyleBorderEdge.
    return style >= StyleBorderEdge::Inset && style != StyleBorderEdge::Dotted && style != StyleBorderEdge::Dashed
        && style != StyleBorderEdge::Double;
}

bool outsetToSolid(int style)
{
    return style >= StyleBorderEdge::Outset && style <= StyleBorderEdge::Solid;
}

bool insetOrDottedToSolid(int style)
{
    return style == StyleBorderEdge::Inset || (style >= StyleBorderEdge::Dotted && style <= StyleBorderEdge::Solid);
}

} // namespace

RenderFieldset::RenderFieldset(DOM::NodeImpl* element)
    : RenderBlock(element)
{
}

RenderObject* RenderFieldset::legendChild() const
{
    for (RenderObject* child = firstChildRenderer(); child; child = child->nextSibling()) {
        if (child->isAnonymous() || child->isFloatOrOutOfFlow())
            continue;
        if (child->node() && child->node()->isElementNode() && child->elementTagId() == DOM::ID_LEGEND)
            return child;
    }
    return nullptr;
}

void RenderFieldset::setStyle(RenderStyle* newStyle)
{
    RenderBlock::setStyle(newStyle);
    // An inline fieldset is one atomic box in its line.
    if (isInlineLevel())
        setFlag(IsAtomicInline, true);
}

// Returns null and leaves the height alone when there is no legend.
RenderObject* RenderFieldset::placeLegend(bool relayoutChildren)
{
    RenderObject* legend = legendChild();
    if (!legend)
        return nullptr;
    if (relayoutChildren)
        legend->markNeedsLayout(true);
    // The legend's own width and height are read below, so its layout has to come first.
    if (legend->needsLayout())
        legend->layout();
    const RenderStyle* s = style();
    int x = 0;
    if (s && s->rightToLeft())
        x = boxWidth() - paddingRight() - borderRightWidth() - legend->boxWidth() - legend->marginRight();
    else
        x = legend->marginLeft() + borderLeftWidth() + paddingLeft();
    // A thin border leaves the legend at the top: border 2 and legend 20 give -9, raised to 0. A
    // border of 10 with a legend of 4 centres it at 3.
    const int y = qMax(0, (borderTopWidth() - legend->boxHeight()) / 2);
    legend->setPosition(x, y);
    // Content starts below whichever is taller, border or legend: border 2, legend 20 and padding
    // 5 give 25.
    assignHeight(qMax(borderTopWidth(), legend->boxHeight()) + paddingTop());
    return legend;
}

void RenderFieldset::computeMinMaxWidths()
{
    RenderBlock::computeMinMaxWidths();
    // Cleared before the early return, so a fieldset that lost its legend does not go on reporting
    // the old width.
    m_legendMinWidth = 0;
    const RenderStyle* s = style();
    RenderObject* legend = legendChild();
    if (!s || !s->quirksDocument() || !legend)
        return;
    int w = legend->minimumWidth();
    const RenderStyle* ls = legend->style();
    // A fixed left margin is counted for both sides; any other kind adds nothing. Legend 100,
    // margin 5, padding 10 and border 2 on each side make 100 + 10 + 24 = 134.
    if (ls && ls->marginLeft().isFixed())
        w += 2 * ls->marginLeft().value();
    w += paddingLeft() + paddingRight() + borderLeftWidth() + borderRightWidth();
    m_legendMinWidth = qMax(w, minimumWidth());
}

void RenderFieldset::paintDecorations(PaintInfo& info, int tx, int ty)
{
    RenderObject* legend = legendChild();
    const RenderStyle* s = style();
    if (!legend || !s || !info.painter) {
        RenderBlock::paintDecorations(info, tx, ty);
        return;
    }
    const int w = boxWidth();
    int h = boxHeight();
    // Moves the top border down to the middle of a legend taller than it: legend 20 and border 2
    // give 9. A legend placed at 1 or lower fits within the border, and nothing moves.
    const int g = legend->yPosition() < 1 ? (legend->boxHeight() - borderTopWidth()) / 2 : 0;
    const int top = ty + g;
    h -= g;

    // Only the first background layer, under the colour.
    StyleBackgroundLayer first(s->backgroundLayers());
    delete first.next;
    first.next = nullptr;
    paintBackgroundLayer(info.painter, s->backgroundColor(), &first, QRect(tx, top, w, h) & info.damage, tx, top, w, h);

    bool anySide = false;
    for (auto side : {RenderStyle::LeftSide, RenderStyle::RightSide, RenderStyle::TopSide, RenderStyle::BottomSide}) {
        const StyleBorderEdge& edge = s->border(side);
        anySide = anySide || (edge.storedWidth() > 0 && edge.style() != StyleBorderEdge::None);
    }
    if (anySide) {
        // The background used the height less g. Here g is added back, because the callee takes
        // the full height and lowers just the top edge.
        paintBorderWithLegendGap(info.painter, tx, ty, w, h + g, g, legend->xPosition(), legend->boxWidth(),
            ty + legend->yPosition() + legend->boxHeight());
    }
}

void RenderFieldset::paintBorderWithLegendGap(
    QPainter* painter, int tx, int ty, int w, int h, int g, int legendX, int legendWidth, int legendBottom)
{
    const RenderStyle* s = style();
    const StyleBorderEdge& top = s->border(RenderStyle::TopSide);
    const StyleBorderEdge& bottom = s->border(RenderStyle::BottomSide);
    const StyleBorderEdge& left = s->border(RenderStyle::LeftSide);
    const StyleBorderEdge& right = s->border(RenderStyle::RightSide);
    const QColor text = s->color();
    const int tw = usedWidth(top);
    const int bw = usedWidth(bottom);
    const int lw = usedWidth(left);
    const int rw = usedWidth(right);
    const int y0 = ty + g;
    const int y1 = ty + h;
    // The width of the adjoining side sets the size of the mitre; 0 gives a square end.
    const int leftJoin = joinable(left.style()) ? lw : 0;
    const int rightJoin = joinable(right.style()) ? rw : 0;

    if (shows(top)) {
        // Nothing is drawn under the legend.
        if (legendX >= lw) {
            drawBorderSide(
                painter, tx, y0, tx + legendX, y0 + tw, BorderTop, top.color, text, top.style(), leftJoin, 0, false);
        }
        if (w - rw >= legendX + legendWidth) {
            drawBorderSide(painter, tx + legendX + legendWidth, y0, tx + w, y0 + tw, BorderTop, top.color, text,
                top.style(), 0, rightJoin, false);
        }
    }
    if (shows(bottom)) {
        drawBorderSide(painter, tx, y1 - bw, tx + w, y1, BorderBottom, bottom.color, text, bottom.style(), leftJoin,
            rightJoin, false);
    }
    if (shows(left)) {
        // A legend reaching over the left border, say from 0 to 80 with a border of 2, makes this
        // side start at the legend's bottom. No top border is drawn at that corner, so the mitre
        // goes too.
        const bool overlapped = legendX + legendWidth > 0 && legendX < lw;
        const bool dropTop = overlapped
            || (outsetToSolid(top.style()) && left.style() >= StyleBorderEdge::Outset && top.color == left.color);
        const bool dropBottom = bottom.color == left.color && left.style() >= StyleBorderEdge::Outset
            && insetOrDottedToSolid(bottom.style());
        drawBorderSide(painter, tx, overlapped ? legendBottom : y0, tx + lw, y1, BorderLeft, left.color, text,
            left.style(), dropTop ? 0 : tw, dropBottom ? 0 : bw, false);
    }
    if (shows(right)) {
        const bool overlapped = legendX < w && w - rw < legendX + legendWidth;
        // The styles that may drop a mitre differ from the left side's: an inset right side can
        // lose one through a colour match, an inset left side cannot.
        const bool rightJoins = right.style() == StyleBorderEdge::Inset || right.style() >= StyleBorderEdge::Dotted;
        const bool dropTop = overlapped || (outsetToSolid(top.style()) && rightJoins && top.color == right.color);
        const bool dropBottom = bottom.color == right.color && rightJoins && insetOrDottedToSolid(bottom.style());
        drawBorderSide(painter, tx + w - rw, overlapped ? legendBottom : y0, tx + w, y1, BorderRight, right.color, text,
            right.style(), dropTop ? 0 : tw, dropBottom ? 0 : bw, false);
    }
}

RenderLegend::RenderLegend(DOM::NodeImpl* element)
    : RenderBlock(element)
{
}

} // namespace orvel
