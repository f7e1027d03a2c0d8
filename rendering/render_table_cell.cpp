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

namespace {

// As RenderTableRow::section() and RenderTableSection::table() answer, asked here without a call to them: a cell
// asks for its section and table each time it reads a padding or a border width.
RenderTableSection* sectionOfRow(const RenderTableRow* row)
{
    RenderObject* p = row ? row->parent() : nullptr;
    return p && p->isTableSectionObject() ? static_cast<RenderTableSection*>(p) : nullptr;
}

RenderTable* tableOfSection(const RenderTableSection* section)
{
    RenderObject* p = section ? section->parent() : nullptr;
    return p && p->isTableObject() ? static_cast<RenderTable*>(p) : nullptr;
}

} // namespace

RenderTableSection* RenderTableCell::section() const
{
    return sectionOfRow(row());
}

RenderTable* RenderTableCell::table() const
{
    return tableOfSection(section());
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
    setSpannedRows(rows);
    setSpannedColumns(columns);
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
        // The width the cell asks of its column changes the columns whatever its content's widths.
        if (RenderTable* t = table(); t && style() && style()->width() != newStyle->width()) {
            t->setFlag(WidthBoundsValid, false);
            if (t->layoutAlgorithm())
                t->layoutAlgorithm()->forgetGatheredCells();
        }
        newStyle->setDisplay(RenderStyle::TableCell);
        // The nowrap attribute: a cell with a fixed width wraps inside it (its minimum width
        // keeps that width, see computeMinMaxWidths); one without does not wrap at all.
        if (newStyle->whiteSpace() == RenderStyle::OrvelNoWrap)
            newStyle->setWhiteSpace(newStyle->width().isFixed() ? RenderStyle::NormalWhiteSpace : RenderStyle::NoWrap);
    }
    RenderBlock::setStyle(newStyle);
    forgetCollapsedBorders();
    setFlag(IsInlineLevel, false);
    setFlag(IsFloatingBox, false);
    setFlag(PaintsDecorations, true);
    if (RenderTableRow* r = row())
        r->noteCellChanged(this);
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
    const int oldMinimum = minimumWidth();
    const int oldMaximum = maximumWidth();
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
    // Rows and sections have no widths of their own to compare, so the table hears of the change
    // from its cell: a cell that widens or narrows its column makes the table compute its columns
    // again, else they would stay fitted to the cell's old content.
    RenderTable* t = table();
    if (t && (minimumWidth() != oldMinimum || maximumWidth() != oldMaximum)) {
        TableLayout* algorithm = t->layoutAlgorithm();
        if (algorithm && algorithm->absorbsCellWidths(this, oldMinimum, oldMaximum))
            return;
        // A cell that only widens its column changes the table's widths without the other cells.
        const int tableMinimum = t->minimumWidth();
        const int tableMaximum = t->maximumWidth();
        if (!algorithm || !t->flag(WidthBoundsValid) || t->sectionsDirty()
            || !algorithm->takeCellWidths(this, oldMinimum, oldMaximum)) {
            t->setFlag(WidthBoundsValid, false);
            return;
        }
        t->takeCaptionMinimum();
        // The table's widths changed where no walk from above may ask: what holds it measures
        // itself again.
        if (t->minimumWidth() != tableMinimum || t->maximumWidth() != tableMaximum) {
            if (RenderObject* p = t->parent()) {
                p->setFlag(WidthBoundsValid, false);
                for (RenderObject* a = p; a; a = a->parent())
                    a->setFlag(DescendantWidthBoundsStale, true);
            }
        }
    }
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
    if (RenderTableRow* r = row())
        r->noteCellChanged(this);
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

quint64 RenderTableCell::s_collapsedBordersEpoch = 1;

bool RenderTableCell::knowsCollapsedSide(CollapsedSide side) const
{
    return m_collapsedEpoch == s_collapsedBordersEpoch && (m_collapsedKnown & quint8(1u << side));
}

int RenderTableCell::collapsedSideWidth(CollapsedSide side) const
{
    if (!knowsCollapsedSide(side))
        resolveCollapsedWidths();
    return m_collapsedWidths[side];
}

// Top and left take the larger half of a collapsed border, bottom and right the smaller one. A side is resolved
// only under a table that collapses its borders, and whatever could take the cell out of that table or make the
// table separate its borders forgets the resolved sides: a side still known needs no climb to the table.
int RenderTableCell::borderTopWidth() const
{
    if (knowsCollapsedSide(CollapsedTop))
        return (m_collapsedWidths[CollapsedTop] + 1) / 2;
    const RenderTable* t = table();
    if (!t || !t->collapsesBorders())
        return RenderBlock::borderTopWidth();
    return (collapsedSideWidth(CollapsedTop) + 1) / 2;
}

