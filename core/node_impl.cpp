#include "core/node_impl.h"

#include "bindings/script_proxy.h"
#include "core/abstract_view_impl.h"
#include "core/document_impl.h"
#include "core/dom_event.h"
#include "core/event_impl.h"
#include "core/name_id_table.h"
#include "core/node_ref.h"
#include "core/ref_ptr.h"
#include "core/scope_exit.h"
#include "core/xml_names.h"
#include "part/orvel_part.h"
#include "rendering/render_object.h"
#include "rendering/render_text.h"
#include "view/orvel_view.h"

#include <QMouseEvent>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace DOM {

NodeImpl::NodeImpl(DocumentImpl* document)
    : m_document(document)
{
    if (m_document)
        m_document->nodeRef();
}

NodeImpl::~NodeImpl()
{
    uncountAsDeepHearer();
    if (m_renderer) {
        m_renderer->detach();
        if (m_document)
            m_document->incRendererVersion();
        m_renderer = nullptr;
        setFlag(AttachedFlag, false);
    }
    if (m_document && static_cast<NodeImpl*>(m_document) != this) {
        if (m_previous || m_next)
            m_document->noteStyleInputChange();
        // Another node may be made at this address.
        m_document->noteAncestryChange();
    }
    // Every path out of the tree tells the node; this is the last guard against a dangling entry.
    if (flag(StyleSheetOwnerFlag))
        leaveStyleSheetOwners();
    if (m_previous)
        m_previous->m_next = nullptr;
    if (m_next)
        m_next->m_previous = nullptr;
    // A document does not hold a node reference on itself.
    if (m_document && static_cast<NodeImpl*>(m_document) != this)
        m_document->nodeDeref();
}

void NodeImpl::setDocument(DocumentImpl* document)
{
    if (document == m_document)
        return;
    if (document)
        document->nodeRef();
    if (flag(StyleSheetOwnerFlag))
        leaveStyleSheetOwners();
    DocumentImpl* old = m_document;
    m_document = document;
    const unsigned short type = nodeType();
    if (document && (type == ENTITY_NODE || type == ENTITY_REFERENCE_NODE))
        document->noteEntityNodeMade();
    if (old) {
        // The old document's styling may know this node as an ancestor; it will not hear of it again.
        old->noteAncestryChange();
        old->nodeDeref();
    }
}

void NodeImpl::joinStyleSheetOwners()
{
    if (m_document)
        m_document->styleSheetOwners().add(this);
}

void NodeImpl::leaveStyleSheetOwners()
{
    if (m_document)
        m_document->styleSheetOwners().remove(this);
}

bool NodeImpl::hasQualifiedName(const NameIdTriple& name) const
{
    Q_UNUSED(name);
    return false;
}

void NodeImpl::setNodeValue(const DOMString& value, int& exceptionCode)
{
    Q_UNUSED(value);
    exceptionCode = 0;
}

NodeImpl* NodeImpl::insertBefore(NodeImpl*, NodeImpl*, int& exceptionCode)
{
    exceptionCode = 3;
    return nullptr;
}

void NodeImpl::replaceChild(NodeImpl*, NodeImpl*, int& exceptionCode)
{
    exceptionCode = 3;
}

void NodeImpl::removeChild(NodeImpl*, int& exceptionCode)
{
    exceptionCode = 8;
}

NodeImpl* NodeImpl::appendChild(NodeImpl*, int& exceptionCode)
{
    exceptionCode = 3;
    return nullptr;
}

void NodeImpl::remove(int& exceptionCode)
{
    exceptionCode = 0;
    NodeImpl* parent = parentNode();
    if (!parent) {
        exceptionCode = 3;
        return;
    }
    parent->removeChild(this, exceptionCode);
}

void NodeImpl::setPrefix(const DOMString&, int& exceptionCode)
{
    exceptionCode = 14;
}

NodeImpl* NodeImpl::addChild(NodeImpl*)
{
    return nullptr;
}

