/*
 * Moves editing positions through the tree and answers how they show on the screen. The two step
 * methods walk the leaves one offset at a time, and the caret, word, line and paragraph methods
 * are loops over those steps. A step at the edge of the tree returns the same position, so such
 * loops must test for the edge or they would not end. Questions about appearance first turn the
 * position into a rendered one and compare that, so their answers depend on the current layout.
 * The tree itself is not changed.
 */
#include "editing/position.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/node_impl.h"
#include "editing/rendered_view.h"
#include "part/orvel_part.h"
#include "rendering/render_object.h"
#include "rendering/render_utilities.h"
#include "style/render_style.h"

#include <QDebug>

namespace DOM {

namespace {

// The node must not be null. Comments do not count as character data here.
bool isCharacterData(const NodeImpl* node)
{
    const unsigned short type = node->nodeType();
    return type == NodeImpl::TEXT_NODE || type == NodeImpl::CDATA_SECTION_NODE;
}

// Null gives false, so startsLine, endsLine and endsParagraph use this as their null check too.
bool hasVisibleRenderer(const NodeImpl* node)
{
    const orvel::RenderObject* renderer = node ? node->renderer() : nullptr;
    return renderer && renderer->style() && renderer->style()->visibility() == orvel::RenderStyle::Visible;
}

// The run boundaries of wordBoundaryAt around the offset in a character node's data.
void wordRunAt(const NodeImpl* node, qint64 offset, int& start, int& end)
{
    // The offset is clamped to the text first: in a text of 5 characters, 12 is read as 5 and a
    // negative offset as 0.
    const DOMString text = node->nodeValue();
    const int length = int(text.length());
    orvel::wordBoundaryAt(text.unicode(), length, int(qBound<qint64>(0, offset, length)), start, end);
}

} // namespace

Position::Position(NodeImpl* node, qint64 offset)
    : m_node(node)
    , m_offset(offset)
{
    if (m_node)
        m_node->ref();
}

// Delegates so that the copy takes its own reference, which its destructor later drops.
Position::Position(const Position& other)
    : Position(other.m_node, other.m_offset)
{
}

Position& Position::operator=(const Position& other)
{
    // The new node is referenced before the old one is released. In a self-assignment where this
    // position holds the last reference, the other order would destroy the node still in use.
    if (other.m_node)
        other.m_node->ref();
    NodeImpl* old = m_node;
    m_node = other.m_node;
    m_offset = other.m_offset;
    if (old)
        old->deref();
    return *this;
}

Position::~Position()
{
    if (m_node)
        m_node->deref();
}

ElementImpl* Position::nearestElement() const
{
    for (NodeImpl* n = m_node; n; n = n->parentNode()) {
        if (n->isElementNode())
            return static_cast<ElementImpl*>(n);
    }
    return nullptr;
}

qint64 Position::inlineBoxOffset() const
{
    qint64 offset = 0;
    orvel::inlineBoxFor(orvel::toRenderedPosition(*this), offset);
    return offset;
}

// Each leaf uses up its maxOffset() from the count. With offset 7 over leaves of 5 and 4, the
// first leaves 2 over, so the answer is offset 2 in the second. An exact fit stays in the earlier
// leaf: offset 5 is the end of the first. If the count runs past the block or the tree, the
// position comes back unchanged.
Position Position::leafEquivalent() const
{
    if (!m_node)
        return Position();
    const orvel::RenderObject* renderer = m_node->renderer();
    if (!renderer || !renderer->firstChildRenderer())
        return *this;
    qint32 sum = 0;
    for (NodeImpl* leaf = m_node->nextLeafNode(); leaf; leaf = leaf->nextLeafNode()) {
        if (!leaf->inSameContainingBlockFlowElement(m_node))
            return *this;
        const qint64 steps = leaf->maxOffset();
        if (steps + sum >= m_offset)
            return Position(leaf, m_offset - sum);
        sum += qint32(steps);
    }
    return *this;
}

// A null position counts as being at both edges, which ends any walk that starts from one.
bool Position::isAtTreeStart() const
{
    return !m_node || (m_offset <= 0 && !m_node->previousLeafNode());
}

bool Position::isAtTreeEnd() const
{
    // An offset past the node's last step (a container position counted in children) is at the
    // end too: stepping cannot move it further, and a walk waiting for the exact offset would
    // never stop.
    return !m_node || (m_offset >= m_node->maxOffset() && !m_node->nextLeafNode());
}

// Crossing into another leaf is a step of its own: offset 0 of one leaf goes to the last offset of
// the leaf before, though both may show the caret at the same place. Callers that need a visible
// move have to compare rendered positions, as caretStop does.
Position Position::stepBackward() const
{
    if (!m_node)
        return Position();
    if (m_offset >= 1)
        return Position(m_node, m_offset - 1);
    if (NodeImpl* leaf = m_node->previousLeafNode())
        return Position(leaf, leaf->maxOffset());
    return *this;
}

// The mirror of stepBackward: from the end of a leaf it goes to offset 0 of the next one.
Position Position::stepForward() const
{
    if (!m_node)
        return Position();
    if (m_offset < m_node->maxOffset())
        return Position(m_node, m_offset + 1);
    if (NodeImpl* leaf = m_node->nextLeafNode())
        return Position(leaf, 0);
    return *this;
}

Position Position::caretStop(bool backward) const
{
    if (!m_node)
        return Position();
    NodeImpl* root = editingRootOf(m_node);
    const Position shown = orvel::toRenderedPosition(*this);
    Position cursor = *this;
    while (!cursor.isAtTreeEdge(backward)) {
        // Steps that leave the caret where it was are passed over, such as one between two
        // adjoining text nodes on a line.
        cursor = cursor.step(backward);
        // Leaving the editing root means there is no stop in this direction, so the starting
        // position is returned.
        if (editingRootOf(cursor.node()) != root)
            return *this;
        const Position candidate = orvel::toRenderedPosition(cursor);
        if (orvel::isVisuallyDifferent(shown, candidate))
            return candidate;
    }
    return *this;
}

// Takes the boundary of the run at the cursor. When that is the starting position itself, the
// caret already stands on a boundary, so the walk goes one step beyond it and asks again. Nodes
// that are not character data count as one run between their caret limits.
Position Position::wordStop(bool backward) const
{
    if (!m_node)
        return Position();
    Position cursor = *this;
    while (!cursor.isAtTreeEdge(backward)) {
        qint64 boundary;
        if (isCharacterData(cursor.node())) {
            int runStart, runEnd;
            wordRunAt(cursor.node(), cursor.offset(), runStart, runEnd);
            boundary = backward ? runStart : runEnd;
        } else {
            boundary = backward ? cursor.node()->caretMinOffset() : cursor.node()->caretMaxOffset();
        }
        const Position stop(cursor.node(), boundary);
        if (stop != *this)
            return stop;
        cursor = stop.step(backward);
    }
    return *this;
}

Position Position::lineAboveAt(int x) const
{
    return orvel::positionOnLineAbove(orvel::toRenderedPosition(*this), x);
}

Position Position::lineBelowAt(int x) const
{
    return orvel::positionOnLineBelow(orvel::toRenderedPosition(*this), x);
}

// The walk stays in the block of the position; a renderer reached on the way that shows the
// caret at the same place is the answer. Backward accepts an offset just after a rendered
// character, forward one just before it.
Position Position::equivalent(bool backward) const
{
    if (!m_node)
        return Position();
    NodeImpl* block = m_node->enclosingBlockFlowElement();
    Position cursor = *this;
    for (;;) {
        NodeImpl* node = cursor.node();
        // The edge node may already lie outside the block; one step back then gives the last
        // position inside it.
        if (cursor.isAtTreeEdge(backward))
            return node->enclosingBlockFlowElement() != block ? cursor.step(!backward) : cursor;
        if (node->enclosingBlockFlowElement() != block)
            return cursor.step(!backward);
        const orvel::RenderObject* renderer = node->renderer();
        if (hasVisibleRenderer(node)) {
            // The caret offset met first from this direction: the last one when walking backward,
            // the first one when walking forward.
            const qint64 edge = backward ? renderer->lastCaretOffset() : renderer->firstCaretOffset();
            if (renderer->isBlockFlowObject() || renderer->isReplacedObject() || renderer->isLineBreakObject()) {
                // The edge must already be reached. If the last caret offset of an image is 1, a
                // backward walk from offset 1 stops there, while one from offset 0 goes on to
                // earlier nodes.
                if (backward ? cursor.offset() >= edge : edge >= cursor.offset())
                    return Position(node, edge);
            } else if (orvel::hasTextBoxes(renderer)) {
                // In the starting node an offset may have no text box showing it, as with
                // collapsed whitespace, so each offset is tested until a box shows one.
                if (node == m_node) {
                    if (cursor.offset() >= 0
                        && orvel::textBoxesShow(
                            renderer, orvel::domToRenderedOffset(renderer, cursor.offset()), backward))
                        return cursor;
                } else {
                    // In another text node the near edge decides. If it shows the caret elsewhere,
                    // the walk has gone too far and the position one step back is the answer.
                    const Position candidate(node, edge);
                    if (candidate.rendersApartFrom(*this))
                        return cursor.step(!backward);
                    return candidate;
                }
            }
        }
        cursor = cursor.step(backward);
    }
}

bool Position::rendersApartFrom(const Position& other) const
{
    return orvel::isVisuallyDifferent(orvel::toRenderedPosition(*this), orvel::toRenderedPosition(other));
}

Position Position::rangeBoundary() const
{
    if (!m_node)
        return Position();
    const orvel::RenderObject* renderer = m_node->renderer();
    NodeImpl* parent = m_node->parentNode();
    // The position becomes a child index in the parent. For an image that is child 2, offset 0
    // gives parent offset 2 and offset 1 gives 3, the places before and after it.
    if (parent && renderer && (renderer->isReplacedObject() || renderer->isLineBreakObject()))
        return Position(parent, m_node->nodeIndex() + m_offset);
    return *this;
}

bool Position::isRendered() const
{
    const Position shown = orvel::toRenderedPosition(*this);
    return shown.node() && shown.node()->renderer();
}

// Equal positions are on one line even when they are not rendered, but two null positions are not.
// Different blocks are told apart without asking the layout.
bool Position::onSameLineAs(const Position& other) const
{
    if (!m_node || !other.m_node)
        return false;
    if (*this == other)
        return true;
    if (m_node->enclosingBlockFlowElement() != other.m_node->enclosingBlockFlowElement())
        return false;
    return orvel::isOnSameLine(orvel::toRenderedPosition(*this), orvel::toRenderedPosition(other));
}

// The nearest rendered position before this one decides; unrendered ones in between are skipped.
// With none before it, the position starts a line.
bool Position::startsLine() const
{
    if (!hasVisibleRenderer(m_node))
        return false;
    for (Position cursor = *this; !cursor.isAtTreeStart();) {
        cursor = cursor.stepBackward();
        if (cursor.isRendered())
            return !onSameLineAs(cursor);
    }
    return true;
}

bool Position::endsLine() const
{
    if (!hasVisibleRenderer(m_node))
        return false;
    // A BR ends its line whatever follows, so no walk is needed.
    if (m_node->isElementNode() && m_node->id() == ID_BR)
        return true;
    for (Position cursor = *this; !cursor.isAtTreeEnd();) {
        cursor = cursor.stepForward();
        if (cursor.isRendered())
            return !onSameLineAs(cursor);
    }
    return true;
}

bool Position::startsParagraph() const
{
    // Offset 0 is also what a position that is not shown gives, hence the second test.
    if (inlineBoxOffset() != 0 || !isRendered())
        return false;
    NodeImpl* block = m_node->enclosingBlockFlowElement();
    for (Position cursor = *this; !cursor.isAtTreeStart();) {
        cursor = cursor.stepBackward();
        // The first rendered position found going back settles it: in the same block, something
        // precedes this one in the paragraph.
        if (cursor.isRendered())
            return cursor.node()->enclosingBlockFlowElement() != block;
    }
    return true;
}

bool Position::endsParagraph() const
{
    if (!hasVisibleRenderer(m_node) || inlineBoxOffset() != qint64(m_node->caretMaxRenderedOffset()))
        return false;
    for (Position cursor = *this; !cursor.isAtTreeEnd();) {
        cursor = cursor.stepForward();
        // Leaving the block is enough here, even at a position that is not rendered, unlike in
        // startsParagraph.
        if (!cursor.node()->inSameContainingBlockFlowElement(m_node))
            return true;
        if (cursor.isRendered())
            return false;
    }
    return true;
}

bool Position::isFirstRendered() const
{
    if (!isRendered())
        return false;
    for (Position cursor = *this; !cursor.isAtTreeStart();) {
        cursor = cursor.stepBackward();
        if (cursor.isRendered())
            return false;
    }
    return true;
}

NodeImpl* editingRootOf(const NodeImpl* node)
{
    if (!node)
        return nullptr;
    DocumentImpl* document = node->document();
    OrvelPart* part = document ? document->part() : nullptr;
    // Caret mode takes precedence over editability, so the caret can move through a page that has
    // no editable content.
    if (part && part->isCaretMode())
        return document->isHTMLDocument() ? static_cast<NodeImpl*>(document->body()) : document->documentElement();
    return node->rootEditableElement();
}

// A null node matches nothing, not even another null.
bool inSameEditingRoot(const NodeImpl* a, const NodeImpl* b)
{
    if (!a || !b)
        return false;
    return editingRootOf(a) == editingRootOf(b);
}

QDebug operator<<(QDebug stream, const Position& position)
{
    // Restores the caller's spacing and quoting settings when this function returns.
    QDebugStateSaver saver(stream);
    stream.nospace().noquote() << "Position( " << static_cast<const void*>(position.node()) << " "
                               << (position.node() ? position.node()->nodeName().string() : QString()) << " : "
                               << position.offset() << " )";
    return stream;
}

} // namespace DOM
