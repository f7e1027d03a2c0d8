/*
 * Lays out a frameset's grid, lets the user drag the borders between its cells, and hosts the
 * widgets shown in frames and inline embedded elements. A frameset's layout turns row and column
 * lengths into pixel sizes, then places its children in order, row by row. Mouse handling moves
 * nothing itself: it changes per-entry adjustments and marks the box for layout, and the next
 * layout adds them to sizes computed afresh. The widget hosts fit a widget into a box size that is
 * already settled; scrolling, margins and frame style are applied when a widget is installed and
 * again when its view is cleared.
 */
#include "rendering/render_frames.h"

#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "html/html_frame_element_impl.h"
#include "html/html_frameset_element_impl.h"
#include "rendering/render_canvas.h"
#include "view/orvel_view.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollArea>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderFrameSet);
ORVEL_ARENA_CLASS_FITS(RenderFrame);
ORVEL_ARENA_CLASS_FITS(RenderPartObject);

namespace {

// A frame or a nested frameset that fixes the borders around its cell.
bool cellRefusesResize(const RenderObject* child)
{
    // An anonymous renderer counts as having no element: both casts then yield null and the cell
    // leaves its borders movable.
    DOM::NodeImpl* n = child->isAnonymous() ? nullptr : child->node();
    if (auto* frame = dynamic_cast<DOM::HTMLFrameElementImpl*>(n))
        return frame->noResize();
    if (auto* frameSet = dynamic_cast<DOM::HTMLFrameSetElementImpl*>(n))
        return frameSet->noResize();
    return false;
}

} // namespace

RenderFrameSet::RenderFrameSet(DOM::NodeImpl* node)
    : RenderBox(node)
{
    setFlag(IsInlineLevel, false);
}

DOM::HTMLFrameSetElementImpl* RenderFrameSet::frameSetElement() const
{
    return isAnonymous() ? nullptr : dynamic_cast<DOM::HTMLFrameSetElementImpl*>(node());
}

// Layout, placement and hit testing all read the gap from here, so the borders the mouse finds lie
// where the cells leave room for them.
int RenderFrameSet::borderExtent() const
{
    const DOM::HTMLFrameSetElementImpl* element = frameSetElement();
    return element && element->frameBorder() ? element->border() : 0;
}

// Zero before the first layout and for an index outside the grid, so callers need no check of
// their own.
int RenderFrameSet::gridSize(Direction d, int index) const
{
    return m_gridSizes[d] && index >= 0 && index < m_gridCounts[d] ? m_gridSizes[d][index] : 0;
}

int RenderFrameSet::sizeAdjustment(Direction d, int index) const
{
    return m_sizeAdjustments[d] && index >= 0 && index < m_gridCounts[d] ? m_sizeAdjustments[d][index] : 0;
}

// The flag arrays hold one entry per row or column, but the last entry has no border after it;
// hence the limit of count - 1.
bool RenderFrameSet::borderMovable(Direction d, int index) const
{
    const bool* movable = d == Rows ? m_rowBorderMovable.get() : m_columnBorderMovable.get();
    return movable && index >= 0 && index < m_gridCounts[d] - 1 && movable[index];
}

