// The component's caret and selection: caret and design mode, blinking, setting and clearing the
// selection, focus that follows an editable selection, painting both carets, and the selection
// as text and markup.

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/range_impl.h"
#include "dom-api/dom_node.h"
#include "dom-api/dom_range.h"
#include "editing/editor.h"
#include "editing/rendered_view.h"
#include "forms/html_input_element_impl.h"
#include "forms/html_select_element_impl.h"
#include "forms/html_text_area_element_impl.h"
#include "html/html_image_element_impl.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "rendering/render_text.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimerEvent>

// Keeps a part's selection, drag caret, caret flags and blink timer in one EditingContext and
// passes changes to them through a common sequence. setCaret and clearSelection erase the drawn
// caret, let the focus follow, change the selection and end in notifySelectionChanged, which
// restarts the blinking through selectionLayoutChanged, informs the editor and announces the
// change. Whether a caret shows depends on caret browsing or on the node at the extent side being
// editable. The other half reads the selection back as a range, as plain text gathered in a walk
// over the tree, or as markup. Keys go to the editor first and only then to the shortcuts handled
// here.
EditingContext::EditingContext() = default;

EditingContext::~EditingContext() = default;

void EditingContext::reset()
{
    caretSelection = DOM::Selection();
    dragCaret = DOM::Selection();
    // A value of -1 means that no timer runs. Nothing is killed here, so stopCaretBlinking has to
    // come before a reset while the caret blinks, as the id is lost afterwards.
    caretTimerId = -1;
    // Only the low four bits return to their initial values; the upper four survive the reset.
    // Flags of 0x35, for example, become 0x30 combined with initialCaretFlags.
    caretFlags = quint8((caretFlags & ~0xF) | initialCaretFlags);
    verticalMoveX = noVerticalMoveX;
    editor.reset();
}

namespace {

bool isEditableNode(const DOM::NodeImpl* node)
{
    // A null node counts as not editable, so callers can pass caretNode() without a check of their
    // own.
    return node && node->isContentEditable();
}

// Tags after which the plain text of a selection starts a new line; leaving a group A element
// also ends a table cell's run.
bool isLineGroupA(quint32 tag)
{
    switch (tag) {
    case DOM::ID_BLOCKQUOTE:
    case DOM::ID_DD:
    case DOM::ID_DIV:
    case DOM::ID_DL:
    case DOM::ID_DT:
    case DOM::ID_HR:
    case DOM::ID_LI:
    case DOM::ID_LISTING:
    case DOM::ID_OL:
    case DOM::ID_PRE:
    case DOM::ID_TH:
    case DOM::ID_UL:
        return true;
    default:
        return false;
    }
}

// These tags break the line as group A does, but leaving one keeps a pending cell gap, which
// leaving a group A element drops.
bool isLineGroupB(quint32 tag)
{
    switch (tag) {
    case DOM::ID_H1:
    case DOM::ID_H2:
    case DOM::ID_H3:
    case DOM::ID_H4:
    case DOM::ID_H5:
    case DOM::ID_H6:
    case DOM::ID_P:
    case DOM::ID_TR:
        return true;
    default:
        return false;
    }
}

// The offset in the rendered text that a DOM offset in the text node shows.
int renderedOffsetIn(const DOM::NodeImpl* node, qint64 offset)
{
    return int(orvel::domToRenderedOffset(node->renderer(), offset));
}

} // namespace

EditingContext* OrvelPart::editorContext() const
{
    return &d->editContext;
}

DOM::Editor* OrvelPart::editor() const
{
    // The editor is made on the first call. Code that only wants to inform an existing editor,
    // such as notifySelectionChanged, reads the pointer directly and so does not create one.
    if (!d->editContext.editor)
        d->editContext.editor.reset(new DOM::Editor(const_cast<OrvelPart*>(this)));
    return d->editContext.editor.get();
}

const DOM::Selection& OrvelPart::caret() const
{
    return d->editContext.caretSelection;
}

