#include "rendering/render_table.h"

#include "core/document_impl.h"
#include "rendering/render_arena.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderTable);
ORVEL_ARENA_CLASS_FITS(RenderTableSection);
ORVEL_ARENA_CLASS_FITS(RenderTableRow);
ORVEL_ARENA_CLASS_FITS(RenderTableCol);
ORVEL_ARENA_CLASS_FITS(RenderTableCell);

namespace {

int displayOf(const RenderObject* o)
{
    return o->style() ? o->style()->display() : RenderStyle::Inline;
}

// An anonymous table part of the given display under parent, styled from it; null when the arena
// is exhausted.
template <class Part> Part* makeAnonymousPart(RenderObject* parent, int display)
{
    RenderArena* arena = parent->renderArena();
    DOM::DocumentImpl* doc = parent->document();
    Part* part = arena && doc ? new (arena) Part(doc) : nullptr;
    if (!part)
        return nullptr;
    auto* style = new RenderStyle();
    style->inheritFrom(parent->style());
    style->setDisplay(display);
    part->setParent(parent);
    part->setStyle(style);
    part->setParent(nullptr);
    return part;
}

// Adds child to the anonymous part just before the insertion point, or to a new one.
template <class Part>
void addToAnonymousPart(RenderContainer* parent, RenderObject* child, RenderObject* before, int display,
    bool (RenderObject::*isPart)() const)
{
    RenderObject* previous = before ? before->previousSibling() : parent->lastChild();
    if (previous && previous->isAnonymous() && (previous->*isPart)()) {
        previous->addChild(child);
        return;
    }
    Part* part = makeAnonymousPart<Part>(parent, display);
    if (!part)
        return;
    parent->RenderContainer::addChild(part, before);
    part->addChild(child);
}

} // namespace

RenderTable::RenderTable(DOM::NodeImpl* node)
    : RenderBlock(node)
{
    setFlag(IsInlineLevel, false);
    setChildrenInline(false);
}

void RenderTable::addChild(RenderObject* child, RenderObject* before)
{
    if (!child)
        return;
    switch (displayOf(child)) {
    case RenderStyle::TableCaption:
    case RenderStyle::TableColumnGroup:
    case RenderStyle::TableColumn:
    case RenderStyle::TableRowGroup:
    case RenderStyle::TableHeaderGroup:
    case RenderStyle::TableFooterGroup:
        RenderContainer::addChild(child, before);
        return;
    default:
        // FIXME: a form inside a table goes in directly once the form-in-table mark is read here.
        addToAnonymousPart<RenderTableSection>(
            this, child, before, RenderStyle::TableRowGroup, &RenderObject::isTableSectionObject);
    }
}

RenderTableSection::RenderTableSection(DOM::NodeImpl* node)
    : RenderBox(node)
{
    setFlag(IsInlineLevel, false);
}

void RenderTableSection::addChild(RenderObject* child, RenderObject* before)
{
    if (!child)
        return;
    if (displayOf(child) == RenderStyle::TableRow) {
        RenderContainer::addChild(child, before);
        return;
    }
    addToAnonymousPart<RenderTableRow>(this, child, before, RenderStyle::TableRow, &RenderObject::isTableRowObject);
}

RenderTableRow::RenderTableRow(DOM::NodeImpl* node)
    : RenderBox(node)
{
    setFlag(IsInlineLevel, false);
}

void RenderTableRow::addChild(RenderObject* child, RenderObject* before)
{
    if (!child)
        return;
    if (displayOf(child) == RenderStyle::TableCell) {
        RenderContainer::addChild(child, before);
        return;
    }
    // A non-cell goes into an anonymous cell; a new one is made rather than handing the child back
    // to this row, which would recurse for ever.
    addToAnonymousPart<RenderTableCell>(this, child, before, RenderStyle::TableCell, &RenderObject::isTableCellObject);
}

RenderTableCol::RenderTableCol(DOM::NodeImpl* node)
    : RenderBox(node)
{
    setFlag(IsInlineLevel, false);
}

bool RenderTableCol::acceptsChildren() const
{
    return style() && style()->display() == RenderStyle::TableColumnGroup;
}

RenderTableCell::RenderTableCell(DOM::NodeImpl* node)
    : RenderBlock(node)
{
    setFlag(IsInlineLevel, false);
}

void RenderTableCell::setStyle(RenderStyle* newStyle)
{
    RenderBlock::setStyle(newStyle);
    setFlag(IsInlineLevel, false);
    setFlag(IsFloatingBox, false);
}

} // namespace orvel
