/*
 * Turns typed text, line breaks and backward deletions into undoable edits of the document. The
 * static entry points get a typing command, run one step on it and drop their reference; a command
 * that has run a step reports itself to the editor. Text steps first settle on a text node at the
 * caret, then pick plain or no-break spaces so that typed spaces stay visible. Line-break steps
 * split or add a list item, or place a BR. Steps find their place through the ending selection, so
 * a selected range is deleted before the caret is read, and the text and BR paths store the new
 * caret there for the next key.
 */
#include "editing/typing_command.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/ref_ptr.h"
#include "editing/editor.h"
#include "part/orvel_part.h"
#include "rendering/render_object.h"
#include "settings/orvel_logging.h"

namespace orvel {

namespace {

// Null when the document belongs to no part, so callers test the result; the document itself must
// not be null.
DOM::Editor* editorOf(DOM::DocumentImpl* document)
{
    OrvelPart* part = document->part();
    return part ? part->editor() : nullptr;
}

bool hasTypingStyle(DOM::DocumentImpl* document)
{
    DOM::Editor* editor = editorOf(document);
    return editor && editor->typingStyle();
}

DOM::TextImpl* asText(DOM::NodeImpl* node)
{
    return node && node->isTextNode() ? static_cast<DOM::TextImpl*>(node) : nullptr;
}

// The character at an index of a node's data as it was read, or NUL past its ends.
QChar charAt(const QString& data, qint64 index)
{
    return index >= 0 && index < data.size() ? data.at(int(index)) : QChar();
}

// An index outside the data reads as NUL, which does not collapse and so counts as visible;
// callers check the bounds themselves. A no-break space counts as visible too.
bool isVisibleCharacter(const QString& data, qint64 index)
{
    return !isCollapsibleWhitespace(charAt(data, index));
}

} // namespace

bool isCollapsibleWhitespace(QChar c)
{
    const ushort u = c.unicode();
    // Ruled out first because QChar::isSpace() accepts the no-break space, so the last test would
    // report it as collapsible.
    if (u == 0xA0)
        return false;
    if ((u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85)
        return true;
    return u >= 0x80 && c.isSpace();
}

// --- the typing command ---

TypingCommandImpl::TypingCommandImpl(DOM::DocumentImpl* document)
    : CompositeEditCommandImpl(document)
{
}

TypingCommandImpl* TypingCommandImpl::openTypingCommand(DOM::DocumentImpl* document)
{
    DOM::Editor* editor = editorOf(document);
    EditCommandImpl* last = editor ? editor->lastEditCommand() : nullptr;
    // isTyping() is tested before the cast because it is what makes the cast valid. A command that
    // no longer accepts typing is passed over, which ends its run.
    if (last && last->isTyping() && static_cast<TypingCommandImpl*>(last)->acceptsTyping())
        return static_cast<TypingCommandImpl*>(last);
    // The reference that came with the last command goes to the caller on success and is given
    // back here otherwise.
    if (last)
        last->deref();
    return nullptr;
}

// Takes the one reference that the entry point's deref() gives back, as with openTypingCommand, so
// both results are handled alike. If no step runs, the editor is never told and that deref() lets
// the command go.
TypingCommandImpl* TypingCommandImpl::startTypingCommand(DOM::DocumentImpl* document)
{
    auto* command = new TypingCommandImpl(document);
    command->ref();
    command->markApplied();
    return command;
}

void TypingCommandImpl::insertText(DOM::DocumentImpl* document, const DOM::DOMString& text)
{
    // The typed text itself stays out of the log: it may be a password or other private input.
    qCDebug(orvelLoggingCategory) << "[insert text]" << text.length() << "characters";
    TypingCommandImpl* command = openTypingCommand(document);
    if (!command)
        command = startTypingCommand(document);
    command->insertText(text);
    command->deref();
}

void TypingCommandImpl::insertNewline(DOM::DocumentImpl* document)
{
    TypingCommandImpl* command = openTypingCommand(document);
    if (!command)
        command = startTypingCommand(document);
    command->insertNewline();
    command->deref();
}

void TypingCommandImpl::deleteBackward(DOM::DocumentImpl* document)
{
    // Every backward deletion is an undo step of its own.
    TypingCommandImpl* command = startTypingCommand(document);
    command->deleteBackward();
    command->deref();
}

void TypingCommandImpl::typingChanged()
{
    // The editor records the command the first time and only moves the caret afterwards.
    if (commands().isEmpty())
        return;
    if (DOM::Editor* editor = editorOf(document()))
        editor->appliedEditing(this);
}

void TypingCommandImpl::insertText(const DOM::DOMString& text)
{
    // Only the last step is looked at, so text typed after a line break gets its own step instead
    // of joining the text before the break. A pending typing style also forces a new step.
    const QList<EditCommandImpl*>& steps = commands();
    if (!hasTypingStyle(document()) && !steps.isEmpty() && steps.last()->isTextInput())
        static_cast<InputTextCommandImpl*>(steps.last())->addText(text);
    else
        runTextInput(text);
    typingChanged();
}

void TypingCommandImpl::insertNewline()
{
    auto* step = new InputNewlineCommandImpl(document());
    step->ref();
    runSubCommand(step);
    typingChanged();
}

void TypingCommandImpl::deleteBackward()
{
    // Works on a copy of the selection: a caret is widened to reach back one caret stop, while a
    // range is deleted as it stands.
    DOM::Selection selection = endingSelection();
    qCDebug(orvelLoggingCategory) << "[selection]" << selection;
    if (selection.state() == DOM::Selection::Caret) {
        qCDebug(orvelLoggingCategory) << "[caret selection]";
        const DOM::Position start = selection.start();
        // At the first rendered position, with the offset no greater than the node's smallest
        // caret offset, there is nothing in front to delete. Returning before typingChanged()
        // keeps the key from leaving an undo step.
        if (start.isFirstRendered() && start.node()->caretMinOffset() >= start.offset())
            return;
        selection = DOM::Selection(start.previousCaretStop(), start);
        qCDebug(orvelLoggingCategory) << "[modified selection]" << selection;
    }
    deleteSelection(selection);
    typingChanged();
}

// --- text input ---

InputTextCommandImpl::InputTextCommandImpl(DOM::DocumentImpl* document)
    : CompositeEditCommandImpl(document)
{
}

// Replaces a selected range, or clears collapsible white space around a caret, then inserts at the
// position prepareForTextInsertion() finds. Without a text node there it returns with the caret
// and the inserted length unchanged.
void InputTextCommandImpl::addText(const DOM::DOMString& input)
{
    qCDebug(orvelLoggingCategory) << "[execute command]" << input.length() << "characters";
    const DOM::Selection selection = endingSelection();
    qCDebug(orvelLoggingCategory) << "[ending selection]" << selection;
    // Read before the deletion, which may change what stands at the start of the line.
    const bool adjust = selection.start().startsLine();
    qCDebug(orvelLoggingCategory) << "[adjust]" << (adjust ? "true" : "false");
    if (selection.state() == DOM::Selection::Range)
        deleteSelection();
    else
        deleteCollapsibleWhitespace();
    qCDebug(orvelLoggingCategory) << "[after collapsible whitespace deletion]";

    const DOM::Position position = prepareForTextInsertion(adjust);
    qCDebug(orvelLoggingCategory) << "[after prepare]" << position;
    DOM::TextImpl* text = asText(position.node());
    if (!text)
        return;
    const qint64 offset = position.offset();
    qCDebug(orvelLoggingCategory) << "[insert at]" << text->nodeName().string() << offset;

    const QString typed = input.string();
    // Only a single typed white-space character gets the space rules; longer input such as "a b"
    // is inserted unchanged.
    if (typed.size() == 1 && isCollapsibleWhitespace(typed.at(0))) {
        insertTypedSpace(text, offset);
    } else {
        // Example: with "a", a no-break space and the caret at 2, typing "b" first turns index 1
        // into a plain space and gives "a b". The replacement is one character for one, so the
        // offset still holds for the insertion.
        const QString data = text->data().string();
        // The no-break space before the caret becomes a plain space now that text follows it.
        if (data.size() >= 2 && offset >= 2 && charAt(data, offset - 1) == QChar(0xA0)
            && isVisibleCharacter(data, offset - 2))
            replaceText(text, offset - 1, 1, DOM::DOMString(" "));
        CompositeEditCommandImpl::insertText(text, offset, input);
    }
    // Holds for typed spaces too: insertTypedSpace() adds exactly one character at or just before
    // the offset and deletes only from the offset on, so offset + 1 is right behind the caret's
    // text.
    setEndingSelection(DOM::Selection(DOM::Position(text, offset + typed.size())));
    m_insertedLength += typed.size();
}

// Returns where to insert, creating an empty text node when the caret is not in text or a typing
// style needs its own span. At the start of a line the forward equivalent is used, so the text
// joins what follows the caret rather than what precedes it.
DOM::Position InputTextCommandImpl::prepareForTextInsertion(bool adjustDownstream)
{
    const DOM::Selection selection = endingSelection();
    qCDebug(orvelLoggingCategory) << "[prepare selection]" << selection;
    DOM::Position position
        = adjustDownstream ? selection.start().forwardEquivalent() : selection.start().backwardEquivalent();
    qCDebug(orvelLoggingCategory) << "[prepare position]" << position;
    DOM::NodeImpl* node = position.node();
    if (!node)
        return position;
    const bool styled = hasTypingStyle(document());

    if (DOM::TextImpl* text = asText(node)) {
        if (!styled)
            return position;
        // A caret strictly inside the node needs a split so the span can stand between the halves:
        // "abcd" at 2 becomes "ab", span, "cd". The caret moves to offset 0 of the second half,
        // which the placement below starts from.
        if (position.offset() > node->caretMinOffset() && position.offset() < node->caretMaxOffset()) {
            splitTextNode(text, position.offset());
            setEndingSelection(DOM::Selection(DOM::Position(text, 0)));
        }
        DOM::EditingTextImpl* editingText = document()->createEditingTextNode(DOM::DOMString(""));
        DOM::ElementImpl* span = createTypingStyleSpan();
        // Held while it gets its child: a parent without a holder would be freed by the append.
        VirelBase::RefPtr<DOM::NodeImpl> keep(span);
        int code = 0;
        span->appendChild(editingText, code);
        const DOM::Position start = endingSelection().start();
        // At the end of a line the span goes behind the caret's node; elsewhere it goes in front,
        // which after a split is the gap between the halves.
        if (start.endsLine())
            insertNodeAfter(span, start.node());
        else
            insertNodeBefore(span, start.node());
        return DOM::Position(editingText, 0);
    }

    // The caret's node is not text, so a new empty text node, inside a styled span if a style is
    // pending, is placed by the first matching case below.
    DOM::EditingTextImpl* editingText = document()->createEditingTextNode(DOM::DOMString(""));
    DOM::NodeImpl* inserted = editingText;
    VirelBase::RefPtr<DOM::NodeImpl> keep;
    if (styled) {
        DOM::ElementImpl* span = createTypingStyleSpan();
        keep = span;
        int code = 0;
        span->appendChild(editingText, code);
        inserted = span;
    }
    const RenderObject* renderer = node->renderer();
    if (renderer && renderer->isBlockFlowObject() && node->isContentEditable()) {
        qCDebug(orvelLoggingCategory) << "prepareForTextInsertion case 1";
        appendNode(node, inserted);
    } else if (node->id() == DOM::ID_BR && position.offset() == 1) {
        // Offset 1 of a BR is the place behind the break, so the text begins the following line.
        qCDebug(orvelLoggingCategory) << "prepareForTextInsertion case 2";
        insertNodeAfter(inserted, node);
    } else if (position.offset() == node->caretMinOffset()) {
        // A node whose smallest and largest caret offsets are equal also matches here, so its text
        // goes in front.
        qCDebug(orvelLoggingCategory) << "prepareForTextInsertion case 3";
        insertNodeBefore(inserted, node);
    } else if (position.offset() == node->caretMaxOffset()) {
        qCDebug(orvelLoggingCategory) << "prepareForTextInsertion case 4";
        insertNodeAfter(inserted, node);
    } else {
        // None of the cases above: the text still goes where the caret is, right after the node
        // when it has an editable parent, else at the end of its block; left unplaced, the typed
        // text would vanish.
        qCDebug(orvelLoggingCategory) << "prepareForTextInsertion fallback";
        DOM::NodeImpl* parent = node->parentNode();
        if (parent && parent->isContentEditable()) {
            insertNodeAfter(inserted, node);
        } else {
            DOM::NodeImpl* block = node->enclosingBlockFlowElement();
            appendNode(block ? block : node, inserted);
        }
    }
    return DOM::Position(editingText, 0);
}

// Inserts one space so that it shows when rendered: plain between two visible characters,
// otherwise with a no-break space keeping it from collapsing.
void InputTextCommandImpl::insertTypedSpace(DOM::TextImpl* text, qint64 offset)
{
    const QString data = text->data().string();
    qint64 count = 0;
    // Ends at the end of the data as well, since charAt() gives NUL there and NUL does not
    // collapse.
    while (isCollapsibleWhitespace(charAt(data, offset + count)))
        ++count;
    if (count > 0) {
        // If the forward equivalent still rests on a collapsible character of this node, one space
        // of the run is being rendered and is kept; the others are deleted. The later tests use
        // the data as read before this deletion.
        const DOM::Position downstream = DOM::Position(text, offset).forwardEquivalent();
        if (downstream.node() == text && downstream.offset() < data.size()
            && isCollapsibleWhitespace(charAt(data, downstream.offset())))
            --count;
        if (count > 0)
            deleteText(text, offset, count);
    }
    // Example: "ab" at offset 1 becomes "a b". The caret must have a character on both sides,
    // because a plain space at either end of the node could collapse.
    if (offset > 0 && offset < data.size() && isVisibleCharacter(data, offset)
        && isVisibleCharacter(data, offset - 1)) {
        CompositeEditCommandImpl::insertText(text, offset, DOM::DOMString(" "));
        return;
    }
    // After two no-break spaces the plain one goes between them: "a" and two no-break spaces at
    // offset 3 get it at index 2. The line can then break there, and no two plain spaces meet.
    if (data.size() > 1 && offset > 1 && charAt(data, offset - 2) == QChar(0xA0)
        && charAt(data, offset - 1) == QChar(0xA0)) {
        CompositeEditCommandImpl::insertText(text, offset - 1, DOM::DOMString(" "));
        return;
    }
    // Typically the end of the text: "a" at offset 1 gets a no-break space, which addText() turns
    // into a plain one once a visible character follows.
    CompositeEditCommandImpl::insertText(text, offset, DOM::DOMString(QString(QChar(0xA0))));
}

// --- new lines ---

InputNewlineCommandImpl::InputNewlineCommandImpl(DOM::DocumentImpl* document)
    : CompositeEditCommandImpl(document)
{
}

// The given node keeps the tail, so callers can go on using their pointer with offset 0: "abcd" at
// 2 leaves "cd" in it and "ab" in the new node. The head must be copied before its characters are
// deleted.
DOM::TextImpl* InputNewlineCommandImpl::splitOffHead(DOM::TextImpl* text, qint64 offset)
{
    int code = 0;
    auto* head = new DOM::TextImpl(document(), text->substringData(0, quint64(offset), code).implementation());
    deleteText(text, 0, offset);
    insertNodeBefore(head, text);
    return head;
}

void InputNewlineCommandImpl::performApply()
{
    deleteSelection();
    const DOM::Selection selection = endingSelection();
    const DOM::Position start = selection.start();
    if (!start.node())
        return;
    DOM::NodeImpl* block = start.node()->enclosingBlockFlowElement();
    qCDebug(orvelLoggingCategory) << (block ? block->nodeName().string() : QStringLiteral("(no block)"));

    if (block && block->id() == DOM::ID_LI) {
        qCDebug(orvelLoggingCategory) << "[insert new list item]" << selection;
        // The forward equivalent decides between the cases: in mid-paragraph the item is split, at
        // either end an empty item is added beside it.
        const DOM::Position downstream = start.forwardEquivalent();
        DOM::TextImpl* text = asText(downstream.node());
        if (text && !downstream.startsParagraph() && !downstream.endsParagraph()) {
            // The split goes at the offset inside the node that holds the caret's character, so
            // nothing is lost or doubled when the caret's own position is in another node.
            splitOffHead(text, downstream.offset());
            setEndingSelection(DOM::Selection(DOM::Position(text, 0)));
            DOM::NodeImpl* current = text;
            // Climbs from the text to the list item, giving each ancestor an empty clone behind it
            // and moving the current node and its later siblings there. With the caret between b
            // and c, <li>a<b>bc</b>d</li> becomes <li>a<b>b</b></li><li><b>c</b>d</li>. The caret
            // stays valid because its text node is moved, not copied.
            for (;;) {
                qCDebug(orvelLoggingCategory) << "[handle node]" << current->nodeName().string();
                DOM::NodeImpl* parent = current->parentNode();
                if (!parent)
                    break;
                DOM::NodeImpl* copy = parent->cloneNode(false);
                if (!copy)
                    break;
                insertNodeAfter(copy, parent);
                // The clone came with a reference of its own; the tree and the step hold it now.
                copy->deref();
                for (DOM::NodeImpl* sibling = current; sibling;) {
                    // Read before the node is moved, since its sibling link changes with its place
                    // in the tree.
                    DOM::NodeImpl* next = sibling->nextSibling();
                    qCDebug(orvelLoggingCategory) << "[reattach sibling]" << sibling->nodeName().string();
                    removeNode(sibling);
                    appendNode(copy, sibling);
                    sibling = next;
                }
                current = copy;
                // Tested after the move, so the list item itself is cloned too but nothing above
                // it is.
                if (parent == block)
                    break;
            }
        } else if (text && downstream.startsParagraph()) {
            // The empty item goes in front and the text stays in its own. This is tested before
            // the other end, so a paragraph that both starts and ends here also gets its new item
            // in front.
            insertNodeBefore(document()->createHTMLElement(DOM::DOMString("LI"), true), block);
        } else if (text) {
            insertNodeAfter(document()->createHTMLElement(DOM::DOMString("LI"), true), block);
        }
        qCDebug(orvelLoggingCategory) << "[result]";
        return;
    }

    DOM::ElementImpl* lineBreak = document()->createHTMLElement(DOM::DOMString("BR"), true);
    qCDebug(orvelLoggingCategory) << "[insert break]" << selection;
    DOM::NodeImpl* breakNode = lineBreak;
    VirelBase::RefPtr<DOM::NodeImpl> keep;
    if (hasTypingStyle(document())) {
        DOM::ElementImpl* span = createTypingStyleSpan();
        // Keeps the span alive while it receives the BR and until it is in the tree.
        keep = span;
        int code = 0;
        span->appendChild(lineBreak, code);
        breakNode = span;
    }
    const DOM::Position downstream = start.forwardEquivalent();
    DOM::NodeImpl* node = downstream.node();
    // Both answers are taken before the tree changes, as they describe the caret's place without
    // the new break.
    const bool inside = node->caretMinOffset() < downstream.offset();
    const bool endsParagraph = downstream.endsParagraph();
    qCDebug(orvelLoggingCategory) << "[pos]" << downstream << (inside ? "false" : "true")
                                  << (endsParagraph ? "true" : "false");
    DOM::Position caret;
    if (endsParagraph) {
        qCDebug(orvelLoggingCategory) << "input newline case 1";
        placeAfterPosition(breakNode, downstream);
        // A BR that is last in its block shows no empty line after it, so a second one gives the
        // caret a line to stand on.
        DOM::ElementImpl* second = document()->createHTMLElement(DOM::DOMString("BR"), true);
        insertNodeAfter(second, breakNode);
        caret = DOM::Position(second, 0);
    } else if (inside && asText(node)) {
        qCDebug(orvelLoggingCategory) << "input newline case 3";
        // The head lands directly in front of the node and the break then goes between them:
        // "abcd" at 2 becomes "ab", BR, "cd", with the caret before "c".
        splitOffHead(asText(node), downstream.offset());
        insertNodeBefore(breakNode, node);
        caret = DOM::Position(node, 0);
    } else {
        qCDebug(orvelLoggingCategory) << "input newline case 2";
        placeBeforePosition(breakNode, downstream);
        // The node now follows the break, so its offset 0 is the start of the new line.
        caret = DOM::Position(node, 0);
    }
    setEndingSelection(DOM::Selection(caret));
}

// When the position's node is itself the block, the new node goes inside it; as a sibling it would
// fall outside the block being edited.
void InputNewlineCommandImpl::placeAfterPosition(DOM::NodeImpl* node, const DOM::Position& position)
{
    if (position.node()->enclosingBlockFlowElement() == position.node())
        appendNode(position.node(), node);
    else
        insertNodeAfter(node, position.node());
}

// Follows the same rule for a block; any other node gets the new one directly in front and so
// begins the next line.
void InputNewlineCommandImpl::placeBeforePosition(DOM::NodeImpl* node, const DOM::Position& position)
{
    if (position.node()->enclosingBlockFlowElement() == position.node())
        appendNode(position.node(), node);
    else
        insertNodeBefore(node, position.node());
}

} // namespace orvel