void RenderFrameSet::layout()
{
    DOM::HTMLFrameSetElementImpl* element = frameSetElement();
    if (!element) {
        markNeedsLayout(false);
        return;
    }
    // The outermost frameset fills the visible area of the view. A nested one keeps the size that
    // the outer frameset's placeFrames has just assigned to it.
    if (!parent() || !parent()->isFrameSetObject()) {
        RenderCanvas* canvas = rootObject();
        OrvelView* view = canvas ? canvas->view() : nullptr;
        assignWidth(view ? view->visibleWidth() : 0);
        assignHeight(view ? view->visibleHeight() : 0);
    }
    const int b = borderExtent();
    const int rows = element->rowCount();
    const int columns = element->colCount();
    // Gaps lie only between entries: 800 pixels with 3 columns and a border of 6 leave 788 for the
    // cells. The clamp keeps the space from going negative, which the shrinking in computeSizes
    // relies on.
    const int widthAvailable = qMax(0, boxWidth() - (columns - 1) * b);
    const int heightAvailable = qMax(0, boxHeight() - (rows - 1) * b);

    // The counts start at -1, so the first layout allocates as well. The new arrays are zeroed,
    // which drops the user's adjustments; as long as the counts stay the same, these carry over
    // from one layout to the next.
    if (rows != m_gridCounts[Rows] || columns != m_gridCounts[Columns]) {
        m_gridCounts[Rows] = rows;
        m_gridCounts[Columns] = columns;
        for (int d = Rows; d <= Columns; ++d) {
            m_sizeAdjustments[d].reset(new int[m_gridCounts[d]]());
            m_gridSizes[d].reset(new int[m_gridCounts[d]]());
        }
        // The border flags are per row and column as well: made anew for the new counts below, so that no
        // border test reads past them after a rows or cols change.
        m_rowBorderMovable.reset();
        m_columnBorderMovable.reset();
        // An index from the old grid could lie outside the new arrays, so no border stays active.
        m_activeRowBorder = -1;
        m_activeColumnBorder = -1;
    }
    computeSizes(Rows, heightAvailable);
    computeSizes(Columns, widthAvailable);
    placeFrames();
    // The flags are kept until the counts change. A grid of a single cell has no inner border, so
    // both arrays stay null and this runs at each layout without effect.
    if (!m_rowBorderMovable && !m_columnBorderMovable)
        makeBorderArrays();
    RenderBox::layout();
}

// Shares the space out in the order fixed, percentage, relative. Before the user's adjustments are
// added, the sizes sum exactly to the available space, because the last relative entry, or else
// the last entry of all, takes the pixels lost to rounding. With 800 available, a fixed 200, a
// percentage that comes to 200 and one relative entry give 200, 200 and 400.
void RenderFrameSet::computeSizes(Direction d, int available)
{
    // Not tested for null here: layout has already returned when there is no element.
    const DOM::HTMLFrameSetElementImpl* element = frameSetElement();
    const Length* lengths = d == Rows ? element->rowLengths() : element->colLengths();
    const int count = m_gridCounts[d];
    int* sizes = m_gridSizes[d].get();
    int* adjustments = m_sizeAdjustments[d].get();
    // Without a list of lengths the first entry takes all the space and the others get none.
    if (!lengths || count < 1) {
        if (count >= 1)
            sizes[0] = available;
        for (int i = 1; i < count; ++i)
            sizes[i] = 0;
        return;
    }

    int remaining = available;
    qint64 fixedSum = 0;
    qint64 percentSum = 0;
    qint64 relativeSum = 0;
    int percentCount = 0;
    int fixedCount = 0;
    int relativeCount = 0;
    for (int i = 0; i < count; ++i) {
        const Length& l = lengths[i];
        if (l.isFixed()) {
            sizes[i] = qMax(0, l.value());
            fixedSum += sizes[i];
            ++fixedCount;
        } else if (l.isPercent()) {
            // The stored value is scaled so that 12800 means the whole space: 3200 of 800 pixels
            // gives 200. The product is formed in 64 bits because it can exceed an int.
            sizes[i] = qMax(0, int(qint64(available) * l.value() / 12800));
            percentSum += sizes[i];
            ++percentCount;
        } else {
            sizes[i] = 0;
            // A weight below 2 counts as 1, so relativeSum is at least 1 once there is a relative
            // entry and the division further down is sound.
            relativeSum += l.value() >= 2 ? l.value() : 1;
            ++relativeCount;
        }
    }

    // Fixed, then percentage entries shrink in proportion when they do not fit.
    auto shrink = [&](bool fixed, qint64 sum) {
        // Fixed entries of 200 and 400 in 300 pixels become 100 and 200. The space left is not
        // negative at this point, so a sum of zero takes the other branch and is not divided by.
        // Rounding down keeps the total within the space.
        if (remaining < sum) {
            const int before = remaining;
            for (int i = 0; i < count; ++i) {
                if (fixed ? lengths[i].isFixed() : lengths[i].isPercent()) {
                    sizes[i] = int(qint64(before) * sizes[i] / sum);
                    remaining -= sizes[i];
                }
            }
        } else {
            remaining -= int(sum);
        }
    };
    // Fixed entries go first, so percentages have to fit into what those leave, even though their
    // sizes were computed from the whole space.
    shrink(true, fixedSum);
    shrink(false, percentSum);

    if (relativeCount > 0) {
        // The shares are computed from the space as it was before the loop, since remaining falls
        // with each entry.
        const int before = remaining;
        int last = -1;
        for (int i = 0; i < count; ++i) {
            const Length& l = lengths[i];
            if (l.isFixed() || l.isPercent())
                continue;
            sizes[i] = int(qint64(before) * (l.value() >= 2 ? l.value() : 1) / relativeSum);
            remaining -= sizes[i];
            last = i;
        }
        // Rounding down leaves a few pixels over: three equal entries in 100 get 33 each, and the
        // last one becomes 34.
        sizes[last] += remaining;
    } else if (remaining > 0) {
        // Left-over space goes to the percentages in proportion, else to the fixed entries.
        const bool toPercent = percentCount > 0 && percentSum != 0;
        const qint64 sum = toPercent ? percentSum : fixedSum;
        if (sum != 0) {
            const int before = remaining;
            for (int i = 0; i < count; ++i) {
                if (toPercent ? lengths[i].isPercent() : lengths[i].isFixed()) {
                    const int add = int(qint64(before) * sizes[i] / sum);
                    sizes[i] += add;
                    remaining -= add;
                }
            }
        }
        // Covers what scaling could not hand out, above all when the sum was zero: two percentages
        // of size zero split 300 pixels into 150 each.
        const bool equalToPercent = percentCount > 0;
        const int shareCount = equalToPercent ? percentCount : fixedCount;
        if (shareCount > 0 && remaining > 0) {
            const int share = remaining / shareCount;
            for (int i = 0; i < count; ++i) {
                if (equalToPercent ? lengths[i].isPercent() : lengths[i].isFixed()) {
                    sizes[i] += share;
                    remaining -= share;
                }
            }
        }
        // The remainder of the division goes to the last entry, whatever its kind.
        sizes[count - 1] += remaining;
    }

    // The user's dragging; a drag that collapses an entry takes back every adjustment of this direction.
    bool collapsed = false;
    for (int i = 0; i < count; ++i) {
        // An entry that had no size before the adjustment does not count as collapsed by it. Sizes
        // 100 and 300 with adjustments -120 and 120 would give -20 and 420, so both return to 100
        // and 300 and the adjustments are cleared.
        const bool wasPositive = sizes[i] > 0;
        sizes[i] += adjustments[i];
        if (wasPositive && sizes[i] <= 0)
            collapsed = true;
    }
    if (collapsed) {
        for (int i = 0; i < count; ++i) {
            sizes[i] -= adjustments[i];
            adjustments[i] = 0;
        }
    }
}