void NodeImpl::setChanged(bool on)
{
    if (!on) {
        setFlag(ChangedFlag, false);
        return;
    }
    // Even a node without renderer: a computed-style query reads the changed state.
    if (m_document)
        m_document->noteStyleInputChange();
    if (!attached())
        return;
    setFlag(ChangedFlag, true);
    for (NodeImpl* ancestor = parentNode(); ancestor; ancestor = ancestor->parentNode())
        ancestor->setFlag(HasChangedChildFlag, true);
    if (m_document) {
        m_document->noteChangedNode(this);
        m_document->setDocumentChanged(true);
    }
}

bool NodeImpl::isContentEditable() const
{
    return parentNode() && parentNode()->isContentEditable();
}

bool NodeImpl::isInline() const
{
    if (m_renderer)
        return m_renderer->style() && m_renderer->style()->display() == orvel::RenderStyle::Inline;
    return !isElementNode();
}

void NodeImpl::getCursor(int offset, int& x, int& y, int& width, int& height) const
{
    Q_UNUSED(offset);
    x = -1;
    y = -1;
    width = 1;
    height = -1;
}

QRect NodeImpl::getRect() const
{
    int x = 0;
    int y = 0;
    if (!m_renderer || !m_renderer->locateInDocument(x, y))
        return QRect();
    // A box's document position already counts its own offset; what is added is where an inline
    // flow's first boxes sit inside its container (0 for everything else).
    const int left = x + m_renderer->inlineLeft();
    const int top = y + m_renderer->inlineTop();
    const int height = m_renderer->boxHeight() + m_renderer->cellExtraTop() + m_renderer->cellExtraBottom();
    return QRect(left, top, m_renderer->boxWidth(), height);
}

long NodeImpl::caretMinOffset() const
{
    return m_renderer ? m_renderer->firstCaretOffset() : 0;
}

long NodeImpl::caretMaxOffset() const
{
    return m_renderer ? m_renderer->lastCaretOffset() : 1;
}

unsigned long NodeImpl::caretMaxRenderedOffset() const
{
    return m_renderer ? m_renderer->lastRenderedCaretOffset() : 1;
}

bool NodeImpl::isEditableBlock() const
{
    return m_renderer && m_renderer->isBlockFlowObject() && isContentEditable();
}

orvel::RenderStyle* NodeImpl::resolvedStyle()
{
    return parentNode() ? parentNode()->resolvedStyle() : nullptr;
}

bool NodeImpl::dependsOnInheritedStyle() const
{
    return m_renderer && m_renderer->style() && m_renderer->style()->inheritsChangesOfParent();
}

bool NodeImpl::checkSetPrefix(const DOMString& newPrefix, int& exceptionCode) const
{
    if (!isValidPrefix(newPrefix)) {
        exceptionCode = 5;
        return false;
    }
    if (isReadOnly()) {
        exceptionCode = 7;
        return false;
    }
    if (isMalformedPrefix(newPrefix)) {
        exceptionCode = 14;
        return false;
    }
    if (newPrefix == "xml" && namespaceURI() != XML_NAMESPACE) {
        exceptionCode = 14;
        return false;
    }
    return true;
}

bool NodeImpl::isReadOnly() const
{
    // Only entities and entity references make nodes read-only; most documents never have one.
    if (m_document && !m_document->madeEntityNodes())
        return false;
    for (const NodeImpl* node = this; node; node = node->parentNode()) {
        const unsigned short type = node->nodeType();
        if (type == ENTITY_REFERENCE_NODE || type == ENTITY_NODE)
            return true;
    }
    return false;
}

bool NodeImpl::childAllowed(NodeImpl* newChild) const
{
    return newChild && childTypeAllowed(newChild->nodeType());
}

void NodeImpl::attach()
{
    if (m_renderer && hovered())
        m_renderer->setFlag(orvel::RenderObject::IsUnderMouse, true);
    if (m_document)
        m_document->incRendererVersion();
    setFlag(AttachedFlag, true);
}

void NodeImpl::detach()
{
    if (m_renderer)
        m_renderer->detach();
    if (m_document)
        m_document->incRendererVersion();
    m_renderer = nullptr;
    setFlag(AttachedFlag, false);
}

