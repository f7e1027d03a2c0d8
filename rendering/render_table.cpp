/*
 * Lays out and paints a table and answers questions about its structure: which children act as
 * caption, header, footer and first body, how absolute columns map to effective ones, and which
 * cells adjoin a given cell. The roles and the column list are cached; structural changes mark
 * them dirty, and a refresh rebuilds them from the children before they are relied on again.
 * Layout settles the width first, lets a replaceable column algorithm write the column edges,
 * passes those to the sections, and then stacks captions and sections using the box height as a
 * running position. Sections are walked header first, then bodies, then footer, whatever their
 * order in the tree. Painting does nothing until layout is complete.
 */
#include "rendering/render_table.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "forms/html_form_element_impl.h"
#include "rendering/auto_table_layout.h"
#include "rendering/fixed_table_layout.h"
#include "rendering/render_arena.h"
#include "rendering/render_canvas.h"
#include "rendering/render_table_cell.h"
#include "rendering/render_table_col.h"
#include "rendering/render_table_row.h"
#include "rendering/render_table_section.h"

#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderTable);

namespace {

// An object without a style counts as inline, so the switches on display below send it to their
// default case.
int displayOf(const RenderObject* o)
{
    return o->style() ? o->style()->display() : RenderStyle::Inline;
}

// Accepts null, and goes by the object's real type rather than its display: a child can have a
// row-group display without being a section object, so callers test this result as well as the
// display.
RenderTableSection* asSection(RenderObject* o)
{
    return o && o->isTableSectionObject() ? static_cast<RenderTableSection*>(o) : nullptr;
}

RenderBox* asBox(RenderObject* o)
{
    return o && o->isBoxObject() ? static_cast<RenderBox*>(o) : nullptr;
}

// caption-side values.
constexpr int CaptionBottom = 1;

// Resolves a horizontal margin of the table against the available width: auto 0, another
// unresolvable kind -1.
int marginAgainst(Length margin, int available)
{
    switch (margin.type()) {
    case Auto:
        return 0;
    case Percent:
        // The product is formed in 64 bits because a wide box times a large value can exceed an
        // int. A value of 12800 gives the whole width; 1280 against 500 gives 50.
        return int(qint64(available) * margin.value() / 12800);
    case Fixed:
        return margin.value();
    default:
        return -1;
    }
}

// The clip of one axis of a decoration box against the damage rectangle: start and length.
void clipAxis(int boxStart, int boxLength, int damageStart, int damageLength, int& clipStart, int& clipLength)
{
    // The clip covers the whole overlap but may reach past the damage's end. A box at 10 of length
    // 100 with damage starting at 30 gives start 30 and length 80, up to the box's own end. A box
    // that ends before the damage starts gets length 0.
    clipStart = qMax(boxStart, damageStart);
    if (boxStart < damageStart)
        clipLength = qMax(0, boxStart + boxLength - damageStart);
    else
        clipLength = qMin(damageLength, boxLength);
}

} // namespace

// A misplaced form stays a direct child of the table: addChild puts no anonymous section around
// it, and layout passes over it. The tag is checked before the cast, which is valid for form
// elements alone.
bool isTableFormElement(const RenderObject* object)
{
    if (object->isAnonymous() || object->elementTagId() != DOM::ID_FORM)
        return false;
    return static_cast<const DOM::HTMLFormElementImpl*>(object->node())->isMisplaced();
}

void giveAnonymousTablePartStyle(RenderObject* part, RenderObject* parent, int display)
{
    auto* partStyle = new RenderStyle();
    partStyle->inheritFrom(parent->style());
    partStyle->setDisplay(display);
    // Style code looks at the parent while the style is applied.
    part->setParent(parent);
    part->setStyle(partStyle);
    // The parent link was lent just for setStyle. The caller still has to insert the part through
    // addChild, which must find it unattached.
    part->setParent(nullptr);
}

void paintTableBackdrop(RenderObject* source, PaintInfo& info, int x, int y, int width, int height)
{
    const RenderStyle* s = source->style();
    if (!s || !info.painter)
        return;
    bool hasImage = false;
    for (const StyleBackgroundLayer* layer = &s->backgroundLayers(); layer; layer = layer->next)
        hasImage = hasImage || layer->image;
    // Nothing to draw without a valid colour or at least one layer image, so the clip and the
    // layer list are not worked out.
    if (!s->backgroundColor().isValid() && !hasImage)
        return;
    int clipY = 0;
    int clipHeight = 0;
    clipAxis(y, height, info.damage.top(), info.damage.height(), clipY, clipHeight);
    // The colour goes under the last (bottom-most) layer.
    QVector<const StyleBackgroundLayer*> layers;
    // Prepending reverses the list: layers A, B, C come out as C, B, A, so index 0 is the bottom
    // one and the later ones are painted over it. The list has at least the style's own first
    // layer, so a colour without any image still gets its paint call.
    for (const StyleBackgroundLayer* layer = &s->backgroundLayers(); layer; layer = layer->next)
        layers.prepend(layer);
    for (int i = 0; i < layers.size(); ++i) {
        const QColor colour = i == 0 ? s->backgroundColor() : QColor();
        source->paintOneBackgroundLayer(info.painter, colour, layers.at(i), clipY, clipHeight, x, y, width, height);
    }
}

namespace {

TableLayout* makeLayout(RenderTable* table, bool fixed)
{
    if (fixed)
        return new FixedTableLayout(table);
    return new AutoTableLayout(table);
}

// Shared by all tables. Replacing it affects algorithms created afterwards; a table that already
// has one keeps it until setStyle drops it.
TableLayout::Factory layoutFactory = &makeLayout;

} // namespace

// The caller owns the result; RenderTable::setStyle hands it straight to m_layoutAlgorithm.
TableLayout* TableLayout::create(RenderTable* table, bool fixed)
{
    return layoutFactory(table, fixed);
}

// The width a table needs besides its columns. With separate borders, n columns have n + 1 gaps: 3
// columns, spacing 2, borders of 1 and paddings of 4 give 2 + 8 + 8 = 18. With collapsed borders
// the table's border accessors return 0 and no spacing is added.
int TableLayout::chromeWidth() const
{
    int extra = m_table->borderLeftWidth() + m_table->borderRightWidth();
    if (!m_table->collapsesBorders()) {
        extra += m_table->paddingLeft() + m_table->paddingRight()
            + (m_table->effectiveColumnCount() + 1) * m_table->horizontalSpacing();
    }
    return extra;
}

