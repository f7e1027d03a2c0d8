#include "rendering/render_object.h"
#include "rendering/render_unlink.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/node_impl.h"
#include "loader/cached_image.h"
#include "part/orvel_part.h"
#include "rendering/border_painting.h"
#include "rendering/render_arena.h"
#include "rendering/render_block.h"
#include "rendering/render_canvas.h"
#include "rendering/render_inline.h"
#include "rendering/render_layer.h"
#include "rendering/render_list_item.h"
#include "rendering/render_table.h"
#include "rendering/render_table_cell.h"
#include "rendering/render_table_col.h"
#include "rendering/render_table_row.h"
#include "rendering/render_table_section.h"
#include "rendering/render_text.h"
#include "rendering/render_widget.h"
#include "view/orvel_view.h"

#include <QFont>
#include <QFontMetrics>
#include <QVarLengthArray>
#include <QWidget>

#include <climits>
#include <cstdlib>
#include <optional>

namespace orvel {

namespace {

// Line heights, baselines and vertical-align shifts are kept in 16 bits; a larger value (a
// line-height of 200000) stops at the range's end instead of wrapping to a small or negative one.
qint16 saturate16(int value)
{
    return qint16(qBound(-32768, value, 32767));
}

QFont fontOfStyle(const RenderStyle* style)
{
    return style->fontData().qfont();
}

bool hasFixedBackgroundImage(const RenderStyle* style)
{
    for (const StyleBackgroundLayer* layer = &style->backgroundLayers(); layer; layer = layer->next) {
        if (layer->image && layer->attachment() == 1)
            return true;
    }
    return false;
}

bool usesImage(const RenderStyle* style, const CachedImage* image)
{
    if (!style)
        return false;
    for (const StyleBackgroundLayer* layer = &style->backgroundLayers(); layer; layer = layer->next) {
        if (layer->image == image)
            return true;
    }
    return false;
}

int outlineSize(const RenderStyle* style)
{
    const StyleBorderEdge& outline = style->outline();
    if (outline.style() <= StyleBorderEdge::Hidden)
        return 0;
    return outline.storedWidth();
}

int resolvePadding(const RenderObject* object, Length padding)
{
    switch (padding.type()) {
    case Fixed:
        return padding.value();
    case Percent: {
        const RenderObject* cb = object->containingBlock();
        const int base = cb && cb != object ? cb->innerContentWidth() : 0;
        return int(qint64(base) * padding.value() / 12800);
    }
    default:
        return 0;
    }
}

// The table of a cell, through its row and section.
RenderObject* tableOfCell(const RenderObject* cell)
{
    RenderObject* row = cell->parent();
    RenderObject* section = row ? row->parent() : nullptr;
    return section ? section->parent() : nullptr;
}

} // namespace

QFont styleFont(const RenderStyle* style)
{
    return fontOfStyle(style);
}

RenderObject::RenderObject(DOM::NodeImpl* node)
    : m_node(node)
{
    setFlag(IsInlineLevel, true);
    // A document is its own document (see document() below): no virtual question tells it from the nodes in it.
    DOM::DocumentImpl* doc = node ? node->document() : nullptr;
    if (doc && static_cast<DOM::NodeImpl*>(doc) == node)
        setFlag(IsAnonymousObject, true);
    else if (doc && doc->documentElement() == node)
        setFlag(IsRootObject, true);
}

RenderObject::~RenderObject()
{
    if (m_style) {
        for (const StyleBackgroundLayer* layer = &m_style->backgroundLayers(); layer; layer = layer->next) {
            if (layer->image)
                layer->image->removeClient(this);
        }
        m_style->deref();
    }
}

void* RenderObject::operator new(std::size_t size, RenderArena* arena)
{
    return arena ? arena->allocate(size) : nullptr;
}

void RenderObject::operator delete(void* pointer, std::size_t size)
{
    *static_cast<std::size_t*>(pointer) = size;
}

void RenderObject::operator delete(void*, RenderArena*) { }

void RenderObject::arenaDelete(RenderObject* object, RenderArena* arena)
{
    if (!object)
        return;
    // The deleting destructor runs through the complete object, whose block starts where the
    // most derived object does.
    void* block = dynamic_cast<void*>(object);
    delete object;
    if (arena)
        arena->free(*static_cast<std::size_t*>(block), block);
}

RenderObject* RenderObject::createForStyle(DOM::NodeImpl* element, RenderStyle* style)
{
    if (!element || !style || style->isDisplayNone())
        return nullptr;
    DOM::DocumentImpl* doc = element->document();
    RenderArena* arena = doc ? doc->renderArena() : nullptr;
    if (!arena)
        return nullptr;
    switch (style->display()) {
    case RenderStyle::Inline:
        return new (arena) RenderInline(element);
    case RenderStyle::Block:
    case RenderStyle::RunIn:
    case RenderStyle::Compact:
    case RenderStyle::InlineBlock:
    case RenderStyle::TableCaption:
        return new (arena) RenderBlock(element);
    case RenderStyle::ListItem:
        return new (arena) RenderListItem(element);
    case RenderStyle::Table:
    case RenderStyle::InlineTable:
        style->setFlowAroundFloats(true);
        return new (arena) RenderTable(element);
    case RenderStyle::TableRowGroup:
    case RenderStyle::TableHeaderGroup:
    case RenderStyle::TableFooterGroup:
        return new (arena) RenderTableSection(element);
    case RenderStyle::TableRow:
        return new (arena) RenderTableRow(element);
    case RenderStyle::TableColumnGroup:
    case RenderStyle::TableColumn:
        return new (arena) RenderTableCol(element);
    case RenderStyle::TableCell:
        return new (arena) RenderTableCell(element);
    default:
        return nullptr;
    }
}

void RenderObject::cleanup()
{
    releaseBorderTileCache();
}

// Tree and document access.

DOM::DocumentImpl* RenderObject::document() const
{
    // A document is its own document from its constructor to its destructor, which outlive every
    // object of its render tree: the anonymous objects and the root that stand for it need no
    // virtual test to find it.
    return m_node ? m_node->document() : nullptr;
}

bool RenderObject::documentLetGoOfTree() const
{
    const DOM::DocumentImpl* doc = document();
    return doc && !doc->renderer();
}

RenderArena* RenderObject::renderArena() const
{
    DOM::DocumentImpl* doc = document();
    return doc ? doc->renderArena() : nullptr;
}

RenderCanvas* RenderObject::rootObject() const
{
    DOM::DocumentImpl* doc = document();
    RenderObject* root = doc ? doc->renderer() : nullptr;
    return root && root->isCanvasObject() ? static_cast<RenderCanvas*>(root) : nullptr;
}

RenderObject* RenderObject::nextInTreeOrder() const
{
    if (RenderObject* child = firstChildRenderer())
        return child;
    for (const RenderObject* o = this; o; o = o->parent()) {
        if (o->nextSibling())
            return o->nextSibling();
    }
    return nullptr;
}

RenderObject* RenderObject::previousInTreeOrder() const
{
    if (!previousSibling())
        return parent();
    return previousSibling()->deepestLastChild();
}

RenderObject* RenderObject::deepestFirstChild() const
{
    const RenderObject* o = this;
    while (o->firstChildRenderer())
        o = o->firstChildRenderer();
    return const_cast<RenderObject*>(o);
}

RenderObject* RenderObject::deepestLastChild() const
{
    const RenderObject* o = this;
    while (o->lastChildRenderer())
        o = o->lastChildRenderer();
    return const_cast<RenderObject*>(o);
}

quint16 RenderObject::elementTagId() const
{
    if (isAnonymous() || !m_node || !m_node->isHTMLElement())
        return 0;
    return quint16(m_node->id() & 0xffff);
}

bool RenderObject::isMarqueeObject() const
{
    return elementTagId() == DOM::ID_MARQUEE && m_node->renderer() == this;
}

bool RenderObject::isWordBreakObject() const
{
    // The line breaker and the width walk ask this of every inline flow they pass: the tag alone
    // answers for nearly all of them, before the questions of elementTagId.
    return m_node && (m_node->id() & 0xffff) == DOM::ID_WBR && !isAnonymous() && m_node->isHTMLElement();
}

// Layer tree.

RenderLayer* RenderObject::enclosingLayer() const
{
    for (const RenderObject* o = this; o; o = o->parent()) {
        if (RenderLayer* layer = o->ownLayer())
            return layer;
    }
    return nullptr;
}

RenderLayer* RenderObject::enclosingStackingLayer() const
{
    for (RenderLayer* layer = enclosingLayer(); layer; layer = layer->parent()) {
        const RenderObject* r = layer->renderer();
        if (r->isRoot() || (r->style() && !r->style()->hasAutoZIndex()))
            return layer;
    }
    return nullptr;
}

namespace {
// An object linked in brings its own layer or a handful below it: they are gathered on the stack.
using LayerList = QVarLengthArray<RenderLayer*, 8>;

void collectLayers(RenderObject* object, LayerList& layers)
{
    if (RenderLayer* layer = object->ownLayer()) {
        layers.append(layer);
        return;
    }
    for (RenderObject* child = object->firstChildRenderer(); child; child = child->nextSibling())
        collectLayers(child, layers);
}
} // namespace

void RenderObject::attachSubtreeLayers(RenderLayer* parentLayer, RenderObject* startObject)
{
    if (!parentLayer)
        return;
    LayerList layers;
    collectLayers(this, layers);
    if (layers.isEmpty())
        return;
    RenderLayer* before = nullptr;
    if (startObject && startObject->parent())
        before = startObject->parent()->nextLayerAfter(parentLayer, startObject, true);
    for (RenderLayer* layer : layers) {
        if (layer->parent())
            layer->parent()->unlinkChild(layer);
        parentLayer->linkChild(layer, before);
    }
}

RenderLayer* RenderObject::nextLayerAfter(RenderLayer* parentLayer, RenderObject* startChild, bool climb)
{
    if (!parentLayer)
        return nullptr;
    // The climb is a loop: an object linked at the end of the tree as it is built, the usual case, climbs past
    // ancestors that have nothing after it, up to the layer's own object.
    for (RenderObject* o = this;;) {
        RenderLayer* own = o->ownLayer();
        if (own && own->parent() == parentLayer)
            return own;
        if (!own || own == parentLayer) {
            RenderObject* child = startChild ? startChild->nextSibling() : o->firstChildRenderer();
            for (; child; child = child->nextSibling()) {
                if (RenderLayer* found = child->nextLayerAfter(parentLayer, nullptr, false))
                    return found;
            }
        }
        if (!climb || own == parentLayer || !o->parent())
            return nullptr;
        startChild = o;
        o = o->parent();
    }
}

void RenderObject::detachSubtreeLayers(RenderLayer* parentLayer)
{
    if (!parentLayer)
        return;
    if (RenderLayer* layer = ownLayer()) {
        parentLayer->unlinkChild(layer);
        return;
    }
    for (RenderObject* child = firstChildRenderer(); child; child = child->nextSibling())
        child->detachSubtreeLayers(parentLayer);
}

void RenderObject::moveSubtreeLayers(RenderLayer* oldParent, RenderLayer* newParent)
{
    if (!newParent)
        return;
    if (RenderLayer* layer = ownLayer()) {
        if (oldParent)
            oldParent->unlinkChild(layer);
        newParent->linkChild(layer);
        return;
    }
    for (RenderObject* child = firstChildRenderer(); child; child = child->nextSibling())
        child->moveSubtreeLayers(oldParent, newParent);
}

// Neutral defaults of the virtual interface.

void RenderObject::updatePixmap(const QRect&, CachedImage* image)
{
    if (!image || !parent() || !m_style || !usesImage(m_style, image))
        return;
    if (isBodyObject() && rootObject())
        rootObject()->invalidateDisplay(1);
    else
        invalidateDisplay(1);
}

bool RenderObject::needsOwnLayer() const
{
    if (isRoot() || (flags() & (IsOutOfFlowPositioned | IsRelativelyPositioned | ClipsOverflow)))
        return true;
    return m_style && m_style->opacity() < 1.0f;
}

QRect RenderObject::clipRectForOverflow(int, int) const
{
    return QRect();
}

QRect RenderObject::clipPropertyRect(int, int) const
{
    return QRect();
}

void RenderObject::addChild(RenderObject*, RenderObject*) { }
bool RenderObject::removeChild(RenderObject*)
{
    return false;
}

RenderObject* RenderObject::detachChildLink(RenderObject*)
{
    return nullptr;
}

void RenderObject::linkChildAtEnd(RenderObject*) { }
void RenderObject::linkChildBefore(RenderObject*, RenderObject*) { }

bool RenderObject::canHoldCaret() const
{
    if (!m_style || m_style->visibility() != RenderStyle::Visible || isAnonymous() || !m_node
        || !m_node->isContentEditable())
        return false;
    if (isBlockFlowObject() && !firstChildRenderer())
        return true;
    if (isTextObject())
        return static_cast<const RenderText*>(this)->firstTextBox();
    return flag(IsAtomicInline) || isLineBreakObject();
}

Virel::AffineMatrix RenderObject::ownTransform() const
{
    return Virel::AffineMatrix(1, 0, 0, 1, xPosition(), yPosition());
}

Virel::AffineMatrix RenderObject::absoluteTransform() const
{
    if (!parent())
        return ownTransform();
    return ownTransform() * parent()->absoluteTransform();
}

bool RenderObject::handleDomEvent(DOM::EventImpl*)
{
    return false;
}

InlineBox* RenderObject::makeInlineBox(bool, bool)
{
    return nullptr;
}

void RenderObject::forgetInlineBox(InlineBox*) { }

InlineBox* RenderObject::inlineBoxForOffset(int) const
{
    return nullptr;
}

namespace {

int styleLineHeight(const RenderStyle* style)
{
    const Length lh = style->lineHeight();
    if (lh.value() < 0)
        return style->fontData().sharedFont()->lineSpacing;
    if (lh.isPercent())
        return int(qint64(style->fontData().pixelSize) * lh.value() / 12800);
    return lh.value();
}

} // namespace

int RenderObject::lineHeight(bool firstLine) const
{
    // Asked for by every box of every line, nearly always of an object's own style: that case
    // makes no call.
    if (!flag(IsAtomicInline) && !(firstLine && flag(HasFirstLineStyle)) && m_style)
        return saturate16(styleLineHeight(m_style));
    return specialLineHeight(firstLine);
}

Q_NEVER_INLINE int RenderObject::specialLineHeight(bool firstLine) const
{
    if (flag(IsAtomicInline) && !(isAtomicInlineBlock() && needsLayout()))
        return saturate16(boxHeight() + marginTop() + marginBottom());
    const RenderStyle* s = m_style;
    if (firstLine && flag(HasFirstLineStyle))
        s = m_style ? m_style->findPseudoStyle(FirstLine) : nullptr;
    if (!s)
        return 0;
    return saturate16(styleLineHeight(s));
}

int RenderObject::baselinePosition(bool firstLine) const
{
    if (flag(IsAtomicInline) && !(isAtomicInlineBlock() && needsLayout()))
        return saturate16(boxHeight() + marginTop() + marginBottom());
    if (!m_style)
        return 0;
    return baselineForLineHeight(firstLine, lineHeight(firstLine));
}

int RenderObject::baselineForLineHeight(bool firstLine, int lineHeight) const
{
    const RenderStyle* s = m_style;
    if (firstLine && flag(HasFirstLineStyle) && m_style && m_style->findPseudoStyle(FirstLine))
        s = m_style->findPseudoStyle(FirstLine);
    if (!s)
        return 0;
    const Font* font = s->fontData().sharedFont();
    return saturate16(font->ascent + (lineHeight - font->height) / 2);
}

namespace {

RenderObject::FirstLineShifts* s_firstLineShifts = nullptr;

// Whether a box's shift starts from its parent's: an inline parent's, unless that one is an atomic
// inline or aligned to the line's top or bottom.
bool addsParentShift(const RenderObject* parent)
{
    if (!parent || !parent->isInlineLevel() || parent->isAtomicInlineBlock() || !parent->style())
        return false;
    const RenderStyle::VerticalAlign va = parent->style()->verticalAlign();
    return va != RenderStyle::Top && va != RenderStyle::Bottom;
}

} // namespace

RenderObject::FirstLineShifts::FirstLineShifts()
    : m_outer(s_firstLineShifts)
{
    s_firstLineShifts = this;
}

RenderObject::FirstLineShifts::~FirstLineShifts()
{
    s_firstLineShifts = m_outer;
}

bool RenderObject::FirstLineShifts::find(const RenderObject* object, int& shift) const
{
    // The latest first: a box asks right after its parent was worked out.
    for (int i = m_few.size() - 1; i >= 0; --i) {
        if (m_few[i].object == object) {
            shift = m_few[i].shift;
            return true;
        }
    }
    if (m_many.isEmpty())
        return false;
    const auto known = m_many.constFind(object);
    if (known == m_many.constEnd())
        return false;
    shift = *known;
    return true;
}

void RenderObject::FirstLineShifts::remember(const RenderObject* object, int shift)
{
    if (m_few.size() < m_few.capacity())
        m_few.append(Known {object, shift});
    else
        m_many.insert(object, shift);
}

int RenderObject::verticalAlignShift(bool firstLine)
{
    if (firstLine) {
        // A block (the parent of most texts) sits on no line of its own, and a box on the baseline
        // of a parent that adds no shift has none: nothing to work out or remember.
        if (!isInlineLevel() || !m_style)
            return 0;
        if (m_style->verticalAlign() == RenderStyle::Baseline && !addsParentShift(parent()))
            return 0;
        if (!s_firstLineShifts)
            return computeVerticalAlignShift(true);
        int shift = 0;
        if (s_firstLineShifts->find(this, shift))
            return shift;
        shift = computeVerticalAlignShift(true);
        s_firstLineShifts->remember(this, shift);
        return shift;
    }
    if (m_verticalShiftCache == verticalShiftUnknown)
        m_verticalShiftCache = qint16(computeVerticalAlignShift(false));
    return m_verticalShiftCache;
}

void RenderObject::forgetVerticalAlignShifts()
{
    resetVerticalAlignShift();
    // A child's shift adds its own to its parent's unless the parent is a block or an atomic
    // inline; vertical-align is not inherited, so a child's style need not change with it.
    if (!isInlineFlowObject())
        return;
    for (RenderObject* child = firstChildRenderer(); child; child = child->nextSibling()) {
        if (child->isInlineLevel() && !child->isTextObject())
            child->forgetVerticalAlignShifts();
    }
}

int RenderObject::computeVerticalAlignShift(bool firstLine, RenderObject* parentObject)
{
    if (!parentObject)
        parentObject = parent();
    if (!isInlineLevel() || !m_style || isTableCellObject())
        return 0;
    const RenderStyle::VerticalAlign va = m_style->verticalAlign();
    if (va == RenderStyle::Top)
        return alignTopMarker;
    if (va == RenderStyle::Bottom)
        return alignBottomMarker;
    const int base = addsParentShift(parentObject) ? parentObject->verticalAlignShift(firstLine) : 0;
    if (va == RenderStyle::Baseline)
        return saturate16(base);

    const RenderStyle* fontStyle = parentObject ? parentObject->style() : m_style;
    if (firstLine && parentObject && parentObject->flag(HasFirstLineStyle) && fontStyle
        && fontStyle->findPseudoStyle(FirstLine))
        fontStyle = fontStyle->findPseudoStyle(FirstLine);
    if (!fontStyle)
        fontStyle = m_style;
    const int pixelSize = fontStyle->fontData().pixelSize;
    // Only the alignments to the font's own lines ask the metrics; most boxes sit on the baseline.
    auto metrics = [fontStyle]() { return QFontMetrics(fontOfStyle(fontStyle)); };

    switch (va) {
    case RenderStyle::VerticalAlignLength: {
        const int lh = lineHeight(firstLine);
        const Length l = m_style->verticalAlignLength();
        int resolved = -1;
        if (l.isAuto())
            resolved = lh;
        else if (l.isPercent())
            resolved = int(qint64(lh) * l.value() / 12800);
        else if (l.isFixed())
            resolved = l.value();
        return saturate16(base - resolved);
    }
    case RenderStyle::Middle:
        return saturate16(base + baselinePosition(firstLine) - lineHeight(firstLine) / 2
            - metrics().boundingRect(QLatin1Char('x')).height() / 2);
    case RenderStyle::Sub:
        return saturate16(base + pixelSize / 5 + 1);
    case RenderStyle::Super:
        return saturate16(base - pixelSize / 3 - 1);
    case RenderStyle::TextTop: {
        const QFontMetrics fm = metrics();
        return saturate16(base + baselinePosition(firstLine) - fm.ascent() - fm.leading() / 2);
    }
    case RenderStyle::TextBottom: {
        const QFontMetrics fm = metrics();
        const int d = base + fm.descent() + fm.leading() / 2;
        if (flag(IsAtomicInline))
            return saturate16(d);
        return saturate16(baselinePosition(firstLine) + d - lineHeight(firstLine));
    }
    case RenderStyle::BaselineMiddle:
        return saturate16(base + baselinePosition(firstLine) - lineHeight(firstLine) / 2);
    default:
        return saturate16(base);
    }
}

void RenderObject::paint(PaintInfo&, int, int) { }
void RenderObject::paintDecorations(PaintInfo&, int, int) { }
void RenderObject::paintOneBackgroundLayer(
    QPainter*, const QColor&, const StyleBackgroundLayer*, int, int, int, int, int, int)
{
}

int RenderObject::nextPageTop(int y) const
{
    return parent() ? parent()->nextPageTop(y) : 0;
}

int RenderObject::pageBreakBetween(int top, int bottom) const
{
    return parent() ? parent()->pageBreakBetween(top, bottom) : 0;
}

int RenderObject::canBreakBefore(RenderObject* child, int kind) const
{
    return parent() ? parent()->canBreakBefore(child, kind) : 0;
}

// Point hit test.

bool RenderObject::hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside)
{
    int ox = tx + xPosition();
    int oy = ty + yPosition();
    bool inBox = m_style && m_style->visibility() != RenderStyle::Hidden && x >= ox && x < ox + boxWidth() && y >= oy
        && y < oy + boxHeight();
    if (isRoot())
        inBox = true;
    bool hitSelf;
    bool inOverflow;
    if (inBox) {
        hitSelf = true;
        inOverflow = true;
    } else {
        hitSelf = inside || isBodyObject();
        if (!hitSelf) {
            inOverflow = x >= ox + overflowExtentLeft() && x <= ox + overflowExtentWidth() - 1
                && y >= oy + overflowExtentTop() && y <= oy + overflowExtentHeight() - 1;
        } else {
            inOverflow = true;
        }
    }
    // A point on a block's own scroll bar belongs to the block, not to what scrolls under it.
    if (action == 1 || (isBlockObject() && static_cast<const RenderBlock*>(this)->scrollbarAtPoint(x, y, ox, oy)))
        return hitSelf;
    if (!inOverflow && !isInlineLevel() && !isRoot() && !isCanvasObject() && !isTableRowObject()
        && !isTableSectionObject() && !hitSelf) {
        bool underMouse = false;
        for (const RenderObject* o = this; o && !underMouse; o = o->nextContinuation())
            underMouse = o->flag(IsUnderMouse);
        if (!underMouse)
            return false;
    }
    if (clipsOverflow() && ownLayer())
        ownLayer()->removeScrollShift(ox, oy);
    bool hit = false;
    for (RenderObject* child = lastChildRenderer(); child; child = child->previousSibling()) {
        if (!child->ownLayer() && child->hitTestPoint(record, x, y, ox, oy, 0, false))
            hit = true;
    }
    if (!hit && action != 2)
        hit = hitSelf;
    if (!hit)
        return false;
    setHitTestInnerNode(record);
    return true;
}