void NodeImpl::close()
{
    setFlag(ClosedFlag, true);
}

orvel::RenderStyle* NodeImpl::styleForRenderer(orvel::RenderObject* parentRenderer)
{
    return parentRenderer ? parentRenderer->style() : nullptr;
}

bool NodeImpl::rendererIsNeeded(orvel::RenderStyle* style)
{
    // The style answers for nearly every node; the document element is rendered whatever its display.
    if (style && style->display() < orvel::RenderStyle::DisplayNone)
        return true;
    return m_document && m_document->documentElement() == this;
}

orvel::RenderObject* NodeImpl::createRenderer(orvel::RenderArena*, orvel::RenderStyle*)
{
    return nullptr;
}

namespace {

// The climb of one children-changed notice: the ancestor being told, and whether its handler
// passed the notice on by calling the base.
struct ChildrenChangedClimb {
    NodeImpl* current = nullptr;
    bool passedOn = false;
};
ChildrenChangedClimb* s_climb = nullptr;

} // namespace

int NodeImpl::s_deepHearers = 0;

void NodeImpl::childrenChanged()
{
    // The notice goes up to the root. Handlers pass it on by calling this base; the climb is a
    // loop here, so a deep tree cannot exhaust the stack. A notice that a handler starts for
    // another node climbs on its own.
    if (s_climb && s_climb->current == this && !s_climb->passedOn) {
        s_climb->passedOn = true;
        return;
    }
    ChildrenChangedClimb climb;
    ChildrenChangedClimb* outer = s_climb;
    s_climb = &climb;
    // Above the parent, a hearer other than the document has a child that holds children; with none such
    // anywhere, only the document is left above the parent of a node in it, and what a document keeps (its
    // doctype and document element) depends on its own children alone, of which it hears as their parent.
    auto next = [this](NodeImpl* node) -> NodeImpl* {
        if (s_deepHearers == 0 && inDocument())
            return nullptr;
        return node->parentNode();
    };
    for (NodeImpl* node = parentNode(); node;) {
        // The base handler would only pass the notice on.
        if (!node->m_hearsChildrenChanged) {
            node = next(node);
            continue;
        }
        climb.current = node;
        climb.passedOn = false;
        node->childrenChanged();
        node = climb.passedOn ? next(node) : nullptr;
    }
    s_climb = outer;
}

bool NodeImpl::isAncestorOf(const NodeImpl* node) const
{
    for (const NodeImpl* n = node ? node->parentNode() : nullptr; n; n = n->parentNode()) {
        if (n == this)
            return true;
    }
    return false;
}

NodeImpl* NodeImpl::rootNode()
{
    NodeImpl* root = this;
    while (root->parentNode())
        root = root->parentNode();
    return root;
}

NodeImpl* NodeImpl::traverseNextNode(const NodeImpl* stayWithin) const
{
    if (NodeImpl* child = firstChild())
        return child;
    for (const NodeImpl* n = this; n && n != stayWithin; n = n->parentNode()) {
        if (n->nextSibling())
            return n->nextSibling();
    }
    return nullptr;
}

NodeImpl::ChildAttachPass* NodeImpl::s_childAttachPass = nullptr;

NodeImpl::ChildAttachPass::ChildAttachPass(NodeImpl* parent, NodeImpl* firstChild)
    : m_parent(parent)
    , m_outer(s_childAttachPass)
{
    // A child already rendered (the parent attached again) leaves the walk to find it.
    bool holds = true;
    for (NodeImpl* child = firstChild; child && holds; child = child->nextSibling())
        holds = !child->renderer();
    m_holds = holds;
    // The parent attached again from inside its own pass gives its children renderers the outer pass did not see.
    // The parent's mark says whether there is such a pass: the enclosing passes, as deep as the tree, are looked
    // through only then.
    if (parent->flag(AttachingChildrenFlag)) {
        for (ChildAttachPass* pass = m_outer; pass; pass = pass->m_outer) {
            if (pass->m_parent == parent)
                pass->m_holds = false;
        }
    } else {
        parent->setFlag(AttachingChildrenFlag, true);
        m_marksParent = true;
    }
    s_childAttachPass = this;
}

