#include "rendering/render_table_cell.h"

#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "html/html_table_element_impl.h"
#include "rendering/render_arena.h"
#include "rendering/render_table.h"
#include "rendering/render_table_col.h"
#include "rendering/render_table_row.h"
#include "rendering/render_table_section.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderTableCell);

RenderTableCell::RenderTableCell(DOM::NodeImpl* node)
    : RenderBlock(node)
    , m_alignPadBottom(0)
    , m_widthChanged(0)
    , m_hasNestedPercentHeight(0)
{
    setFlag(IsInlineLevel, false);
    readSpansFromElement();
    setFlag(PaintsDecorations, true);
}

RenderTableRow* RenderTableCell::row() const
{
    RenderObject* p = parent();
    return p && p->isTableRowObject() ? static_cast<RenderTableRow*>(p) : nullptr;
}

RenderTableSection* RenderTableCell::section() const
{
    RenderTableRow* r = row();
    return r ? r->section() : nullptr;
}

RenderTable* RenderTableCell::table() const
{
    RenderTableSection* s = section();
    return s ? s->table() : nullptr;
}

void RenderTableCell::markGridDirty()
{
    if (RenderTableSection* s = section())
        s->markCellsDirty();
}

bool RenderTableCell::needsOwnLayer() const
{
    const RenderStyle* s = style();
    if (!s)
        return false;
    return s->opacity() < 1.0f || s->position() == RenderStyle::RelativePosition || clipsOverflow();
}

bool RenderTableCell::readSpansFromElement()
{
    int rows = 1;
    int columns = 1;
    const quint16 tag = elementTagId();
    if (!isAnonymous() && node() && (tag == DOM::ID_TD || tag == DOM::ID_TH)) {
        auto* element = static_cast<DOM::HTMLTableCellElementImpl*>(node());
        rows = element->rowSpan();
        columns = element->colSpan();
    }
    if (rows == m_spannedRows && columns == m_spannedColumns)
        return false;
    m_spannedRows = quint16(rows);
    m_spannedColumns = quint16(columns);
    return true;
}

void RenderTableCell::refreshFromElement()
{
    if (!readSpansFromElement() || !style() || !parent())
        return;
    setFlag(WidthBoundsValid, false);
    for (RenderObject* o = this; o; o = o->parent())
        o->setFlag(DescendantWidthBoundsStale, true);
    markNeedsLayout(true);
    markGridDirty();
}

void RenderTableCell::setStyle(RenderStyle* newStyle)
{
    if (newStyle) {
        if (style() && section() && style()->height() != newStyle->height())
            markGridDirty();
        newStyle->setDisplay(RenderStyle::TableCell);
        // The nowrap attribute: a cell with a fixed width wraps inside it (its minimum width
        // keeps that width, see computeMinMaxWidths); one without does not wrap at all.
        if (newStyle->whiteSpace() == RenderStyle::OrvelNoWrap)
            newStyle->setWhiteSpace(newStyle->width().isFixed() ? RenderStyle::NormalWhiteSpace : RenderStyle::NoWrap);
    }
    RenderBlock::setStyle(newStyle);
    setFlag(IsInlineLevel, false);
    setFlag(IsFloatingBox, false);
    setFlag(PaintsDecorations, true);
}

Length RenderTableCell::widthFromStyleOrColumn() const
{
    const Length own = style() ? style()->width() : Length();
    RenderTable* t = table();
    if (!own.isAuto() || m_spannedColumns > 1 || !t || !t->hasColumnElements())
        return own;
    RenderTableCol* col = TableColumnWalk::find(t, m_firstColumn);
    if (!col || !col->style())
        return own;
    const Length width = col->style()->width();
    if (!width.isFixed() || width.value() < 1)
        return width;
    const int content = width.value() - borderLeftWidth() - borderRightWidth() - paddingLeft() - paddingRight();
    return Length(qMax(0, content), Fixed);
}

void RenderTableCell::computeMinMaxWidths()
{
    RenderTableSection* s = section();
    if (s && s->cellsDirty())
        s->rebuildCells();
    RenderBlock::computeMinMaxWidths();
    const RenderStyle* st = style();
    if (!isAnonymous() && node() && st && st->whiteSpace() == RenderStyle::NormalWhiteSpace
        && node()->isElementNode()) {
        auto* element = static_cast<DOM::ElementImpl*>(node());
        const bool nowrap = !element->getAttribute(DOM::makeCombinedId(DOM::emptyNamespace, DOM::ATTR_NOWRAP)).isNull();
        const Length width = widthFromStyleOrColumn();
        if (nowrap && width.isFixed() && minimumWidth() < width.value())
            setIntrinsicWidths(width.value(), maximumWidth());
    }
    setFlag(WidthBoundsValid, true);
}

