/*
 * Declares the event objects handed to targets and their default handlers: a base with the state
 * of every event, and kinds that add a view, pointer data, a change to a node, a message or a pair
 * of addresses. Code holding a base pointer asks one of the type tests before casting down.
 * Stopping, preventing and handling are separate flags that are only recorded here; acting on them
 * is up to the code that passes the event around. Targets, views, related nodes, string bodies and
 * message data are held by counted raw pointers, so the classes must reference and release them by
 * hand.
 */
#ifndef ORVEL_CORE_EVENT_IMPL_H
#define ORVEL_CORE_EVENT_IMPL_H

#include "core/event_name_ref.h"
#include "core/shared.h"

#include <QDateTime>
#include <QPointer>

class QMouseEvent;

namespace DOM {

class AbstractViewImpl;
class DocumentImpl;
class EventTargetImpl;
class NodeImpl;

class EventImpl : public orvel::Shared<EventImpl> {
public:
    // The values 0 to 3 just fill the two bits of m_eventPhase; a fifth phase would need a wider
    // field and a wider mask in setEventPhase().
    enum Phase { NoPhase = 0, CapturingPhase = 1, AtTarget = 2, BubblingPhase = 3 };

    EventImpl();
    EventImpl(quint16 id, bool canBubble, bool cancelable);
    // Virtual, so that deleting an event through a base pointer also runs the derived destructors,
    // which release their own references.
    virtual ~EventImpl();

    // Each test is false here and overridden by the class it stands for. They guard static casts:
    // ElementImpl::defaultEventHandler() asks isKeyboardEvent() or isTextInputEvent() before it
    // treats the event as a KeyEventBaseImpl.
    virtual bool isUIEvent() const { return false; }
    virtual bool isMouseEvent() const { return false; }
    virtual bool isMutationEvent() const { return false; }
    virtual bool isTextInputEvent() const { return false; }
    virtual bool isKeyboardEvent() const { return false; }
    virtual bool isMessageEvent() const { return false; }
    virtual bool isHashChangeEvent() const { return false; }

    // Replaces the type and the two flags given, and leaves the target, the phase, the creation
    // time and the stopped, prevented and handled flags as they were.
    void initEvent(const DOMString& type, bool canBubble, bool cancelable);

    // The numeric id and the name both come from m_id, so they can't disagree whether the event
    // was made from an id or from a type string.
    quint16 id() const { return m_id.id(); }
    DOMString type() const { return m_id.name(); }
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }
    bool propagationStopped() const { return m_propagationStopped; }
    bool defaultPrevented() const { return m_defaultPrevented; }
    bool defaultHandled() const { return m_defaultHandled; }
    unsigned short eventPhase() const { return m_eventPhase; }

    void stopPropagation() { m_propagationStopped = true; }
    // The legacy script writes (cancelBubble, returnValue) may also clear the flags.
    void setPropagationStopped(bool stopped) { m_propagationStopped = stopped; }
    // Sets the flag whatever m_cancelable says, unlike preventDefault() below.
    void setDefaultPrevented(bool prevented) { m_defaultPrevented = prevented; }
    // Without effect on an event that isn't cancelable: defaultPrevented() then stays as it was.
    void preventDefault()
    {
        if (m_cancelable)
            m_defaultPrevented = true;
    }
    // Can't be undone through this class. ElementImpl::defaultEventHandler() sets it once a key
    // press has been consumed, and skips its editing step for an event that already carries it.
    void setDefaultHandled() { m_defaultHandled = true; }
    // The mask fits the value to the two-bit field, so an out-of-range 5 would be stored as 1.
    void setEventPhase(unsigned short phase) { m_eventPhase = phase & 3; }

    EventTargetImpl* currentTarget() const { return m_currentTarget; }
    // Takes no reference, unlike setTarget(): the caller has to keep the object alive for as long
    // as currentTarget() may be asked.
    void setCurrentTarget(EventTargetImpl* target) { m_currentTarget = target; }
    EventTargetImpl* target() const { return m_target; }
    void setTarget(EventTargetImpl* target);

    // Builds the date from the stored milliseconds at each call, so only callers that ask pay for
    // the conversion to local time.
    QDateTime createTime() const { return QDateTime::fromMSecsSinceEpoch(m_createTime); }
    quint64 timeStamp() const;

