#ifndef ORVEL_EDITING_SELECTION_H
#define ORVEL_EDITING_SELECTION_H

#include "editing/position.h"

#include <QRect>

class QPainter;

namespace orvel {
class RenderObject;
} // namespace orvel

namespace DOM {

class Range;

// The caret or selected range of a component: set through a base (where the user started) and an
// extent (where it was extended to), from which a granularity derives the ordered start and end
// that everything else uses. It caches the caret's geometry until its positions change.
class Selection {
public:
    enum State { None = 0, Caret = 1, Range = 2 };
    enum Granularity { Character = 0, Word = 1, Line = 2 };
    enum Mode { Move = 0, Extend = 1 };
    // 1 and 3 go towards the document start, 0 and 2 towards its end.
    enum Direction { Right = 0, Left = 1, Down = 2, Up = 3 };
    // Which end verticalMoveX measures.
    enum Which { StartEnd = 0, EndEnd = 1, BaseEnd = 2, ExtentEnd = 3, ExtentSide = 4 };

    Selection() = default;
    explicit Selection(const Position& position);
    Selection(const Position& base, const Position& extent);
    explicit Selection(const DOM::Range& range);
    Selection(const Selection& other);
    Selection& operator=(const Selection& other);

    // Equal start and equal end; nothing else is compared.
    bool operator==(const Selection& other) const { return m_start == other.m_start && m_end == other.m_end; }
    bool operator!=(const Selection& other) const { return !(*this == other); }

    int state() const { return m_state; }
    bool isEmpty() const { return m_state == None; }
    const Position& base() const { return m_base; }
    const Position& extent() const { return m_extent; }
    const Position& start() const { return m_start; }
    const Position& end() const { return m_end; }
    bool baseIsStart() const { return m_baseIsStart; }
    bool extendAnchored() const { return m_extendAnchored; }
    void setExtendAnchored(bool on) { m_extendAnchored = on; }
    // The end the caret is drawn at.
    const Position& extentSide() const { return m_baseIsStart ? m_end : m_start; }

    void moveTo(const Position& base, const Position& extent);
    void moveTo(const Position& position);
    void extendTo(const Position& position);
    bool expand(int granularity);
    void collapseToExtentSide();
    void validate(int granularity = Character);
    bool adjust(int mode, int direction, int granularity);
    int verticalMoveX(int which, bool recalculate) const;
    DOM::Range toRange() const;

    void invalidateCaretGeometry(bool stale) { m_caretGeometryStale = stale; }
    void computeCaretGeometry();
    bool caretGeometryStale() const { return m_caretGeometryStale; }
    int caretX() const { return m_caretX; }
    int caretY() const { return m_caretY; }
    int caretHeight() const { return m_caretHeight; }
    QRect caretDamageRect();
    void repaintCaret();
    void paintCaret(QPainter* painter, const QRect& clip);

    // Diagnostics on the standard error stream: the selection's ends with their equivalents, and
    // the render tree with the renderers of the ends marked.
    void debugPosition() const;
    void debugRenderer(const orvel::RenderObject* renderer, bool selected) const;

    // Whether a comes before b in the tree (true when either is null or they are one node, or
    // one holds the other).
    static bool isBeforeInTree(const NodeImpl* a, const NodeImpl* b);

private:
    friend QDebug operator<<(QDebug stream, const Selection& selection);

    void rangeBoundaries(Position& start, Position& end) const;
    bool snapCaretToRenderedContent();

    Position m_base;
    Position m_extent;
    Position m_start;
    Position m_end;
    qint32 m_state = None;
    // Copied and written out, read by nothing else.
    qint32 m_kept = 1;
    qint32 m_caretX = 0;
    qint32 m_caretY = 0;
    qint32 m_caretHeight = 0;
    bool m_baseIsStart = true;
    bool m_caretGeometryStale = true;
    bool m_extendAnchored = false;
};

QDebug operator<<(QDebug stream, const Selection& selection);

} // namespace DOM

#endif