int RenderTableCell::borderBottomWidth() const
{
    if (knowsCollapsedSide(CollapsedBottom))
        return m_collapsedWidths[CollapsedBottom] / 2;
    const RenderTable* t = table();
    if (!t || !t->collapsesBorders())
        return RenderBlock::borderBottomWidth();
    return collapsedSideWidth(CollapsedBottom) / 2;
}

int RenderTableCell::borderLeftWidth() const
{
    if (knowsCollapsedSide(CollapsedLeft))
        return (m_collapsedWidths[CollapsedLeft] + 1) / 2;
    const RenderTable* t = table();
    if (!t || !t->collapsesBorders())
        return RenderBlock::borderLeftWidth();
    return (collapsedSideWidth(CollapsedLeft) + 1) / 2;
}

int RenderTableCell::borderRightWidth() const
{
    if (knowsCollapsedSide(CollapsedRight))
        return m_collapsedWidths[CollapsedRight] / 2;
    const RenderTable* t = table();
    if (!t || !t->collapsesBorders())
        return RenderBlock::borderRightWidth();
    return collapsedSideWidth(CollapsedRight) / 2;
}

namespace {

using Edge = StyleBorderEdge;

// Rules 5 to 7 of the border conflict, for two borders that are neither none nor hidden: the
// wider border, then the stronger style, then the nearer origin. On a full tie the border that
// is already there keeps the side.
bool candidateOutranks(const ResolvedBorder& current, const ResolvedBorder& candidate)
{
    if (candidate.edge->width() != current.edge->width())
        return candidate.edge->width() > current.edge->width();
    if (candidate.edge->style() != current.edge->style())
        return candidate.edge->style() > current.edge->style();
    return candidate.rank > current.rank;
}

const Edge* borderOf(const RenderObject* object, RenderStyle::Side side)
{
    return object && object->style() ? &object->style()->border(side) : nullptr;
}

RenderStyle::Side oppositeOf(RenderStyle::Side side)
{
    switch (side) {
    case RenderStyle::LeftSide:
        return RenderStyle::RightSide;
    case RenderStyle::RightSide:
        return RenderStyle::LeftSide;
    case RenderStyle::TopSide:
        return RenderStyle::BottomSide;
    case RenderStyle::BottomSide:
        break;
    }
    return RenderStyle::TopSide;
}

// The candidates for one side of a cell, offered from the cell's own border outwards. A hidden
// border anywhere among them takes the border off the side, and no later candidate is heard.
class BorderContest {
public:
    explicit BorderContest(const Edge* own)
    {
        if (own)
            m_current = {own, 6};
    }

    void offer(const Edge* edge, int rank)
    {
        if (m_settled || !edge)
            return;
        const ResolvedBorder candidate {edge, rank};
        if (m_current.isNull()) {
            m_current = candidate;
            return;
        }
        if (m_current.edge->style() == Edge::Hidden || edge->style() == Edge::Hidden) {
            m_current = {};
            m_settled = true;
            return;
        }
        if (edge->style() == Edge::None)
            return;
        if (m_current.edge->style() == Edge::None || candidateOutranks(m_current, candidate))
            m_current = candidate;
    }
    void offer(const RenderObject* source, RenderStyle::Side side, int rank) { offer(borderOf(source, side), rank); }

