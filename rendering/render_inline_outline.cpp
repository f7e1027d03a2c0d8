// The outline of an inline flow: one closed path around each run of its line boxes that overlap
// from one line to the next, going round children that stick out above or below, drawn side by
// side with the border-side painter.

#include "rendering/inline_box.h"
#include "rendering/render_inline.h"
#include "style/render_style.h"

#include <QPainter>

#include <algorithm>

namespace orvel {

namespace {

using Side = RenderObject::BorderSide;

bool onOneLine(const QPoint& a, const QPoint& b, const QPoint& c)
{
    return (a.x() == b.x() && b.x() == c.x()) || (a.y() == b.y() && b.y() == c.y());
}

bool between(int a, int b, int c)
{
    return (a <= b && b <= c) || (c <= b && b <= a);
}

class OutlinePathBuilder {
public:
    explicit OutlinePathBuilder(int offset)
        : m_o(offset)
    {
    }

    QVector<QPoint>& path() { return m_path; }

    // The line boxes from first on that overlap each next one horizontally (within twice the
    // offset): they make one connected outline.
    QVector<const InlineRunBox*> runFrom(const InlineRunBox* first) const
    {
        QVector<const InlineRunBox*> run {first};
        for (const InlineRunBox* next = first->objectNextBox(); next; next = next->objectNextBox()) {
            const InlineRunBox* current = run.last();
            if (next->x() >= current->x() + current->width() + 2 * m_o
                || current->x() >= next->x() + next->width() + 2 * m_o)
                break;
            run << next;
        }
        return run;
    }

    void collectSide(const InlineBox* box, int limit, bool top)
    {
        const int level = top ? std::min(box->y() - m_o, limit) : std::max(box->y() + box->height() + m_o, limit);
        const int left = box->x() - m_o;
        const int right = box->x() + box->width() + m_o;
        connectTo(QPoint(top ? left : right, level), top);
        if (box->isFlowBox()) {
            const auto* flow = static_cast<const InlineFlowBox*>(box);
            const InlineBox* child = top ? flow->firstChildBox() : flow->lastChildBox();
            if (child) {
                for (; child; child = top ? child->lineNext() : child->linePrev()) {
                    // A child flush with an edge of its parent continues that edge, so the parent's
                    // own limit applies to it.
                    const bool flush = child->x() == box->x() || child->x() + child->width() == box->x() + box->width();
                    collectSide(child, flush ? limit : level, top);
                }
                RenderInline::appendOutlinePoint(m_path, QPoint(m_path.last().x(), level));
            }
        }
        RenderInline::appendOutlinePoint(m_path, QPoint(top ? right : left, level));
    }

    // Going down the right-hand ends of the run (or up its left-hand ends): the first and last
    // boxes use their own extent, the boxes between them their whole line's, so that the side
    // runs on without a notch where the lines meet.
    void collectCap(const QVector<const InlineRunBox*>& run, bool right)
    {
        const int count = run.size();
        for (int k = 0; k < count; ++k) {
            const int i = right ? k : count - 1 - k;
            const InlineRunBox* box = run[i];
            const bool inner = i > 0 && i < count - 1;
            const RootInlineBox* line = inner ? const_cast<InlineRunBox*>(box)->root() : nullptr;
            const int top = line ? line->visualTop() : box->y();
            const int bottom = line ? line->visualBottom() : box->y() + box->height();
            QPoint& previous = m_path.last();
            if (right) {
                const int cornerX = box->x() + box->width() + m_o;
                if (cornerX > previous.x())
                    previous.setY(std::min(previous.y(), top - m_o));
                RenderInline::appendOutlinePoint(m_path, QPoint(cornerX, m_path.last().y()));
                RenderInline::appendOutlinePoint(m_path, QPoint(cornerX, bottom + m_o));
            } else {
                const int cornerX = box->x() - m_o;
                // The mirror of the right-hand side: the step out to a box further left is made
                // the offset below that box, so the outline keeps its distance there too.
                if (cornerX < previous.x())
                    previous.setY(std::max(previous.y(), bottom + m_o));
                RenderInline::appendOutlinePoint(m_path, QPoint(cornerX, m_path.last().y()));
                RenderInline::appendOutlinePoint(m_path, QPoint(cornerX, top - m_o));
            }
        }
    }

private:
    // Before a side's start: the corner from the previous point. With an offset, coming from
    // further out, the path first steps in to the new level and then across.
    void connectTo(const QPoint& start, bool top)
    {
        if (!m_path.isEmpty()) {
            const QPoint previous = m_path.last();
            const bool furtherOut = top ? previous.y() < start.y() : previous.y() > start.y();
            RenderInline::appendOutlinePoint(
                m_path, m_o != 0 && furtherOut ? QPoint(previous.x(), start.y()) : QPoint(start.x(), previous.y()));
        }
        RenderInline::appendOutlinePoint(m_path, start);
    }