const DOM::Selection& OrvelPart::dragCaret() const
{
    return d->editContext.dragCaret;
}

DOM::NodeImpl* OrvelPart::caretNode() const
{
    // The extent side is used, so for a range the editability checks look at the end where the
    // caret sits and not at the other one.
    return d->editContext.caretSelection.extentSide().node();
}

void OrvelPart::eraseCaret()
{
    EditingContext& context = d->editContext;
    if (context.caretFlags & EditingContext::CaretOn) {
        // The flag has to go before the repaint is asked for, because paintCaret draws whenever
        // CaretOn is set. Callers erase before they change the selection, since the repaint is
        // requested from the selection as it stands now.
        context.caretFlags &= quint8(~EditingContext::CaretOn);
        context.caretSelection.repaintCaret();
    }
}

void OrvelPart::clearCaretRectIfNeeded()
{
    eraseCaret();
}

void OrvelPart::stopCaretBlinking()
{
    if (d->editContext.caretTimerId >= 0) {
        killTimer(d->editContext.caretTimerId);
        d->editContext.caretTimerId = -1;
    }
}

// Stores the flag in the engine parts below this one, through frames and objects alike, and
// recurses into their children. It places no caret in them and starts no blinking; children that
// are missing or of another component are skipped.
void OrvelPart::storeModeInChildren(bool caretMode, bool on)
{
    for (const QList<orvel::ChildFrame*>* records : {&d->frames, &d->objects}) {
        for (orvel::ChildFrame* record : *records) {
            auto* child = qobject_cast<OrvelPart*>(record->childPart.data());
            if (!child)
                continue;
            (caretMode ? child->d->caretBrowsing : child->d->editableDoc) = on;
            child->storeModeInChildren(caretMode, on);
        }
    }
}

void OrvelPart::setCaretMode(bool enable)
{
    if (d->caretBrowsing == enable)
        return;
    d->caretBrowsing = enable;
    storeModeInChildren(true, enable);
    // An editable document has its caret already, whatever this mode says, so only the stored
    // flags change. setEditable makes the same check the other way round, and the caret goes away
    // only when both modes are off.
    if (d->editableDoc)
        return;
    if (enable) {
        // The caret needs a position first: selectionLayoutChanged, reached through
        // setCaretVisible, shows nothing for an empty selection.
        initCaret();
        setCaretVisible(true);
    } else if (!isEditableNode(caretNode())) {
        // A caret inside editable content, such as a text field, stays on after the mode ends;
        // elsewhere nothing justifies it any more.
        stopCaretBlinking();
        eraseCaret();
    }
}

void OrvelPart::setEditable(bool editable)
{
    if (d->editableDoc == editable)
        return;
    d->editableDoc = editable;
    storeModeInChildren(false, editable);
    if (d->caretBrowsing)
        return;
    if (editable) {
        initCaret();
        setCaretVisible(true);
    } else if (!isEditableNode(caretNode())) {
        stopCaretBlinking();
        eraseCaret();
    }
}

// Gives an empty selection a starting point and leaves an existing one alone. The caret goes to
// offset 0 of the body, or of the document itself when it is not HTML; without a document or a
// body nothing happens.
void OrvelPart::initCaret()
{
    DOM::Selection& selection = d->editContext.caretSelection;
    if (!selection.isEmpty())
        return;
    DOM::DocumentImpl* document = this->xmlDocImpl();
    if (!document)
        return;
    DOM::NodeImpl* node = document->isHTMLDocument() ? static_cast<DOM::NodeImpl*>(document->body()) : document;
    if (!node)
        return;
    selection.moveTo(DOM::Position(node, 0));
    selection.invalidateCaretGeometry(true);
    selection.repaintCaret();
}