    DOMString message() const { return m_message; }
    void setMessage(const DOMString& message) { m_message = message; }

protected:
    void setId(const EventNameRef& id) { m_id = id; }

private:
    EventNameRef m_id;
    bool m_bubbles : 1;
    bool m_cancelable : 1;
    bool m_propagationStopped : 1;
    bool m_defaultPrevented : 1;
    bool m_defaultHandled : 1;
    unsigned m_eventPhase : 2;
    EventTargetImpl* m_currentTarget = nullptr;
    // Holds a reference, taken in setTarget() and given back in the destructor; assigning it
    // directly would upset the count.
    EventTargetImpl* m_target = nullptr;
    // Milliseconds since the epoch: reading the clock in local time for every event made costs more than
    // the rest of making it, and few events are ever asked their time.
    qint64 m_createTime;
    DOMString m_message;
};

class UIEventImpl : public EventImpl {
public:
    UIEventImpl() = default;
    UIEventImpl(quint16 id, bool canBubble, bool cancelable, AbstractViewImpl* view, qint64 detail);
    ~UIEventImpl() override;

    bool isUIEvent() const override { return true; }

    // Defaults of 0 let a caller ask any UI event for key and position values without knowing its
    // kind. Mouse events override the position ones and which(), but not the key codes.
    virtual qint64 keyCode() const { return 0; }
    virtual qint64 charCode() const { return 0; }
    virtual qint64 pageX() const { return 0; }
    virtual qint64 pageY() const { return 0; }
    virtual qint64 layerX() const { return 0; }
    virtual qint64 layerY() const { return 0; }
    virtual qint64 which() const { return 0; }

    void initUIEvent(const DOMString& type, bool canBubble, bool cancelable, AbstractViewImpl* view, qint64 detail);

    AbstractViewImpl* view() const { return m_view; }
    qint64 detail() const { return m_detail; }

protected:
    // The one place that changes m_view, as it keeps the reference count right; null is accepted
    // and clears it.
    void setView(AbstractViewImpl* view);
    void setDetail(qint64 detail) { m_detail = detail; }

private:
    AbstractViewImpl* m_view = nullptr;
    qint64 m_detail = 0;
};

class MouseEventImpl : public UIEventImpl {
public:
    MouseEventImpl();
    MouseEventImpl(quint16 id, bool canBubble, bool cancelable, AbstractViewImpl* view, qint64 detail, qint64 screenX,
        qint64 screenY, qint64 clientX, qint64 clientY, qint64 pageX, qint64 pageY, bool ctrlKey, bool altKey,
        bool shiftKey, bool metaKey, unsigned short button, EventTargetImpl* relatedTarget, QMouseEvent* qtEvent,
        bool isDoubleClick, int orientation);
    ~MouseEventImpl() override;

    bool isMouseEvent() const override { return true; }
    qint64 pageX() const override { return m_pageX; }
    qint64 pageY() const override { return m_pageY; }
    qint64 layerX() const override { return m_layerX; }
    qint64 layerY() const override { return m_layerY; }
    // One more than the button, so that button 0 answers 1 and differs from the 0 of a UI event
    // without a button.
    qint64 which() const override { return m_button + 1; }

    void initMouseEvent(const DOMString& type, bool canBubble, bool cancelable, AbstractViewImpl* view, qint64 detail,
        qint64 screenX, qint64 screenY, qint64 clientX, qint64 clientY, bool ctrlKey, bool altKey, bool shiftKey,
        bool metaKey, unsigned short button, EventTargetImpl* relatedTarget, int orientation = 0);

    qint64 screenX() const { return m_screenX; }
    qint64 screenY() const { return m_screenY; }
    qint64 clientX() const { return m_clientX; }
    qint64 clientY() const { return m_clientY; }
    bool ctrlKey() const { return m_ctrlKey; }
    bool altKey() const { return m_altKey; }
    bool shiftKey() const { return m_shiftKey; }
    bool metaKey() const { return m_metaKey; }
    bool isDoubleClick() const { return m_doubleClick; }
    int orientation() const { return m_orientation; }
    unsigned short button() const { return m_button; }
    EventTargetImpl* relatedTarget() const { return m_relatedTarget; }
    // Null for an event filled by initMouseEvent(), so callers must test it.
    QMouseEvent* qEvent() const { return m_qtEvent; }

private:
    void setRelatedTarget(EventTargetImpl* target);
    // Has to run again whenever the page coordinates or the view change, since m_layerX and
    // m_layerY are stored results and not worked out on request.
    void computeLayerPos();