void RenderObject::setHitTestInnerNode(HitTestRecord& record) const
{
    if (!record.innerNode && !isInlineLevel()) {
        if (RenderObject* continuation = nextContinuation()) {
            DOM::NodeImpl* n = continuation->isAnonymous() ? nullptr : continuation->node();
            record.innerNode = n;
            if (!record.innerNonSharedNode)
                record.innerNonSharedNode = n;
        }
    }
    if (!record.innerNode && !isAnonymous())
        record.innerNode = m_node;
    if (!record.innerNonSharedNode && !isAnonymous())
        record.innerNonSharedNode = m_node;
}

DOM::Position RenderObject::positionAtPoint(int, int) const
{
    return DOM::Position(isAnonymous() ? nullptr : m_node, firstCaretOffset());
}

int RenderObject::blockContainerWidth() const
{
    RenderObject* cb = containingBlock();
    return cb && cb != this ? cb->innerContentWidth() : 0;
}

int RenderObject::blockContainerHeight() const
{
    RenderObject* cb = containingBlock();
    return cb && cb != this ? cb->innerContentHeight() : 0;
}

void RenderObject::setPosition(int, int) { }
void RenderObject::assignWidth(int) { }
void RenderObject::assignHeight(int) { }

bool RenderObject::locateInDocument(int& x, int& y, bool includeViewportScroll) const
{
    if (!parent()) {
        x = y = 0;
        return false;
    }
    parent()->locateInDocument(x, y, includeViewportScroll);
    if (parent()->clipsOverflow() && parent()->ownLayer())
        parent()->ownLayer()->removeScrollShift(x, y);
    return true;
}