void OrvelPart::setCaretVisible(bool show)
{
    if (show) {
        // Showing is refused outside editable content unless caret browsing is on. Hiding has no
        // such condition.
        if (!d->caretBrowsing && !isEditableNode(caretNode()))
            return;
        eraseCaret();
        d->editContext.caretSelection.invalidateCaretGeometry(true);
        selectionLayoutChanged();
    } else {
        stopCaretBlinking();
        eraseCaret();
    }
}

// Recomputes the caret after the selection or its layout has changed. Stopping the timer first
// means that there is at most one, and that the caret begins a new blink period visible instead of
// vanishing right after a move.
void OrvelPart::selectionLayoutChanged()
{
    EditingContext& context = d->editContext;
    stopCaretBlinking();
    if ((context.caretFlags & EditingContext::SelectionVisible) && !context.caretSelection.isEmpty()) {
        const bool on = d->caretBrowsing || isEditableNode(caretNode());
        context.caretFlags
            = quint8(on ? context.caretFlags | EditingContext::CaretOn : context.caretFlags & ~EditingContext::CaretOn);
        // Qt's flash time covers a full on and off cycle while timerEvent toggles once per tick,
        // hence the half: 1000 ms gives a tick every 500 ms. A caret that is off gets no timer.
        if ((context.caretFlags & EditingContext::CaretBlinks) && (context.caretFlags & EditingContext::CaretOn))
            context.caretTimerId = startTimer(QApplication::cursorFlashTime() / 2, Qt::CoarseTimer);
        context.caretSelection.repaintCaret();
        // The view follows only a caret that is shown, so selecting ordinary page text does not
        // move the page through here.
        if (context.caretFlags & EditingContext::CaretOn) {
            if (OrvelView* view = d->viewRef.data()) {
                const QRect damage = context.caretSelection.caretDamageRect();
                view->ensureVisible(damage.x(), damage.y(), 50, 50);
            }
        }
    }
    if (xmlDocImpl())
        xmlDocImpl()->updateSelection();
    // The remembered x is dropped on every pass through here, so code that wants it to last over a
    // vertical move has to store it after the selection has been set.
    context.verticalMoveX = EditingContext::noVerticalMoveX;
}

void OrvelPart::timerEvent(QTimerEvent* event)
{
    if (prefetchTimerEvent(event))
        return;
    EditingContext& context = d->editContext;
    // Ids that are not the caret's go to the base class. The test for a negative id keeps the "no
    // timer" value from being taken for a match.
    if (event->timerId() != context.caretTimerId || context.caretTimerId < 0) {
        ReadOnlyPart::timerEvent(event);
        return;
    }
    if ((context.caretFlags & EditingContext::CaretBlinks) && !context.caretSelection.isEmpty()) {
        // The exclusive or turns on into off and back, and the repaint then lets paintCaret draw
        // the caret or leave it out according to the new state.
        context.caretFlags ^= EditingContext::CaretOn;
        context.caretSelection.repaintCaret();
    }
}

void OrvelPart::invalidateSelection()
{
    // Erasing comes first, while the old geometry still tells where the caret was drawn; only then
    // is that geometry declared stale and worked out anew.
    eraseCaret();
    d->editContext.caretSelection.invalidateCaretGeometry(true);
    selectionLayoutChanged();
}

void OrvelPart::setCaret(const DOM::Selection& selection, bool closeTyping)
{
    // An equal selection ends the call at once: no signal goes out, and closeTyping has no effect
    // either.
    if (selection == d->editContext.caretSelection)
        return;
    eraseCaret();
    // The new selection is passed explicitly because the stored one is still the old one at this
    // point.
    setFocusNodeIfNeeded(selection);
    d->editContext.caretSelection = selection;
    notifySelectionChanged(closeTyping);
}

void OrvelPart::notifySelectionChanged(bool closeTyping)
{
    selectionLayoutChanged();
    // The typing style is dropped on every selection change, but the typing itself is closed only
    // on request, so a caller that moves the caret as part of typing can pass false and keep it
    // open.
    if (DOM::Editor* editor = d->editContext.editor.get()) {
        editor->clearTypingStyle();
        if (closeTyping)
            editor->closeTyping();
    }
    emitSelectionChanged();
}