// Writes one more edge than there are columns, starting from 0 and counting the spacing after each
// column. Widths 50 and 30 with spacing 2 give the edges 0, 52 and 84. Without columns the single
// edge 0 remains, so the list is not left empty.
void TableLayout::writeColumnEdges(const QVector<int>& widths)
{
    const int n = widths.size();
    QVector<int>& edges = m_table->columnEdges();
    edges.resize(n + 1);
    int x = 0;
    for (int i = 0; i < n; ++i) {
        edges[i] = x;
        x += widths.at(i) + m_table->horizontalSpacing();
    }
    edges[n] = n ? x : 0;
}

// Passing null brings back the built-in choice. The previous factory is returned so that a caller
// can reinstate it later.
TableLayout::Factory TableLayout::setFactory(Factory factory)
{
    Factory previous = layoutFactory;
    layoutFactory = factory ? factory : &makeLayout;
    return previous;
}

// The edge list starts with two entries because setStyle writes entry 0 before any section exists.
// Later resizes use the column count plus one, which keeps that entry present.
RenderTable::RenderTable(DOM::NodeImpl* node)
    : RenderBlock(node)
    , m_effectiveColumns(1)
    , m_columnEdges(2, 0)
{
    setFlag(IsInlineLevel, false);
    setChildrenInline(false);
}

RenderTable::~RenderTable() = default;

// Forces the display to one of the two table kinds, so the rest of the class need not handle
// others: Inline and InlineTable become InlineTable, anything else becomes Table. The incoming
// style is altered before the base class receives it.
void RenderTable::setStyle(RenderStyle* newStyle)
{
    const RenderStyle* old = style();
    // Copied out now because the old style may not outlive the base class call; after that call
    // the old pointer is merely compared with null.
    const bool oldFixed = old && old->tableLayoutFixed();
    if (newStyle) {
        const int display = newStyle->display();
        newStyle->setDisplay(display == RenderStyle::Inline || display == RenderStyle::InlineTable
                ? RenderStyle::InlineTable
                : RenderStyle::Table);
        if (!newStyle->flowAroundFloats())
            newStyle->setFlowAroundFloats(true);
    }
    RenderBlock::setStyle(newStyle);
    RenderTableCell::forgetCollapsedBorders();
    const RenderStyle* s = style();
    if (!s)
        return;
    const bool inlineTable = s->display() == RenderStyle::InlineTable;
    // An inline table taken out of the flow is no longer inline level, yet it stays atomic, which
    // lineHeight and baselinePosition test.
    setFlag(IsInlineLevel, inlineTable && !flag(IsOutOfFlowPositioned));
    setFlag(IsAtomicInline, inlineTable);
    setChildrenInline(false);

    // Collapsed borders leave no gaps between cells, so the style's spacing is ignored there.
    // Column edges and chromeWidth read these stored values.
    m_horizontalSpacing = s->borderCollapse() ? 0 : quint16(s->horizontalBorderSpacing());
    m_verticalSpacing = s->borderCollapse() ? 0 : qint16(s->verticalBorderSpacing());
    m_columnEdges[0] = m_horizontalSpacing;

    // A change of table-layout discards the algorithm, and the next step makes a new one. On the
    // first style there is no old style to compare with, and the algorithm is simply created.
    if (m_layoutAlgorithm && old && oldFixed != s->tableLayoutFixed())
        m_layoutAlgorithm.reset();
    // The fixed algorithm also needs a width that is not auto; a fixed table-layout with an auto
    // width gets the automatic algorithm.
    if (!m_layoutAlgorithm)
        m_layoutAlgorithm.reset(TableLayout::create(this, s->tableLayoutFixed() && !s->width().isAuto()));
}

// Walks back from the reference child, so the cost grows with the number of siblings ahead of it.
// An object does not come before itself, and a null reference gives false.
bool RenderTable::comesBefore(const RenderObject* object, const RenderObject* before) const
{
    for (const RenderObject* o = before ? before->previousSibling() : nullptr; o; o = o->previousSibling()) {
        if (o == object)
            return true;
    }
    return false;
}

// Keeps m_firstBodySection the earliest body in tree order. It runs before the section is linked,
// so the position is judged by the insertion point: with bodies B1 and B2, inserting before B1
// takes the role, while inserting before B2 or appending leaves it with B1.
void RenderTable::takeAsBody(RenderTableSection* section, const RenderObject* before)
{
    if (before ? !(m_firstBodySection && comesBefore(m_firstBodySection, before)) : !m_firstBodySection)
        m_firstBodySection = section;
}

// Updates the cached roles for the new child first and links it afterwards; the comparisons with
// the insertion point rely on the tree as it was. Proper table parts and misplaced forms become
// direct children, and everything else is wrapped by addNonTablePart.
void RenderTable::addChild(RenderObject* child, RenderObject* before)
{
    if (!child)
        return;
    // A new child can change which cells adjoin each other, and with that the outcome of border
    // collapsing.
    RenderTableCell::forgetCollapsedBorders();
    RenderTableSection* section = asSection(child);
    bool handled = true;
    switch (displayOf(child)) {
    case RenderStyle::TableHeaderGroup:
    case RenderStyle::TableFooterGroup:
        if (section) {
            RenderTableSection*& slot
                = displayOf(child) == RenderStyle::TableHeaderGroup ? m_headSection : m_footSection;
            // The earliest header or footer group in the tree holds the role. A further one placed
            // after it is treated as a body, the same rule refreshSections applies.
            if (!slot || (before && !comesBefore(slot, before)))
                slot = section;
            else
                takeAsBody(section, before);
        }
        break;
    case RenderStyle::TableRowGroup:
        if (section)
            takeAsBody(section, before);
        break;
    case RenderStyle::TableColumnGroup:
    case RenderStyle::TableColumn:
        // Set here but not cleared when a column element leaves; refreshSections works the bit out
        // afresh.
        m_bits |= ColumnElementsBit;
        break;
    case RenderStyle::TableCaption:
        if (child->isBlockObject() && (before ? !(m_captionBox && comesBefore(m_captionBox, before)) : !m_captionBox))
            m_captionBox = child;
        break;
    default:
        handled = false;
    }
    if (handled || isTableFormElement(child)) {
        RenderContainer::addChild(child, before);
        // A section that arrives with rows was filled against another table's columns.
        if (section && section->rowCount() > 0)
            section->markCellsDirty();
        return;
    }
    addNonTablePart(child, before);
}

