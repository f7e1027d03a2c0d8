#ifndef ORVEL_EDITING_RENDERED_VIEW_H
#define ORVEL_EDITING_RENDERED_VIEW_H

#include "editing/position.h"

namespace orvel {

class InlineBox;
class RenderObject;

// How editing positions show on the screen: the box that shows a position, whether two carets
// land apart, whether two positions share a line, and the moves between lines. Everything reads
// the render objects' caret queries, the text boxes of texts and the line boxes of blocks.

// Offsets between a node's data and its text renderer's string; identity for other renderers.
qint64 domToRenderedOffset(const RenderObject* renderer, qint64 domOffset);
qint64 renderedToDomOffset(const RenderObject* renderer, qint64 renderedOffset);
// Whether a text renderer has at least one box on a line.
bool hasTextBoxes(const RenderObject* renderer);
// Whether a box of the text shows the rendered offset: just after one of its characters when
// backward, just before one (or at an empty box) otherwise.
bool textBoxesShow(const RenderObject* renderer, qint64 renderedOffset, bool backward);

// The position snapped onto rendered content, or a null position when it is not shown.
DOM::Position toRenderedPosition(const DOM::Position& position);
// The inline box that shows the position and the offset in it; null when there is none.
InlineBox* inlineBoxFor(const DOM::Position& position, qint64& offsetInBox);
// Whether the carets of the two positions would be drawn at different places.
bool isVisuallyDifferent(const DOM::Position& a, const DOM::Position& b);
bool isOnSameLine(const DOM::Position& a, const DOM::Position& b);
DOM::Position positionOnLineAbove(const DOM::Position& position, int x);
DOM::Position positionOnLineBelow(const DOM::Position& position, int x);

} // namespace orvel

#endif