QList<QRectF> RenderObject::clientRectList() const
{
    int x = 0;
    int y = 0;
    locateInDocument(x, y, false);
    return {viewportRect(QRectF(x, y, boxWidth(), boxHeight()))};
}

QRectF RenderObject::viewportRect(const QRectF& rect) const
{
    DOM::DocumentImpl* doc = document();
    OrvelView* view = doc ? doc->view() : nullptr;
    if (!view)
        return rect;
    return rect.translated(-view->contentsX(), -view->contentsY());
}

RenderObject* RenderObject::offsetParent() const
{
    if (isBodyObject() || !parent() || (m_style && m_style->position() == RenderStyle::FixedPosition))
        return nullptr;
    const bool positioned = flags() & (IsOutOfFlowPositioned | IsRelativelyPositioned);
    const bool quirks = m_style && m_style->quirksDocument();
    for (RenderObject* a = parent(); a; a = a->parent()) {
        if (a->isAnonymous() || !a->node())
            continue;
        if (a->flags() & (IsOutOfFlowPositioned | IsRelativelyPositioned))
            return a;
        if (a->isBodyObject() && (!positioned || quirks))
            return a;
        if (a->isRoot() && positioned && !quirks)
            return a;
        if (!positioned && (a->isTableCellObject() || a->isTableObject()))
            return a;
    }
    return nullptr;
}