void RenderFrameSet::placeFrames()
{
    const int b = borderExtent();
    const int rows = m_gridCounts[Rows];
    const int columns = m_gridCounts[Columns];
    RenderObject* child = firstChildRenderer();
    int y = 0;
    // The children fill the grid row by row; when there are fewer children than cells, the
    // remaining cells stay empty.
    for (int r = 0; r < rows && child; ++r) {
        int x = 0;
        const int height = m_gridSizes[Rows][r];
        for (int c = 0; c < columns && child; ++c) {
            const int width = m_gridSizes[Columns][c];
            child->setPosition(x, y);
            // A child is laid out here only when its size changes; a mere move needs just the new
            // position.
            if (child->boxWidth() != width || child->boxHeight() != height) {
                child->assignWidth(width);
                child->assignHeight(height);
                child->markNeedsLayout(true);
                child->layout();
            }
            x += width + b;
            child = child->nextSibling();
        }
        y += height + b;
    }
    // Children beyond the grid are not shown.
    for (; child; child = child->nextSibling()) {
        child->assignWidth(0);
        child->assignHeight(0);
        child->markNeedsLayout(false);
    }
}

// Entry i of a flag array stands for the border after row or column i. A border runs across the
// whole grid, so a single cell that refuses resizing fixes it for all the cells along it. In three
// columns, such a cell in the middle one fixes borders 0 and 1.
void RenderFrameSet::makeBorderArrays()
{
    const int rows = m_gridCounts[Rows];
    const int columns = m_gridCounts[Columns];
    if (rows > 1) {
        m_rowBorderMovable.reset(new bool[rows]);
        std::fill_n(m_rowBorderMovable.get(), rows, true);
    }
    if (columns > 1) {
        m_columnBorderMovable.reset(new bool[columns]);
        std::fill_n(m_columnBorderMovable.get(), columns, true);
    }
    RenderObject* child = firstChildRenderer();
    for (int r = 0; r < rows && child; ++r) {
        for (int c = 0; c < columns && child; ++c, child = child->nextSibling()) {
            if (!cellRefusesResize(child))
                continue;
            if (m_columnBorderMovable) {
                if (c > 0)
                    m_columnBorderMovable[c - 1] = false;
                // For the last column this sets a flag without a border behind it; the array has
                // room for it, as it holds one flag per column.
                m_columnBorderMovable[c] = false;
            }
            if (m_rowBorderMovable) {
                if (r > 0)
                    m_rowBorderMovable[r - 1] = false;
                m_rowBorderMovable[r] = false;
            }
        }
    }
}