    ResolvedBorder result() const
    {
        if (m_current.isNull() || m_current.edge->style() == Edge::Hidden)
            return {};
        return m_current;
    }

private:
    ResolvedBorder m_current;
    bool m_settled = false;
};

RenderTableCol* columnGroupOf(const RenderTableCol* column)
{
    RenderObject* parent = column ? column->parent() : nullptr;
    if (!parent || !parent->isTableColumnObject())
        return nullptr;
    auto* group = static_cast<RenderTableCol*>(parent);
    return group->isColumnGroup() ? group : nullptr;
}

// Neighbours are looked up in the grids, so those must be current: a grid waiting for its
// rebuild may still hold cells that have gone. `t` is the cell's table.
RenderTable* tableWithCurrentGrids(const RenderTableCell* cell, RenderTable* t)
{
    if (!t || cell->firstRow() < 0 || cell->firstColumn() < 0)
        return nullptr;
    if (t->sectionsDirty())
        t->refreshSections();
    for (RenderObject* child = t->firstChild(); child; child = child->nextSibling()) {
        if (child->isTableSectionObject() && static_cast<RenderTableSection*>(child)->cellsDirty())
            return nullptr;
    }
    return t;
}

// Where a cell sits, found once for the sides asked together: each step up is a question of the
// object's kind. `grids` is the table when its grids are current, else null.
struct CellPlace {
    RenderTableRow* row = nullptr;
    RenderTableSection* section = nullptr;
    RenderTable* table = nullptr;
    RenderTable* grids = nullptr;
};

CellPlace placeOf(const RenderTableCell* cell)
{
    CellPlace place;
    place.row = cell->row();
    place.section = sectionOfRow(place.row);
    place.table = tableOfSection(place.section);
    place.grids = tableWithCurrentGrids(cell, place.table);
    return place;
}

// What resolveInlineSide reads of the neighbours, for one side alone.
RenderTable::CellNeighbours inlineNeighbours(const RenderTableCell* cell, const RenderTable* t, bool towardStart)
{
    RenderTable::CellNeighbours neighbours;
    if (!t)
        return neighbours;
    if (towardStart)
        neighbours.before = t->adjacentCellBefore(cell);
    else
        neighbours.after = t->adjacentCellAfter(cell);
    neighbours.endColumn = t->effectiveIndexOf(cell->firstColumn() + cell->spannedColumns());
    return neighbours;
}

// The left or right side. `towardStart` says whether the side faces the lower column numbers,
// which is the left side in a left-to-right table and the right side in a right-to-left one.
// `place` is where the cell sits, `neighbours` what its table finds for the cell.
ResolvedBorder resolveInlineSide(const RenderTableCell* cell, const CellPlace& place,
    const RenderTable::CellNeighbours& neighbours, RenderStyle::Side side, bool towardStart)
{
    BorderContest contest(borderOf(cell, side));
    RenderTable* t = place.grids;
    if (!t)
        return contest.result();
    const RenderStyle::Side facing = oppositeOf(side);
    const int first = cell->firstColumn();
    const int last = first + qMax(1, cell->spannedColumns()) - 1;
    const int end = cell->spannedColumns() > 0 ? neighbours.endColumn : t->effectiveIndexOf(last + 1);
    const bool atEdge = towardStart ? first == 0 : end >= t->effectiveColumnCount();

    RenderTableCell* neighbour = towardStart ? neighbours.before : neighbours.after;
    if (neighbour) {
        contest.offer(neighbour, facing, 6);
    } else if (atEdge) {
        contest.offer(place.row, side, 5);
        contest.offer(place.section, side, 4);
    }

    if (t->hasColumnElements()) {
        bool atStart = false;
        bool atEnd = false;
        RenderTableCol* column = t->columnElementFor(towardStart ? first : last, &atStart, &atEnd);
        if (column && (towardStart ? atStart : atEnd)) {
            contest.offer(column, side, 3);
            if (RenderTableCol* group = columnGroupOf(column)) {
                const RenderObject* end = towardStart ? group->firstChildRenderer() : group->lastChildRenderer();
                if (end == column)
                    contest.offer(group, side, 2);
            }
        }
    }

    if (atEdge) {
        contest.offer(t, side, 1);
    } else if (t->hasColumnElements()) {
        bool atStart = false;
        bool atEnd = false;
        RenderTableCol* column = t->columnElementFor(towardStart ? first - 1 : last + 1, &atStart, &atEnd);
        if (column && (towardStart ? atEnd : atStart))
            contest.offer(column, facing, 3);
    }
    return contest.result();
}

// The candidates of a top or bottom side at its section's edge: the section's own border, then the
// facing border of the section beyond it and nothing further; at the table's edge the column
// element, its group and the table.
void offerSectionEdge(BorderContest& contest, const RenderTable* t, const RenderTableSection* section,
    const RenderTableSection* beyond, int column, RenderStyle::Side side)
{
    contest.offer(section, side, 4);
    if (beyond) {
        contest.offer(beyond, oppositeOf(side), 4);
        return;
    }
    if (t->hasColumnElements()) {
        RenderTableCol* col = t->columnElementFor(column);
        contest.offer(col, side, 3);
        contest.offer(columnGroupOf(col), side, 2);
    }
    contest.offer(t, side, 1);
}

RenderTableRow* lastRowObjectOf(const RenderTableSection* section)
{
    return section && section->rowCount() > 0 ? section->rowEntry(section->rowCount() - 1).rowObject : nullptr;
}

} // namespace