// Rows, cells and everything else go into a section: the anonymous one they are inserted into
// or that ends the table, else a new one.
void RenderTable::addNonTablePart(RenderObject* child, RenderObject* before)
{
    if (before) {
        // Climbs through anonymous wrappers towards the table. If the reference is a cell in an
        // anonymous row of an anonymous section, this ends at that section, and the child is
        // inserted there just ahead of the cell.
        RenderObject* o = before;
        while (o->parent() && o->parent() != this && o->parent()->isAnonymous() && !o->isTableSectionObject()
            && displayOf(o) != RenderStyle::TableCaption)
            o = o->parent();
        if (o->isAnonymous() && o->isTableSectionObject()) {
            // When the reference is the anonymous section itself, the child goes to the front of
            // its content, which is the same visual position as just before the section.
            RenderObject* inner = o == before ? static_cast<RenderTableSection*>(o)->firstChild() : before;
            o->addChild(child, inner);
            return;
        }
        // The reference may lie deeper than the table's own children, where it cannot serve as a
        // sibling for the new section. Unless it is a section it is dropped, and the new section
        // is appended.
        if (!before->isTableSectionObject())
            before = nullptr;
    } else if (RenderObject* last = lastChild(); last && last->isAnonymous() && last->isTableSectionObject()) {
        // Loose content that arrives piece by piece gathers in the one trailing anonymous section
        // instead of starting a new one each time.
        last->addChild(child);
        return;
    }
    RenderArena* arena = renderArena();
    DOM::DocumentImpl* doc = document();
    auto* section = arena && doc ? new (arena) RenderTableSection(doc) : nullptr;
    if (!section)
        return;
    // The style must be in place before addChild sees the section. Without a row-group display it
    // would count as inline, be sent back here as a non-table part, and be wrapped again without
    // end.
    giveAnonymousTablePartStyle(section, this, RenderStyle::TableRowGroup);
    addChild(section, before);
    section->addChild(child);
}

// Clears a matching role at once besides marking the table dirty, because some readers, such as
// paint, use m_captionBox without a refresh and would otherwise follow a pointer to a departed
// child. The next refresh gives the role to another child if one qualifies.
RenderObject* RenderTable::detachChildLink(RenderObject* child)
{
    markSectionsDirty();
    if (child == m_captionBox)
        m_captionBox = nullptr;
    if (child == m_headSection)
        m_headSection = nullptr;
    if (child == m_footSection)
        m_footSection = nullptr;
    if (child == m_firstBodySection)
        m_firstBodySection = nullptr;
    return RenderBlock::detachChildLink(child);
}

// Does no rebuilding itself, so a series of changes costs one refresh. The width bounds go stale
// too, and the algorithm drops the cells it gathered since they may no longer belong to the table.
void RenderTable::markSectionsDirty()
{
    RenderTableCell::forgetCollapsedBorders();
    m_bits |= SectionsDirtyBit;
    setFlag(WidthBoundsValid, false);
    if (m_layoutAlgorithm)
        m_layoutAlgorithm->forgetGatheredCells();
}

// Lets const queries bring the cached structure up to date; the cast is needed because the rebuild
// changes members. It costs one test when nothing is dirty.
void RenderTable::refreshIfDirty() const
{
    if (sectionsDirty())
        const_cast<RenderTable*>(this)->refreshSections();
}

// Rebuilds the roles, the column-element bit and the column count from the children in tree order.
// The first header, footer and caption win; a surplus header or footer group can become the first
// body if no body has come before it.
void RenderTable::refreshSections()
{
    m_captionBox = nullptr;
    m_headSection = nullptr;
    m_footSection = nullptr;
    m_firstBodySection = nullptr;
    m_bits &= ~ColumnElementsBit;

    int columns = 0;
    bool anySection = false;
    for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        RenderTableSection* section = asSection(child);
        switch (displayOf(child)) {
        case RenderStyle::TableRowGroup:
            if (section && !m_firstBodySection)
                m_firstBodySection = section;
            break;
        case RenderStyle::TableHeaderGroup:
        case RenderStyle::TableFooterGroup:
            if (section) {
                RenderTableSection*& slot
                    = displayOf(child) == RenderStyle::TableHeaderGroup ? m_headSection : m_footSection;
                if (!slot)
                    slot = section;
                else if (!m_firstBodySection)
                    m_firstBodySection = section;
            }
            break;
        case RenderStyle::TableColumnGroup:
        case RenderStyle::TableColumn:
            m_bits |= ColumnElementsBit;
            break;
        case RenderStyle::TableCaption:
            if (!m_captionBox && child->isBlockObject()) {
                m_captionBox = child;
                // The caption may be newly chosen, so it is laid out again at the next layout.
                child->markNeedsLayout(true);
            }
            break;
        default:
            break;
        }
        if (section) {
            anySection = true;
            if (section->cellsDirty())
                section->rebuildCells();
        }
    }
    // A separate pass, because dividing or appending an effective column updates all sections: the
    // counts are final only when the last dirty section has been rebuilt.
    for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        if (RenderTableSection* section = asSection(child))
            columns = qMax(columns, section->occupiedColumnCount());
    }
    if (!anySection)
        columns = 0;
    // A section without an occupied slot still counts one column, which rows that were grown
    // against no columns at all do not have yet.
    if (columns > m_effectiveColumns.size()) {
        // Must come before the column list is resized, while its size still tells that the rows
        // are too short.
        for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
            if (RenderTableSection* section = asSection(child))
                section->widenRows(columns);
        }
    }
    m_effectiveColumns.resize(columns);
    // The remaining columns keep their spans, so their sums stay valid. Going from 5 columns to 3
    // keeps the first 4 entries, the last of them being the new total.
    if (m_columnStarts.size() > columns + 1)
        m_columnStarts.resize(columns + 1);
    m_columnEdges.resize(columns + 1);
    m_bits &= ~SectionsDirtyBit;
    RenderTableCell::forgetCollapsedBorders();
    markNeedsLayout(true);
}

