#ifndef ORVEL_RENDERING_RENDERED_NODE_POSITION_H
#define ORVEL_RENDERING_RENDERED_NODE_POSITION_H

#include "editing/position.h"

namespace orvel {

class InlineBox;

// A DOM position (node and DOM offset) as the render tree shows it: which inline box shows it,
// whether two positions look different, whether they share a line, and which position lies on the
// line above or below. Every positionAtPoint of the render tree answers with one of these; copies
// share the node reference, and the null position has no node.
class RenderedNodePosition {
public:
    RenderedNodePosition() = default;
    // renderedOffset counts characters of the rendered string when the node's renderer is a text;
    // it is stored as the DOM offset it stands for.
    RenderedNodePosition(DOM::NodeImpl* node, qint64 renderedOffset);
    explicit RenderedNodePosition(const DOM::Position& position);

    const DOM::Position& position() const { return m_position; }
    DOM::NodeImpl* node() const { return m_position.node(); }
    qint64 offset() const { return m_position.offset(); }
    bool isNull() const { return m_position.isNull(); }

    // The position as the screen shows it (an offset in collapsed white space moves to the white
    // space kept), or the null position when it is not shown.
    RenderedNodePosition toRenderedPosition() const;
    // The box that shows the position and the rendered offset in it; null without one.
    InlineBox* inlineBox(qint64& renderedOffset) const;
    bool isVisuallyDifferent(const RenderedNodePosition& other) const;
    bool sharesLine(const RenderedNodePosition& other) const;
    // x is a document coordinate; at the block's edge the search goes on in the neighbouring
    // rendered leaf of the same editable root, else the position stays.
    RenderedNodePosition positionOnPreviousLine(int x) const { return positionOnOtherLine(x, true); }
    RenderedNodePosition positionOnNextLine(int x) const { return positionOnOtherLine(x, false); }

    bool operator==(const RenderedNodePosition& o) const { return m_position == o.m_position; }
    bool operator!=(const RenderedNodePosition& o) const { return !(*this == o); }

private:
    RenderedNodePosition positionOnOtherLine(int x, bool previous) const;

    DOM::Position m_position;
};

} // namespace orvel

#endif