namespace {
int offsetAlong(const RenderObject* object, bool horizontal)
{
    if (object->isBodyObject())
        return 0;
    const int own = horizontal ? object->xPosition() : object->yPosition();
    RenderObject* p = object->offsetParent();
    if (!p || p->isBodyObject()) {
        if (object->style() && object->style()->position() == RenderStyle::FixedPosition)
            return own;
        int x = 0;
        int y = 0;
        object->locateInDocument(x, y, false);
        return horizontal ? x : y;
    }
    int result = own - (horizontal ? p->borderLeftWidth() : p->borderTopWidth());
    if (object->flag(RenderObject::IsOutOfFlowPositioned))
        return result;
    if (object->flag(RenderObject::IsRelativelyPositioned) && object->isBoxObject()) {
        const QPoint shift = static_cast<const RenderBox*>(object)->relativeOffset();
        result += horizontal ? shift.x() : shift.y();
    }
    for (RenderObject* a = object->parent(); a && a != p; a = a->parent())
        result += horizontal ? a->xPosition() : a->yPosition();
    return result;
}
} // namespace

int RenderObject::offsetLeft() const
{
    return offsetAlong(this, true);
}

int RenderObject::offsetTop() const
{
    return offsetAlong(this, false);
}

int RenderObject::scrollWidth() const
{
    if (clipsOverflow() && ownLayer())
        return ownLayer()->scrollWidth();
    return overflowExtentWidth() - overflowExtentLeft();
}

int RenderObject::scrollHeight() const
{
    if (clipsOverflow() && ownLayer())
        return ownLayer()->scrollHeight();
    return overflowExtentHeight() - overflowExtentTop();
}

int RenderObject::collapsedTopMargin(bool) const
{
    return 0;
}

int RenderObject::collapsedBottomMargin(bool) const
{
    return 0;
}

int RenderObject::paddingTop() const
{
    if (!m_style)
        return 0;
    return resolvePadding(this, m_style->paddingTop());
}

int RenderObject::paddingBottom() const
{
    if (!m_style)
        return 0;
    return resolvePadding(this, m_style->paddingBottom());
}

int RenderObject::paddingLeft() const
{
    if (!m_style)
        return 0;
    return resolvePadding(this, m_style->paddingLeft());
}

int RenderObject::paddingRight() const
{
    if (!m_style)
        return 0;
    return resolvePadding(this, m_style->paddingRight());
}

int RenderObject::borderTopWidth() const
{
    return m_style ? m_style->border(RenderStyle::TopSide).width() : 0;
}

int RenderObject::borderBottomWidth() const
{
    return m_style ? m_style->border(RenderStyle::BottomSide).width() : 0;
}

int RenderObject::borderLeftWidth() const
{
    return m_style ? m_style->border(RenderStyle::LeftSide).width() : 0;
}

int RenderObject::borderRightWidth() const
{
    return m_style ? m_style->border(RenderStyle::RightSide).width() : 0;
}

int RenderObject::clientWidth() const
{
    const int bar = ownLayer() ? ownLayer()->verticalScrollbarWidth() : 0;
    return boxWidth() - borderLeftWidth() - borderRightWidth() - bar;
}

int RenderObject::clientHeight() const
{
    const int bar = ownLayer() ? ownLayer()->horizontalScrollbarHeight() : 0;
    return boxHeight() - borderTopWidth() - borderBottomWidth() - bar;
}

void RenderObject::collectCellBorderStyles(QList<ResolvedBorder>& list)
{
    for (RenderObject* child = firstChildRenderer(); child; child = child->nextSibling())
        child->collectCellBorderStyles(list);
}

void RenderObject::invalidateDisplay(int kind)
{
    if (parent())
        parent()->invalidateDisplay(kind);
}

void RenderObject::invalidateArea(int x, int y, int width, int height, int kind, bool addScroll)
{
    if (parent())
        parent()->invalidateArea(x, y, width, height, kind, addScroll);
}

bool RenderObject::holdsFloat(RenderObject*) const
{
    return false;
}

void RenderObject::markFloatingDescendantsForLayout(RenderObject*) { }
void RenderObject::placeFromInlineBox(InlineBox*, int, int, bool) { }
void RenderObject::assignSelectionMark(int) { }

bool RenderObject::isPointSelected(int x, int y, int) const
{
    const int state = selectionMark();
    if (state == 0)
        return false;
    if (state == 2)
        return true;
    if (isAnonymous() || !m_node)
        return false;
    // At an edge of the selection the node decides against the selection the user sees.
    DOM::DocumentImpl* doc = m_node->document();
    OrvelPart* component = doc ? doc->part() : nullptr;
    return component && m_node->isPointInsideSelection(x, y, component->caret());
}

void RenderObject::caretGeometry(int, int, int& x, int& y, int& width, int& height) const
{
    x = y = height = -1;
    width = 1;
}

int RenderObject::bottomExtent(bool, bool) const
{
    return 0;
}

int RenderObject::rightExtent(bool, bool) const
{
    return 0;
}

int RenderObject::leftExtent(bool, bool) const
{
    return 0;
}

int RenderObject::topExtent(bool, bool) const
{
    return 0;
}

BoxExtents RenderObject::childExtents() const
{
    return {bottomExtent(false, true), rightExtent(false, true), leftExtent(false, true), topExtent(false, true)};
}

void RenderObject::markInlineBoxesStale(bool, bool) { }
void RenderObject::noteChildInlineChange(RenderObject*) { }
void RenderObject::unwrapChild(RenderObject*) { }

void RenderObject::selectionOffsets(int& start, int& end) const
{
    if (parent())
        parent()->selectionOffsets(start, end);
}

QRect RenderObject::visibleDocumentRect() const
{
    RenderObject* cb = containingBlock();
    return cb && cb != this ? cb->visibleDocumentRect() : QRect();
}

bool RenderObject::isInlineBlockOrOverflowClip() const
{
    return flag(IsAtomicInline) || clipsOverflow() || (m_style && m_style->flowAroundFloats());
}

int RenderObject::outlineExtentForPhase(int phase) const
{
    if (phase != PaintPhaseOutline)
        return 0;
    RenderCanvas* root = rootObject();
    return root ? root->largestOutlineExtent() : 0;
}

void RenderObject::textDecorationColors(
    int wanted, QColor& underline, QColor& overline, QColor& lineThrough, bool quirks) const
{
    const RenderObject* o = this;
    while (o && wanted) {
        if (const RenderStyle* s = o->style()) {
            const int declared = s->textDecoration();
            if (declared & RenderStyle::Underline) {
                underline = s->color();
                wanted &= ~RenderStyle::Underline;
            }
            if (declared & RenderStyle::Overline) {
                overline = s->color();
                wanted &= ~RenderStyle::Overline;
            }
            if (declared & RenderStyle::LineThrough) {
                lineThrough = s->color();
                wanted &= ~RenderStyle::LineThrough;
            }
        }
        if (!wanted)
            break;
        const RenderObject* next = o->parent();
        if (next && next->isBlockObject() && next->nextContinuation())
            next = next->nextContinuation();
        o = next;
        if (quirks && o && !o->isAnonymous() && (o->elementTagId() == DOM::ID_A || o->elementTagId() == DOM::ID_FONT)
            && o->style()) {
            const QColor c = o->style()->color();
            if (wanted & RenderStyle::Underline)
                underline = c;
            if (wanted & RenderStyle::Overline)
                overline = c;
            if (wanted & RenderStyle::LineThrough)
                lineThrough = c;
            break;
        }
    }
}

namespace {
// The mask of a hosted widget: its stacking context's mask region over the object's content box,
// in the widget's own coordinates; empty (no mask) when there is nothing to cut out.
QRegion maskForWidgetOf(const RenderObject* object)
{
    const RenderLayer* layer = nullptr;
    for (const RenderObject* o = object; o && !layer; o = o->parent())
        layer = o->ownLayer();
    while (layer && !layer->isStackingContext() && !layer->renderer()->isCanvasObject())
        layer = layer->parent();
    const QRegion region = layer ? layer->widgetMaskRegion() : QRegion();
    int x = 0;
    int y = 0;
    if (region.isEmpty() || !object->locateInDocument(x, y))
        return QRegion();
    const int left = x + object->borderLeftWidth() + object->paddingLeft();
    const int top = y + object->borderTopWidth() + object->paddingTop();
    const int right = x + object->boxWidth() - object->borderRightWidth() - object->paddingRight();
    const int bottom = y + object->boxHeight() - object->borderBottomWidth() - object->paddingBottom();
    return (region & QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))).translated(-left, -top);
}

QRect visualRect(const RenderObject* o)
{
    const int extraTop = o->cellExtraTop();
    const int extraHeight = o->boxHeight() + extraTop + o->cellExtraBottom();
    if (o->clipsOverflow())
        return QRect(0, -extraTop, o->boxWidth(), extraHeight);
    const int top = qMin(o->overflowExtentTop(), -extraTop);
    return QRect(o->overflowExtentLeft(), top, o->overflowExtentWidth() - o->overflowExtentLeft(),
        qMax(o->overflowExtentHeight() - o->overflowExtentTop(), extraHeight));
}

} // namespace

bool RenderObject::hasVisibleBorder(const RenderStyle* s)
{
    for (int side = 0; side < 4; ++side) {
        const StyleBorderEdge& edge = s->border(RenderStyle::Side(side));
        if (edge.width() != 0 && edge.style() != StyleBorderEdge::None)
            return true;
    }
    return false;
}