void OrvelPart::clearSelection()
{
    eraseCaret();
    // The focus is worked out from the whole selection, before the next line reduces it to its
    // extent side.
    setFocusNodeIfNeeded(d->editContext.caretSelection);
    d->editContext.caretSelection.collapseToExtentSide();
    notifySelectionChanged(true);
}

void OrvelPart::slotClearSelection()
{
    DOM::Selection& selection = d->editContext.caretSelection;
    if (!d->caretBrowsing && !selection.isEmpty() && !isEditableNode(caretNode()))
        eraseCaret();
    // The state is read before the collapse, which would turn a range into a mere caret. Listeners
    // hear of the change only when there was a range to clear, unlike in clearSelection, which
    // notifies in any case.
    const int state = selection.state();
    selection.collapseToExtentSide();
    if (state == DOM::Selection::Range)
        notifySelectionChanged(true);
}

void OrvelPart::setSelectionVisible(bool visible)
{
    EditingContext& context = d->editContext;
    if (bool(context.caretFlags & EditingContext::SelectionVisible) == visible)
        return;
    eraseCaret();
    setFocusNodeIfNeeded(context.caretSelection);
    context.caretFlags = quint8(visible ? context.caretFlags | EditingContext::SelectionVisible
                                        : context.caretFlags & ~EditingContext::SelectionVisible);
}

void OrvelPart::setDragCaret(const DOM::Selection& selection)
{
    DOM::Selection& dragCaret = d->editContext.dragCaret;
    if (selection == dragCaret)
        return;
    // Both places need a repaint, the old one to remove the drag caret and the new one to draw it,
    // so the assignment has to stand between the two calls.
    dragCaret.repaintCaret();
    dragCaret = selection;
    dragCaret.repaintCaret();
}

void OrvelPart::paintCaret(QPainter* painter, const QRect& rect) const
{
    if (d->editContext.caretFlags & EditingContext::CaretOn)
        d->editContext.caretSelection.paintCaret(painter, rect);
}

void OrvelPart::paintDragCaret(QPainter* painter, const QRect& rect) const
{
    d->editContext.dragCaret.paintCaret(painter, rect);
}

void OrvelPart::setFocusNodeIfNeeded(const DOM::Selection& selection)
{
    DOM::DocumentImpl* document = this->xmlDocImpl();
    if (!document || selection.isEmpty() || !selection.start().node())
        return;
    DOM::NodeImpl* node = selection.start().node();
    DOM::NodeImpl* endNode = selection.end().node();
    if (!isEditableNode(node)) {
        DOM::NodeImpl* found = nullptr;
        for (DOM::NodeImpl* n = node->traverseNextNode(); n; n = n->traverseNextNode()) {
            if (n == endNode)
                return;
            if (isEditableNode(n)) {
                found = n;
                break;
            }
        }
        if (!found)
            return;
        node = found;
    }
    // The focus goes to the nearest focusable ancestor, the node itself included. When there is
    // none, the document loses its focus node.
    DOM::NodeImpl* focusable = node;
    while (focusable && !focusable->isFocusable(0))
        focusable = focusable->parentNode();
    if (!focusable) {
        document->setFocusNode(nullptr);
        return;
    }
    // The climb asked isFocusable with 0; to be given the focus the node must pass with 1 as well.
    // One that fails this keeps a focus it already has, but otherwise the document's focus is
    // cleared.
    if (focusable->isFocusable(1))
        document->setFocusNode(focusable);
    else if (document->focusNode() != focusable)
        document->setFocusNode(nullptr);
}

void OrvelPart::emitSelectionChanged()
{
    // While a child frame is the active one, this part reports nothing about its own selection.
    if (d->activeFrame)
        return;
    if (OrvelPartBrowserExtension* extension = browserExtension()) {
        extension->enableAction("copy", hasSelection());
        extension->selectionInfo(selectedText());
    }
    emit selectionChanged();
}

