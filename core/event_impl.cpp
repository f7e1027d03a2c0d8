/*
 * Fills event objects with their values and keeps count of the references they hold. An event is
 * either built complete by a constructor or made blank and filled by an init method, and each
 * derived init method runs that of its base class before setting its own values. Where a held
 * object is replaced, the new one is referenced before the old one is released, and the
 * destructors give back what is still held. Mouse events also work out their position inside the
 * layer under the pointer, which needs the view and the page coordinates to be in place first.
 */
#include "core/event_impl.h"

#include "core/abstract_view_impl.h"
#include "core/document_impl.h"
#include "rendering/render_layer.h"
#include "rendering/render_object.h"
#include "view/orvel_view.h"

namespace DOM {

// The flags are bit-fields, which take no initializer in the class before C++20, so they are
// cleared here; a flag added to the class has to be added to this list too.
EventImpl::EventImpl()
    : m_bubbles(false)
    , m_cancelable(false)
    , m_propagationStopped(false)
    , m_defaultPrevented(false)
    , m_defaultHandled(false)
    , m_eventPhase(NoPhase)
    , m_createTime(QDateTime::currentMSecsSinceEpoch())
{
}

// Delegates first, so that the flags and the creation time are set before the body overwrites
// three of the members.
EventImpl::EventImpl(quint16 id, bool canBubble, bool cancelable)
    : EventImpl()
{
    m_id = EventNameRef::fromId(id);
    m_bubbles = canBubble;
    m_cancelable = cancelable;
}

EventImpl::~EventImpl()
{
    if (m_target)
        m_target->deref();
}

void EventImpl::initEvent(const DOMString& type, bool canBubble, bool cancelable)
{
    m_id = EventNameRef(type);
    m_bubbles = canBubble;
    m_cancelable = cancelable;
}

// Referencing the new target before releasing the old one matters when both are the same object:
// with the event holding the last reference, the other order would destroy the target and then
// store a dead pointer. Null just drops the current target.
void EventImpl::setTarget(EventTargetImpl* target)
{
    if (target)
        target->ref();
    if (m_target)
        m_target->deref();
    m_target = target;
}

quint64 EventImpl::timeStamp() const
{
    // The count starts at midnight of 1 January 1970 in local time. Whole seconds and the
    // milliseconds within the second are taken separately and joined: 12.345 seconds after that
    // start give 12 * 1000 + 345 = 12345.
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
    const QDateTime created = createTime();
    return quint64(epoch.secsTo(created)) * 1000 + quint64(created.time().msec());
}

UIEventImpl::UIEventImpl(quint16 id, bool canBubble, bool cancelable, AbstractViewImpl* view, qint64 detail)
    : EventImpl(id, canBubble, cancelable)
    , m_detail(detail)
{
    // m_view is already null from its initializer in the class, so the setter finds nothing to
    // release and only takes the new reference.
    setView(view);
}

UIEventImpl::~UIEventImpl()
{
    if (m_view)
        m_view->deref();
}

void UIEventImpl::setView(AbstractViewImpl* view)
{
    // Same order as in EventImpl::setTarget, so setting the view already held is harmless.
    if (view)
        view->ref();
    if (m_view)
        m_view->deref();
    m_view = view;
}

void UIEventImpl::initUIEvent(
    const DOMString& type, bool canBubble, bool cancelable, AbstractViewImpl* view, qint64 detail)
{
    initEvent(type, canBubble, cancelable);
    setView(view);
    m_detail = detail;
}

// Only the bit-fields are listed; the coordinates, the button and the pointers have their
// initializers in the class.
MouseEventImpl::MouseEventImpl()
    : m_ctrlKey(false)
    , m_altKey(false)
    , m_shiftKey(false)
    , m_metaKey(false)
    , m_doubleClick(false)
    , m_orientation(0)
{
}

MouseEventImpl::MouseEventImpl(quint16 id, bool canBubble, bool cancelable, AbstractViewImpl* view, qint64 detail,
    qint64 screenX, qint64 screenY, qint64 clientX, qint64 clientY, qint64 pageX, qint64 pageY, bool ctrlKey,
    bool altKey, bool shiftKey, bool metaKey, unsigned short button, EventTargetImpl* relatedTarget,
    QMouseEvent* qtEvent, bool isDoubleClick, int orientation)
    : UIEventImpl(id, canBubble, cancelable, view, detail)
    , m_screenX(screenX)
    , m_screenY(screenY)
    , m_clientX(clientX)
    , m_clientY(clientY)
    , m_pageX(pageX)
    , m_pageY(pageY)
    , m_ctrlKey(ctrlKey)
    , m_altKey(altKey)
    , m_shiftKey(shiftKey)
    , m_metaKey(metaKey)
    , m_doubleClick(isDoubleClick)
    , m_orientation(unsigned(orientation) & 3)
    , m_button(button)
    , m_qtEvent(qtEvent)
{
    setRelatedTarget(relatedTarget);
    // Comes last, as it reads the view set by the base class and the page coordinates set in the
    // list above.
    computeLayerPos();
}

MouseEventImpl::~MouseEventImpl()
{
    if (m_relatedTarget)
        m_relatedTarget->deref();
}

void MouseEventImpl::setRelatedTarget(EventTargetImpl* target)
{
    if (target)
        target->ref();
    if (m_relatedTarget)
        m_relatedTarget->deref();
    m_relatedTarget = target;
}

void MouseEventImpl::initMouseEvent(const DOMString& type, bool canBubble, bool cancelable, AbstractViewImpl* view,
    qint64 detail, qint64 screenX, qint64 screenY, qint64 clientX, qint64 clientY, bool ctrlKey, bool altKey,
    bool shiftKey, bool metaKey, unsigned short button, EventTargetImpl* relatedTarget, int orientation)
{
    // Stores the view before anything else, since computeLayerPos() below asks view() and not the
    // parameter.
    initUIEvent(type, canBubble, cancelable, view, detail);
    m_screenX = screenX;
    m_screenY = screenY;
    m_clientX = clientX;
    m_clientY = clientY;
    // Page and viewport coordinates are equal until a scrolled view is found. With clientY 40 and
    // contents scrolled down by 300, m_pageY becomes 340.
    m_pageX = clientX;
    m_pageY = clientY;
    // Script coordinates are relative to the viewport; page coordinates add the scroll position.
    if (view && view->document() && view->document()->view()) {
        OrvelView* widget = view->document()->view();
        m_pageX += widget->contentsX();
        m_pageY += widget->contentsY();
    }
    m_ctrlKey = ctrlKey;
    m_altKey = altKey;
    m_shiftKey = shiftKey;
    m_metaKey = metaKey;
    m_button = button;
    setRelatedTarget(relatedTarget);
    // The mask keeps the low two bits, the width of the field: 3 stays 3, 4 becomes 0 and -1
    // becomes 3.
    m_orientation = unsigned(orientation) & 3;
    computeLayerPos();
    // Values given by the caller replace those of any Qt event this object was made from, so the
    // link to it is cut.
    m_qtEvent = nullptr;
}

// Starts from the page position and subtracts the offset of each layer from the hit one up to the
// root. Every early return leaves a usable value: the page position itself.
void MouseEventImpl::computeLayerPos()
{
    m_layerX = m_pageX;
    m_layerY = m_pageY;
    // Without a render tree the layer is the page.
    DocumentImpl* document = view() ? view()->document() : nullptr;
    orvel::RenderObject* root = document ? document->renderer() : nullptr;
    orvel::RenderLayer* rootLayer = root ? root->ownLayer() : nullptr;
    if (!rootLayer)
        return;
    // Only reading: making an event must not move the hover or active state.
    orvel::HitTestRecord record;
    record.readOnly = true;
    rootLayer->hitTest(record, int(m_pageX), int(m_pageY));
    // The innermost node hit may have no renderer of its own; the nearest ancestor that has one
    // supplies the layer.
    NodeImpl* node = record.innerNode;
    while (node && !node->renderer())
        node = node->parentNode();
    orvel::RenderLayer* layer = node ? node->renderer()->enclosingLayer() : nullptr;
    if (!layer)
        return;
    // Brings the layer's position up to date before its offsets are read below.
    layer->placeInParent();
    // With m_pageX 120, a layer at x 30 inside a parent at x 10 and a root at 0, m_layerX ends as
    // 120 - 30 - 10 = 80.
    for (; layer; layer = layer->parent()) {
        m_layerX -= layer->x();
        m_layerY -= layer->y();
    }
}

MutationEventImpl::MutationEventImpl(quint16 id, bool canBubble, bool cancelable, NodeImpl* relatedNode,
    const DOMString& prevValue, const DOMString& newValue, const DOMString& attrName, unsigned short attrChange)
    : EventImpl(id, canBubble, cancelable)
{
    setFields(relatedNode, prevValue, newValue, attrName, attrChange);
}

MutationEventImpl::~MutationEventImpl()
{
    releaseFields();
}

// Overwrites the members without releasing what they held. The caller must have them empty, as in
// the constructor, or have saved the old pointers, as initMutationEvent() does.
void MutationEventImpl::setFields(NodeImpl* relatedNode, const DOMString& prevValue, const DOMString& newValue,
    const DOMString& attrName, unsigned short attrChange)
{
    m_relatedNode = relatedNode;
    if (m_relatedNode)
        m_relatedNode->ref();
    m_prevValue = prevValue.implementation();
    m_newValue = newValue.implementation();
    m_attrName = attrName.implementation();
    for (DOMStringImpl* body : {m_prevValue, m_newValue, m_attrName}) {
        if (body)
            body->ref();
    }
    m_attrChange = attrChange;
}

void MutationEventImpl::releaseFields()
{
    if (m_relatedNode)
        m_relatedNode->deref();
    for (DOMStringImpl* body : {m_prevValue, m_newValue, m_attrName}) {
        if (body)
            body->deref();
    }
    // Nulled so that a second call would find nothing to release.
    m_relatedNode = nullptr;
    m_prevValue = m_newValue = m_attrName = nullptr;
}

void MutationEventImpl::initMutationEvent(const DOMString& type, bool canBubble, bool cancelable, NodeImpl* relatedNode,
    const DOMString& prevValue, const DOMString& newValue, const DOMString& attrName, unsigned short attrChange)
{
    initEvent(type, canBubble, cancelable);
    // The new values may share bodies with the old ones: reference them before releasing.
    NodeImpl* oldNode = m_relatedNode;
    // Plain copies of the pointers, whose references pass to these locals: setFields() overwrites
    // the members, and the releases below balance what the old values had taken.
    DOMStringImpl* oldBodies[] = {m_prevValue, m_newValue, m_attrName};
    setFields(relatedNode, prevValue, newValue, attrName, attrChange);
    if (oldNode)
        oldNode->deref();
    for (DOMStringImpl* body : oldBodies) {
        if (body)
            body->deref();
    }
}

MessageEventImpl::~MessageEventImpl()
{
    if (m_data)
        m_data->deref();
}

void MessageEventImpl::initMessageEvent(const DOMString& type, bool canBubble, bool cancelable, Data* data,
    const DOMString& origin, const DOMString& lastEventId, QObject* source)
{
    initEvent(type, canBubble, cancelable);
    // The payload may be null, and may be the one already held, hence the reference before the
    // release.
    if (data)
        data->ref();
    if (m_data)
        m_data->deref();
    m_data = data;
    m_origin = origin;
    m_lastEventId = lastEventId;
    m_source = source;
}

void HashChangeEventImpl::initHashChangeEvent(
    const DOMString& type, bool canBubble, bool cancelable, const DOMString& oldURL, const DOMString& newURL)
{
    initEvent(type, canBubble, cancelable);
    m_oldURL = oldURL;
    m_newURL = newURL;
}

} // namespace DOM