ResolvedBorder RenderTableCell::resolveTopBorder() const
{
    const CellPlace place = placeOf(this);
    RenderTable* t = place.grids;
    return resolveTopBorderIn(t, place.section, place.row, t ? t->adjacentCellAbove(this) : nullptr);
}

ResolvedBorder RenderTableCell::resolveTopBorderIn(
    RenderTable* t, RenderTableSection* own, RenderTableRow* ownRow, RenderTableCell* above) const
{
    BorderContest contest(borderOf(this, RenderStyle::TopSide));
    if (!t || !own)
        return contest.result();

    contest.offer(above, RenderStyle::BottomSide, 6);
    contest.offer(ownRow, RenderStyle::TopSide, 5);
    if (above) {
        RenderTableSection* aboveSection = above->section();
        const RenderTableRow* rowAbove = aboveSection == own
            ? (m_firstRow > 0 && m_firstRow <= own->rowCount() ? own->rowEntry(m_firstRow - 1).rowObject : nullptr)
            : lastRowObjectOf(aboveSection);
        contest.offer(rowAbove, RenderStyle::BottomSide, 5);
    }
    if (m_firstRow != 0)
        return contest.result();

    offerSectionEdge(contest, t, own, t->sectionBefore(own, false), m_firstColumn, RenderStyle::TopSide);
    return contest.result();
}

ResolvedBorder RenderTableCell::resolveBottomBorder() const
{
    const CellPlace place = placeOf(this);
    RenderTable* t = place.grids;
    return resolveBottomBorderIn(t, place.section, place.row, t ? t->adjacentCellBelow(this) : nullptr);
}

ResolvedBorder RenderTableCell::resolveBottomBorderIn(
    RenderTable* t, RenderTableSection* own, RenderTableRow* ownRow, RenderTableCell* below) const
{
    BorderContest contest(borderOf(this, RenderStyle::BottomSide));
    if (!t || !own)
        return contest.result();

    contest.offer(below, RenderStyle::TopSide, 6);
    contest.offer(ownRow, RenderStyle::BottomSide, 5);
    if (below)
        contest.offer(below->row(), RenderStyle::TopSide, 5);
    if (m_firstRow + m_spannedRows < own->rowCount())
        return contest.result();

    offerSectionEdge(contest, t, own, t->sectionAfter(own, false), m_firstColumn, RenderStyle::BottomSide);
    return contest.result();
}

ResolvedBorder RenderTableCell::resolveLeftBorder(bool rightToLeft) const
{
    const CellPlace place = placeOf(this);
    return resolveInlineSide(
        this, place, inlineNeighbours(this, place.grids, !rightToLeft), RenderStyle::LeftSide, !rightToLeft);
}

ResolvedBorder RenderTableCell::resolveRightBorder(bool rightToLeft) const
{
    const CellPlace place = placeOf(this);
    return resolveInlineSide(
        this, place, inlineNeighbours(this, place.grids, rightToLeft), RenderStyle::RightSide, rightToLeft);
}

void RenderTableCell::resolveCollapsedWidths() const
{
    // The layouts ask for all four sides, so one look at the grids serves them all. Bringing the
    // grids up to date makes any width kept before old; it makes no side resolved after it old.
    const CellPlace place = placeOf(this);
    RenderTable* t = place.grids;
    const bool rtl = place.table && place.table->style() && place.table->style()->rightToLeft();
    const RenderTable::CellNeighbours neighbours
        = t ? t->neighboursOf(this, place.section) : RenderTable::CellNeighbours();
    m_collapsedWidths[CollapsedTop] = collapsedWidth(resolveTopBorderIn(t, place.section, place.row, neighbours.above));
    m_collapsedWidths[CollapsedBottom]
        = collapsedWidth(resolveBottomBorderIn(t, place.section, place.row, neighbours.below));
    m_collapsedWidths[CollapsedLeft]
        = collapsedWidth(resolveInlineSide(this, place, neighbours, RenderStyle::LeftSide, !rtl));
    m_collapsedWidths[CollapsedRight]
        = collapsedWidth(resolveInlineSide(this, place, neighbours, RenderStyle::RightSide, rtl));
    m_collapsedEpoch = s_collapsedBordersEpoch;
    m_collapsedKnown = 0xf;
}