bool OrvelPart::hasSelection() const
{
    return d->editContext.caretSelection.state() == DOM::Selection::Range;
}

DOM::Range OrvelPart::selection() const
{
    return d->editContext.caretSelection.toRange();
}

// The offsets here are those of the DOM range, whereas selectionRange gives offsets in the
// rendered text. Without a range behind the handle the four outputs stay untouched, so callers
// should initialise them.
void OrvelPart::selection(DOM::Node& startNode, long& startOffset, DOM::Node& endNode, long& endOffset) const
{
    const DOM::Range range = selection();
    if (DOM::RangeImpl* impl = range.handle()) {
        int code = 0;
        startNode = DOM::Node(impl->startContainer(code));
        startOffset = impl->startOffset(code);
        endNode = DOM::Node(impl->endContainer(code));
        endOffset = impl->endOffset(code);
    }
}

bool OrvelPart::selectionRange(
    DOM::NodeImpl*& startNode, long& startOffset, DOM::NodeImpl*& endNode, long& endOffset) const
{
    const DOM::Selection& selection = d->editContext.caretSelection;
    // The outputs are written only when the result is true; a caret or an empty selection leaves
    // them as they were.
    if (selection.state() != DOM::Selection::Range)
        return false;
    startNode = selection.start().node();
    endNode = selection.end().node();
    startOffset = renderedOffsetIn(startNode, selection.start().offset());
    endOffset = renderedOffsetIn(endNode, selection.end().offset());
    return true;
}

void OrvelPart::setSelection(const DOM::Range& range)
{
    setCaret(DOM::Selection(range), true);
}

// Walks the tree in document order from the start node to the end node, adding rendered text, the
// values of form controls and the alternative text of images. Line breaks come from entering and
// from leaving block elements.
QString OrvelPart::selectedText() const
{
    const DOM::Selection& selection = d->editContext.caretSelection;
    DOM::NodeImpl* startNode = selection.start().node();
    DOM::NodeImpl* endNode = selection.end().node();
    if (!startNode || !endNode)
        return QString();
    QString text;
    bool atLineStart = true;
    // Set on leaving a table cell and used up by the next text, which gets two spaces in front:
    // cells "a" and "b" in one row give "a  b".
    bool afterCell = false;
    const auto newLine = [&] {
        // Breaks in a row collapse into one, so a paragraph that opens right inside a DIV adds a
        // single newline. As atLineStart begins as true, no break is added ahead of the first
        // text.
        if (!atLineStart)
            text += QLatin1Char('\n');
        atLineStart = true;
    };
    for (DOM::NodeImpl* n = startNode; n;) {
        if (n->nodeType() == DOM::NodeImpl::TEXT_NODE) {
            if (const orvel::RenderObject* renderer = n->renderer()) {
                const QString rendered = renderer->isTextObject()
                    ? static_cast<const orvel::RenderText*>(renderer)->text().string()
                    : QString();
                if (!rendered.isEmpty()) {
                    if (afterCell)
                        text += QLatin1String("  ");
                    // Only the first and the last node are cut; nodes between them count in full.
                    // With "Hello world" as the only node and offsets 6 and 11, five characters
                    // from 6 on give "world".
                    const int from = n == startNode ? renderedOffsetIn(n, selection.start().offset()) : 0;
                    const int to = n == endNode ? renderedOffsetIn(n, selection.end().offset()) : rendered.length();
                    text += rendered.mid(from, qMax(0, to - from));
                    atLineStart = false;
                    afterCell = false;
                }
            }
        } else if (n->isHTMLElement()) {
            const quint32 tag = n->id();
            if (isLineGroupA(tag) || isLineGroupB(tag)) {
                newLine();
            } else if (tag == DOM::ID_BR) {
                // A BR skips the collapsing of newLine, so two of them in a row give two newlines.
                text += QLatin1Char('\n');
                atLineStart = true;
            } else if (tag == DOM::ID_IMG) {
                text += static_cast<DOM::HTMLImageElementImpl*>(n)->altText().string();
            } else if (tag == DOM::ID_INPUT) {
                auto* input = static_cast<DOM::HTMLInputElementImpl*>(n);
                // The value of a password field stays out of the text, and with it out of the
                // clipboard and the selectionInfo signal.
                if (input->inputType() != DOM::HTMLInputElementImpl::PASSWORD)
                    text += input->value().string();
            } else if (tag == DOM::ID_SELECT) {
                text += static_cast<DOM::HTMLSelectElementImpl*>(n)->value().string();
            } else if (tag == DOM::ID_TEXTAREA) {
                text += static_cast<DOM::HTMLTextAreaElementImpl*>(n)->value().string();
            }
        }
        // The test stands after the node's own text was added and before the descent, so the end
        // node contributes itself but not its children.
        if (n == endNode)
            break;
        if (DOM::NodeImpl* child = n->firstChild()) {
            n = child;
            continue;
        }
        // Climbs until a node has a next sibling, treating each parent on the way as a closing
        // tag. Past the topmost node n becomes null, which ends both loops.
        while (n && !n->nextSibling()) {
            n = n->parentNode();
            if (!n || !n->isHTMLElement())
                continue;
            const quint32 tag = n->id();
            if (isLineGroupA(tag)) {
                newLine();
                afterCell = false;
            } else if (isLineGroupB(tag)) {
                newLine();
            } else if (tag == DOM::ID_TD) {
                afterCell = true;
            }
        }
        n = n ? n->nextSibling() : nullptr;
    }
    int first = 0;
    int last = text.length();
    // Only newlines are trimmed, and spaces at the ends stay. For "\nfoo\n" first becomes 1 and
    // last 4, which leaves "foo"; text made up of newlines alone gives a null string.
    while (first < last && text.at(first) == QLatin1Char('\n'))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char('\n'))
        --last;
    if (first == last)
        return QString();
    return text.mid(first, last - first);
}

