/*
 * Searches the rendered text of a page line by line and selects the matches. findText() makes an
 * engine and, without a dialog, sets the range; findTextNext() then feeds the engine lines from
 * collectLine() until it reports a match or the range runs out. slotHighlight() maps a match from
 * its index in the line back to nodes through the recorded pieces. The position is kept between
 * calls as nodes and offsets, so the next call goes on from there. User commands start at the
 * topmost part's finder; child frames are searched by their own finders from within the walk.
 */
#include "part/orvel_find.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "editing/selection.h"
#include "forms/html_input_element_impl.h"
#include "part/orvel_find_bar.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/vessa/part_manager.h"
#include "platform/ztextwidgets/zfind.h"
#include "platform/ztextwidgets/zfind_dialog.h"
#include "rendering/render_line_edit.h"
#include "rendering/render_object.h"
#include "rendering/render_text.h"
#include "rendering/render_text_area.h"
#include "rendering/render_widget.h"
#include "rendering/rendered_node_position.h"
#include "settings/orvel_logging.h"
#include "style/render_style.h"
#include "view/orvel_view.h"
#include "view/orvel_view_bar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>

namespace {

constexpr long kSelectedText = ZFind::SelectedText;
constexpr long kFromCursor = ZFind::FromCursor;
constexpr long kBackwards = ZFind::FindBackwards;

// The part shown by a widget host that is not a form control, when it is an engine view.
OrvelPart* childPartOf(const orvel::RenderObject* object)
{
    if (!object || !object->isWidgetObject() || object->isFormElementObject())
        return nullptr;
    auto* view = qobject_cast<OrvelView*>(static_cast<const orvel::RenderWidget*>(object)->widget());
    return view ? view->part() : nullptr;
}

// The walk keeps its place between calls as a node and looks the renderer up again from it, so an
// object without a node cannot be a stop.
bool isFindable(const orvel::RenderObject* object)
{
    return object && !object->isAnonymous() && object->node() && !object->skipsInFind();
}

// The next object of the find walk in the direction.
orvel::RenderObject* stepFindable(const orvel::RenderObject* object, bool backward)
{
    orvel::RenderObject* next = backward ? object->previousInTreeOrder() : object->nextInTreeOrder();
    while (next && !isFindable(next))
        next = backward ? next->previousInTreeOrder() : next->nextInTreeOrder();
    return next;
}

// Starts with the node itself and climbs to the root. Only the element's id is tested, so an
// anchor without an address counts as a link too.
bool insideLink(const DOM::NodeImpl* node)
{
    for (const DOM::NodeImpl* n = node; n; n = n->parentNode()) {
        if (n->isElementNode() && n->id() == DOM::ID_A)
            return true;
    }
    return false;
}

// One character replaces one character, so the text keeps its length and an index into it still
// fits the node's own text. A typed space then matches a no-break space.
QString withPlainSpaces(QString text)
{
    return text.replace(QChar(0xA0), QLatin1Char(' '));
}

} // namespace

OrvelFind::OrvelFind(OrvelPart* part, OrvelFind* parentFinder)
    : m_part(part)
    , m_parentFinder(parentFinder)
{
    connect(part, &OrvelPart::selectionChanged, this, &OrvelFind::slotSelectionChanged);
}

OrvelFind::~OrvelFind()
{
    // Deleted in the body, while the members still exist, because the engine's destroyed signal
    // runs slotFindDestroyed(). If the engine is gone already, the QPointer is null and nothing
    // happens.
    delete m_engine.data();
}

ZFind* OrvelFind::engine() const
{
    return m_engine;
}

OrvelFindBar* OrvelFind::findBar() const
{
    const OrvelFind* top = this;
    while (top->m_parentFinder)
        top = top->m_parentFinder;
    return top->m_findBar;
}

// Ends the search but keeps the last options and direction. findText() uses this on a child
// frame's finder, whose next findTextNext() then sees no engine and gets a new one through
// activate().
void OrvelFind::resetFindState()
{
    m_currentNode = nullptr;
    m_endNode = nullptr;
    m_startNode = nullptr;
    m_previousNode = nullptr;
    m_currentOffset = -1;
    m_startOffset = -1;
    m_pieces.clear();
    m_matchIndex = -1;
    delete m_engine.data();
    m_engine = nullptr;
}