// Splits an effective column in two so that a cell boundary can fall inside it: a span of 5
// divided with firstSpan 2 becomes 2 and 3. firstSpan must not exceed the old span, since the
// remainder is stored unsigned and would wrap. The list grows before the sections are told, so
// they already see the new column.
void RenderTable::divideColumn(int position, int firstSpan)
{
    if (position < 0 || position >= m_effectiveColumns.size())
        return;
    const int span = m_effectiveColumns.at(position).span;
    m_effectiveColumns[position].span = quint16(firstSpan);
    EffectiveColumn rest;
    rest.span = quint16(span - firstSpan);
    m_effectiveColumns.insert(position + 1, rest);
    RenderTableCell::forgetCollapsedBorders();
    // Sums up to and including this column's start are unaffected. Later entries shift by one
    // place and are worked out again on demand.
    if (m_columnStarts.size() > position + 1)
        m_columnStarts.resize(position + 1);
    for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        if (RenderTableSection* section = asSection(child))
            section->columnDivided(position);
    }
    m_columnEdges.resize(m_effectiveColumns.size() + 1);
    markWidthBoundsStale();
}

// Existing column sums do not depend on what follows them, so unlike divideColumn this leaves
// m_columnStarts alone; absoluteColumnOf extends it when asked.
void RenderTable::appendEffectiveColumn(int span)
{
    EffectiveColumn column;
    column.span = quint16(span);
    m_effectiveColumns.append(column);
    RenderTableCell::forgetCollapsedBorders();
    for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        if (RenderTableSection* section = asSection(child))
            section->columnAppended();
    }
    m_columnEdges.resize(m_effectiveColumns.size() + 1);
    markWidthBoundsStale();
}

// Maps an absolute column to an effective one. Spans 1, 3, 2 have the sums 0, 1, 4, 6: column 4
// gives index 2, and so does column 2, which lies inside the second span, because the first sum to
// reach it is 4. A column past the end gives the column count, so callers must check the result
// against the row's slots.
int RenderTable::effectiveIndexOf(int column) const
{
    if (column <= 0)
        return 0;
    // The sums never fall, so an entry already worked out that is the first to reach the column is
    // what the search would find; in a table whose spans are all one, every entry is.
    if (column < m_columnStarts.size() && m_columnStarts.at(column) >= column && m_columnStarts.at(column - 1) < column)
        return column;
    const int count = m_effectiveColumns.size();
    // Called for its side effect: it fills in all the sums that the binary search needs.
    absoluteColumnOf(count);
    // Spans are never negative, so the sums never fall: the first entry past 0 to reach it.
    const auto found = std::lower_bound(m_columnStarts.constBegin() + 1, m_columnStarts.constEnd(), column);
    return found == m_columnStarts.constEnd() ? count : int(found - m_columnStarts.constBegin());
}

// The reverse mapping, summing spans and extending the cache just as far as requested. With spans
// 1, 3, 2, index 2 gives 4, and index 3 gives the total 6; larger indexes are clamped to 3.
int RenderTable::absoluteColumnOf(int effective) const
{
    effective = qBound(0, effective, m_effectiveColumns.size());
    if (m_columnStarts.isEmpty())
        m_columnStarts.append(0);
    while (m_columnStarts.size() <= effective) {
        const int i = m_columnStarts.size() - 1;
        m_columnStarts.append(m_columnStarts.at(i) + m_effectiveColumns.at(i).span);
    }
    return m_columnStarts.at(effective);
}

// The walk to the root starts at the table itself. It tells the ancestors that a descendant's
// bounds changed, so bounds they derived from this table are not taken as current.
void RenderTable::markWidthBoundsStale()
{
    setFlag(WidthBoundsValid, false);
    for (RenderObject* o = this; o; o = o->parent())
        o->setFlag(DescendantWidthBoundsStale, true);
    markNeedsLayout(true);
}

// The two flags are written only when a column element is found, so callers must initialise them.
// An element that starts at 2 with span 3 covers columns 2 to 4; asking for 4 sets atEnd, as 2 + 3
// - 1 is 4.
RenderTableCol* RenderTable::columnElementFor(int column, bool* atStart, bool* atEnd) const
{
    if (!hasColumnElements())
        return nullptr;
    int first = 0;
    RenderTableCol* col = TableColumnWalk::find(this, column, &first);
    if (col) {
        if (atStart)
            *atStart = first == column;
        if (atEnd)
            *atEnd = first + col->span() - 1 == column;
    }
    return col;
}

// Collapsed borders leave the table no padding. The four accessors answer 0 so that layout,
// chromeWidth and targetHeight need no special case for it.
int RenderTable::paddingTop() const
{
    return collapsesBorders() ? 0 : RenderBlock::paddingTop();
}

int RenderTable::paddingBottom() const
{
    return collapsesBorders() ? 0 : RenderBlock::paddingBottom();
}

int RenderTable::paddingLeft() const
{
    return collapsesBorders() ? 0 : RenderBlock::paddingLeft();
}

int RenderTable::paddingRight() const
{
    return collapsesBorders() ? 0 : RenderBlock::paddingRight();
}

// In the collapsing model the edges are drawn through the sections in paint, and the table
// reserves no border width of its own.
int RenderTable::borderTopWidth() const
{
    return collapsesBorders() ? 0 : RenderBlock::borderTopWidth();
}

int RenderTable::borderBottomWidth() const
{
    return collapsesBorders() ? 0 : RenderBlock::borderBottomWidth();
}

int RenderTable::borderLeftWidth() const
{
    return collapsesBorders() ? 0 : RenderBlock::borderLeftWidth();
}

int RenderTable::borderRightWidth() const
{
    return collapsesBorders() ? 0 : RenderBlock::borderRightWidth();
}

void RenderTable::applyColumnWidthsToCells()
{
    for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        if (RenderTableSection* section = asSection(child))
            section->applyColumnWidths();
    }
}