    qint64 m_screenX = 0;
    qint64 m_screenY = 0;
    qint64 m_clientX = 0;
    qint64 m_clientY = 0;
    qint64 m_layerX = 0;
    qint64 m_layerY = 0;
    qint64 m_pageX = 0;
    qint64 m_pageY = 0;
    bool m_ctrlKey : 1;
    bool m_altKey : 1;
    bool m_shiftKey : 1;
    bool m_metaKey : 1;
    bool m_doubleClick : 1;
    // Two bits wide: the constructor and initMouseEvent() both mask the value with 3 before
    // storing it.
    unsigned m_orientation : 2;
    unsigned short m_button = 0;
    // Counted like the target of the base class, and null when no related target was given.
    EventTargetImpl* m_relatedTarget = nullptr;
    // Borrowed, not owned: nothing here deletes it, and it is valid only as long as the Qt event
    // it points to.
    QMouseEvent* m_qtEvent = nullptr;
};

class MutationEventImpl : public EventImpl {
public:
    // Starts at 1, which leaves the 0 that m_attrChange begins with to mean none of these. The
    // setter stores the number it is given without checking it against this list.
    enum AttrChange { MODIFICATION = 1, ADDITION = 2, REMOVAL = 3 };

    MutationEventImpl() = default;
    MutationEventImpl(quint16 id, bool canBubble, bool cancelable, NodeImpl* relatedNode, const DOMString& prevValue,
        const DOMString& newValue, const DOMString& attrName, unsigned short attrChange);
    ~MutationEventImpl() override;

    bool isMutationEvent() const override { return true; }

    void initMutationEvent(const DOMString& type, bool canBubble, bool cancelable, NodeImpl* relatedNode,
        const DOMString& prevValue, const DOMString& newValue, const DOMString& attrName, unsigned short attrChange);

    NodeImpl* relatedNode() const { return m_relatedNode; }
    // The three string getters wrap the held body in a new DOMString at each call.
    DOMString prevValue() const { return DOMString(m_prevValue); }
    DOMString newValue() const { return DOMString(m_newValue); }
    DOMString attrName() const { return DOMString(m_attrName); }
    unsigned short attrChange() const { return m_attrChange; }

private:
    void setFields(NodeImpl* relatedNode, const DOMString& prevValue, const DOMString& newValue,
        const DOMString& attrName, unsigned short attrChange);
    void releaseFields();

    NodeImpl* m_relatedNode = nullptr;
    // Raw string bodies, each with a reference of its own. The same body may sit in two of them
    // and is then counted twice, which is why setFields() and releaseFields() go through all
    // three.
    DOMStringImpl* m_prevValue = nullptr;
    DOMStringImpl* m_newValue = nullptr;
    DOMStringImpl* m_attrName = nullptr;
    unsigned short m_attrChange = 0;
};

class MessageEventImpl : public EventImpl {
public:
    // The payload; the script layer derives its own.
    class Data : public orvel::Shared<Data> {
    public:
        // Virtual because the event knows a payload only as Data, and dropping the last reference
        // must still destroy the derived object completely.
        virtual ~Data() = default;
    };

    MessageEventImpl() = default;
    ~MessageEventImpl() override;

    bool isMessageEvent() const override { return true; }

    void initMessageEvent(const DOMString& type, bool canBubble, bool cancelable, Data* data, const DOMString& origin,
        const DOMString& lastEventId, QObject* source);

    // Gives no reference to the caller: one who keeps the payload beyond the life of the event, or
    // past another initMessageEvent(), must take its own.
    Data* data() const { return m_data; }
    DOMString origin() const { return m_origin; }
    DOMString lastEventId() const { return m_lastEventId; }
    QObject* source() const { return m_source.data(); }

private:
    Data* m_data = nullptr;
    DOMString m_origin;
    DOMString m_lastEventId;
    // A guarded pointer: it turns null by itself when the source object is destroyed, so an event
    // that outlives its sender answers null from source() and not a dangling address.
    QPointer<QObject> m_source;
};

class HashChangeEventImpl : public EventImpl {
public:
    // Needs no destructor of its own, as its strings are held by value and release themselves.
    HashChangeEventImpl() = default;

    bool isHashChangeEvent() const override { return true; }

    void initHashChangeEvent(
        const DOMString& type, bool canBubble, bool cancelable, const DOMString& oldURL, const DOMString& newURL);

    DOMString oldURL() const { return m_oldURL; }
    DOMString newURL() const { return m_newURL; }

private:
    DOMString m_oldURL;
    DOMString m_newURL;
};

} // namespace DOM

#endif
