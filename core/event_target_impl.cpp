/*
 * Keeps the listener registrations of an event target and delivers events to them in list order.
 * The list is created by the first registration, and each entry holds a reference on its listener.
 * Ordinary listeners come in through addEventListener, while setHTMLEventListener manages
 * attribute listeners, which are told when they are let go. invokeListeners serves one capture
 * setting per call and works from a snapshot, so handlers may add and remove registrations.
 */
#include "core/event_target_impl.h"

#include "core/document_impl.h"
#include "core/dom_event.h"
#include "core/event_impl.h"
#include "core/event_listener.h"

namespace DOM {

namespace {

bool isHTMLEventListener(EventListener* listener)
{
    return listener->eventListenerType() == "_orvel_HTMLEventListener";
}

// Tells the attribute listeners among the entries that the target lets them go.
void releaseAttributeListeners(const QList<ListenerEntry>* entries)
{
    if (!entries)
        return;
    for (const ListenerEntry& entry : *entries) {
        if (isHTMLEventListener(entry.listener()))
            entry.listener()->releasedAsAttributeListener();
    }
}

} // namespace

// The listener must not be null, as it is dereferenced here; the registering methods test for that
// first.
ListenerEntry::ListenerEntry(const EventNameRef& id, bool useCapture, EventListener* listener)
    : m_id(id)
    , m_useCapture(useCapture)
    , m_listener(listener)
{
    m_listener->ref();
}

ListenerEntry::ListenerEntry(const ListenerEntry& other)
    : m_id(other.m_id)
    , m_useCapture(other.m_useCapture)
    , m_listener(other.m_listener)
{
    m_listener->ref();
}

ListenerEntry& ListenerEntry::operator=(const ListenerEntry& other)
{
    // Taking the new reference first keeps the listener alive when both entries hold the same one.
    other.m_listener->ref();
    m_listener->deref();
    m_listener = other.m_listener;
    m_id = other.m_id;
    m_useCapture = other.m_useCapture;
    return *this;
}

ListenerEntry::~ListenerEntry()
{
    m_listener->deref();
}

EventTargetImpl::~EventTargetImpl()
{
    // Nearly every node of a document that goes has no listener at all.
    if (!m_listeners)
        return;
    // The listeners are told while the entries still hold them; the delete may drop their last
    // reference.
    releaseAttributeListeners(m_listeners);
    delete m_listeners;
}

void EventTargetImpl::removeAllEventListeners()
{
    releaseAttributeListeners(m_listeners);
    delete m_listeners;
    // A running invokeListeners tests this pointer for null, and a later registration makes a new
    // list.
    m_listeners = nullptr;
}

void EventTargetImpl::markListenerType(quint16 bits)
{
    if (DocumentImpl* document = eventTargetDocument())
        document->addListenerKinds(bits);
}

void EventTargetImpl::addEventListener(const EventNameRef& id, EventListener* listener, bool useCapture)
{
    // The seven mutation events map to bits 0 to 6: DOMNODEREMOVED_EVENT, 11, gives 1 << 2, which
    // is 4.
    if (id.id() >= DOMSUBTREEMODIFIED_EVENT && id.id() <= DOMCHARACTERDATAMODIFIED_EVENT)
        markListenerType(quint16(1u << (id.id() - DOMSUBTREEMODIFIED_EVENT)));
    if (!listener)
        return;
    // A repeat with the same id, flag and listener is dropped; the other capture flag makes a
    // separate registration.
    const ListenerEntry entry(id, useCapture, listener);
    if (!m_listeners)
        m_listeners = new QList<ListenerEntry>;
    else if (m_listeners->contains(entry))
        return;
    m_listeners->append(entry);
}

void EventTargetImpl::removeEventListener(const EventNameRef& id, EventListener* listener, bool useCapture)
{
    if (!m_listeners || !listener)
        return;
    // This local entry also keeps the listener referenced until the function returns, past its
    // removal from the list.
    const ListenerEntry entry(id, useCapture, listener);
    const int index = m_listeners->indexOf(entry);
    if (index >= 0)
        m_listeners->removeAt(index);
}

void EventTargetImpl::setHTMLEventListener(const EventNameRef& id, EventListener* listener)
{
    int slot = -1;
    if (m_listeners) {
        for (int i = 0; i < m_listeners->size(); ++i) {
            const ListenerEntry& entry = m_listeners->at(i);
            if (entry.id() == id.id() && isHTMLEventListener(entry.listener())) {
                slot = i;
                break;
            }
        }
    }
    if (!listener) {
        if (slot >= 0) {
            // Must come before removeAt, which may destroy the listener.
            m_listeners->at(slot).listener()->releasedAsAttributeListener();
            m_listeners->removeAt(slot);
        }
        return;
    }
    const ListenerEntry entry(id, false, listener);
    if (slot >= 0) {
        EventListener* previous = m_listeners->at(slot).listener();
        if (previous != listener)
            previous->releasedAsAttributeListener();
        (*m_listeners)[slot] = entry; // keeps its place among the script listeners
        return;
    }
    if (!m_listeners)
        m_listeners = new QList<ListenerEntry>;
    m_listeners->append(entry);
}

EventListener* EventTargetImpl::htmlEventListener(const EventNameRef& id) const
{
    if (!m_listeners)
        return nullptr;
    for (const ListenerEntry& entry : *m_listeners) {
        if (entry.id() == id.id() && isHTMLEventListener(entry.listener()))
            return entry.listener();
    }
    return nullptr;
}

bool EventTargetImpl::hasListenerFor(const EventNameRef& id) const
{
    if (!m_listeners)
        return false;
    for (const ListenerEntry& entry : *m_listeners) {
        if (entry.id() == id.id())
            return true;
    }
    return false;
}

// This target must outlive the loop, because m_listeners is read again after each handler.
void EventTargetImpl::invokeListeners(EventImpl* event, bool useCapture)
{
    if (!m_listeners)
        return;
    Event handle(event);
    // Listeners may change the registry while they run: walk a copy and skip the entries that
    // were removed meanwhile; entries added meanwhile wait for the next dispatch.
    const QList<ListenerEntry> snapshot = *m_listeners;

    // isMouseEvent() is tested first because the cast depends on it.
    const bool leftClick
        = event->isMouseEvent() && event->id() == CLICK_EVENT && static_cast<MouseEventImpl*>(event)->button() == 0;
    const bool doubleClick = leftClick && static_cast<MouseEventImpl*>(event)->isDoubleClick();

    for (const ListenerEntry& entry : snapshot) {
        // Every change to the registry detaches it from the snapshot; while they still share their
        // entries, each one is still registered.
        if (!m_listeners || (!m_listeners->isSharedWith(snapshot) && !m_listeners->contains(entry)))
            continue;
        if (entry.useCapture() != useCapture)
            continue;
        // A left click, id 3, also reaches entries under 33, or those under 32 instead when it is
        // a double click. With another button only entries under 3 match.
        bool deliver = entry.id() == event->id();
        if (!deliver && leftClick)
            deliver = doubleClick ? entry.id() == DBLCLICK_EVENT : entry.id() == ATTR_CLICK_EVENT;
        if (deliver)
            entry.listener()->handleEvent(handle);
    }
}

} // namespace DOM