// Chooses the width, then the margins. With 500 available and margins of 20 in all, an auto table
// takes its maximum of 300, or 480 if its maximum is 800. A percentage is taken of the containing
// block's content width: 6400 of 600 gives 300.
void RenderTable::computeWidth()
{
    if (flag(IsOutOfFlowPositioned))
        resolveOutOfFlowWidth();
    const RenderStyle* s = style();
    RenderObject* cb = containingBlock();
    if (!s || !cb || cb == this)
        return;
    // Both branches below depend on the minimum width, and the auto branch on the maximum too, so
    // stale bounds are renewed first.
    if (!flag(WidthBoundsValid))
        computeMinMaxWidths();
    const int available = cb->isBlockObject() ? static_cast<RenderBlock*>(cb)->availableLineWidth(yPosition())
                                              : cb->innerContentWidth();
    const Length width = s->width();
    int w;
    // A specified width of zero is treated like auto.
    if ((width.isPercent() || width.isFixed()) && width.value() > 0) {
        const int base = cb->innerContentWidth();
        w = width.isPercent() ? int(qint64(base) * width.value() / 12800) : width.value();
        w = adjustWidthForBoxSizing(w);
    } else {
        const int margins = marginAgainst(s->marginLeft(), available) + marginAgainst(s->marginRight(), available);
        w = qMin(qMax(0, available - margins), maximumWidth());
    }
    // Applied last so that the content minimum wins over a narrower specified width and over the
    // available space.
    w = qMax(w, minimumWidth());
    assignWidth(w);
    setMarginLeft(0);
    setMarginRight(0);
    computeHorizontalMargins(s->marginLeft(), s->marginRight(), available);
}

// The refresh comes first because the algorithm works on the effective columns. The caption can
// raise the result, so the bounds are declared valid after it.
void RenderTable::computeMinMaxWidths()
{
    refreshIfDirty();
    if (m_layoutAlgorithm)
        m_layoutAlgorithm->computeMinMaxWidths();
    takeCaptionMinimum();
    setFlag(WidthBoundsValid, true);
}

void RenderTable::takeCaptionMinimum()
{
    if (m_captionBox) {
        if (auto* caption = asBox(m_captionBox)) {
            // The caption's margins are read in the sum below, so its width and margins are worked
            // out beforehand. A caption minimum of 200 with margins of 10 on both sides raises a
            // table minimum of 150 to 220; the maximum is left as it was.
            caption->computeWidth();
            const int captionMin = caption->minimumWidth() + caption->marginLeft() + caption->marginRight();
            if (captionMin > minimumWidth())
                setIntrinsicWidths(captionMin, maximumWidth());
        }
    }
}

// Puts the caption at the current end of the table and grows the table past it, so the moment of
// the call decides between top and bottom. At height 100, a caption 20 high with margins of 5 goes
// to y 105 and the table becomes 130 high.
void RenderTable::placeCaption()
{
    auto* caption = asBox(m_captionBox);
    if (!caption)
        return;
    caption->setPosition(caption->marginLeft(), boxHeight() + caption->marginTop());
    assignHeight(boxHeight() + caption->boxHeight() + caption->marginTop() + caption->marginBottom());
}

void RenderTable::collectSectionsInOrder(QVector<RenderTableSection*>& sections) const
{
    for (TableSectionCursor cursor(this, false); cursor.section(); cursor.advance())
        sections.append(cursor.section());
}

void RenderTable::layoutSections(int& sectionSum)
{
    // The caption is laid out here along with the sections, which placeCaption relies on for its
    // height. The sum counts section heights alone, with no extra height handed out yet.
    for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        if (child->needsLayout() && !isTableFormElement(child))
            child->layout();
        if (RenderTableSection* section = asSection(child)) {
            section->computeRowEdges();
            sectionSum += section->positionRows(0);
        }
    }
}

// The height the style asks of the rows, less the borders and paddings around them.
int RenderTable::targetHeight(int contentTop, int bottomSpace, int sectionSum)
{
    // An out-of-flow table needs its natural height set before computeHeight, and the result is
    // read back from the box. In the flow that outcome is discarded and the height put back to
    // contentTop, where stacking continues. A fixed height of 300 with borders of 1 and paddings
    // of 4 gives 290; an auto height gives zero or less when those are not negative, so no section
    // is stretched.
    if (flag(IsOutOfFlowPositioned))
        assignHeight(contentTop + sectionSum + bottomSpace);
    computeHeight();
    if (flag(IsOutOfFlowPositioned))
        return boxHeight() - bottomSpace - borderTopWidth() - paddingTop();
    assignHeight(contentTop);
    const Length h = style()->height();
    int specified = 0;
    if (h.isPercent())
        specified = resolveHeightAgainstContainer(h);
    else if (h.isFixed())
        specified = h.value();
    return specified - bottomSpace - borderTopWidth() - paddingTop();
}