int RenderObject::outlineGrowth(const RenderStyle* s)
{
    if (!s || s->outline().style() <= StyleBorderEdge::Hidden)
        return 0;
    return quint16(s->outline().storedWidth() + s->outlineOffset());
}

QRegion RenderObject::paintedRegion(int tx, int ty) const
{
    QRegion region;
    bool wholeArea = false;
    for (RenderObject* child = firstChildRenderer(); child; child = child->nextSibling()) {
        const RenderStyle* cs = child->style();
        if (child->ownLayer() || child->flag(IsFloatingBox) || !cs || cs->visibility() != RenderStyle::Visible)
            continue;
        if (child->isInlineFlowObject() && !child->isBlockObject()) {
            wholeArea = true;
            break;
        }
        if (child->isTextObject()) {
            wholeArea = true;
            break;
        }
        const int w = outlineGrowth(cs);
        const int cx = tx + child->xPosition();
        const int cy = ty + child->yPosition();
        const bool transparent = !cs->backgroundLayers().image && !cs->backgroundColor().isValid()
            && !hasVisibleBorder(cs) && !child->flag(IsAtomicInline) && w == 0;
        if (transparent)
            region += child->paintedRegion(cx, cy);
        else
            region += visualRect(child).translated(cx, cy).adjusted(-w, -w, w, w);
    }
    if (holdsFloats() && isBlockObject())
        region += static_cast<const RenderBlock*>(this)->floatCoverage(tx, ty);
    if (wholeArea) {
        const int w = outlineGrowth(m_style);
        region += visualRect(this).translated(tx, ty).adjusted(-w, -w, w, w);
    }
    return region;
}

void RenderObject::applyWidgetMasks()
{
    for (RenderObject* child = firstChildRenderer(); child; child = child->nextSibling()) {
        if (child->isWidgetObject()) {
            // Only widgets that layout found under positioned content asked for a mask; a host
            // without a widget leaves its siblings to be masked all the same.
            auto* host = static_cast<RenderWidget*>(child);
            if (QWidget* widget = host->maskRequested() ? host->widget() : nullptr)
                widget->setMask(maskForWidgetOf(child));
            continue;
        }
        const RenderLayer* layer = child->ownLayer();
        const bool ownComputation = layer
            && (layer->renderer()->isCanvasObject()
                || (layer->renderer()->style() && !layer->renderer()->style()->hasAutoZIndex()));
        if (!ownComputation)
            child->applyWidgetMasks();
    }
}

// Creation and destruction.

RenderObject* unlinkFromTree(RenderObject* object)
{
    RenderObject* dissolved = nullptr;
    object->releaseCounters();
    if (RenderObject* p = object->parent()) {
        // The lists are found through the ancestors, so they are left before the object is unlinked.
        if (object->flags() & (RenderObject::IsFloatingBox | RenderObject::InPositionedList))
            object->leaveFloatAndPositionedLists();
        if (p->removeChild(object))
            dissolved = p;
    }
    if (RenderCanvas* root = object->rootObject(); root && root != object)
        root->forgetObject(object);
    DOM::NodeImpl* node = object->node();
    if (node && node->renderer() == object)
        node->setRenderer(nullptr);
    return dissolved;
}

void RenderObject::detach()
{
    RenderObject* dissolved = nullptr;
    DOM::DocumentImpl* doc = document();
    const bool takenByTree = flag(TakenByTree) || (!parent() && renderTreeGoes());
    if (takenByTree) {
        // Taken from its parent by the teardown of the whole tree, the object has nothing left to
        // leave: the counters went before the tree, and with the root object the lists it kept.
        DOM::NodeImpl* node = this->node();
        if (node && node->renderer() == this)
            node->setRenderer(nullptr);
    } else {
        dissolved = unlinkFromTree(this);
    }
    RenderArena* arena = doc ? doc->renderArena() : nullptr;
    delete this;
    // The deleting destructor left the object's size in the block's first word.
    if (arena && takenByTree)
        arena->freeWithTree(*reinterpret_cast<std::size_t*>(this), this);
    else if (arena)
        arena->free(*reinterpret_cast<std::size_t*>(this), this);
    // The parent gave its content back to its neighbours while this object left; it goes last,
    // once nothing of this object is touched any more.
    if (dissolved)
        dissolved->detach();
}

void RenderObject::removeFromParent()
{
    RenderObject* p = parent();
    RenderObject* dissolved = p && p->removeChild(this) ? p : nullptr;
    if (flags() & (IsFloatingBox | InPositionedList))
        leaveFloatAndPositionedLists();
    if (dissolved)
        dissolved->detach();
}

// Layout and repaint invalidation.

bool RenderObject::sizeDependsOnContent() const
{
    return !m_style || m_style->width().isAuto() || m_style->height().isAuto();
}

bool RenderObject::isLayoutRoot() const
{
    if (ownLayer() && m_style && m_style->isPositioned())
        return true;
    if (sizeDependsOnContent())
        return false;
    return flag(IsFloatingBox) || flag(IsAtomicInline) || clipsOverflow() || m_style->flowAroundFloats()
        || isTableCellObject();
}

void RenderObject::setPreLayoutRepaintUpward(bool exemptSelf)
{
    setFlag(PreLayoutRepaintPending, true);
    markPreLayoutRepaintAbove(exemptSelf);
}

void RenderObject::markPreLayoutRepaintAbove(bool exemptSelf)
{
    RenderObject* o = this;
    bool first = true;
    while (true) {
        // A parent that carries the mark ends the walk as a layout root does; it is the usual end
        // (an object linked into the tree marks its new parent's chain, which marked it before),
        // and the cheaper test.
        RenderObject* p = o->parent();
        if (!p || p->flag(PreLayoutRepaintPending))
            return;
        if (!(first && exemptSelf) && o->isLayoutRoot())
            return;
        first = false;
        if (p->repaintsMarkedDescendants())
            return;
        p->setFlag(PreLayoutRepaintPending, true);
        o = p;
    }
}

void RenderObject::markNeedsLayout(bool needed, bool markParents)
{
    if (!needed) {
        clearLayoutMarks();
        return;
    }
    const bool was = flag(SelfLayoutPending);
    setFlag(SelfLayoutPending, true);
    if (was || !markParents || !parent())
        return;
    if (!flag(PreLayoutRepaintPending)) {
        // The layout mark just made told the block of this object, as the repaint mark would again.
        m_flags |= PreLayoutRepaintPending;
        markPreLayoutRepaintAbove(false);
    }
    markContainingChain();
}

void RenderObject::markChildNeedsLayout(bool needed, bool markParents)
{
    const bool was = flag(ChildLayoutPending);
    setFlag(ChildLayoutPending, needed);
    if (!needed) {
        setFlag(PositionedChildLayoutPending, false);
        return;
    }
    if (!was && markParents)
        markContainingChain();
}

void RenderObject::markRepaintBeforeLayout(bool exemptSelf)
{
    if (flag(PreLayoutRepaintPending) && !exemptSelf)
        return;
    RenderObject* o = this;
    while (o) {
        o->setFlag(PreLayoutRepaintPending, true);
        if ((o->ownLayer() && o->m_style && o->m_style->isPositioned()) || !o->parent())
            return;
        if (!(o == this && exemptSelf) && !o->sizeDependsOnContent()
            && (o->flag(IsFloatingBox) || o->flag(IsAtomicInline) || o->clipsOverflow()
                || o->m_style->flowAroundFloats() || o->isTableCellObject()))
            return;
        if (o->parent()->flag(PreLayoutRepaintPending))
            return;
        o = o->parent();
    }
}

void RenderObject::markContainingChain()
{
    RenderObject* child = this;
    RenderObject* top = this;
    for (RenderObject* c = container(); c; c = c->container()) {
        const bool positioned = child->m_style && child->m_style->isPositioned();
        if (child->isTextObject() || !positioned) {
            if (c->flag(ChildLayoutPending))
                return;
            c->setFlag(ChildLayoutPending, true);
        } else {
            if (c->flag(PositionedChildLayoutPending))
                return;
            c->setFlag(PositionedChildLayoutPending, true);
        }
        child = c;
        top = c;
    }
    if (top->isCanvasObject()) {
        if (OrvelView* view = static_cast<RenderCanvas*>(top)->view())
            view->scheduleRelayout(nullptr);
    }
}

void RenderObject::invalidateWidthBounds()
{
    // Both marks at once, so that the block hears of this object once.
    m_flags = (m_flags & ~quint32(WidthBoundsValid)) | DescendantWidthBoundsStale;
    if (m_parent)
        noteTouched(true);
    // An ancestor already marked has every ancestor of its own marked too, and the blocks on the
    // way have noted it: going on would cost the depth of the tree on every call (and each mark
    // of an inline flow climbs to its block), which made deep trees quadratic per node.
    for (RenderObject* a = parent(); a && !a->flag(DescendantWidthBoundsStale); a = a->parent())
        a->setFlag(DescendantWidthBoundsStale, true);
}

