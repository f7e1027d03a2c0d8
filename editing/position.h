#ifndef ORVEL_EDITING_POSITION_H
#define ORVEL_EDITING_POSITION_H

#include <QtGlobal>

class QDebug;

namespace DOM {

class ElementImpl;
class NodeImpl;

// A place in the tree for editing: a node and an offset in it, a character offset in character
// data and a count of caret offsets elsewhere. A position keeps its node alive with one
// reference. Everything that asks how a position shows on the screen uses whatever layout is
// current; callers bring layout up to date where it matters.
class Position {
public:
    Position() = default;
    Position(NodeImpl* node, qint64 offset);
    Position(const Position& other);
    Position& operator=(const Position& other);
    ~Position();

    NodeImpl* node() const { return m_node; }
    qint64 offset() const { return m_offset; }
    bool isNull() const { return !m_node; }
    bool notEmpty() const { return m_node; }

    // The node when it is an element, else its nearest element ancestor.
    ElementImpl* nearestElement() const;
    // The offset in the rendered text of the inline box that shows the position (0 when it is not shown).
    qint64 inlineBoxOffset() const;
    // The offset of a position in a container read as a count of caret offsets over the leaves
    // inside it, turned into the leaf that holds it.
    Position leafEquivalent() const;

    bool isAtTreeStart() const;
    bool isAtTreeEnd() const;
    // One step through the leaves in document order; at the edges the position itself.
    Position stepBackward() const;
    Position stepForward() const;
    // The nearest positions that show the caret at another place, within the editing root.
    Position previousCaretStop() const { return caretStop(true); }
    Position nextCaretStop() const { return caretStop(false); }
    Position previousWordStop() const { return wordStop(true); }
    Position nextWordStop() const { return wordStop(false); }
    // The position on the line above or below at the document x coordinate.
    Position lineAboveAt(int x) const;
    Position lineBelowAt(int x) const;
    // The furthest positions of the same block that show the caret at the same place.
    Position backwardEquivalent() const { return equivalent(true); }
    Position forwardEquivalent() const { return equivalent(false); }
    bool rendersApartFrom(const Position& other) const;
    // The position as a boundary a range accepts: replaced content and line breaks are not containers.
    Position rangeBoundary() const;
    bool isRendered() const;
    // The same question as block painting and rendered positions ask it.
    static bool hasRenderedForm(const Position& position) { return position.isRendered(); }

    bool onSameLineAs(const Position& other) const;
    bool startsLine() const;
    bool endsLine() const;
    bool startsParagraph() const;
    bool endsParagraph() const;
    bool isFirstRendered() const;

    bool operator==(const Position& other) const { return m_node == other.m_node && m_offset == other.m_offset; }
    bool operator!=(const Position& other) const { return !(*this == other); }

private:
    bool isAtTreeEdge(bool start) const { return start ? isAtTreeStart() : isAtTreeEnd(); }
    Position step(bool backward) const { return backward ? stepBackward() : stepForward(); }
    Position caretStop(bool backward) const;
    Position wordStop(bool backward) const;
    Position equivalent(bool backward) const;

    NodeImpl* m_node = nullptr;
    qint64 m_offset = 0;
};

// The node caret stops may not leave: in caret mode the whole document (its body for HTML),
// else the node's editable root.
NodeImpl* editingRootOf(const NodeImpl* node);
// Whether two nodes have the same editing root; two nodes that both have none count as the same.
bool inSameEditingRoot(const NodeImpl* a, const NodeImpl* b);

QDebug operator<<(QDebug stream, const Position& position);

} // namespace DOM

#endif