// The box height starts at 0 and serves as the running vertical position, so the order of the
// steps fixes the geometry: top caption, border and padding, sections, bottom space, bottom
// caption.
void RenderTable::layout()
{
    if (flag(PreLayoutRepaintPending)) {
        repaintBeforeLayout();
        setFlag(PreLayoutRepaintPending, false);
    }
    // When positioned children are the sole reason for layout, the table's own geometry still
    // holds, and the rest can be skipped.
    if ((flags() & anyLayoutPending) == PositionedChildLayoutPending) {
        layoutOutOfFlowObjects(false);
        markNeedsLayout(false);
        return;
    }
    const RenderStyle* s = style();
    if (!s) {
        markNeedsLayout(false);
        return;
    }
    refreshIfDirty();

    assignHeight(0);
    setCollapsedMargins(marginTop(), marginBottom());

    const int oldWidth = boxWidth();
    computeWidth();
    setExtentRight(boxWidth());
    setExtentLeft(0);
    // Its available width follows the table's, so a new width means a new caption layout; so does
    // a percentage height.
    if (m_captionBox
        && (oldWidth != boxWidth() || (m_captionBox->style() && m_captionBox->style()->height().isPercent())))
        m_captionBox->markChildNeedsLayout(true);

    // The algorithm needs the width set above and produces the column edges that
    // applyColumnWidthsToCells passes on. Cells must have those widths before the sections measure
    // their rows.
    if (m_layoutAlgorithm)
        m_layoutAlgorithm->layout();
    applyColumnWidthsToCells();

    int sectionSum = 0;
    layoutSections(sectionSum);

    if (m_captionBox && m_captionBox->style() && m_captionBox->style()->captionSide() != CaptionBottom)
        placeCaption();

    // A top caption is already included in the box height, which leaves it outside the table's
    // border.
    const int contentTop = boxHeight() + borderTopWidth() + paddingTop();
    assignHeight(contentTop);
    const int bottomSpace = borderBottomWidth() + paddingBottom();

    const int target = targetHeight(contentTop, bottomSpace, sectionSum);
    if (sectionSum < target) {
        // Laying out the children may have marked the structure dirty, and the first body is
        // needed next.
        refreshIfDirty();
        if (m_firstBodySection) {
            m_firstBodySection->computeRowEdges();
            // The whole surplus goes to the first body: a target of 290 with sections of 200 in
            // total gives it 90 more to spread over its rows.
            m_firstBodySection->positionRows(target - sectionSum);
        } else if (!s->quirksDocument()) {
            assignHeight(boxHeight() + target);
        }
    }

    const int x = borderLeftWidth() + paddingLeft();
    refreshIfDirty();
    for (TableSectionCursor cursor(this, false); cursor.section(); cursor.advance()) {
        RenderTableSection* section = cursor.section();
        section->setPosition(x, boxHeight());
        assignHeight(boxHeight() + section->boxHeight());
        // A clipping section adds no more than its own box to the table's overflow. Otherwise the
        // extent named width is a right-hand limit: with a left extent of -5 and a right one of
        // 120, the width is 125, and the table's extent reaches x + 120.
        const bool clips = section->clipsOverflow();
        const int left = clips ? 0 : section->overflowExtentLeft();
        setExtentLeft(qMin(overflowExtentLeft(), x + left));
        const int width = clips ? section->boxWidth() : section->overflowExtentWidth() - section->overflowExtentLeft();
        setExtentRight(qMax(overflowExtentWidth(), x + left + width));
        if (sectionsDirty()) {
            // The cursor stands on a section that stays; the refreshed order continues after it.
            refreshSections();
        }
    }
    assignHeight(boxHeight() + bottomSpace);

    // Placed after the bottom border and padding have been added, so it sits below them.
    if (m_captionBox && m_captionBox->style() && m_captionBox->style()->captionSide() == CaptionBottom)
        placeCaption();

    RenderCanvas* root = rootObject();
    // Page breaks depend on where things stand, which is settled only now, so the children are
    // laid out a second time. The heights are recorded beforehand in cursor order so that the
    // growth of each section can be measured.
    if (root && root->isPrinting()) {
        QVarLengthArray<int, 4> heightsBefore;
        for (TableSectionCursor cursor(this, false); cursor.section(); cursor.advance())
            heightsBefore.append(cursor.section()->boxHeight());
        for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
            if (isTableFormElement(child))
                continue;
            child->markNeedsLayout(true);
            child->layout();
            if (child->hasPushedContent())
                setFlag(HasPushedContent, true);
            if (child->hasUnresolvedPageBreak())
                setFlag(HasUnresolvedPageBreak, true);
        }
        // Rows moved to the next page make their section taller: the sections after it, a bottom
        // caption and the table's own height follow, or what comes after the table would cover
        // the moved rows.
        int grown = 0;
        int index = 0;
        for (TableSectionCursor cursor(this, false); cursor.section() && index < heightsBefore.size();
             cursor.advance(), ++index) {
            RenderTableSection* section = cursor.section();
            // A section moves by the growth of those before it, and its own growth counts only for
            // those after. If the first of three grows by 30 and the second by 10, they move by 0,
            // 30 and 40.
            if (grown)
                section->setPosition(section->xPosition(), section->yPosition() + grown);
            grown += section->boxHeight() - heightsBefore.at(index);
        }
        if (grown != 0) {
            if (m_captionBox && m_captionBox->style() && m_captionBox->style()->captionSide() == CaptionBottom)
                m_captionBox->setPosition(m_captionBox->xPosition(), m_captionBox->yPosition() + grown);
            assignHeight(boxHeight() + grown);
        }
    }

    layoutOutOfFlowObjects(false);
    setExtentBottom(boxHeight());
    // Cleared at the end because steps above, refreshSections among them, mark the table as
    // needing layout while it is being laid out.
    markNeedsLayout(false);
    // What the blocks above ask of the table's children, known now: a long table's sections
    // would otherwise ask every cell each time one of them lays its children out.
    ChildReach reach;
    for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        if (contributesToExtents(child))
            reach.add(child);
    }
    recordChildReach(reach);
}

// An inline table fills its line like a single tall glyph, so its whole margin box counts as the
// line height.
int RenderTable::lineHeight(bool firstLine) const
{
    if (flag(IsAtomicInline))
        return qint16(boxHeight() + marginTop() + marginBottom());
    return RenderBlock::lineHeight(firstLine);
}

int RenderTable::baselinePosition(bool firstLine) const
{
    if (!flag(IsAtomicInline) || needsLayout())
        return RenderBlock::baselinePosition(firstLine);
    // An inline table made by a table element stands with the bottom of its margin box on the
    // baseline. Other inline tables align by the first row of the first body: a row baseline of 12
    // in a section at y 20 with a top margin of 5 gives 37.
    if (!isAnonymous() && elementTagId() == DOM::ID_TABLE)
        return boxHeight() + marginTop() + marginBottom();
    refreshIfDirty();
    if (!m_firstBodySection || m_firstBodySection->rowCount() == 0)
        return 0;
    return m_firstBodySection->rowEntry(0).baseline + m_firstBodySection->yPosition() + marginTop();
}

QList<QRectF> RenderTable::clientRectList() const
{
    auto* caption = asBox(m_captionBox);
    if (!caption)
        return RenderBlock::clientRectList();
    int x = 0;
    int y = 0;
    if (!locateInDocument(x, y))
        return {};
    const int ch = caption->boxHeight();
    return {viewportRect(QRectF(x, y + ch, boxWidth(), boxHeight() - ch)),
        viewportRect(QRectF(x, y, caption->boxWidth(), ch))};
}