void RenderObject::markStaleAsLinked()
{
    // A child is linked below a parent that is marked already, by its own linking or by the child before: then the
    // walks of both marks would stop at the parent (the layout one goes on only for the parent's first child), and
    // what is left are this object's own marks and their word to its block.
    constexpr quint32 parentMarks = PreLayoutRepaintPending | DescendantWidthBoundsStale;
    if (!m_parent) {
        invalidateWidthBounds();
        markNeedsLayout(true);
        return;
    }
    if ((m_parent->m_flags & parentMarks) != parentMarks || (m_style && m_style->isPositioned())) {
        // As invalidateWidthBounds() and markNeedsLayout() go, but the object's two marks tell its block in one climb.
        const bool wasPending = flag(SelfLayoutPending);
        m_flags = (m_flags & ~quint32(WidthBoundsValid)) | DescendantWidthBoundsStale | SelfLayoutPending;
        noteTouchedForBoth();
        for (RenderObject* a = m_parent; a && !a->flag(DescendantWidthBoundsStale); a = a->parent())
            a->setFlag(DescendantWidthBoundsStale, true);
        if (wasPending)
            return;
        if (!flag(PreLayoutRepaintPending)) {
            m_flags |= PreLayoutRepaintPending;
            markPreLayoutRepaintAbove(false);
        }
        markContainingChain();
        return;
    }
    const bool wasPending = flag(SelfLayoutPending);
    m_flags = (m_flags & ~quint32(WidthBoundsValid)) | DescendantWidthBoundsStale;
    if (!wasPending)
        m_flags |= SelfLayoutPending | PreLayoutRepaintPending;
    // The word to the block, as noteTouchedForBoth() gives it: at once to a parent block; an inline flow parent
    // whose layout is marked too has told its block of both marks already.
    if (m_parent->isBlockClass())
        static_cast<RenderBlock*>(m_parent)->noteLinkedChildTouched(this);
    else if (!m_parent->isInlineFlowClass() || !(m_parent->flags() & anyLayoutPending))
        noteTouchedForBoth();
    if (!wasPending && !m_parent->flag(ChildLayoutPending)) {
        // The first step of the containing chain: in flow, the container is the parent, which is not marked yet. The
        // parent's mark tells its block, as setFlag() would; its own chain is marked already when its parent carries
        // the mark and it stays in that parent's flow, and the climb would stop at once.
        RenderObject* parent = m_parent;
        RenderObject* grandParent = parent->m_parent;
        parent->m_flags |= ChildLayoutPending;
        if (grandParent && grandParent->isBlockClass())
            static_cast<RenderBlock*>(grandParent)->noteChildLayoutTouched(parent);
        else if (grandParent && (!grandParent->isInlineFlowClass() || !(grandParent->flags() & anyLayoutPending)))
            parent->noteTouched(false);
        if (!grandParent || !grandParent->flag(ChildLayoutPending)
            || (parent->m_style && parent->m_style->isPositioned()))
            parent->markContainingChain();
    }
}

void RenderObject::noteFlowPlacementChange()
{
    RenderFlow::invalidateSiblingWalks();
}

namespace {

// The last search for a container's first in-flow child: every child up to `scanned` (null: none
// before `found`) floats or is out of flow, and `found` is the first one that does not (null: none
// after `scanned` then). Children appended since leave it true, so the search goes on after
// `scanned`; the epoch of the sibling walks moves with everything else that could falsify it (a
// child inserted before another or removed, a child's floating or positioning changed, a
// container gone).
struct InFlowSearch {
    const RenderObject* container = nullptr;
    RenderObject* scanned = nullptr;
    RenderObject* found = nullptr;
    quint64 epoch = 0;
};
InFlowSearch s_lastInFlowSearch;

} // namespace

RenderObject* RenderObject::firstInFlowChild() const
{
    // White space among the floats that open a block asks this for each of them while a page
    // loads: a long run of floats is passed once, not once per float.
    InFlowSearch& last = s_lastInFlowSearch;
    const quint64 epoch = RenderFlow::siblingWalkEpoch();
    RenderObject* scanned = nullptr;
    RenderObject* child = firstChildRenderer();
    if (last.container == this && last.epoch == epoch) {
        if (last.found)
            return last.found;
        if (last.scanned) {
            scanned = last.scanned;
            child = scanned->nextSibling();
        }
    }
    for (; child && child->isFloatOrOutOfFlow(); child = child->nextSibling())
        scanned = child;
    last = {this, scanned, child, epoch};
    return child;
}

void RenderObject::noteTouchedFor(bool widthBounds, bool layout)
{
    RenderObject* child = this;
    RenderObject* p = m_parent;
    // Most marks reach a block at once.
    bool block = false;
    while (p && !(block = p->isBlockClass()) && p->isInlineFlowClass()) {
        // An inline flow that already carries a mark told its block when it got it, and the block
        // remembers that child until a walk that clears the mark: climbing on would cost the depth
        // of the nest on every mark, so that deep inline nests were quadratic per node.
        widthBounds = widthBounds && !p->flag(DescendantWidthBoundsStale);
        layout = layout && !(p->flags() & anyLayoutPending);
        if (!widthBounds && !layout)
            return;
        child = p;
        p = p->parent();
    }
    if (p && block) {
        RenderBlock* flowBlock = static_cast<RenderBlock*>(p);
        if (widthBounds)
            flowBlock->noteChildTouched(child, true);
        if (layout)
            flowBlock->noteChildTouched(child, false);
    } else if (p && p == m_parent && p->isTableSectionObject()) {
        RenderTableSection* section = static_cast<RenderTableSection*>(p);
        if (widthBounds)
            section->noteRowTouched(this, true);
        if (layout)
            section->noteRowTouched(this, false);
    }
}

void RenderObject::recomputeWidthBounds(bool read)
{
    // A block of text and inline flows knows which of its children may have changed since the
    // last time; the ones before them keep their bounds.
    // The class flags answer for the virtual questions: the walk comes here for every block and
    // inline flow, and RenderBlock alone is a block object (and an atomic inline block), a
    // section no inline flow.
    RenderBlock* block = isBlockClass() ? static_cast<RenderBlock*>(this) : nullptr;
    // Generated content measures itself during the walk and may change text it depends on (a
    // quote's depth follows the quotes before it, which can sit in a part already walked). The
    // marks are cleared before the walk, so that what it marks again is walked again instead of
    // being forgotten with the rest; a few passes settle any real page.
    // A table section knows the rows marked since its last walk in the same way, whatever they hold
    // (a section is no block).
    RenderTableSection* section
        = !block && !isInlineFlowClass() && isTableSectionObject() ? static_cast<RenderTableSection*>(this) : nullptr;
    // Made for a section alone: the walk comes here for every block and inline flow.
    std::optional<QVector<RenderObject*>> markedRows;
    if (section)
        markedRows.emplace();
    // Bounds left unmeasured are read now: no mark leads to the blocks below left so, and no record
    // of dirty children counts them, so every child is visited once.
    bool catchUp = read && flag(WidthBoundsUnmeasured);
    m_flags &= ~quint32(catchUp ? WidthBoundsUnmeasured | WidthBoundsValid : WidthBoundsUnmeasured);
    constexpr int passes = 4;
    for (int pass = 0; pass < passes; ++pass) {
        RenderObject* first
            = block || isInlineFlowClass() ? static_cast<RenderContainer*>(this)->firstChild() : firstChildRenderer();
        // When one child alone may have changed, the ones after it keep their bounds too.
        RenderObject* only = nullptr;
        if (block && !catchUp && block->widthDirtyChildrenKnown()) {
            Q_ASSERT(block->cleanBeforeFirstDirtyChild(true, !read));
            first = block->firstDirtyChild(true);
            only = block->onlyDirtyChild(true);
            Q_ASSERT(!only || block->cleanAfterOnlyDirtyChild(true, !read));
        }
        catchUp = false;
        const bool onlyMarked = section && section->takeMarkedRows(true, *markedRows);
        setFlag(DescendantWidthBoundsStale, false);
        if (block)
            block->forgetDirtyChildren(true);
        const auto visit = [this, read](RenderObject* child) {
            // Nothing reads the bounds of a block in normal flow but its parent's.
            const bool childRead = read || !child->isBlockClass() || !child->widthBoundsReadByParentOnly();
            // Bounds left unmeasured need no word of a child's change, and neither do bounds
            // already found stale (as all are in a first layout): nothing in the walk makes them valid.
            const bool check = read && flag(WidthBoundsValid)
                && (!child->flag(WidthBoundsValid) || child->flag(DescendantWidthBoundsStale));
            const int oldMin = check ? child->minimumWidth() : 0;
            const int oldMax = check ? child->maximumWidth() : 0;
            if (child->isTextObject()) {
                // A text has nothing below it to walk: its own measure is all there is to do, unless that
                // marks it again (generated text), which the passes of a walk settle.
                child->m_flags &= ~quint32(DescendantWidthBoundsStale);
                if (!child->flag(WidthBoundsValid))
                    child->computeMinMaxWidths();
                if (child->flag(DescendantWidthBoundsStale))
                    child->recomputeWidthBounds(true);
            } else if (child->flag(DescendantWidthBoundsStale) || (childRead && child->flag(WidthBoundsUnmeasured))) {
                child->recomputeWidthBounds(childRead);
            }
            if (!child->flag(WidthBoundsValid)) {
                if (childRead)
                    child->computeMinMaxWidths();
                else
                    child->m_flags |= WidthBoundsUnmeasured;
            }
            if (check && flag(WidthBoundsValid) && (child->minimumWidth() != oldMin || child->maximumWidth() != oldMax))
                setFlag(WidthBoundsValid, false);
        };
        if (onlyMarked) {
            for (RenderObject* child : *markedRows) {
                if (child->parent() == this)
                    visit(child);
            }
        } else {
            for (RenderObject* child = first; child; child = child == only ? nullptr : child->nextSibling())
                visit(child);
        }
        if (!read) {
            // Left as a reader would find them stale, silently: the parent's walk needs no word of it.
            m_flags = (m_flags & ~quint32(WidthBoundsValid)) | WidthBoundsUnmeasured;
            settleUnmeasuredWidthBounds();
        } else {
            if ((!isInlineLevel() || (block && flag(IsAtomicInline))) && holdsInlineChildren())
                setFlag(WidthBoundsValid, false);
            if (!flag(WidthBoundsValid)) {
                const RenderBlock::WidthChangeScope changed(only);
                computeMinMaxWidths();
            }
        }
        if (!flag(DescendantWidthBoundsStale))
            return;
    }
}