void RenderTableCell::assignWidth(int width)
{
    if (width != boxWidth())
        m_widthChanged = 1;
    RenderBlock::assignWidth(width);
}

void RenderTableCell::layout()
{
    doBlockLayout(m_widthChanged);
    m_widthChanged = 0;
}

int RenderTableCell::baselinePosition(bool) const
{
    int t = paddingTop() + borderTopWidth();
    const RenderObject* o = firstChildRenderer();
    if (!o)
        return qint16(t + innerContentHeight());
    while (o->firstChildRenderer()) {
        if (!o->isInlineLevel())
            t += o->paddingTop() + o->borderTopWidth();
        o = o->firstChildRenderer();
    }
    if (!o->isInlineLevel())
        return qint16(t + innerContentHeight());
    return qint16(t + o->baselinePosition(true));
}

namespace {

// Auto paddings of a cell take the table's cell padding.
int cellPadding(const RenderTableCell* cell, Length padding, int own)
{
    if (padding.isAuto()) {
        const RenderTable* t = cell->table();
        return t ? t->cellPadding() : 0;
    }
    return own;
}

int collapsedWidth(const ResolvedBorder& border)
{
    if (border.isNull() || border.edge->style() == StyleBorderEdge::None)
        return 0;
    return border.edge->width();
}

} // namespace

int RenderTableCell::paddingTop() const
{
    return style() ? cellPadding(this, style()->paddingTop(), RenderBlock::paddingTop()) : 0;
}

int RenderTableCell::paddingBottom() const
{
    return style() ? cellPadding(this, style()->paddingBottom(), RenderBlock::paddingBottom()) : 0;
}

int RenderTableCell::paddingLeft() const
{
    return style() ? cellPadding(this, style()->paddingLeft(), RenderBlock::paddingLeft()) : 0;
}

int RenderTableCell::paddingRight() const
{
    return style() ? cellPadding(this, style()->paddingRight(), RenderBlock::paddingRight()) : 0;
}

// Top and left take the larger half of a collapsed border, bottom and right the smaller one.
int RenderTableCell::borderTopWidth() const
{
    const RenderTable* t = table();
    if (!t || !t->collapsesBorders())
        return RenderBlock::borderTopWidth();
    return (collapsedWidth(resolveTopBorder()) + 1) / 2;
}

int RenderTableCell::borderBottomWidth() const
{
    const RenderTable* t = table();
    if (!t || !t->collapsesBorders())
        return RenderBlock::borderBottomWidth();
    return collapsedWidth(resolveBottomBorder()) / 2;
}

int RenderTableCell::borderLeftWidth() const
{
    const RenderTable* t = table();
    if (!t || !t->collapsesBorders())
        return RenderBlock::borderLeftWidth();
    const bool rtl = t->style() && t->style()->rightToLeft();
    return (collapsedWidth(resolveLeftBorder(rtl)) + 1) / 2;
}

int RenderTableCell::borderRightWidth() const
{
    const RenderTable* t = table();
    if (!t || !t->collapsesBorders())
        return RenderBlock::borderRightWidth();
    const bool rtl = t->style() && t->style()->rightToLeft();
    return collapsedWidth(resolveRightBorder(rtl)) / 2;
}

// FIXME: the comparison with the neighbouring cells, rows, sections, column elements and the
// table lands with collapsed-border resolution; until then each side is the cell's own border.
static ResolvedBorder ownBorder(const RenderTableCell* cell, RenderStyle::Side side)
{
    ResolvedBorder border;
    if (!cell->style())
        return border;
    const StyleBorderEdge& edge = cell->style()->border(side);
    if (edge.style() == StyleBorderEdge::Hidden)
        return border;
    border.edge = &edge;
    border.rank = 6;
    return border;
}

ResolvedBorder RenderTableCell::resolveTopBorder() const
{
    return ownBorder(this, RenderStyle::TopSide);
}

ResolvedBorder RenderTableCell::resolveBottomBorder() const
{
    return ownBorder(this, RenderStyle::BottomSide);
}