// Answers in visual order, not tree order. With the children footer, B1, B2, header, the section
// before the footer is B2 and the one before B1 is the header. The search from the footer starts
// at the last child, since the footer may stand anywhere.
RenderTableSection* RenderTable::sectionBefore(const RenderTableSection* section, bool skipEmpty) const
{
    refreshIfDirty();
    if (!section || section == m_headSection)
        return nullptr;
    RenderObject* o = section == m_footSection ? lastChild() : section->previousSibling();
    for (; o; o = o->previousSibling()) {
        RenderTableSection* candidate = asSection(o);
        if (candidate && candidate != m_headSection && candidate != m_footSection
            && (!skipEmpty || candidate->rowCount() > 0))
            return candidate;
    }
    if (!m_headSection || (skipEmpty && m_headSection->rowCount() == 0))
        return nullptr;
    return m_headSection;
}

// The counterpart of sectionBefore: bodies are searched from the header's side, and the footer is
// the answer when no body is left.
RenderTableSection* RenderTable::sectionAfter(const RenderTableSection* section, bool skipEmpty) const
{
    refreshIfDirty();
    if (!section || section == m_footSection)
        return nullptr;
    RenderObject* o = section == m_headSection ? firstChild() : section->nextSibling();
    for (; o; o = o->nextSibling()) {
        RenderTableSection* candidate = asSection(o);
        if (candidate && candidate != m_headSection && candidate != m_footSection
            && (!skipEmpty || candidate->rowCount() > 0))
            return candidate;
    }
    if (!m_footSection || (skipEmpty && m_footSection->rowCount() == 0))
        return nullptr;
    return m_footSection;
}

// The cell holding the slot at an effective column of a row, moving left over covered rowSlots; a
// covered slot at column 0 or an empty slot gives none.
RenderTableCell* RenderTable::cellInRow(const RenderTableSection* section, int row, int column) const
{
    if (!section || row < 0 || row >= section->rowCount())
        return nullptr;
    const QVector<TableSlot>& rowSlots = section->rowEntry(row).cellSlots;
    if (column < 0 || column >= rowSlots.size())
        return nullptr;
    // In a row holding A, two covered slots and B, asking for column 2 gives A.
    while (column > 0 && rowSlots.at(column).isCovered())
        --column;
    return rowSlots.at(column).cell();
}

// The refresh must precede the column mapping, since the cell's effective index depends on the
// current column list. A null cell or one without a section has no neighbour.
RenderTableCell* RenderTable::adjacentCellAbove(const RenderTableCell* cell) const
{
    refreshIfDirty();
    RenderTableSection* section = cell ? cell->section() : nullptr;
    return section ? cellAbove(section, cell, effectiveIndexOf(cell->firstColumn())) : nullptr;
}

RenderTableCell* RenderTable::adjacentCellBelow(const RenderTableCell* cell) const
{
    refreshIfDirty();
    RenderTableSection* section = cell ? cell->section() : nullptr;
    return section ? cellBelow(section, cell, effectiveIndexOf(cell->firstColumn())) : nullptr;
}

RenderTableCell* RenderTable::adjacentCellBefore(const RenderTableCell* cell) const
{
    refreshIfDirty();
    RenderTableSection* section = cell ? cell->section() : nullptr;
    return section ? cellBefore(section, cell, effectiveIndexOf(cell->firstColumn())) : nullptr;
}

RenderTableCell* RenderTable::adjacentCellAfter(const RenderTableCell* cell) const
{
    refreshIfDirty();
    RenderTableSection* section = cell ? cell->section() : nullptr;
    // Looks up the column just past the span: a cell at column 1 spanning 2 asks for column 3.
    return section ? cellAfter(section, cell, effectiveIndexOf(cell->firstColumn() + cell->spannedColumns())) : nullptr;
}

RenderTable::CellNeighbours RenderTable::neighboursOf(const RenderTableCell* cell) const
{
    return neighboursOf(cell, cell ? cell->section() : nullptr);
}

// Finds all four neighbours with one refresh and two column mappings, and reports endColumn along
// with them. The cell may be null only if the section is null too, because that test comes before
// the cell is used.
RenderTable::CellNeighbours RenderTable::neighboursOf(
    const RenderTableCell* cell, const RenderTableSection* section) const
{
    CellNeighbours found;
    refreshIfDirty();
    if (!section)
        return found;
    const int column = effectiveIndexOf(cell->firstColumn());
    found.endColumn = effectiveIndexOf(cell->firstColumn() + cell->spannedColumns());
    found.above = cellAbove(section, cell, column);
    found.below = cellBelow(section, cell, column);
    found.before = cellBefore(section, cell, column);
    found.after = cellAfter(section, cell, found.endColumn);
    return found;
}

RenderTableCell* RenderTable::cellAbove(
    const RenderTableSection* section, const RenderTableCell* cell, int column) const
{
    if (cell->firstRow() > 0)
        return cellInRow(section, cell->firstRow() - 1, column);
    // Row 0 continues into the last row of the section visually above. Empty sections are skipped,
    // so the row index there cannot be -1.
    RenderTableSection* before = sectionBefore(section, true);
    return before ? cellInRow(before, before->rowCount() - 1, column) : nullptr;
}

RenderTableCell* RenderTable::cellBelow(
    const RenderTableSection* section, const RenderTableCell* cell, int column) const
{
    // The first row past the cell's span: a cell in row 1 spanning 2 rows looks at row 3, or at
    // the first row of the next section that has rows.
    const int below = cell->firstRow() + cell->spannedRows();
    if (below < section->rowCount())
        return cellInRow(section, below, column);
    RenderTableSection* after = sectionAfter(section, true);
    return after ? cellInRow(after, 0, column) : nullptr;
}

RenderTableCell* RenderTable::cellBefore(
    const RenderTableSection* section, const RenderTableCell* cell, int column) const
{
    if (cell->firstColumn() < 1 || cell->firstRow() < 0 || cell->firstRow() >= section->rowCount())
        return nullptr;
    const QVector<TableSlot>& rowSlots = section->rowEntry(cell->firstRow()).cellSlots;
    // The row may hold fewer slots than the table has columns, hence the clamp. A row with no
    // slots gives -1, which the final test turns into null.
    column = qMin(column - 1, rowSlots.size() - 1);
    while (column > 0 && rowSlots.at(column).isCovered())
        --column;
    return column >= 0 ? rowSlots.at(column).cell() : nullptr;
}