// The start is where a search in the given direction begins and the end is where it stops. A null
// end node means no limit: the walk then stops when the tree has no further object. With
// fromCursor the range is set anew, but the current place is kept.
bool OrvelFind::initFindNode(bool selectionOnly, bool reverse, bool fromCursor)
{
    DOM::DocumentImpl* document = m_part->xmlDocImpl();
    if (!document)
        return false;
    DOM::NodeImpl* first = document->isHTMLDocument() ? static_cast<DOM::NodeImpl*>(document->body()) : document;
    if (!first)
        return false;
    // Before any search there is no cursor to start from: the search starts at the start.
    if (!m_currentNode)
        fromCursor = false;

    if (selectionOnly && m_part->hasSelection()) {
        const DOM::Selection& selection = m_part->caret();
        const DOM::Position& start = selection.start();
        const DOM::Position& end = selection.end();
        // For a selection from offset 2 to offset 9 of one node, a forward search starts at 2 and
        // ends at 9; a backward one starts at 9 and ends at 2.
        const DOM::Position& rangeEnd = reverse ? start : end;
        const DOM::Position& rangeStart = reverse ? end : start;
        m_endNode = rangeEnd.node();
        m_endOffset = int(rangeEnd.offset());
        m_startNode = rangeStart.node();
        m_startOffset = int(rangeStart.offset());
        if (!fromCursor) {
            m_currentNode = m_startNode.get();
            m_currentOffset = m_startOffset;
        }
        m_previousNode = m_startNode.get();
        return true;
    }

    if (!reverse) {
        m_endNode = nullptr;
        m_endOffset = -1;
        m_startNode = first;
        m_startOffset = 0;
        m_previousNode = first;
        if (!fromCursor) {
            m_currentNode = first;
            m_currentOffset = 0;
        }
        return true;
    }
    // The backward walk comes to this root after the objects inside it, so reaching it ends the
    // search.
    m_endNode = first;
    m_endOffset = 0;
    m_startNode = nullptr;
    m_startOffset = -1;
    m_previousNode = nullptr;
    if (!fromCursor) {
        m_currentNode = first;
        m_currentOffset = -1;
    }
    // A backward search begins at the last findable object of the current node's subtree.
    if (m_currentNode && m_currentNode->renderer()) {
        orvel::RenderObject* object = m_currentNode->renderer()->deepestLastChild();
        while (object && !(!object->isAnonymous() && object->node()))
            object = object->previousInTreeOrder();
        m_currentNode = object ? object->node() : nullptr;
    }
    return true;
}

void OrvelFind::findText(const QString& pattern, long options, QWidget* parent, ZFindDialog* dialog)
{
    if (!m_part->xmlDocImpl())
        return;
    // If the last search stopped at a child frame, that frame's selection and search are dropped,
    // so that its old match does not stay selected beside a new one elsewhere.
    if (m_currentNode) {
        if (OrvelPart* child = childPartOf(m_currentNode->renderer())) {
            child->clearSelection();
            if (OrvelFind* childFinder = child->finder())
                childFinder->resetFindState();
        }
    }
    // The old engine goes before the new one is stored: its destroyed signal runs
    // slotFindDestroyed(), which sets m_engine to null.
    delete m_engine.data();
    m_matchIndex = -1;
    m_engine = new ZFind(pattern, options, parent, dialog);
    m_engine->closeFindNextDialog();
    connect(m_engine.data(), &ZFind::highlight, this, &OrvelFind::slotHighlight);
    connect(m_engine.data(), &QObject::destroyed, this, &OrvelFind::slotFindDestroyed);
    // Given a dialog, the stored options, range and direction stay as they were.
    if (!dialog) {
        m_lastOptions = options;
        initFindNode(options & kSelectedText, options & kBackwards, options & kFromCursor);
        // The range now has a direction: a first search the other way turns it round.
        m_lastDirection = (options & kBackwards) ? 1 : 0;
    }
}

