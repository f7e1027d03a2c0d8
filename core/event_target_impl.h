#ifndef ORVEL_CORE_EVENT_TARGET_IMPL_H
#define ORVEL_CORE_EVENT_TARGET_IMPL_H

#include "core/event_name_ref.h"
#include "core/shared.h"

#include <QList>

namespace DOM {

class DocumentImpl;
class EventImpl;
class EventListener;

// One registration: an event-name id, a capture flag and a listener, each held with a reference.
class ListenerEntry {
public:
    ListenerEntry(const EventNameRef& id, bool useCapture, EventListener* listener);
    ListenerEntry(const ListenerEntry& other);
    ListenerEntry& operator=(const ListenerEntry& other);
    ~ListenerEntry();

    bool operator==(const ListenerEntry& other) const
    {
        return m_id.id() == other.m_id.id() && m_useCapture == other.m_useCapture && m_listener == other.m_listener;
    }

    quint16 id() const { return m_id.id(); }
    bool useCapture() const { return m_useCapture; }
    EventListener* listener() const { return m_listener; }

private:
    EventNameRef m_id;
    bool m_useCapture;
    EventListener* m_listener;
};

// Base of everything that receives events: nodes, the window target of a document and
// XMLHttpRequest objects. Owns the listener registry.
class EventTargetImpl : public orvel::TreeShared<EventTargetImpl> {
public:
    enum Kind { NodeKind = 0, WindowKind = 1, XMLHttpRequestKind = 2 };

    EventTargetImpl() = default;
    ~EventTargetImpl() override;

    virtual Kind eventTargetKind() const = 0;
    virtual DocumentImpl* eventTargetDocument() const { return nullptr; }
    virtual void defaultEventHandler(EventImpl* event) { Q_UNUSED(event); }

    void addEventListener(const EventNameRef& id, EventListener* listener, bool useCapture);
    void removeEventListener(const EventNameRef& id, EventListener* listener, bool useCapture);
    void setHTMLEventListener(const EventNameRef& id, EventListener* listener);
    EventListener* htmlEventListener(const EventNameRef& id) const;
    bool hasListenerFor(const EventNameRef& id) const;
    void invokeListeners(EventImpl* event, bool useCapture);
    void markListenerType(quint16 bits);
    // Drops every registration at once (a document opened for new content).
    void removeAllEventListeners();

    // For number-typed callers; 0xFFFF stays unreferenced.
    void addEventListener(quint16 id, EventListener* listener, bool useCapture)
    {
        addEventListener(EventNameRef::fromId(id), listener, useCapture);
    }
    void removeEventListener(quint16 id, EventListener* listener, bool useCapture)
    {
        removeEventListener(EventNameRef::fromId(id), listener, useCapture);
    }
    void setHTMLEventListener(quint16 id, EventListener* listener)
    {
        setHTMLEventListener(EventNameRef::fromId(id), listener);
    }
    EventListener* htmlEventListener(quint16 id) const { return htmlEventListener(EventNameRef::fromId(id)); }
    bool hasListenerFor(quint16 id) const { return hasListenerFor(EventNameRef::fromId(id)); }

    const QList<ListenerEntry>* listenerList() const { return m_listeners; }

private:
    QList<ListenerEntry>* m_listeners = nullptr;
};

// The window as an event target of one document (window load, resize, scroll and the
// attribute handlers of the body element).
class WindowEventTargetImpl : public EventTargetImpl {
public:
    explicit WindowEventTargetImpl(DocumentImpl* document)
        : m_document(document)
    {
    }
    Kind eventTargetKind() const override { return WindowKind; }
    DocumentImpl* eventTargetDocument() const override { return m_document; }
    DocumentImpl* document() const { return m_document; }
    void clearDocument() { m_document = nullptr; }

private:
    DocumentImpl* m_document;
};

} // namespace DOM

#endif