NodeImpl::ChildAttachPass::~ChildAttachPass()
{
    if (m_marksParent)
        m_parent->setFlag(AttachingChildrenFlag, false);
    s_childAttachPass = m_outer;
}

void NodeImpl::ChildAttachPass::noteRendererGiven(const NodeImpl* node)
{
    // The node being attached is nearly always the child at hand of the innermost pass.
    const NodeImpl* parent = node->parentNode();
    for (ChildAttachPass* pass = s_childAttachPass; pass; pass = pass->m_outer) {
        if (pass->m_parent == parent) {
            if (pass->m_current != node)
                pass->m_holds = false;
            return;
        }
    }
}

bool NodeImpl::ChildAttachPass::knowsNoneRenderedAfter(const NodeImpl* node)
{
    const ChildAttachPass* pass = s_childAttachPass;
    return pass && pass->m_holds && pass->m_current == node && pass->m_parent == node->parentNode();
}

void NodeImpl::createRendererIfNeeded()
{
    NodeImpl* parent = parentNode();
    orvel::RenderObject* parentRenderer = parent ? parent->renderer() : nullptr;
    if (!parentRenderer || !parentRenderer->acceptsChildren() || !parent->childNeedsRenderer(this))
        return;
    orvel::RenderStyle* style = styleForRenderer(parentRenderer);
    if (style)
        style->ref();
    if (rendererIsNeeded(style)) {
        setRenderer(createRenderer(m_document ? m_document->renderArena() : nullptr, style));
        if (m_renderer) {
            // A text (no element) takes its parent's very style, which the parent's renderer has made its own.
            if (m_renderer->isTextObject() && style && style == parentRenderer->style() && !isElementNode())
                static_cast<orvel::RenderText*>(m_renderer)->setStyleOfParent(parentRenderer);
            else
                m_renderer->setStyle(style);
            parentRenderer->addChild(m_renderer, nextRenderer());
        }
    }
    if (style)
        style->deref();
}

orvel::RenderObject* NodeImpl::nextRenderer() const
{
    if (ChildAttachPass::knowsNoneRenderedAfter(this))
        return nullptr;
    for (NodeImpl* n = m_next; n; n = n->nextSibling()) {
        if (n->renderer())
            return n->renderer();
    }
    return nullptr;
}

orvel::RenderObject* NodeImpl::previousRenderer() const
{
    for (NodeImpl* n = m_previous; n; n = n->previousSibling()) {
        if (n->renderer())
            return n->renderer();
    }
    return nullptr;
}

bool NodeImpl::pseudoStyleDiffers(orvel::RenderStyle* a, orvel::RenderStyle* b, int kind)
{
    orvel::RenderStyle* pa = a ? a->findPseudoStyle(kind) : nullptr;
    orvel::RenderStyle* pb = b ? b->findPseudoStyle(kind) : nullptr;
    if (pa == pb)
        return false;
    if (!pa || !pb)
        return true;
    return *pa != *pb;
}

int NodeImpl::styleChangeKind(orvel::RenderStyle* oldStyle, orvel::RenderStyle* newStyle)
{
    const int oldDisplay = oldStyle ? oldStyle->display() : orvel::RenderStyle::DisplayNone;
    const int newDisplay = newStyle ? newStyle->display() : orvel::RenderStyle::DisplayNone;
    const int oldPosition = oldStyle ? oldStyle->position() : 0;
    const int newPosition = newStyle ? newStyle->position() : 0;
    if (oldDisplay != newDisplay || oldPosition != newPosition)
        return 3;

    int result;
    if (!oldStyle || !newStyle)
        result = 2;
    else if (*oldStyle == *newStyle)
        result = 0;
    else if (oldStyle->hasContent() != newStyle->hasContent()
        || oldStyle->hasElementContent() != newStyle->hasElementContent())
        return 3;
    else
        result = oldStyle->inheritedPartDiffers(newStyle) ? 2 : 1;

    if (pseudoStyleDiffers(oldStyle, newStyle, 2))
        return 3;
    if (result)
        return result;
    for (int kind : {4, 5, 7, 3}) {
        if (pseudoStyleDiffers(oldStyle, newStyle, kind))
            return 1;
    }
    return pseudoStyleDiffers(oldStyle, newStyle, 1) ? 1 : 0;
}

