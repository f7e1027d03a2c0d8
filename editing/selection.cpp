/*
 * Keeps a selection in two layers: the base and extent that callers set, and the ordered start,
 * end and state that validate derives from them. Changes to either end go through validate, so
 * ordering and widening to words or lines happen in one place. adjust turns a movement into a
 * target position and feeds it back the same way. Caret coordinates are a cache that validate
 * marks stale and the paint and repaint paths refill on demand. The column for vertical moves
 * lives in the part's editing context, outside the selection.
 */
#include "editing/selection.h"

#include "core/document_impl.h"
#include "core/node_impl.h"
#include "core/range_impl.h"
#include "core/tree_position.h"
#include "dom-api/dom_range.h"
#include "editing/rendered_view.h"
#include "part/editing_context.h"
#include "part/orvel_part.h"
#include "rendering/inline_box.h"
#include "rendering/render_object.h"
#include "rendering/render_text.h"
#include "rendering/render_utilities.h"
#include "settings/orvel_logging.h"
#include "view/orvel_view.h"

#include <QDebug>
#include <QPaintEngine>
#include <QPainter>

#include <climits>
#include <cstdio>

namespace DOM {

namespace {

bool isCharacterData(const NodeImpl* node)
{
    const unsigned short type = node->nodeType();
    return type == NodeImpl::TEXT_NODE || type == NodeImpl::CDATA_SECTION_NODE;
}

// The renderer after (before) r in a walk of root's subtree: each renderer before its children
// forward, each renderer's children before the renderer itself backward.
const orvel::RenderObject* nextInSubtree(const orvel::RenderObject* r, const orvel::RenderObject* root)
{
    if (r->firstChildRenderer())
        return r->firstChildRenderer();
    // With no child to enter, climbs until a renderer has a next sibling. Stopping at root keeps
    // the walk from running on into root's own siblings.
    for (; r && r != root; r = r->parent()) {
        if (r->nextSibling())
            return r->nextSibling();
    }
    return nullptr;
}

// Goes down to the last child first, then to the previous sibling of r or of the nearest ancestor
// that has one. Null ends the walk once the climb reaches root.
const orvel::RenderObject* previousInSubtree(const orvel::RenderObject* r, const orvel::RenderObject* root)
{
    if (r->lastChildRenderer())
        return r->lastChildRenderer();
    for (; r && r != root; r = r->parent()) {
        if (r->previousSibling())
            return r->previousSibling();
    }
    return nullptr;
}

// Needs a renderer that is not null. Line breaks are left out even when they count as text
// objects.
const orvel::RenderText* asText(const orvel::RenderObject* r)
{
    return r->isTextObject() && !r->isLineBreakObject() ? static_cast<const orvel::RenderText*>(r) : nullptr;
}

// The first and last positions of the rendered line that shows (node, offset), as a selection.
// A line's boxes are told apart by their vertical position only, so boxes raised or lowered on
// the line (other font sizes, vertical alignment) do not count as on it.
bool lineBoundsAt(NodeImpl* node, qint64 offset, Selection& bounds)
{
    // Every false return comes before bounds is written, so the caller's value stands; validate
    // relies on that.
    if (!node || !isCharacterData(node) || !node->renderer())
        return false;
    const orvel::RenderObject* renderer = node->renderer();
    orvel::InlineBox* box = renderer->inlineBoxForOffset(int(Position(node, offset).inlineBoxOffset()));
    if (!box)
        return false;
    const int y = box->y();
    const orvel::RenderObject* block = renderer->parent();
    // Climbs out of nested inline elements to the block whose lines are searched: from a text in
    // an inline element inside a paragraph, that is the paragraph.
    while (block && block->isInlineLevel())
        block = block->parent();
    if (!block || !block->firstChildRenderer())
        return false;
    Position first;
    bool foundFirst = false;
    // The first box in tree order with the same y starts the line. The break leaves the box loop,
    // and foundFirst ends the walk over renderers.
    for (const orvel::RenderObject* r = block->firstChildRenderer(); r && !foundFirst; r = nextInSubtree(r, block)) {
        const orvel::RenderText* text = asText(r);
        for (const orvel::InlineTextBox* b = text ? text->firstTextBox() : nullptr; b;
             b = static_cast<const orvel::InlineTextBox*>(b->objectNextBox())) {
            if (b->y() == y) {
                // A box counts in the rendered string, so its start is mapped back to a DOM
                // offset. Anonymous text gives a position without a node.
                first = Position(text->isAnonymous() ? nullptr : text->node(), text->domOffsetOf(b->start()));
                foundFirst = true;
                break;
            }
        }
    }
    Position last;
    bool foundLast = false;
    // The same search from the other end, last box first. The line ends after the box's last
    // character: start 10 and length 5 give rendered offset 15.
    for (const orvel::RenderObject* r = block->lastChildRenderer(); r && !foundLast; r = previousInSubtree(r, block)) {
        const orvel::RenderText* text = asText(r);
        for (const orvel::InlineTextBox* b = text ? text->lastTextBox() : nullptr; b;
             b = static_cast<const orvel::InlineTextBox*>(b->objectPrevBox())) {
            if (b->y() == y) {
                last = Position(
                    text->isAnonymous() ? nullptr : text->node(), text->domOffsetOf(b->start() + b->length()));
                foundLast = true;
                break;
            }
        }
    }
    if (!foundFirst || !foundLast)
        return false;
    // moveTo validates by Character, so bounds gets an ordered start and end without starting
    // another line search.
    bounds.moveTo(first, last);
    return true;
}

const char* boolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

Selection::Selection(const Position& position)
    : Selection(position, position)
{
}

Selection::Selection(const Position& base, const Position& extent)
    : m_base(base)
    , m_extent(extent)
{
    validate(Character);
}

// A range without a handle leaves base and extent at their defaults, and validate then settles the
// state as for other empty input.
Selection::Selection(const DOM::Range& range)
{
    if (RangeImpl* impl = range.handle()) {
        int code = 0;
        m_base = Position(impl->startContainer(code), impl->startOffset(code));
        m_extent = Position(impl->endContainer(code), impl->endOffset(code));
    }
    validate(Character);
}

// Relies on operator= for the copying, so a new field has to be added there to survive either kind
// of copy.
Selection::Selection(const Selection& other)
{
    *this = other;
}

Selection& Selection::operator=(const Selection& other)
{
    m_base = other.m_base;
    m_extent = other.m_extent;
    m_start = other.m_start;
    m_end = other.m_end;
    m_state = other.m_state;
    m_kept = other.m_kept;
    m_baseIsStart = other.m_baseIsStart;
    m_caretGeometryStale = other.m_caretGeometryStale;
    m_extendAnchored = other.m_extendAnchored;
    // While stale, the coordinates hold nothing usable. They are skipped, and the copied flag
    // makes the new object compute its own before use.
    if (!other.m_caretGeometryStale) {
        m_caretX = other.m_caretX;
        m_caretY = other.m_caretY;
        m_caretHeight = other.m_caretHeight;
    }
    return *this;
}

// Validates by Character, so an earlier widening to words or lines is dropped.
void Selection::moveTo(const Position& base, const Position& extent)
{
    m_base = base;
    m_extent = extent;
    validate(Character);
    qCDebug(orvelLoggingCategory) << "moveTo:" << *this;
}

void Selection::moveTo(const Position& position)
{
    moveTo(position, position);
}

// The base stays put, and validate swaps start and end when the extent crosses it. In one text
// with base 5, moving the extent from 8 to 2 changes the selection from 5 to 8 into 2 to 5.
void Selection::extendTo(const Position& position)
{
    m_extent = position;
    validate(Character);
}

// An empty selection has nothing to widen. The widening goes into start and end, while base and
// extent go on marking the unwidened ends, so a later expand begins from those.
bool Selection::expand(int granularity)
{
    if (m_state == None)
        return false;
    validate(granularity);
    return true;
}

void Selection::collapseToExtentSide()
{
    // The copy stays fixed while moveTo overwrites the selection's own positions.
    const Position caret = extentSide();
    moveTo(caret);
}

// Rebuilds all that follows from base and extent: their order, start, end and state. It has to run
// after each change to either. Granularities other than Character and Word take the line branch.
void Selection::validate(int granularity)
{
    qCDebug(orvelLoggingCategory) << "validate:" << *this << granularity;

    // Compared before the base moves to its leaf. Equal ends must move together, or a caret would
    // turn into a range.
    const bool baseEqualsExtent = m_base == m_extent;
    if (m_base.notEmpty()) {
        qCDebug(orvelLoggingCategory) << "[base not empty]";
        m_base = m_base.leafEquivalent();
        if (baseEqualsExtent)
            m_extent = m_base;
    } else if (m_extent.notEmpty()) {
        m_extent = m_extent.leafEquivalent();
    }

    // In one node the offsets decide the order, and equal offsets count as base first. In
    // different nodes the tree order decides.
    if (m_base.node() && m_extent.node()) {
        if (m_base.node() == m_extent.node())
            m_baseIsStart = m_extent.offset() >= m_base.offset();
        else
            m_baseIsStart = isBeforeInTree(m_base.node(), m_extent.node());
    } else if (!m_extent.node()) {
        // At least one end has no node here. The missing end copies the other, so both agree from
        // this point on.
        m_extent = m_base;
        m_baseIsStart = true;
    } else {
        m_base = m_extent;
        m_baseIsStart = true;
    }

    if (granularity == Character) {
        qCDebug(orvelLoggingCategory) << "[character:baseIsStart]" << boolText(m_baseIsStart) << m_base << m_extent;
        m_start = m_baseIsStart ? m_base : m_extent;
        m_end = m_baseIsStart ? m_extent : m_base;
    } else if (granularity == Word) {
        // Each end begins as an empty word at its own offset. Where wordAround finds no character
        // data, that offset stands unwidened.
        int baseStart = int(m_base.offset());
        int baseEnd = baseStart;
        int extentStart = int(m_extent.offset());
        int extentEnd = extentStart;
        qCDebug(orvelLoggingCategory) << "WORD GRANULARITY:" << baseStart << baseEnd << extentStart << extentEnd;
        const auto wordAround = [](const Position& position, int& start, int& end) {
            if (!position.node() || !isCharacterData(position.node()))
                return;
            const DOMString text = position.node()->nodeValue();
            qCDebug(orvelLoggingCategory) << "text:" << text;
            const int length = int(text.length());
            // The offset is held within 0 and the text length, so the search does not begin
            // outside the text.
            orvel::wordBoundaryAt(
                text.unicode(), length, int(qBound<qint64>(0, position.offset(), length)), start, end);
            qCDebug(orvelLoggingCategory) << "after find word boundary" << start << end;
        };
        wordAround(m_base, baseStart, baseEnd);
        wordAround(m_extent, extentStart, extentEnd);
        qCDebug(orvelLoggingCategory) << "is start:" << boolText(m_baseIsStart);
        // Takes the outer edges of the two words. If the base's word spans 0 to 3 and the extent's
        // 4 to 7, the selection becomes 0 to 7; in the reversed case the extent supplies the start
        // and the base the end.
        if (m_baseIsStart) {
            m_start = Position(m_base.node(), baseStart);
            m_end = Position(m_extent.node(), extentEnd);
        } else {
            m_start = Position(m_extent.node(), extentStart);
            m_end = Position(m_base.node(), baseEnd);
        }
    } else {
        // The copies carry the current start and end, so an end for which no line is found falls
        // back to those. Two copies are needed because base and extent may lie on different lines.
        Selection baseLine(*this);
        Selection extentLine(*this);
        lineBoundsAt(m_base.node(), m_base.offset(), baseLine);
        lineBoundsAt(m_extent.node(), m_extent.offset(), extentLine);
        if (m_baseIsStart) {
            m_start = baseLine.m_start;
            m_end = extentLine.m_end;
        } else {
            m_start = extentLine.m_start;
            m_end = baseLine.m_end;
        }
    }

    // None needs both ends to lack a node. Otherwise equal positions make a caret, even after
    // widening to a word or line.
    if (!m_start.node() && !m_end.node())
        m_state = None;
    else
        m_state = m_start == m_end ? Caret : Range;
    // The caret may have moved, so the cached coordinates must not be used until they are computed
    // again.
    m_caretGeometryStale = true;
}

// Tells whether a comes before b in document order. A null node, or the same node twice, counts as
// before, so callers keep the order they had.
bool Selection::isBeforeInTree(const NodeImpl* a, const NodeImpl* b)
{
    if (!a || !b || a == b)
        return true;
    climbToCommonParent(a, b);
    // When the climb brings both to one node, there are no siblings to compare and the given order
    // is accepted.
    if (a == b)
        return true;
    const NodeImpl* parent = a->parentNode();
    if (!parent)
        return false;
    // Among the children of one parent, the one the scan meets first comes first.
    for (const NodeImpl* child = parent->firstChild(); child; child = child->nextSibling()) {
        if (child == a)
            return true;
        if (child == b)
            return false;
    }
    return false;
}

// Moves or extends the selection by one step. It returns false for a direction out of range or
// when there is no target; a first Extend may have reassigned base and extent by then.
bool Selection::adjust(int mode, int direction, int granularity)
{
    if (direction < 0 || direction > Up)
        return false;
    const bool backward = direction == Left || direction == Up;
    const bool extend = mode == Extend;
    Position target;
    // The first Extend after a plain move fixes the end that stays: the one opposite the
    // direction. For a range 3 to 8, extending left makes 8 the base and 3 the extent; extending
    // right does the reverse. Later Extends keep that base, so turning round moves the same extent
    // back.
    if (extend && !m_extendAnchored) {
        m_extendAnchored = true;
        if (backward) {
            const Position start = m_start;
            m_base = m_end;
            m_extent = start;
        } else {
            m_base = m_start;
            m_extent = m_end;
        }
    } else if (!extend) {
        m_extendAnchored = false;
    }
    if (backward) {
        // A plain line move out of a range starts at its start and measures a new column, while a
        // caret or an Extend reuses the remembered one. A plain character move out of a range only
        // collapses it: left from 3 to 8 gives 3, not the stop before it.
        if (granularity == Line)
            target = extend ? m_extent.lineAboveAt(verticalMoveX(ExtentEnd, false))
                            : m_start.lineAboveAt(verticalMoveX(StartEnd, m_state == Range));
        else if (granularity == Word)
            target = m_extent.previousWordStop();
        else if (granularity == Character)
            target = !extend && m_state == Range ? m_start : m_extent.previousCaretStop();
    } else {
        // Mirrors the backward branch with the end as the near edge, so a plain move right from 3
        // to 8 gives 8.
        if (granularity == Line)
            target = extend ? m_extent.lineBelowAt(verticalMoveX(ExtentEnd, false))
                            : m_end.lineBelowAt(verticalMoveX(EndEnd, m_state == Range));
        else if (granularity == Word)
            target = m_extent.nextWordStop();
        else if (granularity == Character)
            target = !extend && m_state == Range ? m_end : m_extent.nextCaretStop();
    }
    // Also reached with a granularity that neither branch handles, since target is then never
    // assigned.
    if (!target.node())
        return false;
    if (extend) {
        m_extent = target;
        validate(Character);
    } else {
        moveTo(target);
    }
    return true;
}

// Gives the x that line moves aim at, remembering it in the part's context. The column is measured
// once and then reused, so a caret at x 200 that crosses a line ending at 80 still aims for 200 on
// the line after. Without a selection, document or part it is 0, and nothing is remembered.
int Selection::verticalMoveX(int which, bool recalculate) const
{
    if (m_state == None)
        return 0;
    Position position;
    switch (which) {
    case StartEnd:
        position = m_start;
        break;
    case EndEnd:
        position = m_end;
        break;
    case BaseEnd:
        position = m_base;
        break;
    case ExtentEnd:
        position = m_extent;
        break;
    default:
        position = extentSide();
        break;
    }
    DocumentImpl* document = position.node() ? position.node()->document() : nullptr;
    OrvelPart* part = document ? document->part() : nullptr;
    if (!part)
        return 0;
    EditingContext* context = part->editorContext();
    // INT_MIN stands for no remembered column and forces a measurement even when recalculate is
    // false.
    if (!recalculate && context->verticalMoveX != INT_MIN)
        return context->verticalMoveX;
    // A node without a renderer leaves x at 0, and that value is remembered like a measured one.
    int x = 0;
    if (const orvel::RenderObject* renderer = position.node()->renderer()) {
        int y, width, height;
        renderer->caretGeometry(int(position.inlineBoxOffset()), 0, x, y, width, height);
    }
    context->verticalMoveX = x;
    return x;
}

void Selection::rangeBoundaries(Position& start, Position& end) const
{
    // Layout is brought up to date before any position is turned into its equivalent.
    if (DocumentImpl* document = m_start.node() ? m_start.node()->document() : nullptr)
        document->updateLayout();
    if (m_state == Caret) {
        // Both boundaries come from one position, so a caret gives a collapsed range.
        start = m_start.backwardEquivalent().rangeBoundary();
        end = start;
        return;
    }
    // The start goes forward and the end backward, toward each other, so they can cross. The order
    // is therefore checked again, by offset in one node and by tree order otherwise.
    start = m_start.forwardEquivalent();
    end = m_end.backwardEquivalent();
    const bool swap
        = start.node() == end.node() ? end.offset() < start.offset() : !isBeforeInTree(start.node(), end.node());
    if (swap)
        std::swap(start, end);
    start = start.rangeBoundary();
    end = end.rangeBoundary();
}

DOM::Range Selection::toRange() const
{
    // An empty selection, a boundary without a node, or ends in two documents all give a null
    // range, so callers have to check for one.
    if (m_state == None)
        return DOM::Range();
    Position start;
    Position end;
    rangeBoundaries(start, end);
    if (!start.node() || !end.node() || start.node()->document() != end.node()->document())
        return DOM::Range();
    return DOM::Range(
        new RangeImpl(start.node()->document(), start.node(), long(start.offset()), end.node(), long(end.offset())));
}

// Refills the cached caret coordinates. With no selection or no renderer they become 0, and the
// cache still counts as fresh until validate next runs.
void Selection::computeCaretGeometry()
{
    const Position& caret = extentSide();
    const orvel::RenderObject* renderer = caret.node() ? caret.node()->renderer() : nullptr;
    if (m_state == None || !renderer) {
        m_caretX = m_caretY = m_caretHeight = 0;
    } else {
        int width;
        qCDebug(orvelLoggingCategory) << "[before caretPos()]";
        renderer->caretGeometry(int(caret.inlineBoxOffset()), 1, m_caretX, m_caretY, width, m_caretHeight);
        qCDebug(orvelLoggingCategory) << "[after caretPos()]" << m_caretX << m_caretY << m_caretHeight;
    }
    m_caretGeometryStale = false;
}

QRect Selection::caretDamageRect()
{
    if (m_caretGeometryStale)
        computeCaretGeometry();
    // One pixel wider than the caret on each side. QRect includes both corner points, so a caret
    // at x 10, y 20 with height 16 gives 9 to 11 by 19 to 36, which is 3 wide and 18 high.
    return QRect(QPoint(m_caretX - 1, m_caretY - 1), QPoint(m_caretX + 1, m_caretY + m_caretHeight));
}

// Asks the view to redraw the area around the caret at its present place. Once the selection has
// changed, the old place is no longer known here, so a caller that wants it redrawn has to call
// this before the change.
void Selection::repaintCaret()
{
    if (m_state == None || !m_start.node() || !m_start.node()->document())
        return;
    const Position& caret = extentSide();
    DocumentImpl* document = caret.node() ? caret.node()->document() : nullptr;
    OrvelView* view = document ? document->view() : nullptr;
    if (!view)
        return;
    const QRect damage = caretDamageRect();
    view->updateContents(damage.x(), damage.y(), damage.width(), damage.height());
}

void Selection::paintCaret(QPainter* painter, const QRect& clip)
{
    if (m_state == None)
        return;
    // Snapping happens only while the cache is stale, and before the coordinates are computed,
    // because it may move the selection. Painting can therefore change the selection itself.
    if (m_caretGeometryStale) {
        if (!extentSide().isRendered())
            snapCaretToRenderedContent();
        computeCaretGeometry();
    }
    // One pixel wide. The - 1 makes up for the inclusive corner: y 20 and height 16 end at 35.
    const QRect caret(QPoint(m_caretX, m_caretY), QPoint(m_caretX, m_caretY + m_caretHeight - 1));
    if (!caret.intersects(clip))
        return;
    const QPainter::CompositionMode saved = painter->compositionMode();
    // Difference with white inverts what lies below, so a white pixel turns black and a black one
    // white. It needs an engine with blend modes; others take the Xor branch.
    if (painter->paintEngine() && painter->paintEngine()->hasFeature(QPaintEngine::BlendModes)) {
        painter->setCompositionMode(QPainter::CompositionMode_Difference);
        painter->fillRect(caret, Qt::white);
    } else {
        painter->setCompositionMode(QPainter::CompositionMode_Xor);
        painter->fillRect(caret, Qt::black);
    }
    painter->setCompositionMode(saved);
}

// Moves a caret that is not rendered to a neighbouring caret stop, trying the previous one first.
// Returns true when the caret was already rendered or has been moved, and false for a range or an
// empty selection.
bool Selection::snapCaretToRenderedContent()
{
    if (m_state != Caret)
        return false;
    if (m_start.isRendered())
        return true;
    const Position previous = m_start.previousCaretStop();
    // A stop equal to the start means there was nowhere to go. The block check keeps the caret
    // from jumping into another block.
    if (previous != m_start && previous.node() && previous.node()->inSameContainingBlockFlowElement(m_start.node())) {
        moveTo(previous);
        return true;
    }
    const Position next = m_start.nextCaretStop();
    if (next == m_start)
        return false;
    if (next.node() && next.node()->inSameContainingBlockFlowElement(m_start.node())) {
        moveTo(next);
        return true;
    }
    return false;
}

// Writes the selection's positions with their equivalents to stderr, then the document's render
// tree with the renderers of the start and end nodes marked.
void Selection::debugPosition() const
{
    const auto line = [](const char* label, const Position& position) {
        QString text;
        QDebug(&text) << position;
        std::fprintf(stderr, "%s %s\n", label, qPrintable(text));
    };
    std::fprintf(stderr, "Selection =================\n");
    line("start:", m_start);
    line("start backward equivalent:", m_start.backwardEquivalent());
    line("start forward equivalent:", m_start.forwardEquivalent());
    line("end:", m_end);
    line("end backward equivalent:", m_end.backwardEquivalent());
    line("end forward equivalent:", m_end.forwardEquivalent());
    std::fprintf(stderr, "================================\n");
    if (const NodeImpl* node = m_start.node() ? m_start.node() : m_end.node()) {
        const orvel::RenderObject* root = node->document() ? node->document()->renderer() : nullptr;
        for (const orvel::RenderObject* r = root; r; r = r->nextInTreeOrder()) {
            const bool marked = r->node() && (r->node() == m_start.node() || r->node() == m_end.node());
            debugRenderer(r, marked);
        }
    }
}

// Prints one renderer: elements by name, texts by content, and other renderers not at all.
void Selection::debugRenderer(const orvel::RenderObject* renderer, bool selected) const
{
    const NodeImpl* node = renderer->node();
    const char* prefix = selected ? "==> " : "    ";
    if (!renderer->isTextObject()) {
        if (node && node->isElementNode())
            std::fprintf(stderr, "%s%s\n", prefix, qPrintable(node->nodeName().string()));
        return;
    }
    QString text = static_cast<const orvel::RenderText*>(renderer)->text().string();
    if (text.isEmpty() || !orvel::hasTextBoxes(renderer)) {
        std::fprintf(stderr, "%s#text (empty)\n", prefix);
        return;
    }
    // Line breaks become spaces so that a text stays on one output line.
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (!selected) {
        // Cut to 33 characters plus three dots, so a shortened text is 36 long as well.
        if (text.length() > 36)
            text = text.left(33) + QLatin1String("...");
        std::fprintf(stderr, "    #text : \"%s\"\n", qPrintable(text));
        return;
    }
    // When start and end share the node, the start's offset is the one shown.
    const qint64 offset = node == m_start.node() ? m_start.offset() : m_end.offset();
    // The position's offset counts in the node's data, but the text printed is the renderer's, so
    // it is converted and then held within that string.
    const int at = int(qBound<qint64>(0, orvel::domToRenderedOffset(renderer, offset), text.length()));
    // About thirty characters around the offset, with marks where the text goes on.
    const int from = qMax(0, at - 15);
    // With the offset at 40 in a text of 100, the piece runs from 25 to 55 and gets dots on both
    // sides. At offset 5 it runs from 0 to 20, with dots only behind.
    const int to = qMin(int(text.length()), at + 15);
    const QString shown = (from > 0 ? QLatin1String("...") : QLatin1String("")) + text.mid(from, to - from)
        + (to < text.length() ? QLatin1String("...") : QLatin1String(""));
    std::fprintf(stderr, "==> #text : \"%s\" at offset %lld\n", qPrintable(shown), static_cast<long long>(offset));
    const int before = at - from + (from > 0 ? 3 : 0);
    std::fprintf(
        stderr, "%s%s^\n", qPrintable(QString(11, QLatin1Char(' '))), qPrintable(QString(before, QLatin1Char(' '))));
}

QDebug operator<<(QDebug stream, const Selection& selection)
{
    // Restores the stream's settings on return, so nospace does not carry over to what the caller
    // prints next.
    QDebugStateSaver saver(stream);
    stream.nospace() << "Selection[ " << selection.m_base << " " << selection.m_extent << " " << selection.m_start
                     << " " << selection.m_end << " " << selection.m_kept << " ]";
    return stream;
}

} // namespace DOM
