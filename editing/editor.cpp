/*
 * Carries out editing for a part: named commands, undo and redo, the typing style, questions about
 * the selection's style, and editing keys. A top-level command reports back through
 * appliedEditing, unappliedEditing or reappliedEditing, which update layout, set the caret and put
 * the command on the right stack. The last applied command is remembered as well, so that one that
 * reports repeatedly takes a single undo entry. Style queries may place a temporary span in the
 * document, which has to be taken out again before they return.
 */
#include "editing/editor.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/range_impl.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_value_impl.h"
#include "css/render_style_declaration_impl.h"
#include "dom-api/dom_range.h"
#include "editing/apply_style.h"
#include "editing/edit_command_impl.h"
#include "editing/list_commands.h"
#include "editing/typing_command.h"
#include "part/editing_context.h"
#include "part/orvel_part.h"

#include <QKeyEvent>

#include <vector>

namespace DOM {

// The undo and redo state of an editor; each stack holds one reference per entry, most recent
// last.
class EditorInternals {
public:
    // The last command has a reference of its own besides those of the stacks, so it is released
    // separately.
    ~EditorInternals()
    {
        clear(redoStack);
        clear(undoStack);
        setLastCommand(nullptr);
    }

    // The new command is referenced before the old one is released, so passing the command already
    // held cannot destroy it in between. Null forgets the last command.
    void setLastCommand(orvel::EditCommandImpl* command)
    {
        if (command)
            command->ref();
        if (lastCommand)
            lastCommand->deref();
        lastCommand = command;
    }

    // Takes a new reference; the oldest entry goes once the stack is full.
    static void push(std::vector<orvel::EditCommandImpl*>& stack, orvel::EditCommandImpl* command)
    {
        // The stack never grows past maximumStackDepth: when it is full, the entry at the front
        // loses its reference and leaves before the new one is added.
        if (stack.size() >= std::size_t(Editor::maximumStackDepth)) {
            stack.front()->deref();
            stack.erase(stack.begin());
        }
        command->ref();
        stack.push_back(command);
    }

    static void clear(std::vector<orvel::EditCommandImpl*>& stack)
    {
        // The entries are moved out first. Releasing a command may destroy it, and the member
        // stack is already empty by then instead of holding pointers to destroyed commands.
        std::vector<orvel::EditCommandImpl*> released;
        released.swap(stack);
        for (orvel::EditCommandImpl* command : released)
            command->deref();
    }