QString OrvelPart::simplifiedSelectedText() const
{
    QString text = selectedText();
    text.replace(QChar(0xA0), QLatin1Char(' '));
    return text.trimmed();
}

QString OrvelPart::selectedTextAsHTML() const
{
    const DOM::Selection& selection = d->editContext.caretSelection;
    // Negative offsets are turned away before a range is built from them; a caret or an empty
    // selection has no markup to give.
    if (selection.state() != DOM::Selection::Range || selection.start().offset() < 0 || selection.end().offset() < 0)
        return QString();
    const DOM::Range range = selection.toRange();
    DOM::RangeImpl* impl = range.handle();
    if (!impl || impl->isDetached())
        return QString();
    int code = 0;
    return impl->toHTML(code).string();
}

void OrvelPart::setCaretPosition(DOM::Node, long, bool) { }

void OrvelPart::setCaretDisplayPolicyNonFocused(CaretDisplayPolicy) { }

void OrvelPart::enableFindAheadActions(bool) { }

namespace {

// A node a whole-document selection can start or end at.
bool isSelectAllLeaf(const DOM::NodeImpl* node)
{
    const orvel::RenderObject* renderer = node->renderer();
    if (!renderer)
        return false;
    if (node->isTextNode() || node->nodeType() == DOM::NodeImpl::CDATA_SECTION_NODE)
        return true;
    // A replaced object counts only without child renderers; with them the walk goes on and looks
    // for a leaf inside.
    return renderer->isReplacedObject() && !renderer->firstChildRenderer();
}

// The next node in document order under root, or in the mirrored order (last child first).
DOM::NodeImpl* nextInWalk(DOM::NodeImpl* node, const DOM::NodeImpl* root, bool mirrored)
{
    // A parent comes before its children in both directions. For a root with children A and B the
    // plain walk gives root, A, B and the mirrored one root, B, A.
    if (DOM::NodeImpl* child = mirrored ? node->lastChild() : node->firstChild())
        return child;
    // The climb ends at root before its siblings are looked at, so the walk does not leave the
    // subtree.
    for (DOM::NodeImpl* n = node; n && n != root; n = n->parentNode()) {
        if (DOM::NodeImpl* sibling = mirrored ? n->previousSibling() : n->nextSibling())
            return sibling;
    }
    return nullptr;
}

DOM::NodeImpl* firstSelectAllLeaf(DOM::NodeImpl* root, bool mirrored)
{
    for (DOM::NodeImpl* node = root; node; node = nextInWalk(node, root, mirrored)) {
        if (isSelectAllLeaf(node))
            return node;
    }
    return nullptr;
}

} // namespace