int RenderFrameSet::borderAt(Direction d, int position, int origin) const
{
    const int count = m_gridCounts[d];
    if (count < 2 || !m_gridSizes[d])
        return -1;
    const int b = borderExtent();
    // The first border begins where the first entry ends. With sizes 100, 200 and 300, a border of
    // 6 and origin 0, the borders cover 100 to 106 and 306 to 312, both ends included; a border of
    // width 0 can still be hit on one pixel.
    int pos = m_gridSizes[d][0] + origin;
    for (int i = 0; i <= count - 2; ++i) {
        if (pos <= position && position <= pos + b)
            return i;
        pos += m_gridSizes[d][i + 1] + b;
    }
    return -1;
}

bool RenderFrameSet::hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside)
{
    // The base call may fill in the record, but its result is not used: what is returned depends
    // on the borders and on a drag in progress.
    RenderBox::hitTestPoint(record, x, y, tx, ty, action, inside);
    bool onBorder = false;
    // While a layout is pending the grid sizes may be out of date, so the borders are not tested.
    if (!needsLayout() && m_gridSizes[Rows]) {
        onBorder = borderAt(Columns, x, tx + xPosition()) >= 0 || borderAt(Rows, y, ty + yPosition()) >= 0;
    }
    if (m_resizing || onBorder) {
        DOM::HTMLFrameSetElementImpl* element = frameSetElement();
        if (element && !element->noResize() && !record.readOnly) {
            record.innerNode = element;
            record.innerNonSharedNode = element;
        }
        return true;
    }
    // An outer frame set keeps receiving the mouse while a nested one drags.
    return m_childResizing;
}

void RenderFrameSet::setAncestorsResizing(bool on)
{
    // The walk goes up to the root, past parents that are not framesets, so that each enclosing
    // frameset learns of the drag.
    for (RenderObject* a = parent(); a; a = a->parent()) {
        if (a->isFrameSetObject())
            static_cast<RenderFrameSet*>(a)->m_childResizing = on;
    }
}