void RenderObject::repaintBeforeLayout()
{
    RenderCanvas* root = rootObject();
    if (!root || root->isFullRepaintOrPrinting() || isTextObject())
        return;
    if (ownLayer() && !isInlineFlowObject()) {
        ownLayer()->scheduleRepaintOfTree(1, true);
        return;
    }
    invalidateDisplay(1);
    root->addPendingRepaint(this);
}

void RenderObject::leaveFloatAndPositionedLists()
{
    // Copies of a float sit in the blocks its containing block hands it to; the outermost block
    // that holds it reaches them all. A document that has let go of its root object is tearing its
    // render tree down: every block holding the float goes with it, and marking them for a layout
    // that never comes walked every sibling of the outermost one for each float.
    if (!(flags() & (IsFloatingBox | InPositionedList)))
        return;
    const DOM::DocumentImpl* doc = document();
    if (flag(IsFloatingBox) && doc && doc->renderer()) {
        RenderBlock* outermost = nullptr;
        for (RenderObject* a = parent(); a; a = a->parent()) {
            if (a->isBlockObject() && a->holdsFloat(this))
                outermost = static_cast<RenderBlock*>(a);
        }
        if (outermost)
            outermost->markFloatingDescendantsForLayout(this);
    }
    if (flag(InPositionedList)) {
        for (RenderObject* a = parent(); a; a = a->parent()) {
            if (a->isBlockObject())
                static_cast<RenderBlock*>(a)->unregisterOutOfFlow(this);
        }
    }
    setFlag(InPositionedList, false);
}

RenderObject* RenderObject::container() const
{
    const int position = m_style ? m_style->position() : RenderStyle::StaticPosition;
    if (position == RenderStyle::FixedPosition) {
        RenderObject* top = parent();
        while (top && top->parent())
            top = top->parent();
        return top;
    }
    if (position == RenderStyle::AbsolutePosition) {
        for (RenderObject* a = parent(); a; a = a->parent()) {
            if ((a->style() && a->style()->position() != RenderStyle::StaticPosition) || a->isCanvasObject())
                return a;
        }
        return nullptr;
    }
    return parent();
}

RenderObject* RenderObject::containingBlock() const
{
    if (isTableCellObject()) {
        if (RenderObject* table = tableOfCell(this))
            return table;
    }
    const RenderObject* o = this;
    while (true) {
        if (o->isCanvasObject())
            return const_cast<RenderObject*>(o);
        const int position = o->m_style ? o->m_style->position() : RenderStyle::StaticPosition;
        if (position == RenderStyle::AbsolutePosition) {
            const RenderObject* restart = nullptr;
            for (RenderObject* a = o->parent(); a; a = a->parent()) {
                const bool positioned = a->style() && a->style()->position() != RenderStyle::StaticPosition;
                if (a->isInlineObject() && a->style() && a->style()->position() == RenderStyle::RelativePosition) {
                    if (a->isTableCellObject())
                        return tableOfCell(a);
                    restart = a;
                    break;
                }
                if ((positioned && !a->isInlineObject()) || a->isCanvasObject()) {
                    if (a->isBlockObject())
                        return a;
                    return rootObject();
                }
            }
            if (!restart)
                return rootObject();
            o = restart;
            // The inline's own containing block, as for a static object.
            for (RenderObject* a = o->parent(); a; a = a->parent()) {
                if (a->isInlineObject() || a->isTableRowObject() || a->isTableSectionObject()
                    || a->isTableColumnObject() || a->isFrameSetObject() || a->isSVGContainerObject()
                    || a->isSVGRootObject())
                    continue;
                return a->isBlockObject() ? a : rootObject();
            }
            return rootObject();
        }
        if (position == RenderStyle::FixedPosition) {
            RenderObject* top = o->parent();
            while (top && !top->isCanvasObject())
                top = top->parent();
            return top && top->isBlockObject() ? top : rootObject();
        }
        for (RenderObject* a = o->parent(); a; a = a->parent()) {
            // Nearly always the parent, a block; an inline is passed over whatever class it has.
            if (a->isBlockClass() && !a->isInlineObject())
                return a;
            if (a->isInlineObject() || a->isTableRowObject() || a->isTableSectionObject() || a->isTableColumnObject()
                || a->isFrameSetObject() || a->isSVGContainerObject() || a->isSVGRootObject())
                continue;
            return a->isBlockObject() ? a : rootObject();
        }
        return rootObject();
    }
}

// Style changes.

void RenderObject::repaintOldArea(int kind)
{
    if (!ownLayer() || isInlineFlowObject())
        invalidateDisplay(kind);
    else
        ownLayer()->scheduleRepaintOfTree(kind, false);
}

void RenderObject::syncImageClients(const RenderStyle* oldStyle, const RenderStyle* newStyle)
{
    if (oldStyle) {
        for (const StyleBackgroundLayer* l = &oldStyle->backgroundLayers(); l; l = l->next) {
            if (l->image && !usesImage(newStyle, l->image))
                l->image->removeClient(this);
        }
    }
    for (const StyleBackgroundLayer* l = &newStyle->backgroundLayers(); l; l = l->next) {
        if (l->image && !usesImage(oldStyle, l->image))
            l->image->addClient(this);
    }
}

void RenderObject::registerStaticObjects(const RenderStyle* oldStyle, const RenderStyle* newStyle)
{
    const bool oldBg = oldStyle && hasFixedBackgroundImage(oldStyle);
    const bool newBg = hasFixedBackgroundImage(newStyle);
    const bool oldPos = oldStyle && oldStyle->position() == RenderStyle::FixedPosition;
    const bool newPos = newStyle->position() == RenderStyle::FixedPosition;
    // Nearly every box is neither fixed nor on a fixed background, before and after: the root is not looked for.
    if (oldBg == newBg && oldPos == newPos)
        return;
    RenderCanvas* root = rootObject();
    // Text shares its parent's style but is never placed on its own: only the parent counts.
    if (!root || !root->view() || root == this || isTextObject())
        return;
    if (oldBg != newBg) {
        if (newBg)
            root->addStaticObject(this, 0);
        else
            root->removeStaticObject(this, 0);
    }
    if (oldPos != newPos) {
        if (newPos)
            root->addStaticObject(this, 1);
        else
            root->removeStaticObject(this, 1);
    }
}

inline void RenderObject::settleZIndex(RenderStyle* newStyle) const
{
    // A static box with full opacity has no z-index of its own; the root and translucent boxes
    // always stack.
    if (newStyle->position() == RenderStyle::StaticPosition && newStyle->opacity() == 1.0f) {
        newStyle->setHasAutoZIndex(true);
        newStyle->setZIndex(0);
    }
    if (newStyle->hasAutoZIndex() && (isRoot() || newStyle->opacity() < 1.0f)) {
        newStyle->setHasAutoZIndex(false);
        newStyle->setZIndex(0);
    }
}

namespace {

bool paintsBackgroundOrBorder(const RenderStyle* style)
{
    if (style->backgroundColor().isValid() && style->backgroundColor().alpha() >= 1)
        return true;
    for (int side = 0; side < 4; ++side) {
        const StyleBorderEdge& edge = style->border(RenderStyle::Side(side));
        if (edge.width() != 0 && edge.style() != StyleBorderEdge::None)
            return true;
    }
    return false;
}

bool hasBackgroundImage(const RenderStyle* style)
{
    for (const StyleBackgroundLayer* l = &style->backgroundLayers(); l; l = l->next) {
        if (l->image)
            return true;
    }
    return false;
}

} // namespace