bool OrvelFind::findTextNext(bool reverse)
{
    // There is no engine before the first search or after resetFindState(). A child finder gets
    // one from activate() and goes straight on; the top-level finder has to fetch a pattern first.
    if (!m_engine) {
        activate();
        if (!m_engine)
            return false;
        if (topLevel()) {
            OrvelFindBar* bar = findBar();
            // The field's change runs the search of the restored text through the bar's signals;
            // its result is the answer.
            if (!bar || !bar->restoreLastPattern())
                return false;
            return m_part->hasSelection();
        }
    }

    long options = m_lastOptions;
    OrvelFindBar* bar = findBar();
    if (bar) {
        // The bar's signals reach the top-level finder alone. A child finder learns of a new
        // pattern or new options here, when the walk enters its frame.
        if (m_engine->pattern() != bar->pattern()) {
            m_engine->setPattern(bar->pattern());
            m_engine->resetCounts();
        }
        options = bar->options();
        if (options != m_lastOptions) {
            m_engine->setOptions(options);
            // The exclusive or leaves the bits that differ. Only a changed From cursor or Selected
            // text alters the range; after a change of case sensitivity alone the search goes on
            // from the current place.
            if ((options ^ m_lastOptions) & (kFromCursor | kSelectedText))
                initFindNode(options & kSelectedText, options & kBackwards, options & kFromCursor);
            m_lastOptions = options;
        }
    }

    // Reverse is relative to the options: with the backward option set, a reverse search runs
    // forward. m_lastOptions keeps the options as they were before this turn, so one Find Previous
    // does not turn a later Find Next round.
    const long effective = reverse ? options ^ kBackwards : options;
    if (effective != m_engine->options())
        m_engine->setOptions(effective);
    const bool backward = effective & kBackwards;

    // A change of direction swaps the two ends of the range. A fresh forward range starts at the
    // body with offset 0 and has a null end with offset -1; swapped, that is just what
    // initFindNode() sets for a backward search. If the held line began in A and the next would
    // begin in C, the swap makes A current, and one step on from A leaves the held line behind.
    if (m_lastDirection != -1 && m_lastDirection != int(backward)) {
        std::swap(m_endOffset, m_startOffset);
        std::swap(m_currentNode, m_previousNode);
        std::swap(m_endNode, m_startNode);
        orvel::RenderObject* current = m_currentNode ? m_currentNode->renderer() : nullptr;
        orvel::RenderObject* end = m_endNode ? m_endNode->renderer() : nullptr;
        // After the swap of a fresh range the current node is also the new end. No step is left
        // inside the range then, and a new one is set up.
        orvel::RenderObject* next = current && current != end ? stepFindable(current, backward) : nullptr;
        if (next)
            m_currentNode = next->node();
        else
            initFindNode(effective & kSelectedText, backward, effective & kFromCursor);
        // The engine goes on in the text it holds, but from the shown match's other side: else
        // the first step back (or forward again) finds the match that is already selected.
        if (m_matchIndex >= 0)
            m_engine->setData(m_matchText, backward ? m_matchIndex : m_matchIndex + m_matchLength);
    }
    m_lastDirection = int(backward);

    // The count falls below this value only through a reset: after three matches the end of the
    // range gives 0 < 3, which the bar shows as the end. A first search without a match has 0 < 0
    // and is merely not found.
    const int matchesBefore = m_engine->numMatches();
    int childMatches = 0;
    bool found = false;
    bool restarted = false;
    for (;;) {
        // Each round either gives the engine the next line or lets it search the one it holds, so
        // several matches in one line are reported by several calls before the walk moves on.
        if (m_engine->needData()) {
            if (!m_currentNode || !m_currentNode->renderer()) {
                // Options read from the bar always hold FromFindBar, so a search with a bar never
                // asks shouldRestart(). It ends here, with the range set back to the whole page
                // for the next call.
                const bool fromBar = effective & FromFindBar;
                if (fromBar || !m_engine->shouldRestart()) {
                    initFindNode(false, backward, false);
                    m_engine->resetCounts();
                    m_part->clearSelection();
                    break;
                }
                initFindNode(false, backward, false);
                m_engine->resetCounts();
                // The search goes round once more; what it finds is the answer of this call too.
                found = findTextNext(reverse);
                restarted = true;
                break;
            }
            QString text;
            DOM::NodeImpl* reached = nullptr;
            const bool childFound = collectLine(backward, reverse, text, reached);
            if (!text.isEmpty()) {
                // The stored offset counts within its node, the engine's within the whole line.
                // Going backward from offset 4 of "world", with "hello " collected in front of it,
                // the last piece has index 6 and node offset 0, so the engine starts at 4 + 6 - 0
                // = 10.
                int start = m_currentOffset;
                // Backward, the first piece collected ends the text; its offset moves with it.
                if (start >= 0 && backward && !m_pieces.isEmpty())
                    start += m_pieces.last().index - m_pieces.last().nodeOffset;
                m_engine->setData(text, start);
                m_matchIndex = -1;
            }
            // The offset belongs to the node where the search began, so it is used for one line
            // and then dropped.
            m_currentOffset = -1;
            m_previousNode = m_currentNode.get();
            m_currentNode = reached;
            // The current node is now the frame's element, so the next call enters the frame again
            // and its finder goes on from its own last match.
            if (childFound) {
                m_matchIndex = -1;
                found = true;
                ++childMatches;
                break;
            }
            continue;
        }
        if (m_engine->find() == ZFind::Match) {
            found = true;
            break;
        }
    }

    if (bar && m_engine) {
        // A child finder has already reported to this same bar during the walk; the outer finder's
        // report comes later and is the one that stands.
        bar->setFoundMatch(found);
        // Matches found in child frames count as found here: without them a match in a frame
        // would read as the end of the search.
        if (!restarted)
            bar->setAtEnd(m_engine->numMatches() + childMatches < matchesBefore);
    }
    return found;
}