bool RenderFrameSet::handleResizeMouse(DOM::MouseEventImpl* event)
{
    if (needsLayout() || !event || !m_gridSizes[Rows])
        return false;
    const int x = int(event->clientX());
    const int y = int(event->clientY());
    const quint16 id = event->id();
    // Client coordinates are the frame set document's own (it never scrolls); a nested frame set measures
    // from its own corner in them.
    int originX = 0;
    int originY = 0;
    if (!locateInDocument(originX, originY)) {
        originX = xPosition();
        originY = yPosition();
    }

    bool onBorder = false;
    // Once a drag has begun, moves no longer search for a border: the one picked at the press
    // stays active even when the pointer leaves it. Near a crossing, both a row and a column
    // border can be active.
    if (id == DOM::MOUSEDOWN_EVENT || (id == DOM::MOUSEMOVE_EVENT && !m_resizing)) {
        m_activeRowBorder = -1;
        m_activeColumnBorder = -1;
        const int column = borderAt(Columns, x, originX);
        if (column >= 0 && m_columnBorderMovable && m_columnBorderMovable[column])
            m_activeColumnBorder = column;
        const int row = borderAt(Rows, y, originY);
        if (row >= 0 && m_rowBorderMovable && m_rowBorderMovable[row])
            m_activeRowBorder = row;
        onBorder = column >= 0 || row >= 0;
    }

    if (m_activeRowBorder >= 0 && m_activeColumnBorder >= 0)
        m_resizeCursor = Qt::SizeAllCursor;
    else if (m_activeRowBorder >= 0)
        m_resizeCursor = Qt::SizeVerCursor;
    else if (m_activeColumnBorder >= 0)
        m_resizeCursor = Qt::SizeHorCursor;
    else
        m_resizeCursor = Qt::ArrowCursor;

    if (!m_resizing) {
        if (id != DOM::MOUSEDOWN_EVENT)
            return onBorder;
        m_resizing = true;
        setAncestorsResizing(true);
        // The override cursor is pushed once when the drag starts and popped on release; Qt keeps
        // these on a stack, so the two calls must stay paired.
        QGuiApplication::setOverrideCursor(QCursor(Qt::CursorShape(m_resizeCursor)));
        m_lastDragY = y;
        m_lastDragX = x;
    }

    // The active borders are left set on release, so the last stretch of the drag is still applied
    // below.
    if (id == DOM::MOUSEUP_EVENT) {
        m_resizing = false;
        setAncestorsResizing(false);
        QGuiApplication::restoreOverrideCursor();
    }
    const int c = m_activeColumnBorder;
    // The drag widens one entry by what it takes from the next, so the total stays the same:
    // moving from 106 to 116 adds 10 to column c and takes 10 from column c + 1. On the press
    // itself the distance is zero, because the last position has just been set.
    if (c >= 0 && c + 1 < m_gridCounts[Columns]) {
        const int d = x - m_lastDragX;
        m_sizeAdjustments[Columns][c] += d;
        m_sizeAdjustments[Columns][c + 1] -= d;
        m_lastDragX = x;
    }
    const int r = m_activeRowBorder;
    if (r >= 0 && r + 1 < m_gridCounts[Rows]) {
        const int d = y - m_lastDragY;
        m_sizeAdjustments[Rows][r] += d;
        m_sizeAdjustments[Rows][r + 1] -= d;
        m_lastDragY = y;
    }
    // The changed adjustments take effect in the next layout, through computeSizes.
    markNeedsLayout(true);
    return onBorder;
}

void RenderFrameSet::prepareRulePainting(QPainter* painter, const QRect&) const
{
    RenderCanvas* canvas = rootObject();
    const DOM::HTMLFrameSetElementImpl* element = frameSetElement();
    if (!painter || !canvas || !canvas->view() || !element || element->noResize())
        return;
    painter->setPen(Qt::gray);
    painter->setBrush(QBrush(Qt::gray, Qt::SolidPattern));
}

void layoutWidgetAtBoxSize(RenderWidget* box)
{
    const int width = box->boxWidth();
    const int height = box->boxHeight();
    // The qualified call bypasses virtual dispatch. RenderFrame and RenderPartObject call this
    // function from their own layout, so a virtual call would recurse without end.
    box->RenderWidget::layout();
    if (box->boxWidth() == width && box->boxHeight() == height)
        return;
    box->assignWidth(width);
    box->assignHeight(height);
    // The widget gets the content box: a box 200 wide with borders of 2 and no padding gives it
    // 196.
    box->resizeHostedWidget(
        width - box->borderLeftWidth() - box->borderRightWidth() - box->paddingLeft() - box->paddingRight(),
        height - box->borderTopWidth() - box->borderBottomWidth() - box->paddingTop() - box->paddingBottom());
}

RenderPart::RenderPart(DOM::NodeImpl* node, const char* className)
    : RenderWidget(node, className)
{
    setOwnsWidget(false);
}

void RenderPart::setPartWidget(QWidget* widget)
{
    installWidget(widget);
    if (widget) {
        // Hosting lowered wheel focus; a child component's view scrolls with the wheel again.
        widget->setFocusPolicy(Qt::WheelFocus);
        // The unique connection keeps the slot from running twice per signal when the same view is
        // installed again.
        if (auto* view = qobject_cast<OrvelView*>(widget))
            connect(view, &OrvelView::cleared, this, &RenderPart::slotViewCleared, Qt::UniqueConnection);
    }
    invalidateWidthBounds();
    markNeedsLayout(true);
    // The slot is virtual, so a subclass applies its settings to the new widget at once instead of
    // waiting for the view's first cleared signal.
    slotViewCleared();
}