RenderTableCell* RenderTable::cellAfter(
    const RenderTableSection* section, const RenderTableCell* cell, int endColumn) const
{
    if (cell->firstRow() < 0 || cell->firstRow() >= section->rowCount())
        return nullptr;
    const QVector<TableSlot>& rowSlots = section->rowEntry(cell->firstRow()).cellSlots;
    if (endColumn >= rowSlots.size())
        return nullptr;
    // No step to the left here: from a covered slot that walk could lead back to the cell itself.
    return rowSlots.at(endColumn).cell();
}

void RenderTable::paint(PaintInfo& info, int tx, int ty)
{
    if (needsLayout())
        return;
    tx += xPosition();
    ty += yPosition();
    const int phase = info.phase;
    // Skips a table that lies outside the damaged area, allowing for outlines drawn beyond the
    // box. Positioned tables are not subjected to this test.
    if (!flag(IsOutOfFlowPositioned) && !flag(IsRelativelyPositioned)) {
        const int widen = 2 * outlineExtentForPhase(phase);
        const QRect& r = info.damage;
        if (ty > r.bottom() + 1 + widen || ty + boxHeight() < r.top() - widen || tx > r.right() + 1 + widen
            || tx + boxWidth() < r.left() - widen)
            return;
    }
    const bool visible = style() && style()->visibility() == RenderStyle::Visible;
    if (phase == PaintPhaseOutline && style())
        paintOutline(info.painter, tx, ty, boxWidth(), boxHeight(), style());
    if ((phase == PaintPhaseBackground || phase == PaintPhaseChildBackground) && flag(PaintsDecorations) && visible)
        paintDecorations(info, tx, ty);
    if (phase != PaintPhaseBackground) {
        // The paint info belongs to the caller and its phase is altered for the children, so the
        // original value is put back at the end.
        if (phase == PaintPhaseForegroundEntry)
            info.phase = PaintPhaseChildBackground;
        for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
            // Other direct children, such as column elements and misplaced forms, are not painted.
            if (child->isTableSectionObject() || child == m_captionBox)
                child->paint(info, tx, ty);
        }
    }
    // Tests the phase as it now stands, which the step above may have changed, and not the phase
    // the call came in with.
    if (collapsesBorders() && info.phase < PaintPhaseForegroundEntry && visible) {
        info.phase = PaintPhaseCollapsedBorders;
        QList<ResolvedBorder> styles;
        collectCellBorderStyles(styles);
        // All sections are painted once for each collected border, with m_paintingBorder telling
        // which one is being drawn. Borders later in the list therefore go over earlier ones.
        for (const ResolvedBorder& border : styles) {
            m_paintingBorder = &border;
            for (RenderObject* child = firstChild(); child; child = child->nextSibling()) {
                if (child->isTableSectionObject())
                    child->paint(info, tx, ty);
            }
        }
        // The pointer refers to an element of the local list and must not outlive it.
        m_paintingBorder = nullptr;
    }
    info.phase = phase;
}

// Keeps the caption outside the background and border by removing the same space that placeCaption
// added. In a box 130 high, a caption of 20 with margins of 5 leaves 100, and a top caption also
// moves the start down by 30.
void RenderTable::paintDecorations(PaintInfo& info, int tx, int ty)
{
    int y = ty;
    int height = boxHeight();
    if (auto* caption = asBox(m_captionBox)) {
        const int captionSpace = caption->boxHeight() + caption->marginTop() + caption->marginBottom();
        height -= captionSpace;
        if (caption->style() && caption->style()->captionSide() != CaptionBottom)
            y += captionSpace;
    }
    paintTableBackdrop(this, info, tx, y, boxWidth(), height);
    // With collapsed borders the separate pass in paint draws the edges, so the table adds no
    // frame of its own.
    if (collapsesBorders() || !info.painter)
        return;
    if (hasVisibleBorder(style()))
        paintBorder(info.painter, tx, y, boxWidth(), height, style());
}

// Begins at the header, else the first body, else the footer, or the reverse from the end. Bodies
// are recognised as sections that hold neither role, so a surplus header group is visited among
// them.
TableSectionCursor::TableSectionCursor(const RenderTable* table, bool fromEnd)
    : m_table(table)
{
    auto middle = [table](bool last) -> RenderTableSection* {
        for (RenderObject* o = last ? table->lastChild() : table->firstChild(); o;
             o = last ? o->previousSibling() : o->nextSibling()) {
            RenderTableSection* s = asSection(o);
            if (s && s != table->headSection() && s != table->footSection())
                return s;
        }
        return nullptr;
    };
    if (!fromEnd) {
        m_section = table->headSection();
        if (!m_section)
            m_section = middle(false);
        if (!m_section)
            m_section = table->footSection();
    } else {
        m_section = table->footSection();
        if (!m_section)
            m_section = middle(true);
        if (!m_section)
            m_section = table->headSection();
    }
}

// The footer ends the walk even if more siblings follow it in the tree. The roles are read from
// the table at every step, not copied, which lets layout refresh the sections in the middle of a
// walk.
void TableSectionCursor::advance()
{
    if (!m_section)
        return;
    if (m_section == m_table->footSection()) {
        m_section = nullptr;
        return;
    }
    // The header may stand anywhere among the children, so the search for the first body starts
    // from the first child and not from the header's sibling.
    RenderObject* o = m_section == m_table->headSection() ? m_table->firstChild() : m_section->nextSibling();
    for (; o; o = o->nextSibling()) {
        RenderTableSection* s = asSection(o);
        if (s && s != m_table->headSection() && s != m_table->footSection()) {
            m_section = s;
            return;
        }
    }
    m_section = m_table->footSection();
}

// The mirror image of advance: from the footer it searches back from the last child, and the
// header ends the walk. A cursor that has run off either end stays there.
void TableSectionCursor::retreat()
{
    if (!m_section)
        return;
    if (m_section == m_table->headSection()) {
        m_section = nullptr;
        return;
    }
    RenderObject* o = m_section == m_table->footSection() ? m_table->lastChild() : m_section->previousSibling();
    for (; o; o = o->previousSibling()) {
        RenderTableSection* s = asSection(o);
        if (s && s != m_table->headSection() && s != m_table->footSection()) {
            m_section = s;
            return;
        }
    }
    m_section = m_table->headSection();
}

} // namespace orvel