inline void RenderObject::noteOutlineExtentOf(const RenderStyle* newStyle) const
{
    // The canvas keeps the largest extent from zero up: most styles have no outline and leave it as it is.
    const int outlineExtent = outlineSize(newStyle) + newStyle->outlineOffset();
    if (outlineExtent > 0) {
        if (RenderCanvas* root = rootObject())
            root->noteOutlineExtent(outlineExtent);
    }
}

void RenderObject::setStyle(RenderStyle* newStyle)
{
    if (!newStyle || newStyle == m_style)
        return;
    RenderStyle* oldStyle = m_style;
    int level = 3;
    if (oldStyle) {
        level = int(oldStyle->compareForChange(newStyle));
        if (level >= 1 && !isTextObject() && parent()) {
            const bool outlineShrinks = outlineSize(newStyle) < outlineSize(oldStyle);
            const bool overflowLeavesVisible = oldStyle->overflowX() == RenderStyle::OverflowVisible
                && newStyle->overflowX() != RenderStyle::OverflowVisible;
            const bool clipChanges = oldStyle->hasClip()
                && (!newStyle->hasClip() || oldStyle->clipLeft() != newStyle->clipLeft()
                    || oldStyle->clipRight() != newStyle->clipRight() || oldStyle->clipTop() != newStyle->clipTop()
                    || oldStyle->clipBottom() != newStyle->clipBottom());
            if (level == 2 || outlineShrinks || overflowLeavesVisible || clipChanges)
                repaintOldArea(2);
        }
        if ((flag(IsFloatingBox) && oldStyle->floating() != newStyle->floating())
            || (flag(IsOutOfFlowPositioned) && oldStyle->position() != newStyle->position()
                && !newStyle->isPositioned()))
            leaveFloatAndPositionedLists();
        if (RenderLayer* layer = ownLayer()) {
            if (oldStyle->hasAutoZIndex() != newStyle->hasAutoZIndex() || oldStyle->zIndex() != newStyle->zIndex()
                || oldStyle->visibility() != newStyle->visibility()) {
                if (RenderLayer* root = layer->stackingRoot())
                    root->invalidateStackingLists();
                layer->invalidateStackingLists();
            }
        }
        if (oldStyle->visibility() != newStyle->visibility()) {
            if (RenderLayer* layer = enclosingLayer()) {
                if (newStyle->visibility() == RenderStyle::Visible)
                    layer->setContentVisible(true);
                else if (layer->hasVisibleContent()
                    && (layer->renderer() == this
                        || (layer->renderer()->style()
                            && layer->renderer()->style()->visibility() != RenderStyle::Visible)))
                    layer->invalidateContentVisibility();
            }
        }
        for (Flag f : {IsFloatingBox, IsOutOfFlowPositioned, IsRelativelyPositioned, PaintsDecorations, ClipsOverflow})
            setFlag(f, false);
    }

    settleZIndex(newStyle);

    const bool hasImage = hasBackgroundImage(newStyle);
    // Most objects get one style and keep it, with no background image and no fixed place: for them there are no
    // image clients to sync and no static object to note, and the layers are looked at only once.
    const bool staticOrImages = oldStyle || hasImage || newStyle->position() == RenderStyle::FixedPosition;
    if (level >= 3 && staticOrImages)
        registerStaticObjects(oldStyle, newStyle);

    m_style = newStyle;
    if (staticOrImages)
        syncImageClients(oldStyle, newStyle);
    newStyle->ref();
    if (oldStyle
        && (oldStyle->counterResetList() || oldStyle->counterIncrementList() || newStyle->counterResetList()
            || newStyle->counterIncrementList()))
        recountAfterCounterListsChange(oldStyle);
    if (oldStyle)
        oldStyle->deref();

    setFlag(PaintsDecorations, hasImage || paintsBackgroundOrBorder(newStyle));
    setFlag(HasFirstLineStyle, newStyle->findPseudoStyle(FirstLine));
    noteOutlineExtentOf(newStyle);

    if (!parent())
        return;
    if (level == 2 && !tryPositionOnlyUpdate())
        level = 3;
    if (level >= 3) {
        if (level == 4 && !isTextObject())
            setPreLayoutRepaintUpward(true);
        // The shift kept for lines after the first follows vertical-align, line height and fonts.
        if (oldStyle && isInlineLevel() && !isTextObject())
            forgetVerticalAlignShifts();
        invalidateWidthBounds();
        markNeedsLayout(true);
        return;
    }
    if ((level == 1 || level == 2) && !isTextObject()) {
        RenderCanvas* canvas = rootObject();
        if (ownLayer() && canvas && canvas->widgetMaskingOn() && canvas->ownLayer()) {
            RenderLayer* outermost = nullptr;
            for (RenderLayer* layer = ownLayer()->parent(); layer; layer = layer->parent()) {
                if (layer->holdsMaskedWidgets())
                    outermost = layer;
            }
            if (outermost)
                outermost->computeWidgetMaskRegions(canvas->ownLayer());
        }
        repaintOldArea(2);
    }
}

void RenderObject::setFirstStyleHeldBy(RenderStyle* newStyle, const RenderObject* holder)
{
    // A holder that paints nothing of its own has no background image in its style; one that does is asked.
    const bool decorated = holder && holder->flag(PaintsDecorations);
    if (m_style || m_parent || !newStyle || !holder || holder->style() != newStyle
        || !(holder->isBlockClass() || holder->isInlineFlowClass())
        || newStyle->position() == RenderStyle::FixedPosition || (decorated && hasBackgroundImage(newStyle))) {
        RenderObject::setStyle(newStyle);
        return;
    }
    // As setStyle() goes for a first style without a background image or a fixed place, before any parent. The holder
    // settled this very style's stacking and gave the canvas its outline when it took it; only the root settles a
    // style differently from the objects below it.
    const bool settled = !holder->isRoot();
    if (!settled)
        settleZIndex(newStyle);
    m_style = newStyle;
    newStyle->ref();
    setFlag(PaintsDecorations, decorated && paintsBackgroundOrBorder(newStyle));
    setFlag(HasFirstLineStyle, holder->flag(HasFirstLineStyle));
    if (!settled)
        noteOutlineExtentOf(newStyle);
}

namespace {

void moveTextsToStyle(RenderObject* container, const DOM::NodeImpl* element, RenderStyle* from, RenderStyle* to,
    void (*move)(RenderObject*, RenderStyle*))
{
    for (RenderObject* child = container->firstChildRenderer(); child; child = child->nextSibling()) {
        // The element's texts sit in its box or in the anonymous blocks the box made around them.
        if (child->isTextObject()) {
            if (child->style() == from && child->node() && child->node()->parentNode() == element)
                move(child, to);
        } else if (child->isAnonymous()) {
            moveTextsToStyle(child, element, from, to, move);
        }
    }
}

} // namespace

RenderStyle* RenderObject::takeOwnStyle()
{
    RenderStyle* shared = m_style;
    if (!shared)
        return nullptr;
    shared->ref();
    RenderStyle* own = shared->copySharingPseudoStyles();
    const auto move = [](RenderObject* o, RenderStyle* style) {
        style->ref();
        o->m_style->deref();
        o->m_style = style;
    };
    move(this, own);
    if (!isAnonymous() && node())
        moveTextsToStyle(this, node(), shared, own, move);
    shared->deref();
    return own;
}

bool RenderObject::tryPositionOnlyUpdate()
{
    if (!ownLayer() || !m_style)
        return false;
    const int display = m_style->display();
    setFlag(IsInlineLevel,
        display == RenderStyle::Inline || display == RenderStyle::InlineBlock || display == RenderStyle::InlineTable);
    setFlag(IsOutOfFlowPositioned, m_style->position() != RenderStyle::RelativePosition);
    setFlag(IsRelativelyPositioned, m_style->position() == RenderStyle::RelativePosition);
    const int oldX = xPosition();
    const int oldY = yPosition();
    const int oldWidth = boxWidth();
    const int oldHeight = boxHeight();
    computeWidth();
    computeHeight();
    if (boxWidth() != oldWidth || boxHeight() != oldHeight) {
        assignWidth(oldWidth);
        assignHeight(oldHeight);
        return false;
    }
    ownLayer()->placeInParent();
    // The blocks above reach as far as this object now does only after walking their children.
    for (RenderObject *child = this, *a = parent(); a; child = a, a = a->parent()) {
        if (a->isBlockObject())
            static_cast<RenderBlock*>(a)->forgetChildReach(child);
        else if (a->isTableRowObject())
            static_cast<RenderTableRow*>(a)->noteCellChanged(nullptr);
        else if (a->isTableSectionObject())
            static_cast<RenderTableSection*>(a)->forgetCellReach();
    }
    if (m_style->position() == RenderStyle::FixedPosition)
        return true;
    for (RenderObject* c = container(); c; c = c->container()) {
        if (c->clipsOverflow() && c->ownLayer()) {
            c->ownLayer()->refreshScrollbarsAfterLayout();
            return true;
        }
    }
    if (RenderCanvas* root = rootObject())
        root->noteMovedPositioned(this, xPosition() >= oldX, yPosition() >= oldY);
    return true;
}

} // namespace orvel