RenderFrame::RenderFrame(DOM::NodeImpl* node)
    : RenderPart(node, "RenderFrame")
{
    setFlag(IsInlineLevel, false);
}

void RenderFrame::setStyle(RenderStyle* style)
{
    RenderPart::setStyle(style);
    // Set again after the base call, so that the frame stays off the inline level whatever style
    // it is given.
    setFlag(IsInlineLevel, false);
}

void RenderFrame::slotViewCleared()
{
    auto* area = qobject_cast<QScrollArea*>(widget());
    auto* frame = dynamic_cast<DOM::HTMLFrameElementImpl*>(isAnonymous() ? nullptr : node());
    if (!area || !frame)
        return;
    const DOM::HTMLFrameSetElementImpl* frameSet = DOM::HTMLFrameSetElementImpl::enclosingFrameSet(frame);
    // Either the frame or its enclosing frameset can turn the border off; if neither does, the
    // widget's frame style is left as it is.
    if (!frame->frameBorder() || (frameSet && !frameSet->frameBorder()))
        area->setFrameStyle(QFrame::NoFrame);
    // The cast takes the element's number unchanged, so its scrolling values must match Qt's
    // enumeration.
    const auto policy = Qt::ScrollBarPolicy(frame->scrolling());
    if (auto* view = qobject_cast<OrvelView*>(area)) {
        view->setVerticalScrollBarPolicy(policy);
        view->setHorizontalScrollBarPolicy(policy);
        // A margin of -1 means that none was given, and the view keeps its own.
        if (frame->marginWidth() != -1)
            view->setMarginWidth(frame->marginWidth());
        if (frame->marginHeight() != -1)
            view->setMarginHeight(frame->marginHeight());
    } else {
        area->setVerticalScrollBarPolicy(policy);
        area->setHorizontalScrollBarPolicy(policy);
    }
}

RenderPartObject::RenderPartObject(DOM::NodeImpl* node)
    : RenderPart(node, "RenderPartObject")
{
}

void RenderPartObject::layout()
{
    // The box size is settled first, because layoutWidgetAtBoxSize restores whatever size it finds
    // on entry.
    computeWidth();
    computeHeight();
    layoutWidgetAtBoxSize(this);
    markNeedsLayout(false);
}

void RenderPartObject::slotViewCleared()
{
    auto* area = qobject_cast<QScrollArea*>(widget());
    if (!area)
        return;
    // These defaults hold for embedded elements other than iframes: no frame, scroll bars as
    // needed and the view's own margins. Only an iframe reads its settings from the element.
    int frameStyle = QFrame::NoFrame;
    auto policy = Qt::ScrollBarAsNeeded;
    int marginWidth = -1;
    int marginHeight = -1;
    const bool iframe = elementTagId() == DOM::ID_IFRAME;
    if (auto* frame = iframe ? dynamic_cast<DOM::HTMLFrameElementImpl*>(node()) : nullptr) {
        if (frame->frameBorder())
            frameStyle = QFrame::Box;
        policy = Qt::ScrollBarPolicy(frame->scrolling());
        marginWidth = frame->marginWidth();
        marginHeight = frame->marginHeight();
    }
    area->setFrameStyle(frameStyle);
    auto* view = qobject_cast<OrvelView*>(area);
    if (!view) {
        area->setVerticalScrollBarPolicy(policy);
        area->setHorizontalScrollBarPolicy(policy);
        return;
    }
    // An inline frame's view that cannot scroll leaves the wheel to the page around it.
    view->setIgnoreWheelEvents(iframe);
    view->setVerticalScrollBarPolicy(policy);
    view->setHorizontalScrollBarPolicy(policy);
    if (marginWidth != -1)
        view->setMarginWidth(marginWidth);
    if (marginHeight != -1)
        view->setMarginHeight(marginHeight);
}

} // namespace orvel