// Takes the links-only bit from m_lastOptions, which must be up to date before the walk starts. A
// child frame is searched as a side effect: its finder selects the match itself and keeps its own
// place, so no text of the frame is returned.
QString OrvelFind::pieceOf(orvel::RenderObject* object, bool reverse, bool& childMatch) const
{
    childMatch = false;
    if (object->isWidgetObject()) {
        if (auto* area = dynamic_cast<orvel::RenderTextArea*>(object))
            return withPlainSpaces(area->text());
        if (dynamic_cast<orvel::RenderLineEdit*>(object)) {
            DOM::NodeImpl* node = object->node();
            auto* input = node && node->isElementNode() && node->id() == DOM::ID_INPUT
                ? static_cast<DOM::HTMLInputElementImpl*>(node)
                : nullptr;
            // A password field's content is never searched.
            if (!input || input->inputType() == DOM::HTMLInputElementImpl::PASSWORD)
                return QString();
            return withPlainSpaces(input->value().string());
        }
    }
    if (object->isTextObject()) {
        if ((m_lastOptions & FindLinksOnly) && (object->isAnonymous() || !insideLink(object->node())))
            return QString();
        return withPlainSpaces(static_cast<orvel::RenderText*>(object)->text().string());
    }
    if (OrvelPart* child = childPartOf(object)) {
        if (child->pFindTextNextInThisFrame(reverse)) {
            childMatch = true;
            return QString();
        }
    }
    if (object->isLineBreakObject())
        return QStringLiteral("\n");
    return QString();
}