    const int m_o;
    QVector<QPoint> m_path;
};

// The collected points as a closed path in drawing order: it starts on a corner and ends on its
// start point again.
QVector<QPoint> closedPath(QVector<QPoint> points)
{
    if (points.size() > 1 && points.last() == points.first())
        points.removeLast();
    int start = 0;
    const int n = points.size();
    if (n > 2 && onOneLine(points[n - 1], points[0], points[1]))
        start = points[n - 1] == points[1] ? 2 : 1;
    QVector<QPoint> path;
    for (int i = start; i < n; ++i)
        path << points[i];
    // The points passed over come again at the end, folded like any other, and the path closes.
    for (int i = 0; i <= start && i < n; ++i)
        RenderInline::appendOutlinePoint(path, points[i]);
    if (path.last() != path.first())
        path << path.first();
    return path;
}

Side sideOfDirection(const QPoint& d)
{
    if (d.y() == 0)
        return d.x() > 0 ? RenderObject::BorderTop : RenderObject::BorderBottom;
    return d.y() < 0 ? RenderObject::BorderLeft : RenderObject::BorderRight;
}

bool isHorizontal(const QPoint& d)
{
    return d.y() == 0 && d.x() != 0;
}

Side sideAfterTurn(Side previousSide, const QPoint& previous, const QPoint& d)
{
    const bool leftOrUp = previous.x() < 0 || previous.y() < 0;
    const bool rightOrDown = previous.x() > 0 || previous.y() > 0;
    if (isHorizontal(previous) == isHorizontal(d) || (d.x() == 0 && d.y() == 0))
        return previousSide;
    if (isHorizontal(previous)) {
        const bool flips = (previousSide == RenderObject::BorderTop && leftOrUp)
            || (previousSide == RenderObject::BorderBottom && rightOrDown);
        return (d.y() > 0) != flips ? RenderObject::BorderRight : RenderObject::BorderLeft;
    }
    const bool flips = (previousSide == RenderObject::BorderLeft && leftOrUp)
        || (previousSide == RenderObject::BorderRight && rightOrDown);
    return (d.x() > 0) != flips ? RenderObject::BorderBottom : RenderObject::BorderTop;
}

} // namespace

void RenderInline::appendOutlinePoint(QVector<QPoint>& path, const QPoint& point)
{
    if (!path.isEmpty() && path.last() == point)
        return;
    path << point;
    const int n = path.size();
    if (n < 3)
        return;
    const QPoint a = path[n - 3];
    const QPoint b = path[n - 2];
    if (!onOneLine(a, b, point))
        return;
    const bool straight = a.x() == b.x() ? between(a.y(), b.y(), point.y()) : between(a.x(), b.x(), point.x());
    path.remove(n - 2);
    // Back exactly where the path was before the last point: the excursion vanishes.
    if (!straight && point == a)
        path.removeLast();
}

QList<QVector<QPoint>> RenderInline::outlinePaths() const
{
    QList<QVector<QPoint>> paths;
    const RenderStyle* s = style();
    if (!s || isContinuationClone())
        return paths;
    const StyleBorderEdge& outline = s->outline();
    if (outline.style() <= StyleBorderEdge::Hidden || outline.width() == 0)
        return paths;
    const int o = s->outlineOffset();
    for (const InlineRunBox* box = firstLineBox(); box;) {
        OutlinePathBuilder builder(o);
        const QVector<const InlineRunBox*> run = builder.runFrom(box);
        builder.collectSide(run.first(), run.first()->y() - o, true);
        builder.collectCap(run, true);
        const InlineRunBox* last = run.last();
        builder.collectSide(last, last->y() + last->height() + o, false);
        builder.collectCap(run, false);
        if (builder.path().size() > 2)
            paths << closedPath(builder.path());
        box = last->objectNextBox();
    }
    return paths;
}

void RenderInline::paintOutlinePath(QPainter* painter, int tx, int ty) const
{
    if (!painter)
        return;
    const QList<QVector<QPoint>> paths = outlinePaths();
    if (paths.isEmpty())
        return;
    const RenderStyle* s = style();
    const StyleBorderEdge& outline = s->outline();
    for (const QVector<QPoint>& path : paths)
        drawOutlinePath(painter, path, outline.width(), outline.style(), outline.color, s->color(), tx, ty);
}

void RenderInline::drawOutlinePath(QPainter* painter, const QVector<QPoint>& path, int w, int style,
    const QColor& colour, const QColor& textColour, int tx, int ty)
{
    const int n = path.size() - 1;
    if (!painter || n < 2)
        return;
    auto direction = [&path](int i) { return path[i + 1] - path[i]; };
    QVector<Side> sides(n);
    sides[n - 1] = sideOfDirection(direction(n - 1));
    for (int i = 0; i < n - 1; ++i) {
        const int before = i == 0 ? n - 1 : i - 1;
        sides[i] = sideAfterTurn(sides[before], direction(before), direction(i));
    }
    const QColor c = colour.isValid() ? colour : textColour;
    for (int i = 0; i < n; ++i) {
        const QPoint from = path[i] + QPoint(tx, ty);
        const QPoint to = path[i + 1] + QPoint(tx, ty);
        const Side before = sides[i == 0 ? n - 1 : i - 1];
        const Side after = sides[(i + 1) % n];
        const Side side = sides[i];
        if (side == BorderTop || side == BorderBottom) {
            const Side leftEnd = from.x() < to.x() ? before : after;
            const Side rightEnd = from.x() < to.x() ? after : before;
            const int x1 = std::min(from.x(), to.x()) - (leftEnd == BorderLeft ? w : 0);
            const int x2 = std::max(from.x(), to.x()) + (rightEnd == BorderRight ? w : 0);
            const int y1 = side == BorderTop ? from.y() - w : from.y();
            const int a1 = leftEnd == BorderLeft ? w : leftEnd == BorderRight ? -w : 0;
            const int a2 = rightEnd == BorderLeft ? -w : rightEnd == BorderRight ? w : 0;
            drawBorderSide(painter, x1, y1, x2, y1 + w, side, c, textColour, style, a1, a2, false);
        } else {
            const Side upperEnd = from.y() < to.y() ? before : after;
            const Side lowerEnd = from.y() < to.y() ? after : before;
            const int x1 = side == BorderLeft ? from.x() - w : from.x();
            const int y1 = std::min(from.y(), to.y()) - (upperEnd == BorderTop ? w : 0);
            const int y2 = std::max(from.y(), to.y()) + (lowerEnd == BorderBottom ? w : 0);
            const int a1 = upperEnd == BorderTop ? w : upperEnd == BorderBottom ? -w : 0;
            const int a2 = lowerEnd == BorderTop ? -w : lowerEnd == BorderBottom ? w : 0;
            drawBorderSide(painter, x1, y1, x1 + w, y2, side, c, textColour, style, a1, a2, false);
        }
    }
}

} // namespace orvel