void OrvelPart::selectAll()
{
    DOM::DocumentImpl* document = this->xmlDocImpl();
    if (!document)
        return;
    DOM::NodeImpl* root = document;
    if (document->isHTMLDocument()) {
        root = document->body();
        if (!root)
            return;
    }
    DOM::NodeImpl* first = firstSelectAllLeaf(root, false);
    if (!first)
        return;
    // This cannot be null once a first leaf was found: the mirrored walk covers the same nodes
    // with the same test. On a page with one leaf both are the same node.
    DOM::NodeImpl* last = firstSelectAllLeaf(root, true);
    // A text node ends the selection after its last character, so "abc" gives 3; a replaced
    // element has no characters and gives 0.
    const qint64 lastOffset = last->isTextNode() || last->nodeType() == DOM::NodeImpl::CDATA_SECTION_NODE
        ? qint64(last->nodeValue().length())
        : 0;
    // The selection is set directly and not through setCaret, so the focus node stays where it is.
    // The document update and the announcement that setCaret would have brought are therefore made
    // below.
    d->editContext.caretSelection.moveTo(DOM::Position(first, 0), DOM::Position(last, lastOffset));
    document->updateSelection();
    // What is selected by the keyboard or a menu is the selection buffer's as much as a drag's.
    copySelectionToSelectionBuffer(this);
    emitSelectionChanged();
}

void OrvelPart::emitCaretPositionChanged(const DOM::Position& position)
{
    const DOM::Position boundary = position.rangeBoundary();
    emit caretPositionChanged(DOM::Node(boundary.node()), long(boundary.offset()));
}

bool OrvelPart::editorHandleKeyEvent(QKeyEvent* event)
{
    if (!xmlDocImpl())
        return false;
    DOM::Editor* edit = editor();
    if (edit->handleKeyEvent(event))
        return true;
    // The editor itself takes no key with Control held; the usual shortcuts of an editor are the
    // component's, so that they reach editable content from the keyboard like the typed keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // Control has to be held, alone or with Shift. Control+Alt+Z, for example, is passed on; the
    // keypad flag was masked out above so that it does not spoil the comparison.
    if ((modifiers & ~Qt::ShiftModifier) != Qt::ControlModifier)
        return false;
    DOM::EditorCommand command;
    switch (event->key()) {
    case Qt::Key_Z:
        command = shift ? DOM::CMD_REDO : DOM::CMD_UNDO;
        break;
    case Qt::Key_Y:
        if (shift)
            return false;
        command = DOM::CMD_REDO;
        break;
    case Qt::Key_B:
    case Qt::Key_I:
    case Qt::Key_U:
        if (shift)
            return false;
        command = event->key() == Qt::Key_B ? DOM::CMD_BOLD
            : event->key() == Qt::Key_I     ? DOM::CMD_ITALIC
                                            : DOM::CMD_UNDERLINE;
        break;
    default:
        return false;
    }
    edit->execCommand(command, false, DOM::DOMString());
    // The key counts as handled whatever the command did, so Control+Z with nothing to undo is
    // still consumed here.
    return true;
}
