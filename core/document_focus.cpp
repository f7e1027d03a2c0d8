// The document's interaction state: the focus, hover, active and target nodes.

#include "core/document_impl.h"

#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/node_ref.h"
#include "core/restyle_tracker.h"
#include "part/orvel_part.h"
#include "rendering/render_widget.h"
#include "view/orvel_view.h"

namespace DOM {

namespace {

constexpr Qt::FocusReason otherFocusReason = Qt::OtherFocusReason; // 7

// Each interaction slot owns one reference to its node. The new node is referenced first, so
// storing the same node again takes its count from 1 to 2 and back, never to 0. The slot is
// changed before the old node is released, so code run by that release does not find a dying node
// in it.
void replaceNode(NodeImpl*& slot, NodeImpl* node)
{
    if (node)
        node->ref();
    NodeImpl* old = slot;
    slot = node;
    if (old)
        old->deref();
}

} // namespace

// ---- Focus, hover, active and target nodes ----

void DocumentImpl::releaseInteractionNodes()
{
    // Clears the four slots without events or restyling, which drops the references the document
    // holds on its nodes.
    replaceNode(m_cssTargetNode, nullptr);
    replaceNode(m_focusNode, nullptr);
    replaceNode(m_hoverNode, nullptr);
    replaceNode(m_activeNode, nullptr);
}

void DocumentImpl::setFocusNode(NodeImpl* newFocusNode)
{
    if (!renderer())
        return;
    // Null passes this test and means that the focus is to be cleared; a node of another document
    // or one that cannot take focus leaves the present focus as it is.
    if (newFocusNode && (newFocusNode->document() != this || !newFocusNode->isFocusable(0)))
        return;
    if (newFocusNode == m_focusNode)
        return;

    // Listeners may drop every other hold on the document and on the nodes; all stay alive
    // until the change is over.
    nodeRef();
    const NodeRef newNode(newFocusNode);

    // The slot's reference passes to oldFocusNode and is given back by the deref() after the
    // events. Blur listeners therefore find no focus node set.
    NodeImpl* oldFocusNode = m_focusNode;
    m_focusNode = nullptr;
    if (oldFocusNode) {
        if (oldFocusNode->active())
            oldFocusNode->setActive(false);
        oldFocusNode->setFocus(false);
        orvel::RenderObject* oldRenderer = oldFocusNode->renderer();
        if (oldRenderer && oldRenderer->isWidgetObject()
            && static_cast<orvel::RenderWidget*>(oldRenderer)->isOrvelWidgetActive())
            static_cast<orvel::RenderWidget*>(oldRenderer)->deactivateOrvelWidget();
        oldFocusNode->dispatchHTMLEvent(BLUR_EVENT, false, false);
        oldFocusNode->dispatchUIEvent(DOMFOCUSOUT_EVENT, 0);
        oldFocusNode->deref();
    }

    // A blur listener may have called setFocusNode() itself. The slot is then no longer null, and
    // the node chosen by the listener wins over this request.
    if (!m_focusNode && newFocusNode) {
        replaceNode(m_focusNode, newFocusNode);
        newFocusNode->dispatchHTMLEvent(FOCUS_EVENT, false, false);
        // Each step can run code that moves the focus again, so the slot is compared anew before
        // the next one; otherwise a node that has already lost the focus would be marked as having
        // it.
        if (m_focusNode == newFocusNode)
            newFocusNode->dispatchUIEvent(DOMFOCUSIN_EVENT, 0);
        if (m_focusNode == newFocusNode)
            newFocusNode->setFocus(true);
        if (m_focusNode == newFocusNode && m_view) {
            orvel::RenderObject* newRenderer = newFocusNode->renderer();
            if (newRenderer && newRenderer->isWidgetObject()) {
                QWidget* widget = static_cast<orvel::RenderWidget*>(newRenderer)->widget();
                QWidget* viewWidget = m_view->widget();
                // Keyboard focus goes to the node's own widget only while the view is visible.
                if (widget && viewWidget && viewWidget->isVisible())
                    m_view->setKeyboardFocus(widget, otherFocusReason);
            } else {
                m_view->setKeyboardFocus(nullptr, otherFocusReason);
            }
        }
    } else if (m_view) {
        m_view->setKeyboardFocus(nullptr, otherFocusReason);
    }

    updateRendering();
    // Comes last, as this may be the final reference to the document; no member may be used after
    // it.
    nodeDeref();
}

void DocumentImpl::resetFocusQuietly()
{
    // Unlike setFocusNode(), this sends no blur or focus events, so no listener runs in between.
    if (m_focusNode) {
        // The active slot is emptied first, while the focus slot still keeps the node alive for
        // the setFocus() call.
        if (m_focusNode == m_activeNode)
            setActivatedNode(nullptr);
        m_focusNode->setFocus(false);
        replaceNode(m_focusNode, nullptr);
    }
    if (m_view)
        m_view->setKeyboardFocus(nullptr, otherFocusReason);
}

void DocumentImpl::setHoveredNode(NodeImpl* node)
{
    replaceNode(m_hoverNode, node);
}

void DocumentImpl::setActivatedNode(NodeImpl* node)
{
    replaceNode(m_activeNode, node);
}

void DocumentImpl::setTargetNode(NodeImpl* node)
{
    if (node == m_cssTargetNode)
        return;
    NodeImpl* old = m_cssTargetNode;
    // replaceNode() gives up the slot's reference, which may be the last one, yet the old target
    // is still needed for restyling below.
    if (old)
        old->ref();
    replaceNode(m_cssTargetNode, node);
    // Rules that test the target from an ancestor or a sibling position ("section:target h2")
    // recorded their subjects with it, as the focus does.
    for (NodeImpl* changed : {old, node}) {
        // One of the two is null when a first target is set or the target is cleared.
        if (!changed)
            continue;
        changed->setChanged(true);
        if (changed->isElementNode())
            restyleDependentsOf(changed, RestyleTracker::FocusAndFormState);
    }
    if (old)
        old->deref();
}

void DocumentImpl::setDesignMode(bool on)
{
    // Editability is stored in the component, so without one the request is dropped and
    // designMode() reads false.
    if (OrvelPart* component = part())
        component->setEditable(on);
}

bool DocumentImpl::designMode() const
{
    OrvelPart* component = part();
    return component && component->isEditable();
}

CSSStyleDeclarationImpl* DocumentImpl::getOverrideStyle(ElementImpl*, const DOMString&)
{
    return nullptr;
}

} // namespace DOM
