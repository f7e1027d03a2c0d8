/*
 * Deletes a selected range with two commands, both built from the undoable steps of
 * CompositeEditCommandImpl. The first thins out the white space around the ends of a selection and
 * leaves the adjusted selection as its ending selection. The second runs the first, reads that
 * selection back, removes the nodes between the ends, joins sibling blocks, trims the text at both
 * ends and places the caret. The order matters: the offsets used for trimming are taken after the
 * white space has gone.
 */
#include "editing/delete_selection.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "editing/typing_command.h"
#include "rendering/render_object.h"
#include "settings/orvel_logging.h"

namespace orvel {

namespace {

// Gives null for a null node as well as for one that is not text, so callers test the result
// alone.
DOM::TextImpl* asText(DOM::NodeImpl* node)
{
    return node && node->isTextNode() ? static_cast<DOM::TextImpl*>(node) : nullptr;
}

} // namespace

// --- collapsible white space ---

DeleteCollapsibleWhitespaceCommandImpl::DeleteCollapsibleWhitespaceCommandImpl(DOM::DocumentImpl* document)
    : CompositeEditCommandImpl(document)
    , m_hasTargetSelection(false)
{
}

DeleteCollapsibleWhitespaceCommandImpl::DeleteCollapsibleWhitespaceCommandImpl(
    DOM::DocumentImpl* document, const DOM::Selection& selection)
    : CompositeEditCommandImpl(document)
    , m_targetSelection(selection)
    , m_hasTargetSelection(true)
{
}

void DeleteCollapsibleWhitespaceCommandImpl::performApply()
{
    // Without a target the command works on its ending selection as it stands now, which
    // runSubCommand has copied from the enclosing command.
    if (!m_hasTargetSelection)
        m_targetSelection = endingSelection();
    switch (m_targetSelection.state()) {
    case DOM::Selection::Range: {
        // The start goes first, so that what is deleted there can be taken off the end's offset
        // when both are in one text.
        const DOM::Position start = collapseWhitespaceAt(m_targetSelection.start());
        qCDebug(orvelLoggingCategory) << "-----------------------------------------------------";
        DOM::Position end = m_targetSelection.end();
        // Example: two characters deleted at the start bring an end at offset 10 of the same text
        // to 8. In another node the end's offset does not depend on the start's text.
        if (m_deletedCount && start.node() == end.node()) {
            qCDebug(orvelLoggingCategory) << "adjust end position by" << m_deletedCount;
            end = DOM::Position(end.node(), end.offset() - m_deletedCount);
        }
        end = collapseWhitespaceAt(end);
        // This also writes to every enclosing command, which is how DeleteSelectionCommandImpl
        // gets at the collapsed ends.
        setEndingSelection(DOM::Selection(start, end));
        qCDebug(orvelLoggingCategory) << "=====================================================";
        break;
    }
    case DOM::Selection::Caret:
        setEndingSelection(DOM::Selection(collapseWhitespaceAt(m_targetSelection.start())));
        qCDebug(orvelLoggingCategory) << "-----------------------------------------------------";
        break;
    // With neither a range nor a caret nothing is deleted and the ending selection stays as it
    // was.
    default:
        break;
    }
}

// Walks from the upstream to the downstream end around the position and deletes what it passes,
// one node at a time. walker is the last place reached, runStart is where deletion begins in the
// current node, and result is the position handed back. Example: with ends at 3 and 6 of one
// longer text, runStart is 4, two characters go from offset 4, and the result is 6 - 2 = 4, just
// behind the character that was kept.
DOM::Position DeleteCollapsibleWhitespaceCommandImpl::collapseWhitespaceAt(const DOM::Position& position)
{
    const DOM::Position upstream = position.backwardEquivalent();
    const DOM::Position downstream = position.forwardEquivalent();
    qCDebug(orvelLoggingCategory) << "[pos]" << position << "[upstream:downstream]" << upstream << downstream;
    // A text without a renderer shows nothing, so no character of it has to remain: the run then
    // begins at the upstream end itself. With ends at 3 and 6 that deletes three characters and
    // gives 3.
    const bool deleteFromUpstream = upstream.node() && upstream.node()->isTextNode() && !upstream.node()->renderer();
    qCDebug(orvelLoggingCategory) << "[delete upstream]" << (deleteFromUpstream ? "true" : "false");
    if (upstream == downstream)
        return upstream;

    DOM::Position walker = upstream;
    DOM::Position runStart = upstream;
    DOM::Position result = upstream;
    if (!deleteFromUpstream) {
        // The first character after the upstream end stays: one collapsible character remains.
        runStart = upstream.stepForward();
        // A single step between the ends means there is only the character to keep.
        if (runStart == downstream)
            return upstream;
    }
    while (walker != downstream) {
        const DOM::Position next = walker.stepForward();
        // A step that cannot move means the two ends are not joined by the walk; stop rather than
        // spin.
        if (next == walker)
            break;
        qCDebug(orvelLoggingCategory) << "[iterate and delete]" << next;
        // The walk has left the node in which the run began. That node's share, from runStart up
        // to walker, is deleted now, because offsets of two different nodes cannot be subtracted
        // from each other.
        if (next.node() != runStart.node()) {
            if (DOM::TextImpl* text = asText(runStart.node())) {
                const qint64 count = walker.offset() - runStart.offset();
                if (count == qint64(text->length())) {
                    qCDebug(orvelLoggingCategory) << "   removeNodeAndPrune 1:" << text->nodeName().string();
                    // The result is moved on before the removal when it lies in the text about to
                    // go, since the caller needs a position that is still in the tree.
                    if (result.node() == text)
                        result = DOM::Position(next.node(), next.node()->caretMinOffset());
                    removeNodeAndPrune(text);
                } else if (count > 0) {
                    qCDebug(orvelLoggingCategory)
                        << "   deleteText 1:" << text->nodeName().string() << "t len:" << text->length()
                        << "start:" << runStart.offset() << "del len:" << count;
                    deleteText(text, runStart.offset(), count);
                }
            } else {
                qCDebug(orvelLoggingCategory) << "[not text node is not supported yet]";
            }
            // The run goes on from the first place reached in the new node. The character to keep
            // was set aside at the start of the walk, so none is spared here.
            runStart = next;
        } else if (next == downstream) {
            DOM::TextImpl* text = asText(next.node());
            // The walk has arrived and the run ends in the node where it last began, so the two
            // offsets can be subtracted directly.
            const qint64 count = next.offset() - runStart.offset();
            if (text && count == qint64(text->length())) {
                qCDebug(orvelLoggingCategory) << "   removeNodeAndPrune 2:" << text->nodeName().string();
                // The node that held the result goes: the result moves to where the run ended,
                // which the pruning leaves in the tree or at the next leaf.
                DOM::NodeImpl* after = text->nextLeafNode();
                removeNodeAndPrune(text);
                if (result.node() == text || !result.node()->inDocument())
                    result = after ? DOM::Position(after, after->caretMinOffset()) : DOM::Position();
            } else if (text && count > 0) {
                qCDebug(orvelLoggingCategory)
                    << "   deleteText 2:" << text->nodeName().string() << "t len:" << text->length()
                    << "start:" << runStart.offset() << "del len:" << count;
                deleteText(text, runStart.offset(), count);
                // Kept for performApply, which uses it to shift the end of a range.
                m_deletedCount = count;
                // The text stays in the tree but is shorter in front of the downstream end, so the
                // offset goes back by the number of characters deleted.
                result = DOM::Position(downstream.node(), downstream.offset() - count);
            }
        }
        walker = next;
    }
    return result;
}

// --- deleting a range ---

DeleteSelectionCommandImpl::DeleteSelectionCommandImpl(DOM::DocumentImpl* document)
    : CompositeEditCommandImpl(document)
    , m_hasTargetSelection(false)
{
}

DeleteSelectionCommandImpl::DeleteSelectionCommandImpl(DOM::DocumentImpl* document, const DOM::Selection& selection)
    : CompositeEditCommandImpl(document)
    , m_targetSelection(selection)
    , m_hasTargetSelection(true)
{
}

void DeleteSelectionCommandImpl::performApply()
{
    if (!m_hasTargetSelection)
        m_targetSelection = endingSelection();
    // A caret or an empty selection has nothing to delete; the command then ends without having
    // recorded a step.
    if (m_targetSelection.state() != DOM::Selection::Range)
        return;
    deleteCollapsibleWhitespace(m_targetSelection);
    const DOM::Selection collapsed = endingSelection();
    // The deletion runs between the outermost pair, upstream of the start and downstream of the
    // end. The inner two positions only go to the log.
    const DOM::Position upStart = collapsed.start().backwardEquivalent();
    const DOM::Position downStart = collapsed.start().forwardEquivalent();
    const DOM::Position upEnd = collapsed.end().backwardEquivalent();
    const DOM::Position downEnd = collapsed.end().forwardEquivalent();
    if (!upStart.node() || !downEnd.node())
        return;
    // Both blocks are looked up before nodes are removed, while the two ends are still in their
    // places in the tree.
    DOM::NodeImpl* startBlock = upStart.node()->enclosingBlockFlowElement();
    DOM::NodeImpl* endBlock = downEnd.node()->enclosingBlockFlowElement();
    qCDebug(orvelLoggingCategory) << "[Delete:Start]" << upStart << downStart;
    qCDebug(orvelLoggingCategory) << "[Delete:End]" << upEnd << downEnd;
    // Nothing lies between the outer ends, so the selection left by the white-space step stands as
    // the result.
    if (upStart == downEnd)
        return;
    // Where the caret goes when the deletion takes the start's node out of the document (an
    // emptied text is pruned with the empty blocks around it): the nearest stop before it.
    const DOM::Position before = upStart.previousCaretStop();

    if (upStart.node() != downEnd.node()) {
        // Visits only the nodes strictly between the two ends. The end nodes themselves are
        // trimmed by offset further down, so they must survive this loop.
        DOM::NodeImpl* node = upStart.node()->traverseNextNode();
        while (node && node != downEnd.node()) {
            const RenderObject* renderer = node->renderer();
            const bool editable = renderer && renderer->canHoldCaret();
            qCDebug(orvelLoggingCategory)
                << "[traverse and delete]" << node->nodeName().string() << (editable ? "true" : "false");
            // The successor is read before the removal, because a node taken out of the tree no
            // longer leads on to the rest of it.
            DOM::NodeImpl* next = node->traverseNextNode();
            if (editable)
                removeNode(node);
            node = next;
        }
    }

    // Only blocks with the same parent are joined. The end block's children move one by one behind
    // the start block's content, and the first child is asked for anew each time because the one
    // before it has left. Moving a text does not change its characters, so the offset in downEnd
    // still holds afterwards.
    if (startBlock && endBlock && startBlock != endBlock && startBlock->parentNode() == endBlock->parentNode()) {
        while (DOM::NodeImpl* child = endBlock->firstChild()) {
            removeNode(child);
            appendNode(startBlock, child);
        }
    }

    // Example: ends at 2 and 5 of the same text delete the three characters from offset 2. With
    // different nodes the start loses its tail and the end loses everything before its offset.
    if (upStart.node() == downEnd.node()) {
        deleteContentInsideNode(upStart.node(), upStart.offset(), downEnd.offset());
    } else {
        if (upStart.node()->isTextNode())
            deleteContentInsideNode(upStart.node(), upStart.offset(), upStart.node()->maxOffset());
        deleteContentInsideNode(downEnd.node(), 0, downEnd.offset());
    }
    // The start keeps the caret if its node survived, or if there is no usable stop before it.
    // Otherwise the caret goes to the stop that was worked out before anything was removed.
    if (upStart.node()->inDocument() || !before.node() || !before.node()->inDocument()) {
        setEndingSelection(DOM::Selection(upStart));
        keepSpaceBeforeCaretVisible(upStart);
    } else {
        setEndingSelection(DOM::Selection(before));
    }
}

void DeleteSelectionCommandImpl::keepSpaceBeforeCaretVisible(const DOM::Position& caret)
{
    // What followed the space is gone: a space now last on its line collapses away, and the
    // caret's place would then be in front of it, so that what is typed next lands before the
    // space. Like a space typed at the end of a text, it becomes a no-break space, which shows.
    DOM::TextImpl* text = asText(caret.node());
    if (!text || !text->inDocument())
        return;
    const QString data = text->data().string();
    const qint64 offset = caret.offset();
    // Only a collapsible character directly before the caret matters. The range test comes first,
    // as it keeps the index inside the text. Example: "ab " with the caret at 3 looks at index 2.
    if (offset < 1 || offset > data.size() || !isCollapsibleWhitespace(data.at(int(offset - 1))))
        return;
    // A longer run is the white-space step's to thin out when text comes.
    if (offset >= 2 && isCollapsibleWhitespace(data.at(int(offset - 2))))
        return;
    // The text has just changed, so layout is brought up to date before the position is compared
    // with its upstream equivalent. If they are equal, the space still holds the caret and can
    // stay as it is.
    document()->updateLayout();
    if (caret.backwardEquivalent() == caret)
        return;
    replaceText(text, offset - 1, 1, DOM::DOMString(QString(QChar(0xA0))));
}

// Deletes the characters from start up to, but not including, end. A node that is not text is left
// alone.
void DeleteSelectionCommandImpl::deleteContentInsideNode(DOM::NodeImpl* node, qint64 start, qint64 end)
{
    qCDebug(orvelLoggingCategory) << "[Delete content inside node]" << node->nodeName().string() << start << end;
    DOM::TextImpl* text = asText(node);
    if (!text) {
        qCDebug(orvelLoggingCategory) << "[non-text node] not supported";
        return;
    }
    if (start == end)
        return;
    // A text that would end up empty is taken out together with what the pruning removes, instead
    // of staying behind without characters.
    if (start == 0 && end == text->maxOffset())
        removeNodeAndPrune(text);
    else
        deleteText(text, start, end - start);
}

} // namespace orvel