void insertBorderValue(QList<ResolvedBorder>& list, const StyleBorderEdge* edge, int rank)
{
    if (!edge)
        return;
    const ResolvedBorder value {edge, rank};
    for (const ResolvedBorder& entry : list) {
        if (entry.sameValue(value))
            return;
    }
    // Hidden entries take no part in the order, and a hidden value finds no entry stronger than
    // itself, so it goes last.
    int position = list.size();
    for (int i = 0; edge->style() != Edge::Hidden && i < list.size(); ++i) {
        const ResolvedBorder& entry = list.at(i);
        if (entry.edge->style() == Edge::Hidden)
            continue;
        const bool entryStronger
            = edge->style() == Edge::None || (entry.edge->style() != Edge::None && !candidateOutranks(entry, value));
        if (entryStronger) {
            position = i;
            break;
        }
    }
    list.insert(position, value);
}

void RenderTableCell::collectCellBorderStyles(QList<ResolvedBorder>& list)
{
    const RenderTable* t = table();
    const bool rtl = t && t->style() && t->style()->rightToLeft();
    for (const ResolvedBorder& border :
        {resolveLeftBorder(rtl), resolveRightBorder(rtl), resolveTopBorder(), resolveBottomBorder()})
        insertBorderValue(list, border.edge, border.rank);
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
    if (info.phase != PaintPhaseCollapsedBorders || !visible)
        paintContents(info, tx + xPosition(), top + m_alignPadTop, false);
    else
        drawCollapsedSides(info, tx + xPosition(), top, boxWidth(), h);
}

void RenderTableCell::drawCollapsedSides(PaintInfo& info, int x, int y, int width, int height)
{
    const RenderTable* t = table();
    const ResolvedBorder* painting = t ? t->paintingBorder() : nullptr;
    if (!painting || !info.painter || !style())
        return;
    const bool rtl = t->style() && t->style()->rightToLeft();
    struct SideToDraw {
        ResolvedBorder border;
        RenderStyle::Side styleSide;
        BorderSide paintSide;
        int width;
        // The strip [x1, x2) x [y1, y2).
        int x1, y1, x2, y2;
    };
    SideToDraw sides[4] = {{resolveTopBorder(), RenderStyle::TopSide, BorderTop, 0, 0, 0, 0, 0},
        {resolveBottomBorder(), RenderStyle::BottomSide, BorderBottom, 0, 0, 0, 0, 0},
        {resolveLeftBorder(rtl), RenderStyle::LeftSide, BorderLeft, 0, 0, 0, 0, 0},
        {resolveRightBorder(rtl), RenderStyle::RightSide, BorderRight, 0, 0, 0, 0, 0}};
    for (SideToDraw& side : sides)
        side.width = collapsedWidth(side.border);
    SideToDraw& top = sides[0];
    SideToDraw& bottom = sides[1];
    SideToDraw& left = sides[2];
    SideToDraw& right = sides[3];

    // The cell's own border widths are the inner halves; the strips reach out by the other halves.
    const int x1 = x - left.width / 2;
    const int y1 = y - top.width / 2;
    const int x2 = x + width + (right.width + 1) / 2;
    const int y2 = y + height + (bottom.width + 1) / 2;
    top.x1 = bottom.x1 = left.x1 = x1;
    top.x2 = bottom.x2 = right.x2 = x2;
    top.y1 = left.y1 = right.y1 = y1;
    bottom.y2 = left.y2 = right.y2 = y2;
    top.y2 = y1 + top.width;
    bottom.y1 = y2 - bottom.width;
    left.x2 = x1 + left.width;
    right.x1 = x2 - right.width;

    for (const SideToDraw& side : sides) {
        if (side.border.isNull() || !side.border.sameValue(*painting))
            continue;
        const Edge& edge = *side.border.edge;
        int drawStyle = edge.style();
        if (drawStyle == Edge::Inset)
            drawStyle = Edge::Ridge;
        else if (drawStyle == Edge::Outset)
            drawStyle = Edge::Groove;
        if (drawStyle < Edge::Inset || (edge.color.isValid() && edge.color.alpha() == 0))
            continue;
        // A border won by a neighbouring cell is that cell's to draw.
        if (side.border.rank == 6 && edge != style()->border(side.styleSide))
            continue;
        drawBorderSide(info.painter, side.x1, side.y1, side.x2, side.y2, side.paintSide, edge.color, style()->color(),
            drawStyle, 0, 0, false);
    }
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
