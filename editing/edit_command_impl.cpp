/*
 * Runs changes of the document as commands that can be undone and redone, and gives composites the
 * primitive steps they are built from. Applying, unapplying and reapplying do the work, set the
 * state and, for a command without a parent, tell the document's editor. A composite runs each
 * step through runSubCommand, which hands the current selection down and keeps the step, while
 * selections set by a step travel up the parent links. Undo then walks the kept steps backwards
 * and redo walks them forwards.
 */
#include "editing/edit_command_impl.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "css/css_style_declaration_impl.h"
#include "editing/delete_selection.h"
#include "editing/editor.h"
#include "editing/primitive_commands.h"
#include "editing/typing_command.h"
#include "part/orvel_part.h"
#include "rendering/render_object.h"

namespace orvel {

namespace {

// Null when the document has no part, so callers test it before reporting or asking for a typing
// style.
DOM::Editor* editorOf(DOM::DocumentImpl* document)
{
    OrvelPart* part = document->part();
    return part ? part->editor() : nullptr;
}

// Falls back to an empty selection when the document has no part.
DOM::Selection caretOf(DOM::DocumentImpl* document)
{
    OrvelPart* part = document->part();
    return part ? part->caret() : DOM::Selection();
}

} // namespace

// Both selections begin as the caret of the moment. The ending one copies the starting one, which
// works because m_startingSelection is declared first. For a step, runSubCommand replaces both
// before it is applied.
EditCommandImpl::EditCommandImpl(DOM::DocumentImpl* document)
    : m_document(document)
    , m_startingSelection(caretOf(document))
    , m_endingSelection(m_startingSelection)
{
    // The document is held through two separate counts, and the destructor gives both back.
    m_document->ref();
    m_document->nodeRef();
}

EditCommandImpl::~EditCommandImpl()
{
    m_parent = nullptr;
    // Both selections go before the document, as they may hold its last nodes.
    m_startingSelection = DOM::Selection();
    m_endingSelection = DOM::Selection();
    m_document->nodeDeref();
    m_document->deref();
}

// The state changes before the editor is told, so the editor sees a command that already counts as
// applied. A step stays silent: its composite reports once for the whole change, which makes it a
// single entry for undo.
void EditCommandImpl::apply()
{
    performApply();
    m_state = 1;
    if (!isSubCommand()) {
        if (DOM::Editor* editor = editorOf(m_document))
            editor->appliedEditing(this);
    }
}

void EditCommandImpl::unapply()
{
    performUnapply();
    m_state = 0;
    if (!isSubCommand()) {
        if (DOM::Editor* editor = editorOf(m_document))
            editor->unappliedEditing(this);
    }
}

void EditCommandImpl::reapply()
{
    performReapply();
    m_state = 1;
    if (!isSubCommand()) {
        if (DOM::Editor* editor = editorOf(m_document))
            editor->reappliedEditing(this);
    }
}

// Writes the selection to this command and to every command above it, so that the outermost one,
// which the editor asks, knows it too.
void EditCommandImpl::setStartingSelection(const DOM::Selection& selection)
{
    for (EditCommandImpl* command = this; command; command = command->parent())
        command->m_startingSelection = selection;
}

// A step's result becomes the result of all enclosing commands at once. The next step run by the
// same composite therefore starts from it.
void EditCommandImpl::setEndingSelection(const DOM::Selection& selection)
{
    for (EditCommandImpl* command = this; command; command = command->parent())
        command->m_endingSelection = selection;
}

// By default redo does the work again from the beginning. A refused command changed nothing the
// first time and is skipped.
void EditCommandImpl::performReapply()
{
    if (!m_refused)
        performApply();
}

CompositeEditCommandImpl::CompositeEditCommandImpl(DOM::DocumentImpl* document)
    : EditCommandImpl(document)
{
}

CompositeEditCommandImpl::~CompositeEditCommandImpl()
{
    for (EditCommandImpl* command : qAsConst(m_commands)) {
        // A step someone else still holds must not reach back into this command.
        command->setParent(nullptr);
        command->deref();
    }
}

// Steps are undone last to first, because each one was carried out on the document its
// predecessors had left: its offsets and neighbours are right only in that state. Example: for a
// replaced text the insertion is taken back before the deleted characters return.
void CompositeEditCommandImpl::performUnapply()
{
    if (m_commands.isEmpty())
        return;
    for (int i = m_commands.size() - 1; i >= 0; --i)
        m_commands.at(i)->unapply();
}

// Replays the recorded steps instead of calling performApply, which would make its choices again
// and append further steps to the list.
void CompositeEditCommandImpl::performReapply()
{
    if (m_commands.isEmpty())
        return;
    for (EditCommandImpl* command : qAsConst(m_commands))
        command->reapply();
}

// The step must arrive with one reference, which passes to the list and is given up in the
// destructor.
void CompositeEditCommandImpl::runSubCommand(EditCommandImpl* command)
{
    // Both selections are set while the step has no parent yet. Once it is linked, the setters
    // write to all enclosing commands, and the composite's own starting selection, needed for
    // undo, would be overwritten.
    command->setStartingSelection(endingSelection());
    command->setEndingSelection(endingSelection());
    // The link must be in place before apply: it keeps the step from reporting to the editor and
    // lets its ending selection reach this command.
    command->setParent(this);
    command->apply();
    m_commands.append(command);
}

namespace {

// A new step referenced by its creator; runSubCommand hands that reference to the list.
template <class Command, class... Args> Command* newStep(DOM::DocumentImpl* document, Args... args)
{
    Command* command = new Command(document, args...);
    command->ref();
    return command;
}

} // namespace

void CompositeEditCommandImpl::insertNodeBefore(DOM::NodeImpl* insertChild, DOM::NodeImpl* refChild)
{
    runSubCommand(newStep<InsertNodeBeforeCommandImpl>(document(), insertChild, refChild));
}

void CompositeEditCommandImpl::appendNode(DOM::NodeImpl* parent, DOM::NodeImpl* appendChild)
{
    runSubCommand(newStep<AppendNodeCommandImpl>(document(), parent, appendChild));
}

// There is no primitive step for inserting after a node, so this becomes an append behind a last
// child, or else an insertion before the next sibling.
void CompositeEditCommandImpl::insertNodeAfter(DOM::NodeImpl* insertChild, DOM::NodeImpl* refChild)
{
    DOM::NodeImpl* parent = refChild->parentNode();
    if (parent && parent->lastChild() == refChild)
        appendNode(parent, insertChild);
    else
        insertNodeBefore(insertChild, refChild->nextSibling());
}

// Reads the offset in two ways. In a node with children, or an empty block, it counts children:
// with three children, offset 2 inserts before the third and offset 3 appends. For other nodes it
// is a caret offset and the new node becomes a sibling, placed before, after or, in a text,
// between two halves.
void CompositeEditCommandImpl::insertNodeAt(DOM::NodeImpl* insertChild, DOM::NodeImpl* refChild, qint64 offset)
{
    const RenderObject* renderer = refChild->renderer();
    // An empty block is included so that content goes into it and not beside it.
    if (refChild->hasChildNodes() || (renderer && renderer->isBlockFlowObject())) {
        DOM::NodeImpl* child = refChild->firstChild();
        for (qint64 i = 0; child && i < offset; ++i)
            child = child->nextSibling();
        if (child)
            insertNodeBefore(insertChild, child);
        else
            appendNode(refChild, insertChild);
    } else if (refChild->caretMinOffset() >= offset) {
        insertNodeBefore(insertChild, refChild);
    } else if (refChild->isTextNode() && offset < refChild->caretMaxOffset()) {
        // Inserting before refChild afterwards relies on the split leaving the text behind the
        // offset in refChild.
        splitTextNode(static_cast<DOM::TextImpl*>(refChild), offset);
        insertNodeBefore(insertChild, refChild);
    } else {
        insertNodeAfter(insertChild, refChild);
    }
}

void CompositeEditCommandImpl::splitTextNode(DOM::TextImpl* text, qint64 offset)
{
    runSubCommand(newStep<SplitTextNodeCommandImpl>(document(), text, offset));
}

void CompositeEditCommandImpl::joinTextNodes(DOM::TextImpl* text1, DOM::TextImpl* text2)
{
    runSubCommand(newStep<JoinTextNodesCommandImpl>(document(), text1, text2));
}

void CompositeEditCommandImpl::removeNode(DOM::NodeImpl* removeChild)
{
    runSubCommand(newStep<RemoveNodeCommandImpl>(document(), removeChild));
}

void CompositeEditCommandImpl::removeNodeAndPrune(DOM::NodeImpl* removeChild, DOM::NodeImpl* stopNode)
{
    runSubCommand(newStep<RemoveNodeAndPruneCommandImpl>(document(), removeChild, stopNode));
}

void CompositeEditCommandImpl::removeNodePreservingChildren(DOM::NodeImpl* node)
{
    runSubCommand(newStep<RemoveNodePreservingChildrenCommandImpl>(document(), node));
}

void CompositeEditCommandImpl::insertText(DOM::TextImpl* text, qint64 offset, const DOM::DOMString& value)
{
    runSubCommand(newStep<InsertTextCommandImpl>(document(), text, offset, value));
}

void CompositeEditCommandImpl::deleteText(DOM::TextImpl* text, qint64 offset, qint64 count)
{
    runSubCommand(newStep<DeleteTextCommandImpl>(document(), text, offset, count));
}

// Recorded as two steps. The deletion comes first, so the replacement goes in at the same offset:
// replacing one character at offset 2 deletes index 2 and inserts at 2.
void CompositeEditCommandImpl::replaceText(
    DOM::TextImpl* text, qint64 offset, qint64 count, const DOM::DOMString& replacement)
{
    deleteText(text, offset, count);
    insertText(text, offset, replacement);
}

void CompositeEditCommandImpl::removeCSSProperty(DOM::CSSStyleDeclarationImpl* declaration, int property)
{
    runSubCommand(newStep<RemoveCSSPropertyCommandImpl>(document(), declaration, property));
}

void CompositeEditCommandImpl::removeNodeAttribute(DOM::ElementImpl* element, quint32 attribute)
{
    runSubCommand(newStep<RemoveNodeAttributeCommandImpl>(document(), element, attribute));
}

void CompositeEditCommandImpl::setNodeAttribute(
    DOM::ElementImpl* element, quint32 attribute, const DOM::DOMString& value)
{
    runSubCommand(newStep<SetNodeAttributeCommandImpl>(document(), element, attribute, value));
}

DOM::ElementImpl* CompositeEditCommandImpl::createTypingStyleSpan()
{
    DOM::ElementImpl* span = document()->createHTMLElement(DOM::DOMString("SPAN"), true);
    // Held while its attributes are set: a new element has no holder yet, and the attribute
    // changes take and release references of their own.
    span->ref();
    int code = 0;
    DOM::Editor* editor = editorOf(document());
    DOM::CSSStyleDeclarationImpl* style = editor ? editor->typingStyle() : nullptr;
    span->setAttribute(DOM::DOMString("style"), style ? style->cssText() : DOM::DOMString(""), code);
    span->setAttribute(DOM::DOMString("class"), DOM::DOMString("orvel-style-span"), code);
    // Gives the count back without destroying the span, so the caller receives a node that nobody
    // holds and has to put it into the tree or take a reference.
    span->derefWithoutDeleting();
    return span;
}

void CompositeEditCommandImpl::runTextInput(const DOM::DOMString& text)
{
    auto* input = new InputTextCommandImpl(document());
    input->ref();
    runSubCommand(input);
    // The text comes after the step has been linked and listed, so an ending selection it sets
    // while adding text reaches this command too. The list's reference keeps the pointer valid
    // here.
    input->addText(text);
}

void CompositeEditCommandImpl::deleteSelection()
{
    if (endingSelection().state() != DOM::Selection::Range)
        return;
    // Built without a target: the step takes its own ending selection, which runSubCommand sets to
    // this command's before applying it.
    auto* command = new DeleteSelectionCommandImpl(document());
    command->ref();
    runSubCommand(command);
}

void CompositeEditCommandImpl::deleteSelection(const DOM::Selection& selection)
{
    if (selection.state() != DOM::Selection::Range)
        return;
    auto* command = new DeleteSelectionCommandImpl(document(), selection);
    command->ref();
    runSubCommand(command);
}

// There is no test for a range here, unlike in deleteSelection, because the step handles a caret
// as well.
void CompositeEditCommandImpl::deleteCollapsibleWhitespace()
{
    auto* command = new DeleteCollapsibleWhitespaceCommandImpl(document());
    command->ref();
    runSubCommand(command);
}

void CompositeEditCommandImpl::deleteCollapsibleWhitespace(const DOM::Selection& selection)
{
    auto* command = new DeleteCollapsibleWhitespaceCommandImpl(document(), selection);
    command->ref();
    runSubCommand(command);
}

} // namespace orvel