// ---- Event dispatch ----

void NodeImpl::dispatchEvent(EventImpl* event, int& exceptionCode, bool tempEvent)
{
    Q_UNUSED(exceptionCode);
    event->setTarget(this);
    // The node may go away with the last path reference; its document must stay for the end.
    DocumentImpl* document = m_document;
    if (document)
        document->nodeRef();
    const orvel::ScopeExit releaseDocument([document] {
        if (document)
            document->nodeDeref();
    });
    dispatchGenericEvent(event);
    if (tempEvent && document) {
        if (OrvelPart* part = document->part()) {
            if (ScriptProxy* proxy = part->jScript())
                proxy->finishedWithEvent(Event(event));
        }
    }
}

void NodeImpl::dispatchGenericEvent(EventImpl* event)
{
    // A host listener may throw through here: every reference taken below is held by a guard,
    // so the counts come out right either way.
    const NodeRef self(this);

    // From the outermost target to this one. Most trees are shallow enough for the path and its
    // references to stay off the heap.
    QVarLengthArray<EventTargetImpl*, 32> path;
    EventTargetImpl* target = event->target();
    if (target && target->eventTargetKind() != NodeKind) {
        path.append(target);
        if (event->id() == LOAD_EVENT && target->eventTargetKind() == WindowKind)
            event->setTarget(m_document);
    } else if (inDocument()) {
        for (NodeImpl* n = this; n; n = n->parentNode())
            path.append(n);
        if (event->id() != LOAD_EVENT && m_document && m_document->windowTarget())
            path.append(m_document->windowTarget());
        std::reverse(path.begin(), path.end());
    } else {
        path.append(this);
    }
    QVarLengthArray<VirelBase::RefPtr<EventTargetImpl>, 32> held;
    held.reserve(path.size());
    for (EventTargetImpl* element : path)
        held.append(element);

    event->setEventPhase(EventImpl::CapturingPhase);
    for (EventTargetImpl* element : path) {
        if (element == this || event->propagationStopped())
            break;
        event->setCurrentTarget(element);
        element->invokeListeners(event, true);
    }

    EventTargetImpl* const last = path.last();
    EventTargetImpl* stopAtTarget = nullptr;
    if (!event->propagationStopped()) {
        event->setEventPhase(EventImpl::AtTarget);
        event->setCurrentTarget(last);
        last->invokeListeners(event, true);
        if (event->propagationStopped())
            stopAtTarget = last;
        else
            last->invokeListeners(event, false);
    }

    if (event->bubbles()) {
        event->setEventPhase(EventImpl::BubblingPhase);
        for (int i = path.size() - 2; i >= 0 && !event->propagationStopped(); --i) {
            event->setCurrentTarget(path[i]);
            path[i]->invokeListeners(event, false);
        }

        event->setCurrentTarget(nullptr);
        event->setEventPhase(EventImpl::NoPhase);
        for (int i = path.size() - 1; i >= 0; --i) {
            if (path[i] == stopAtTarget || event->defaultPrevented() || event->defaultHandled())
                break;
            path[i]->defaultEventHandler(event);
        }

        // Only clicks made from mouse input carry a button; a plain "click" event made by a
        // script is not followed by an activation.
        if (event->id() == CLICK_EVENT && !event->defaultPrevented() && event->isMouseEvent()
            && static_cast<MouseEventImpl*>(event)->button() == 0)
            dispatchUIEvent(DOMACTIVATE_EVENT, static_cast<MouseEventImpl*>(event)->detail());
    }

    // Let go before the rendering update; clear() would reallocate the array in place.
    while (!held.isEmpty())
        held.removeLast();

    DocumentImpl::updateDocumentsRendering();
}

