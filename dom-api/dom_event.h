#ifndef ORVEL_DOM_API_DOM_EVENT_H
#define ORVEL_DOM_API_DOM_EVENT_H

#include "core/event_listener.h"
#include "dom-api/dom_node.h"
#include "dom-api/dom_view.h"

namespace DOM {

class EventImpl;
class MouseEventImpl;
class MutationEventImpl;
class UIEventImpl;

// Event handles. Events come from Document::createEvent, are set up with the init methods and
// dispatched with Node::dispatchEvent; listeners (EventListener, a DomShared) receive them.
// Every method of a null handle but handle() and isNull() throws INVALID_STATE_ERR.
class ORVEL_EXPORT Event {
public:
    enum PhaseType { CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

    Event()
        : impl(nullptr)
    {
    }
    Event(const Event& other);
    Event(EventImpl* impl);
    Event& operator=(const Event& other);
    virtual ~Event();

    DOMString type() const;
    // Null when the target is not a node (a window or request target) or not set yet.
    Node target() const;
    Node currentTarget() const;
    unsigned short eventPhase() const;
    bool bubbles() const;
    bool cancelable() const;
    // Milliseconds since 1970-01-01 of the event's creation.
    quint64 timeStamp() const;
    void stopPropagation();
    // Only cancelable events take it.
    void preventDefault();
    void initEvent(const DOMString& eventTypeArg, bool canBubbleArg, bool cancelableArg);

    EventImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

protected:
    // The typed assignment of the derived handles: keeps other's event when accepts says it is
    // of the handle's kind, and becomes null otherwise (also when other is null).
    void assignTyped(const Event& other, bool (*accepts)(const EventImpl*));
    EventImpl* event() const;

    EventImpl* impl;
};

class ORVEL_EXPORT UIEvent : public Event {
public:
    UIEvent();
    UIEvent(const UIEvent& other);
    UIEvent(const Event& other);
    UIEvent(UIEventImpl* impl);
    UIEvent& operator=(const UIEvent& other);
    UIEvent& operator=(const Event& other);
    ~UIEvent() override;

    AbstractView view() const;
    long detail() const;
    long keyCode() const;
    long charCode() const;
    long pageX() const;
    long pageY() const;
    long layerX() const;
    long layerY() const;
    long which() const;
    void initUIEvent(
        const DOMString& typeArg, bool canBubbleArg, bool cancelableArg, const AbstractView& viewArg, long detailArg);

protected:
    UIEventImpl* uiEvent() const;

private:
    static bool accepts(const EventImpl* event);
};

class ORVEL_EXPORT MouseEvent : public UIEvent {
public:
    MouseEvent();
    MouseEvent(const MouseEvent& other);
    MouseEvent(const Event& other);
    MouseEvent(MouseEventImpl* impl);
    MouseEvent& operator=(const MouseEvent& other);
    MouseEvent& operator=(const Event& other);
    ~MouseEvent() override;

    long screenX() const;
    long screenY() const;
    long clientX() const;
    long clientY() const;
    bool ctrlKey() const;
    bool shiftKey() const;
    bool altKey() const;
    bool metaKey() const;
    unsigned short button() const;
    Node relatedTarget() const;
    void initMouseEvent(const DOMString& typeArg, bool canBubbleArg, bool cancelableArg, const AbstractView& viewArg,
        long detailArg, long screenXArg, long screenYArg, long clientXArg, long clientYArg, bool ctrlKeyArg,
        bool altKeyArg, bool shiftKeyArg, bool metaKeyArg, unsigned short buttonArg, const Node& relatedTargetArg);

private:
    MouseEventImpl* mouseEvent() const;
    static bool accepts(const EventImpl* event);
};

class ORVEL_EXPORT TextEvent : public UIEvent {
public:
    TextEvent();
    TextEvent(const TextEvent& other);
    TextEvent(const Event& other);
    TextEvent& operator=(const TextEvent& other);
    TextEvent& operator=(const Event& other);
    ~TextEvent() override;

    void initTextEvent(const DOMString& typeArg, bool canBubbleArg, bool cancelableArg, const AbstractView& viewArg,
        const DOMString& dataArg);

private:
    static bool accepts(const EventImpl* event);
};

class ORVEL_EXPORT KeyboardEvent : public UIEvent {
public:
    enum KeyLocation {
        DOM_KEY_LOCATION_STANDARD = 0x00,
        DOM_KEY_LOCATION_LEFT = 0x01,
        DOM_KEY_LOCATION_RIGHT = 0x02,
        DOM_KEY_LOCATION_NUMPAD = 0x03,
    };

    KeyboardEvent();
    KeyboardEvent(const KeyboardEvent& other);
    KeyboardEvent(const Event& other);
    KeyboardEvent& operator=(const KeyboardEvent& other);
    KeyboardEvent& operator=(const Event& other);
    ~KeyboardEvent() override;

    // "Unidentified" for a key the engine does not know.
    DOMString keyIdentifier() const;
    unsigned long keyLocation() const;
    bool ctrlKey() const;
    bool shiftKey() const;
    bool altKey() const;
    bool metaKey() const;
    bool getModifierState(DOMString keyIdentifierArg) const;
    void initKeyboardEvent(DOMString typeArg, bool canBubbleArg, bool cancelableArg, AbstractView viewArg,
        DOMString keyIdentifierArg, unsigned long keyLocationArg, DOMString modifiersList);

private:
    static bool accepts(const EventImpl* event);
};

class ORVEL_EXPORT MutationEvent : public Event {
public:
    enum attrChangeType { MODIFICATION = 1, ADDITION = 2, REMOVAL = 3 };

    MutationEvent();
    MutationEvent(const MutationEvent& other);
    MutationEvent(const Event& other);
    MutationEvent(MutationEventImpl* impl);
    MutationEvent& operator=(const MutationEvent& other);
    MutationEvent& operator=(const Event& other);
    ~MutationEvent() override;

    Node relatedNode() const;
    DOMString prevValue() const;
    DOMString newValue() const;
    DOMString attrName() const;
    unsigned short attrChange() const;
    void initMutationEvent(const DOMString& typeArg, bool canBubbleArg, bool cancelableArg, const Node& relatedNodeArg,
        const DOMString& prevValueArg, const DOMString& newValueArg, const DOMString& attrNameArg,
        unsigned short attrChangeArg);

private:
    MutationEventImpl* mutationEvent() const;
    static bool accepts(const EventImpl* event);
};

} // namespace DOM

#endif