// Walks from the current node to the first line end, the end of the range or, once it has text, a
// child frame. The next walk starts at reached; null there means that nothing is left, which
// findTextNext() takes as the end of the range.
bool OrvelFind::collectLine(bool backward, bool reverse, QString& text, DOM::NodeImpl*& reached)
{
    text.clear();
    m_pieces.clear();
    orvel::RenderObject* object = m_currentNode ? m_currentNode->renderer() : nullptr;
    orvel::RenderObject* end = m_endNode ? m_endNode->renderer() : nullptr;
    while (object) {
        // Text before a child frame goes to the engine first, so that matches come in page
        // order; the frame is entered by the next collection.
        if (!text.isEmpty() && childPartOf(object))
            break;
        bool childMatch = false;
        QString piece = pieceOf(object, reverse, childMatch);
        if (childMatch) {
            reached = object->node();
            return true;
        }
        // A block that adds no text ends a line already begun, so a match does not run on into the
        // next block. While the text is still empty nothing is added, and leading blocks make no
        // empty lines.
        if (piece.isNull() && !object->isInlineLevel() && !object->isTextObject() && !text.isEmpty())
            piece = QStringLiteral("\n");
        int nodeOffset = 0;
        if (object == end && m_endOffset >= 0 && object->isTextObject()) {
            // With an end offset of 3 in "abcdef", a backward search keeps "def" and notes node
            // offset 3; a forward one keeps "abc", whose node offset stays 0.
            if (backward) {
                nodeOffset = qMin(m_endOffset, int(piece.size()));
                piece = piece.mid(nodeOffset);
            } else {
                piece.truncate(m_endOffset);
            }
        }
        if (!piece.isEmpty()) {
            if (backward) {
                // Text put in front moves the pieces recorded before: with "foo" at index 0, a
                // newline in front moves it to 1. The list stays sorted by index, as pieceAt()
                // needs.
                for (Piece& recorded : m_pieces)
                    recorded.index += piece.size();
                text.prepend(piece);
                m_pieces.prepend(Piece {0, DOM::NodeRef(object->node()), nodeOffset});
            } else {
                m_pieces.append(Piece {int(text.size()), DOM::NodeRef(object->node()), nodeOffset});
                text.append(piece);
            }
        }
        const bool lineEnds = piece.contains(QLatin1Char('\n'));
        const bool rangeEnds = object == end;
        object = rangeEnds ? nullptr : stepFindable(object, backward);
        if (lineEnds || rangeEnds)
            break;
    }
    reached = object ? object->node() : nullptr;
    return false;
}

// Takes the last piece that starts at or before the index. With pieces at 0 and 6, index 5 gives
// the first and index 6 the second. The first piece starts at 0, so null means that no piece is
// recorded or the index is negative.
const OrvelFind::Piece* OrvelFind::pieceAt(int index) const
{
    const Piece* found = nullptr;
    for (const Piece& piece : m_pieces) {
        if (piece.index > index)
            break;
        found = &piece;
    }
    return found;
}

void OrvelFind::scrollToMatch(orvel::RenderObject* renderer, int offset)
{
    OrvelView* view = m_part->view();
    if (!view)
        return;
    int x = -1;
    int y = -1;
    int width = 0;
    int height = 0;
    renderer->caretGeometry(offset, 0, x, y, width, height);
    if (x == -1 && y == -1)
        return;
    // Scrolls sideways only when the match is near or beyond an edge. In a view 800 wide and
    // scrolled to 0, a caret at 780 gives 780 - 800 + 50 = 30. The vertical position is set in any
    // case, 50 above the caret but not less than 0.
    int scrollX = view->contentsX();
    if (x + 50 > scrollX + view->visibleWidth())
        scrollX = x - view->visibleWidth() + 50;
    if (x - 10 < scrollX)
        scrollX = x - 10;
    view->setContentsPos(qMax(0, scrollX), qMax(0, y - 50));
}

void OrvelFind::slotHighlight(const QString& text, int index, int length)
{
    // Kept for a change of direction: after a match at index 8 with length 3, findTextNext() goes
    // on backward from 8 or forward from 11.
    m_matchText = text;
    m_matchIndex = index;
    m_matchLength = length;
    const Piece* first = pieceAt(index);
    if (!first || !first->node)
        return;
    DOM::NodeImpl* startNode = first->node.get();
    // For a match at index 8 in a piece with index 6 and node offset 3, the offset in the node is
    // 8 - 6 + 3 = 5.
    const int startOffset = index - first->index + first->nodeOffset;
    orvel::RenderObject* renderer = startNode->renderer();
    auto* area = dynamic_cast<orvel::RenderTextArea*>(renderer);
    auto* lineEdit = dynamic_cast<orvel::RenderLineEdit*>(renderer);
    if (renderer && !area && !lineEdit)
        scrollToMatch(renderer, startOffset);

    // The end is taken from the piece of the last matched character: a match that ends where a
    // piece ends would otherwise end at the start of the next piece, in the next block.
    const Piece* last = length > 0 ? pieceAt(index + length - 1) : first;
    DOM::NodeImpl* endNode = last->node.get();
    const int endOffset = index + length - last->index + last->nodeOffset;

    // A field marks the match in its own widget; page text gets the part's selection, with the
    // rendered offsets turned into document positions first.
    if (area) {
        area->highlightWord(length, startOffset);
    } else if (lineEdit) {
        lineEdit->highlightRange(length, startOffset);
    } else {
        const DOM::Position start = orvel::RenderedNodePosition(startNode, startOffset).position();
        const DOM::Position end = orvel::RenderedNodePosition(endNode, endOffset).position();
        m_part->setCaret(DOM::Selection(start, end), true);
    }
    m_part->emitSelectionChanged();
}