ResolvedBorder RenderTableCell::resolveLeftBorder(bool) const
{
    return ownBorder(this, RenderStyle::LeftSide);
}

ResolvedBorder RenderTableCell::resolveRightBorder(bool) const
{
    return ownBorder(this, RenderStyle::RightSide);
}

void RenderTableCell::collectCellBorderStyles(QList<StyleBorderEdge>& list)
{
    const RenderTable* t = table();
    const bool rtl = t && t->style() && t->style()->rightToLeft();
    for (const ResolvedBorder& border :
        {resolveLeftBorder(rtl), resolveRightBorder(rtl), resolveTopBorder(), resolveBottomBorder()}) {
        if (!border.isNull() && !list.contains(*border.edge))
            list.append(*border.edge);
    }
}

void RenderTableCell::paint(PaintInfo& info, int tx, int ty)
{
    if (needsLayout())
        return;
    const int top = ty + boxYPosition();
    const int h = boxHeight() + m_alignPadTop + m_alignPadBottom;
    int m = 2 * outlineExtentForPhase(info.phase);
    const RenderTable* t = table();
    const ResolvedBorder* painting = t ? t->paintingBorder() : nullptr;
    if (painting && painting->edge)
        m = qMax(m, (painting->edge->width() + 1) / 2);
    if (!(top < info.damage.bottom() + m + 1 && info.damage.top() - m < top + h))
        return;
    if (info.phase == PaintPhaseOutline && style())
        paintOutline(info.painter, tx + xPosition(), top, boxWidth(), h, style());
    const bool visible = style() && style()->visibility() == RenderStyle::Visible;
    if (info.phase != PaintPhaseCollapsedBorders || !visible) {
        paintContents(info, tx + xPosition(), top + m_alignPadTop, false);
    }
    // FIXME: the cell's share of the collapsed borders is drawn here (phase 7) once collapsed-border
    // resolution lands.
}

void RenderTableCell::paintDecorations(PaintInfo& info, int tx, int ty)
{
    const RenderStyle* s = style();
    const RenderTable* t = table();
    if (!s || !t)
        return;
    const bool separate = !t->collapsesBorders();
    bool paintBorders = separate;
    if (separate && s->emptyCellsHidden() && !firstChildRenderer()) {
        if (!s->quirksDocument())
            return;
        paintBorders = false;
    }
    const int y = ty - m_alignPadTop;
    const int h = boxHeight() + m_alignPadTop + m_alignPadBottom;
    if (RenderTableSection* section = this->section()) {
        RenderTableRow* r = row();
        const int rowX = tx - xPosition();
        const int rowY = y - boxYPosition();
        RenderTableCol* col = t->columnElementFor(m_firstColumn);
        if (col && col->parent() && col->parent()->isTableColumnObject())
            section->paintCellBackdrop(this, info, rowX, rowY, col->parent());
        section->paintCellBackdrop(this, info, rowX, rowY, col);
        section->paintCellBackdrop(this, info, rowX, rowY, section);
        section->paintCellBackdrop(this, info, rowX, rowY, r);
        section->paintCellBackdrop(this, info, tx, y, this);
    }
    if (!paintBorders || !info.painter)
        return;
    if (hasVisibleBorder(s))
        paintBorder(info.painter, tx, y, boxWidth(), h, s);
}

bool RenderTableCell::hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside)
{
    bool within = false;
    if (action != 2 && style() && style()->visibility() != RenderStyle::Hidden) {
        const int top = ty + boxYPosition();
        const int left = tx + xPosition();
        within = top <= y && y < top + boxHeight() + m_alignPadTop + m_alignPadBottom && left <= x
            && x < left + boxWidth();
    }
    return RenderBlock::hitTestPoint(record, x, y, tx, ty, action, inside || within);
}

int RenderTableCell::nextPageTop(int y) const
{
    const int shift = boxYPosition() + m_alignPadTop;
    return parent() ? parent()->nextPageTop(y + shift) - shift : 0;
}

void RenderTableCell::invalidateArea(int x, int y, int width, int height, int kind, bool fixed)
{
    RenderBlock::invalidateArea(x, y, width, height + m_alignPadTop + m_alignPadBottom, kind, fixed);
}

void RenderTableCell::detach()
{
    if (row())
        markGridDirty();
    RenderBlock::detach();
}

} // namespace orvel
