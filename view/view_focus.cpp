// Tab traversal: Tab and Shift+Tab walk the document's focus order before the focus leaves the
// view. The walk has two stops of its own at the top and the bottom of the page, where nothing
// has the focus, and a target further away than one view is reached over several presses.

#include "core/document_impl.h"
#include "core/node_ref.h"
#include "dom-api/dom_node.h"
#include "editing/position.h"
#include "editing/selection.h"
#include "part/editing_context.h"
#include "part/orvel_part.h"
#include "rendering/render_object.h"
#include "view/orvel_view.h"
#include "view/orvel_view_state.h"

namespace {

// The pseudo focus values kept in the traversal flags.
constexpr quint8 kPseudoFocusNone = 0;
constexpr quint8 kPseudoFocusTop = 4;
constexpr quint8 kPseudoFocusBottom = 8;

// How far from the page's edge the top and bottom stops are.
constexpr int kEdgeStopDistance = 30;

// Focusable by keyboard navigation.
constexpr int kKeyboardFocus = 2;

} // namespace

bool OrvelView::focusNextPrevChild(bool next)
{
    if (viewDocument() && focusNextPrevNode(next))
        return true;
    d->traversalFlags &= ~OrvelViewState::PseudoFocusMask;
    if (OrvelView* parent = parentFrameView())
        return parent->focusNextPrevChild(next);
    return QWidget::focusNextPrevChild(next);
}

void OrvelView::focusAndActivate(DOM::NodeImpl* node)
{
    DOM::DocumentImpl* document = viewDocument();
    if (!document)
        return;
    const DOM::NodeRef kept(node);
    document->setFocusNode(node);
    // The page's focus handling may have taken the node out of the page; then nothing is
    // activated.
    if (!kept->inDocument())
        return;
    if (OrvelPart* component = part())
        emit component->nodeActivated(DOM::Node(node));
}

bool OrvelView::focusNextPrevNode(bool next)
{
    DOM::DocumentImpl* document = viewDocument();
    if (!document)
        return false;
    quint8& flags = d->traversalFlags;
    const auto pseudoFocus = [&flags] { return quint8(flags & OrvelViewState::PseudoFocusMask); };
    const auto setPseudoFocus
        = [&flags](quint8 value) { flags = quint8((flags & ~OrvelViewState::PseudoFocusMask) | value); };
    const auto setFlag = [&flags](quint8 bit, bool on) { flags = quint8(on ? flags | bit : flags & ~bit); };
    const auto after = [document, next](DOM::NodeImpl* node) {
        return next ? document->nextFocusNode(node) : document->previousFocusNode(node);
    };

    const DOM::NodeRef focus(document->focusNode());
    if (focus && ((focus->renderer() && !focus->renderer()->parent()) || !focus->isFocusable(kKeyboardFocus))) {
        document->resetFocusQuietly();
        return true;
    }

    if (flags & OrvelViewState::FocusFromVisible) {
        // The user scrolled since the last move: the walk goes on from what is in view.
        DOM::NodeImpl* candidate = after(focus.get());
        if (!candidate && focus)
            candidate = after(nullptr);
        const int left = contentsX();
        const int top = contentsY();
        for (; candidate && candidate != focus.get(); candidate = after(candidate)) {
            const QRect rect = candidate->getRect();
            if (left < rect.left() && rect.x() + rect.width() < left + visibleWidth() && top < rect.top()
                && rect.y() + rect.height() < top + visibleHeight()) {
                ensureVisible(rect.right(), rect.bottom(), 50, 50);
                ensureVisible(rect.left(), rect.top(), 50, 50);
                setFlag(OrvelViewState::FocusFromVisible, false);
                setFlag(OrvelViewState::TabMovePending, false);
                setPseudoFocus(kPseudoFocusNone);
                setFlag(OrvelViewState::LastDirectionForward, next);
                focusAndActivate(candidate);
                return true;
            }
        }
        setFlag(OrvelViewState::FocusFromVisible, false);
    }

    if (!focus && pseudoFocus() == kPseudoFocusNone) {
        // The first Tab in the page only brings its top (or, backwards, its bottom) into view.
        ensureVisible(contentsX(), next ? 0 : contentsHeight(), 50, 50);
        setPseudoFocus(next ? kPseudoFocusTop : kPseudoFocusBottom);
        setFlag(OrvelViewState::FocusFromVisible, false);
        return true;
    }

    enum class Target { Node, Top, Bottom };
    Target target = Target::Node;
    DOM::NodeRef node;
    const bool forward = flags & OrvelViewState::LastDirectionForward;
    if ((flags & OrvelViewState::TabMovePending) && forward != next) {
        // The user turned back while a far target was still being scrolled to.
        if (focus)
            node = focus;
        else
            target = next ? Target::Bottom : Target::Top;
    } else if (next) {
        if (focus || pseudoFocus() == kPseudoFocusTop)
            node = after(focus.get());
        if (!node)
            target = Target::Bottom;
    } else {
        if (focus || pseudoFocus() == kPseudoFocusBottom)
            node = after(focus.get());
        if (!node)
            target = Target::Top;
    }

    bool reached = false;
    if (target == Target::Node) {
        OrvelPart* component = part();
        if (component && !component->isCaretMode()) {
            if (node->isContentEditable()) {
                component->editorContext()->caretSelection.moveTo(DOM::Position(node.get(), 0));
                component->setCaretVisible(true);
            } else {
                component->setCaretVisible(false);
            }
            component->notifySelectionChanged();
        }
        reached = scrollTo(node->getRect());
        if (reached) {
            setFlag(OrvelViewState::TabMovePending, false);
            focusAndActivate(node.get());
            return true;
        }
    } else {
        const int y = target == Target::Bottom ? contentsHeight() - kEdgeStopDistance : kEdgeStopDistance;
        reached = scrollTo(QRect(contentsX() + visibleWidth() / 2, y, 0, 0));
        if (reached) {
            setFlag(OrvelViewState::TabMovePending, false);
            document->setFocusNode(nullptr);
            setPseudoFocus(target == Target::Bottom ? kPseudoFocusBottom : kPseudoFocusTop);
            // The focus leaves the page for the next widget.
            return false;
        }
    }
    if (!(flags & OrvelViewState::TabMovePending))
        setFlag(OrvelViewState::LastDirectionForward, next);
    setFlag(OrvelViewState::TabMovePending, true);
    return true;
}