void OrvelFind::activate()
{
    if (!m_part->xmlDocImpl())
        return;
    // An existing bar is only shown again, and its search is left as it is.
    if (topLevel() && m_findBar) {
        if (OrvelViewBar* bottom = m_part->pBottomViewBar())
            bottom->showBarWidget(m_findBar);
        return;
    }
    QClipboard* clipboard = QApplication::clipboard();
    // While the bar is set up, a change of the selection clipboard must not clear the page's
    // selection, which is read below. The early returns come before this line, so they do not
    // leave the connection cut.
    disconnect(clipboard, &QClipboard::selectionChanged, m_part, &OrvelPart::slotClearSelection);

    if (!topLevel()) {
        m_findBar = findBar();
    } else {
        auto* bar = new OrvelFindBar(m_part->widget());
        m_findBar = bar;
        // Selection and cursor come before the options, because setOptions() drops what the bar
        // does not offer at that moment. All this precedes the connections below, so filling the
        // bar does not run a search here.
        bar->setHasSelection(m_part->hasSelection());
        bar->setHasCursor(m_currentNode);
        bar->setHistoryItems(m_history);
        bar->setOptions(m_lastOptions);
        bar->setFocus();
        m_lastOptions = -1;
        m_lastDirection = -1;
        if (OrvelViewBar* bottom = m_part->pBottomViewBar()) {
            bottom->addBarWidget(bar);
            bottom->showBarWidget(bar);
        }
        // Find Next and Find Previous keep their keys in the bar's field: their actions work in
        // the view, and the bar lies outside it.
        const PartInternals* internals = m_part->internals();
        for (QAction* action : {internals->findNextAction, internals->findPreviousAction}) {
            if (action)
                bar->addAction(action);
        }
        connect(bar, &OrvelFindBar::searchChanged, this, &OrvelFind::slotSearchChanged);
        connect(bar, &OrvelFindBar::findNextClicked, this, &OrvelFind::slotFindNext);
        connect(bar, &OrvelFindBar::findPreviousClicked, this, &OrvelFind::slotFindPrevious);
        // The bar connected its own history slot to this signal in its constructor, so the pattern
        // is in the history before deactivate() saves the list.
        connect(bar, &OrvelViewBarWidget::hideMe, this, &OrvelFind::deactivate);
    }

    connect(clipboard, &QClipboard::selectionChanged, m_part, &OrvelPart::slotClearSelection, Qt::UniqueConnection);

    // The options passed are 0 for now: findTextNext() compares them with the bar's, finds at
    // least FromFindBar changed and takes the bar's over.
    if (OrvelFindBar* bar = findBar()) {
        findText(bar->pattern(), 0, bar, nullptr);
    } else if (m_parentFinder && m_parentFinder->engine()) {
        ZFind* parentEngine = m_parentFinder->engine();
        findText(
            parentEngine->pattern(), parentEngine->options(), qobject_cast<QWidget*>(parentEngine->parent()), nullptr);
    }
}

void OrvelFind::deactivate()
{
    if (OrvelFindBar* bar = findBar()) {
        // Kept in the finder because activate() builds a new bar each time and fills it from
        // these.
        m_lastOptions = bar->options();
        m_history = bar->historyItems();
        if (topLevel()) {
            bar->hide();
            // The bar may be sending the signal that led here, so it is deleted later from the
            // event loop. Until then its signals must not reach this finder.
            disconnect(bar, nullptr, this, nullptr);
            bar->deleteLater();
        }
    }
    m_findBar = nullptr;

    // A found link can then be followed with the keyboard.
    const DOM::Selection& selection = m_part->caret();
    DOM::NodeImpl* node = selection.start().node();
    DOM::DocumentImpl* document = m_part->xmlDocImpl();
    // A match that spans several nodes leaves the focus alone.
    if (!document || !node || node != selection.end().node())
        return;
    for (DOM::NodeImpl* n = node; n; n = n->parentNode()) {
        if (n->isElementNode() && n->id() == DOM::ID_A) {
            document->setFocusNode(n);
            return;
        }
    }
}