bool NodeImpl::dispatchHTMLEvent(quint16 id, bool canBubble, bool cancelable)
{
    const VirelBase::RefPtr<EventImpl> event(new EventImpl(id, canBubble, cancelable));
    int code = 0;
    dispatchEvent(event.get(), code, true);
    return !event->defaultPrevented();
}

void NodeImpl::dispatchUIEvent(quint16 id, qint64 detail)
{
    const VirelBase::RefPtr<UIEventImpl> event(
        new UIEventImpl(id, true, id == DOMACTIVATE_EVENT, m_document ? m_document->defaultView() : nullptr, detail));
    int code = 0;
    dispatchEvent(event.get(), code, true);
}

void NodeImpl::dispatchWindowEvent(quint16 id, bool canBubble, bool cancelable)
{
    EventImpl* event = new EventImpl(id, canBubble, cancelable);
    dispatchWindowEventObject(event);
}

void NodeImpl::dispatchWindowEventObject(EventImpl* event)
{
    event->setTarget(m_document ? m_document->windowTarget() : nullptr);
    const VirelBase::RefPtr<EventImpl> held(event);
    DocumentImpl* document = m_document;
    if (document)
        document->nodeRef();
    const orvel::ScopeExit releaseDocument([document] {
        if (document)
            document->nodeDeref();
    });
    dispatchGenericEvent(event);
    if (event->id() == LOAD_EVENT && document) {
        if (NodeImpl* owner = document->ownerFrameElement())
            owner->dispatchHTMLEvent(LOAD_EVENT, false, false);
    }
}

namespace {

// Halves round up, as the view's coordinates do.
int roundCoordinate(qreal value)
{
    return int(std::floor(value + 0.5));
}

} // namespace

void NodeImpl::dispatchMouseEvent(QMouseEvent* qtEvent, quint16 overrideId, qint64 overrideDetail)
{
    quint16 id;
    bool cancelable = true;
    qint64 detail = overrideDetail;
    if (overrideId) {
        id = overrideId;
    } else {
        switch (qtEvent->type()) {
        case QEvent::MouseButtonPress:
            id = MOUSEDOWN_EVENT;
            break;
        case QEvent::MouseButtonRelease:
            id = MOUSEUP_EVENT;
            break;
        case QEvent::MouseButtonDblClick:
            id = CLICK_EVENT;
            detail = 1;
            break;
        case QEvent::MouseMove:
            id = MOUSEMOVE_EVENT;
            cancelable = false;
            break;
        default:
            return;
        }
    }

    int documentX = roundCoordinate(qtEvent->localPos().x());
    int documentY = roundCoordinate(qtEvent->localPos().y());
    int viewportX = documentX;
    int viewportY = documentY;
    if (OrvelView* view = m_document ? m_document->view() : nullptr) {
        view->revertTransforms(documentX, documentY);
        view->contentsToViewport(documentX, documentY, viewportX, viewportY);
    }
    const int screenX = roundCoordinate(qtEvent->screenPos().x());
    const int screenY = roundCoordinate(qtEvent->screenPos().y());

    unsigned short button;
    switch (qtEvent->button()) {
    case Qt::LeftButton:
        button = 0;
        break;
    case Qt::MiddleButton:
        button = 1;
        break;
    case Qt::RightButton:
        button = 2;
        break;
    default:
        button = 65535;
    }
    const Qt::KeyboardModifiers modifiers = qtEvent->modifiers();

    // Client coordinates are those of the viewport, page coordinates those of the document,
    // as for events initialised by scripts; the layer position is found from the page position.
    MouseEventImpl* event = new MouseEventImpl(id, true, cancelable, m_document ? m_document->defaultView() : nullptr,
        detail, screenX, screenY, viewportX, viewportY, documentX, documentY, modifiers & Qt::ControlModifier,
        modifiers & Qt::AltModifier, modifiers & Qt::ShiftModifier, modifiers & Qt::MetaModifier, button, nullptr,
        nullptr, false, 0);
    const VirelBase::RefPtr<MouseEventImpl> held(event);
    int code = 0;
    dispatchEvent(event, code, true);
}

} // namespace DOM