    // The command most recently reported as applied, or null after an undo or redo. appliedEditing
    // compares with it to tell a new command from one reporting again.
    orvel::EditCommandImpl* lastCommand = nullptr;
    std::vector<orvel::EditCommandImpl*> undoStack;
    std::vector<orvel::EditCommandImpl*> redoStack;
};

namespace {

// Compares a declaration's properties with a computed style, carrying the tri-state (-1
// undecided, 0 different, 1 equal, 2 mixed) across calls.
void compareWithComputed(const CSSStyleDeclarationImpl* style, const CSSStyleDeclarationImpl* computed, int& state)
{
    // A declaration without a property list has nothing to compare and leaves the state as it was.
    const CSSPropertyList* values = style->values();
    if (!values)
        return;
    for (const CSSProperty* property : *values) {
        const DOMString wanted = property->value()->cssText();
        // Values are compared as text without regard to case.
        const int equal = strcasecmp(wanted, computed->getPropertyValue(property->id())) == 0 ? 1 : 0;
        // The first property compared decides the state, and a later one that disagrees makes it
        // mixed. Example: equal gives 1, then different gives 2, and the search ends because
        // nothing can undo a mixed result.
        if (state < 0) {
            state = equal;
        } else if (equal != state) {
            state = 2;
            return;
        }
    }
}

// Removes the temporary span a style query made, if any.
void removeTemporarySpan(NodeImpl* span)
{
    // Queries that made no span pass null and may call this all the same.
    if (!span || !span->parentNode())
        return;
    int code = 0;
    // The span goes directly through the tree and not through a command, so a query leaves nothing
    // on the undo stack.
    span->parentNode()->removeChild(span, code);
}

// Shift is not among the modifiers tested, so capitals and other shifted characters still count as
// text.
bool hasModifier(const QKeyEvent* event)
{
    return event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

Editor::Editor(OrvelPart* part)
    : d(new EditorInternals)
    , m_part(part)
{
}

Editor::~Editor()
{
    // Setting null releases the reference held on the typing style.
    setTypingStyle(nullptr);
}

// --- named commands ---

bool Editor::execCommand(const DOMString& command, bool userInterface, const DOMString& value)
{
    // The methods that take a name go through the document's command handler to find the command.
    // Without a document the answer is false, or an empty string for the value.
    DocumentImpl* document = m_part->xmlDocImpl();
    if (!document)
        return false;
    EditorCommandFrontEnd* frontEnd = document->execCommandHandler();
    return runEditorCommand(frontEnd, findEditorCommand(frontEnd, command), userInterface, value);
}

bool Editor::queryCommandEnabled(const DOMString& command)
{
    DocumentImpl* document = m_part->xmlDocImpl();
    if (!document)
        return false;
    EditorCommandFrontEnd* frontEnd = document->execCommandHandler();
    return editorCommandEnabled(frontEnd, findEditorCommand(frontEnd, command));
}

bool Editor::queryCommandIndeterm(const DOMString& command)
{
    DocumentImpl* document = m_part->xmlDocImpl();
    if (!document)
        return false;
    EditorCommandFrontEnd* frontEnd = document->execCommandHandler();
    return editorCommandIndeterm(frontEnd, findEditorCommand(frontEnd, command));
}

bool Editor::queryCommandState(const DOMString& command)
{
    DocumentImpl* document = m_part->xmlDocImpl();
    if (!document)
        return false;
    EditorCommandFrontEnd* frontEnd = document->execCommandHandler();
    return editorCommandState(frontEnd, findEditorCommand(frontEnd, command));
}

bool Editor::queryCommandSupported(const DOMString& command)
{
    DocumentImpl* document = m_part->xmlDocImpl();
    if (!document)
        return false;
    EditorCommandFrontEnd* frontEnd = document->execCommandHandler();
    return editorCommandSupported(frontEnd, findEditorCommand(frontEnd, command));
}

DOMString Editor::queryCommandValue(const DOMString& command)
{
    DocumentImpl* document = m_part->xmlDocImpl();
    if (!document)
        return DOMString();
    EditorCommandFrontEnd* frontEnd = document->execCommandHandler();
    return editorCommandValue(frontEnd, findEditorCommand(frontEnd, command));
}

bool Editor::execCommand(EditorCommand command, bool userInterface, const DOMString& value)
{
    // The overloads that take an EditorCommand get the entry directly, with no search by name. The
    // test on the left keeps the handler from being asked for when there is no document.
    DocumentImpl* document = m_part->xmlDocImpl();
    return document && runEditorCommand(document->execCommandHandler(), editorCommandAt(command), userInterface, value);
}

bool Editor::queryCommandEnabled(EditorCommand command)
{
    DocumentImpl* document = m_part->xmlDocImpl();
    return document && editorCommandEnabled(document->execCommandHandler(), editorCommandAt(command));
}

bool Editor::queryCommandIndeterm(EditorCommand command)
{
    DocumentImpl* document = m_part->xmlDocImpl();
    return document && editorCommandIndeterm(document->execCommandHandler(), editorCommandAt(command));
}

bool Editor::queryCommandState(EditorCommand command)
{
    DocumentImpl* document = m_part->xmlDocImpl();
    return document && editorCommandState(document->execCommandHandler(), editorCommandAt(command));
}

bool Editor::queryCommandSupported(EditorCommand command)
{
    DocumentImpl* document = m_part->xmlDocImpl();
    return document && editorCommandSupported(document->execCommandHandler(), editorCommandAt(command));
}

DOMString Editor::queryCommandValue(EditorCommand command)
{
    DocumentImpl* document = m_part->xmlDocImpl();
    return document ? editorCommandValue(document->execCommandHandler(), editorCommandAt(command)) : DOMString();
}

// --- the browser extension's actions ---

void Editor::copy()
{
    // Copying, cutting and printing belong to the part's browser extension; without one these
    // calls do nothing.
    if (OrvelPartBrowserExtension* extension = m_part->browserExtension())
        extension->copy();
}

void Editor::cut()
{
    if (OrvelPartBrowserExtension* extension = m_part->browserExtension())
        extension->cut();
}

void Editor::print()
{
    if (OrvelPartBrowserExtension* extension = m_part->browserExtension())
        extension->print();
}

// --- undo and redo ---

void Editor::undo()
{
    if (d->undoStack.empty())
        return;
    // Popped before it is undone: the reference that belonged to the stack is now held here and
    // released at the end.
    orvel::EditCommandImpl* command = d->undoStack.back();
    d->undoStack.pop_back();
    // The stack's reference is held while the command runs; unappliedEditing pushes a new one.
    command->unapply();
    command->deref();
}

void Editor::redo()
{
    if (d->redoStack.empty())
        return;
    orvel::EditCommandImpl* command = d->redoStack.back();
    d->redoStack.pop_back();
    // reappliedEditing pushes the command back on the undo stack and leaves the rest of the redo
    // stack alone, so several redos can follow one another.
    command->reapply();
    command->deref();
}

bool Editor::canUndo() const
{
    return !d->undoStack.empty();
}

bool Editor::canRedo() const
{
    return !d->redoStack.empty();
}

orvel::EditCommandImpl* Editor::lastEditCommand() const
{
    // The command is returned with a new reference that the caller has to release; null when there
    // is none.
    if (d->lastCommand)
        d->lastCommand->ref();
    return d->lastCommand;
}

void Editor::appliedEditing(orvel::EditCommandImpl* command)
{
    // Layout comes first, so that the caret is set in a document whose rendering matches the
    // change.
    if (DocumentImpl* document = m_part->xmlDocImpl())
        document->updateLayout();
    const Selection ending = command->endingSelection();
    m_part->setCaret(ending, false);
    // A command that reports again, as typing may when it takes in more text, is already on the
    // undo stack and must not get a second entry. A new one clears the redo stack, because the
    // commands there were undone from a document that has now changed.
    if (command != d->lastCommand) {
        EditorInternals::clear(d->redoStack);
        EditorInternals::push(d->undoStack, command);
        d->setLastCommand(command);
    }
    m_part->editorContext()->caretSelection.invalidateCaretGeometry(true);
    m_part->selectionLayoutChanged();
    m_part->emitCaretPositionChanged(ending.extentSide());
}

void Editor::unappliedEditing(orvel::EditCommandImpl* command)
{
    if (DocumentImpl* document = m_part->xmlDocImpl())
        document->updateLayout();
    // Undo goes back to the selection the command started from, while apply and redo use its
    // ending selection.
    const Selection starting = command->startingSelection();
    m_part->setCaret(starting, true);
    EditorInternals::push(d->redoStack, command);
    m_part->editorContext()->caretSelection.invalidateCaretGeometry(true);
    m_part->selectionLayoutChanged();
    m_part->emitCaretPositionChanged(starting.extentSide());
    // Forgotten, so that a later report by the same command counts as new and is put on the undo
    // stack again.
    d->setLastCommand(nullptr);
}

void Editor::reappliedEditing(orvel::EditCommandImpl* command)
{
    if (DocumentImpl* document = m_part->xmlDocImpl())
        document->updateLayout();
    const Selection ending = command->endingSelection();
    m_part->setCaret(ending, true);
    EditorInternals::push(d->undoStack, command);
    m_part->selectionLayoutChanged();
    m_part->emitCaretPositionChanged(ending.extentSide());
    // As after an undo, the next command to report as applied gets its own entry and clears the
    // redo stack.
    d->setLastCommand(nullptr);
}

// --- typing style ---

void Editor::setTypingStyle(CSSStyleDeclarationImpl* style)
{
    // The new style is referenced before the old one is released, so setting the same style again
    // is harmless. Null means there is no typing style.
    if (style)
        style->ref();
    CSSStyleDeclarationImpl* old = m_typingStyle;
    m_typingStyle = style;
    if (old)
        old->deref();
}

void Editor::closeTyping()
{
    // Stops the last command from taking further text if it is a typing command. isTyping is the
    // condition on which the cast rests.
    orvel::EditCommandImpl* last = d->lastCommand;
    if (last && last->isTyping())
        static_cast<orvel::TypingCommandImpl*>(last)->setAcceptsTyping(false);
}

// --- style of the selection ---

void Editor::applyStyle(CSSStyleDeclarationImpl* style)
{
    // On a range the declaration changes the selected content at once. At a caret there is no
    // content to change, so it is kept as the typing style, and null then clears that style.
    switch (m_part->caret().state()) {
    case Selection::Range:
        if (!style || !m_part->xmlDocImpl())
            return;
        {
            // Applied as a top-level command: appliedEditing keeps it on the undo stack.
            auto* command = new orvel::ApplyStyleCommandImpl(m_part->xmlDocImpl(), style);
            // This reference keeps the command alive while it runs. After the release below, it
            // lives on through the references the editor took when it reported.
            command->ref();
            command->apply();
            command->deref();
            return;
        }
    case Selection::Caret:
        setTypingStyle(style);
        return;
    default:
        return;
    }
}

// Gives the computed style at the start of the selection, or null if there is none to ask. The
// result carries no reference, so callers take one and release it. node receives the temporary
// span, if one was made, and the caller must remove it. Null is returned only before a span
// exists, so callers may leave at once in that case.
CSSStyleDeclarationImpl* Editor::selectionComputedStyle(NodeImpl*& node) const
{
    node = nullptr;
    DocumentImpl* document = m_part->xmlDocImpl();
    const Selection& selection = m_part->caret();
    if (!document || selection.state() == Selection::None)
        return nullptr;
    const Range range = selection.toRange();
    RangeImpl* impl = range.handle();
    if (!impl)
        return nullptr;
    int code = 0;
    ElementImpl* element = Position(impl->startContainer(code), impl->startOffset(code)).nearestElement();
    if (!element)
        return nullptr;
    // Text typed next would have the typing style on top of what it inherits here. To learn the
    // outcome, a span with that style and an empty text is put into the element and its computed
    // style is used instead.
    if (m_typingStyle) {
        ElementImpl* span = document->createHTMLElement(DOMString("SPAN"), true);
        span->ref();
        span->setAttribute(DOMString("style"), m_typingStyle->cssText(), code);
        span->appendChild(document->createEditingTextNode(DOMString("")), code);
        element->appendChild(span, code);
        // From here the parent's hold on the span is the one that counts.
        span->derefWithoutDeleting();
        element = span;
        node = span;
        // The span has only just entered the tree and needs a layout pass before its computed
        // style can be read.
        document->updateLayout();
    }
    auto* computed = new orvel::RenderStyleDeclarationImpl(element);
    return computed;
}

// Answers 0 for different, 1 for equal and 2 for mixed. A range is walked in document order up to
// its end node, and the state is carried from element to element; otherwise the style at the caret
// is compared, typing style included. Example: an element that matches followed by one that does
// not goes from 1 to 2.
int Editor::selectionHasStyle(CSSStyleDeclarationImpl* style) const
{
    int state = -1;
    const Selection& selection = m_part->caret();
    if (selection.state() == Selection::Range) {
        NodeImpl* start = selection.start().node();
        NodeImpl* end = selection.end().node();
        if (!start)
            return 0;
        for (NodeImpl* node = start; node; node = node->traverseNextNode()) {
            if (node->isHTMLElement()) {
                auto* computed = new orvel::RenderStyleDeclarationImpl(node);
                computed->ref();
                compareWithComputed(style, computed, state);
                computed->deref();
                // Mixed is final, so the remaining elements need no look.
                if (state == 2)
                    break;
            }
            if (node == end)
                break;
        }
    } else {
        NodeImpl* span = nullptr;
        if (CSSStyleDeclarationImpl* computed = selectionComputedStyle(span)) {
            computed->ref();
            compareWithComputed(style, computed, state);
            computed->deref();
        }
        removeTemporarySpan(span);
    }
    // Still -1 means that nothing was compared, and that is reported as different.
    return state < 0 ? 0 : state;
}

// Looks only at the start of the selection and needs every property to match; one difference
// settles it. A declaration without a property list is met by definition, so the answer is true.
bool Editor::selectionStartHasStyle(CSSStyleDeclarationImpl* style) const
{
    NodeImpl* span = nullptr;
    CSSStyleDeclarationImpl* computed = selectionComputedStyle(span);
    if (!computed)
        return false;
    computed->ref();
    bool has = true;
    if (const CSSPropertyList* values = style->values()) {
        for (const CSSProperty* property : *values) {
            if (strcasecmp(property->value()->cssText(), computed->getPropertyValue(property->id())) != 0) {
                has = false;
                break;
            }
        }
    }
    // The computed style was made for the span, so it is released before the span is taken out.
    computed->deref();
    removeTemporarySpan(span);
    return has;
}

DOMString Editor::selectionStartStylePropertyValue(int property) const
{
    NodeImpl* span = nullptr;
    CSSStyleDeclarationImpl* computed = selectionComputedStyle(span);
    if (!computed)
        return DOMString();
    computed->ref();
    // Copied into a local, as both the computed style and the span are gone by the time it is
    // returned.
    const DOMString value = computed->getPropertyValue(property);
    computed->deref();
    removeTemporarySpan(span);
    return value;
}

// --- indentation ---

namespace {

// Runs the command at top level, so it reports to the editor and can be undone. The direction is 0
// for indent and 1 for outdent.
void runIndentOutdent(DocumentImpl* document, int direction)
{
    if (!document)
        return;
    auto* command = new orvel::IndentOutdentCommandImpl(document, direction);
    command->ref();
    command->apply();
    command->deref();
}

} // namespace

void Editor::indent()
{
    runIndentOutdent(m_part->xmlDocImpl(), 0);
}

void Editor::outdent()
{
    runIndentOutdent(m_part->xmlDocImpl(), 1);
}

// --- editing keys ---

bool Editor::handleKeyEvent(QKeyEvent* event)
{
    // Returns true when the key was used up here and false to leave it to others. Keys pressed
    // with Control, Alt or Meta are left alone.
    if (hasModifier(event))
        return false;
    DocumentImpl* document = m_part->xmlDocImpl();
    if (!document)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        orvel::TypingCommandImpl::insertNewline(document);
        return true;
    case Qt::Key_Backspace:
        orvel::TypingCommandImpl::deleteBackward(document);
        return true;
    case Qt::Key_Delete: {
        const Selection& caret = m_part->caret();
        // Only a caret is widened to the next stop. An existing range is already what should go
        // and is deleted directly.
        if (caret.state() == Selection::Caret) {
            const Position start = caret.start();
            const Position next = start.nextCaretStop();
            // No further stop means the caret is at the end, so there is nothing to delete
            // forwards and the key is passed on.
            if (next == start)
                return false;
            // Set directly: the forward deletion is the range up to the next stop, taken back
            // as one backward deletion, and must not close or restart anything on the way.
            m_part->editorContext()->caretSelection = Selection(start, next);
        }
        orvel::TypingCommandImpl::deleteBackward(document);
        return true;
    }
    // Used up without effect, so that they do not get as far as the text insertion below.
    case Qt::Key_Escape:
    case Qt::Key_Insert:
        return true;
    default:
        break;
    }
    // Without a selection there is no place for text, so the caret is put at the first caret
    // offset of the focused node. With no focus either, the key is not handled.
    if (m_part->caret().state() == Selection::None) {
        NodeImpl* focus = document->focusNode();
        if (!focus)
            return false;
        m_part->setCaret(Selection(Position(focus, focus->caretMinOffset())), true);
    }
    const QString text = event->text();
    // Keys that produce no characters, such as a modifier pressed alone, are not typing and are
    // passed on.
    if (text.isEmpty())
        return false;
    orvel::TypingCommandImpl::insertText(document, DOMString(text));
    return true;
}

} // namespace DOM
