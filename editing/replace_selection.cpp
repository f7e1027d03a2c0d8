/*
 * Puts a fragment's nodes into the document, either over the selection or at a target elsewhere.
 * Replacing clears the selected range, then types a lone text node in as input or moves the
 * children in one after another. Moving corrects its target for the coming deletion, deletes, sets
 * a caret at the target and hands the insertion to a replace step. The ending selection carries
 * the place from each step to the next, so the order of the steps matters.
 */
#include "editing/replace_selection.h"

#include "core/document_fragment_impl.h"
#include "core/document_impl.h"

#include <QVector>

namespace orvel {

namespace {

// The node must not be null; one without children is its own result.
DOM::NodeImpl* deepestLastDescendant(DOM::NodeImpl* node)
{
    while (node->lastChild())
        node = node->lastChild();
    return node;
}

DOM::NodeImpl* deepestFirstDescendant(DOM::NodeImpl* node)
{
    while (node->firstChild())
        node = node->firstChild();
    return node;
}

} // namespace

ReplaceSelectionCommandImpl::ReplaceSelectionCommandImpl(
    DOM::DocumentImpl* document, DOM::DocumentFragmentImpl* fragment, bool selectInserted)
    : CompositeEditCommandImpl(document)
    , m_fragment(fragment)
    , m_selectInserted(selectInserted)
{
}

void ReplaceSelectionCommandImpl::performApply()
{
    if (endingSelection().state() == DOM::Selection::Range)
        deleteSelection();
    else
        deleteCollapsibleWhitespace();
    // Read again here because the deletion above may have moved it.
    const DOM::Selection selection = endingSelection();
    DOM::NodeImpl* first = m_fragment ? m_fragment->firstChild() : nullptr;
    // With nothing to insert or nowhere to put it, the command ends as a plain deletion.
    if (!first || !selection.start().node())
        return;
    DOM::NodeImpl* last = m_fragment->lastChild();

    if (first == last && first->isTextNode()) {
        // In as if typed, with the typing rules for spaces.
        runTextInput(first->nodeValue());
        // The copy taken before typing still has its base where the text went in, so base to the
        // new extent covers the inserted text.
        if (m_selectInserted)
            setEndingSelection(DOM::Selection(selection.base(), endingSelection().extent()));
        return;
    }

    // Inserting a node takes it out of the fragment: the children are listed first.
    QVector<DOM::NodeImpl*> children;
    // The ref on each child holds it while it changes parents, until the deref at the end.
    for (DOM::NodeImpl* child = first; child; child = child->nextSibling()) {
        child->ref();
        children.append(child);
    }
    // Only the first child is placed by position. Each other child goes after the one before it,
    // so A, B, C keep their order.
    insertNodeAt(first, selection.start().node(), selection.start().offset());
    for (int i = 1; i < children.size(); ++i)
        insertNodeAfter(children.at(i), children.at(i - 1));
    // The caret belongs in a leaf, so the end is taken at the bottom of the last child.
    DOM::NodeImpl* deep = deepestLastDescendant(last);
    if (m_selectInserted) {
        DOM::NodeImpl* top = deepestFirstDescendant(first);
        setEndingSelection(
            DOM::Selection(DOM::Position(top, top->caretMinOffset()), DOM::Position(deep, deep->caretMaxOffset())));
    } else {
        setEndingSelection(DOM::Selection(DOM::Position(deep, deep->caretMaxOffset())));
    }
    for (DOM::NodeImpl* child : children)
        child->deref();
}

MoveSelectionCommandImpl::MoveSelectionCommandImpl(
    DOM::DocumentImpl* document, DOM::DocumentFragmentImpl* fragment, const DOM::Position& target)
    : CompositeEditCommandImpl(document)
    , m_fragment(fragment)
    , m_target(target)
{
}

void MoveSelectionCommandImpl::performApply()
{
    DOM::Position target = m_target;
    const DOM::Selection selection = endingSelection();
    // The target moves back by the text the deletion removes in front of it.
    if (target.node() && target.node() == selection.end().node() && selection.end().offset() < target.offset()) {
        // With the selection at 2 to 5 and the target at 8 in one text, 8 - 5 + 2 gives 5. If the
        // selection starts in another node, the start offset is not added and the result is 3. A
        // target before the selection's end, or in another node, keeps its offset.
        qint64 offset = target.offset() - selection.end().offset();
        if (selection.start().node() == target.node())
            offset += selection.start().offset();
        target = DOM::Position(target.node(), offset);
    }
    deleteSelection();
    // This caret tells the replace step where to insert, so it has to be set after the deletion
    // and before that step runs.
    setEndingSelection(DOM::Selection(target));
    auto* replace = new ReplaceSelectionCommandImpl(document(), m_fragment, true);
    replace->ref();
    runSubCommand(replace);
}

} // namespace orvel