void OrvelFind::slotFindDestroyed()
{
    m_engine = nullptr;
}

void OrvelFind::slotSelectionChanged()
{
    if (OrvelFindBar* bar = findBar())
        bar->setHasSelection(m_part->hasSelection());
}

// An edit of the pattern or a changed option makes a new engine and range, so the search starts
// over instead of going on from the last match, unless From cursor is set.
void OrvelFind::slotSearchChanged()
{
    OrvelFindBar* bar = findBar();
    if (!bar)
        return;
    findText(bar->pattern(), bar->options(), bar, nullptr);
    findTextNext(false);
}

void OrvelFind::slotFindNext()
{
    findTextNext(false);
}

void OrvelFind::slotFindPrevious()
{
    findTextNext(true);
}

// ---------------------------------------------------------------------------------------------------------------
// The part's find entry points

OrvelFind* OrvelPart::finder() const
{
    // Made on first use, with the parent's finder before it, so a child finder knows its parent
    // from the start. Without a parent part the finder is the top-level one.
    if (!d->finder) {
        OrvelPart* parent = parentPart();
        d->finder = std::make_unique<OrvelFind>(const_cast<OrvelPart*>(this), parent ? parent->finder() : nullptr);
    }
    return d->finder.get();
}

OrvelFind* OrvelPart::findTarget()
{
    // The current frame only decides whether a search is possible. The search itself belongs to
    // the topmost part, and child frames are entered by its walk.
    Vessa::Part* frame = currentFrame();
    if (!qobject_cast<OrvelPart*>(frame)) {
        qCCritical(orvelLoggingCategory).noquote()
            << "part is a" << frame->metaObject()->className() << ", can't do a search into it";
        return nullptr;
    }
    return topmostPart()->finder();
}

void OrvelPart::slotFind()
{
    if (OrvelFind* top = findTarget())
        top->activate();
}

void OrvelPart::slotFindNext()
{
    if (OrvelFind* top = findTarget())
        top->findTextNext(false);
}

void OrvelPart::slotFindPrev()
{
    if (OrvelFind* top = findTarget())
        top->findTextNext(true);
}

void OrvelPart::findText()
{
    topmostPart()->finder()->activate();
}

void OrvelPart::findText(const QString& pattern, long options, QWidget* parent, ZFindDialog* dialog)
{
    topmostPart()->finder()->findText(pattern, options, parent, dialog);
}

bool OrvelPart::findTextNext(bool reverse)
{
    return topmostPart()->finder()->findTextNext(reverse);
}

bool OrvelPart::initFindNode(bool selectionOnly, bool reverse, bool fromCursor)
{
    return finder()->initFindNode(selectionOnly, reverse, fromCursor);
}

// Uses this part's own finder: going through the topmost part, as findTextNext() does, would start
// the outer walk again from inside itself.
bool OrvelPart::pFindTextNextInThisFrame(bool reverse)
{
    return finder()->findTextNext(reverse);
}

namespace {

// The bar has to exist before its options can be set. Its other options are kept, and a real
// change of this one starts a search through the bar's searchChanged signal.
void switchLinksOnly(OrvelFind* top, bool on)
{
    top->activate();
    if (OrvelFindBar* bar = top->findBar()) {
        const long options = bar->options();
        bar->setOptions(on ? options | OrvelFindBar::FindLinksOnly : options & ~long(OrvelFindBar::FindLinksOnly));
    }
}

} // namespace

void OrvelPart::slotFindAheadText()
{
    if (OrvelFind* top = findTarget())
        switchLinksOnly(top, false);
}

void OrvelPart::slotFindAheadLink()
{
    if (OrvelFind* top = findTarget())
        switchLinksOnly(top, true);
}

void OrvelPart::slotFindDone() { }

void OrvelPart::slotFindDialogDestroyed() { }
