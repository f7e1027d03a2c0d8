#include "dom-api/dom_event.h"

#include "core/event_impl.h"
#include "core/key_event_impl.h"
#include "core/node_impl.h"
#include "dom-api/dom_handle_support.h"

namespace DOM {

namespace {

NodeImpl* asNode(EventTargetImpl* target)
{
    return target && target->eventTargetKind() == EventTargetImpl::NodeKind ? static_cast<NodeImpl*>(target) : nullptr;
}

} // namespace

// Event

ORVEL_COUNTED_HANDLE(Event, EventImpl)

void Event::assignTyped(const Event& other, bool (*accepts)(const EventImpl*))
{
    shareIfAccepted(impl, other.impl, accepts);
}

EventImpl* Event::event() const
{
    if (!impl)
        throwDOMException(DOMException::INVALID_STATE_ERR);
    return impl;
}

DOMString Event::type() const
{
    return event()->type();
}

Node Event::target() const
{
    return Node(asNode(event()->target()));
}

Node Event::currentTarget() const
{
    return Node(asNode(event()->currentTarget()));
}

unsigned short Event::eventPhase() const
{
    return event()->eventPhase();
}

bool Event::bubbles() const
{
    return event()->bubbles();
}

bool Event::cancelable() const
{
    return event()->cancelable();
}

quint64 Event::timeStamp() const
{
    return event()->timeStamp();
}

void Event::stopPropagation()
{
    event()->stopPropagation();
}

void Event::preventDefault()
{
    event()->preventDefault();
}

void Event::initEvent(const DOMString& eventTypeArg, bool canBubbleArg, bool cancelableArg)
{
    event()->initEvent(eventTypeArg, canBubbleArg, cancelableArg);
}

// The constructors and assignments of the derived handles, all by the common pattern.
#define ORVEL_EVENT_HANDLE(Class, Base)                                                                                \
    Class::Class() = default;                                                                                          \
    ORVEL_TYPED_HANDLE_CONVERSIONS(Class, Base, Event)

ORVEL_EVENT_HANDLE(UIEvent, Event)
ORVEL_EVENT_HANDLE(MouseEvent, UIEvent)
ORVEL_EVENT_HANDLE(TextEvent, UIEvent)
ORVEL_EVENT_HANDLE(KeyboardEvent, UIEvent)
ORVEL_EVENT_HANDLE(MutationEvent, Event)

#undef ORVEL_EVENT_HANDLE

UIEvent::UIEvent(UIEventImpl* i)
    : Event(i)
{
}

MouseEvent::MouseEvent(MouseEventImpl* i)
    : UIEvent(i)
{
}

MutationEvent::MutationEvent(MutationEventImpl* i)
    : Event(i)
{
}

// The kinds below a UI event are UI events too.
bool UIEvent::accepts(const EventImpl* event)
{
    return event->isUIEvent();
}

bool MouseEvent::accepts(const EventImpl* event)
{
    return event->isMouseEvent() && event->isUIEvent();
}

bool TextEvent::accepts(const EventImpl* event)
{
    return event->isTextInputEvent() && event->isUIEvent();
}

bool KeyboardEvent::accepts(const EventImpl* event)
{
    return event->isKeyboardEvent() && event->isUIEvent();
}

bool MutationEvent::accepts(const EventImpl* event)
{
    return event->isMutationEvent();
}

// UIEvent

UIEventImpl* UIEvent::uiEvent() const
{
    return static_cast<UIEventImpl*>(event());
}

AbstractView UIEvent::view() const
{
    return AbstractView(uiEvent()->view());
}

long UIEvent::detail() const
{
    return long(uiEvent()->detail());
}

long UIEvent::keyCode() const
{
    return long(uiEvent()->keyCode());
}

long UIEvent::charCode() const
{
    return long(uiEvent()->charCode());
}

long UIEvent::pageX() const
{
    return long(uiEvent()->pageX());
}

long UIEvent::pageY() const
{
    return long(uiEvent()->pageY());
}

long UIEvent::layerX() const
{
    return long(uiEvent()->layerX());
}

long UIEvent::layerY() const
{
    return long(uiEvent()->layerY());
}

long UIEvent::which() const
{
    return long(uiEvent()->which());
}

void UIEvent::initUIEvent(
    const DOMString& typeArg, bool canBubbleArg, bool cancelableArg, const AbstractView& viewArg, long detailArg)
{
    uiEvent()->initUIEvent(typeArg, canBubbleArg, cancelableArg, viewArg.handle(), detailArg);
}

// MouseEvent

MouseEventImpl* MouseEvent::mouseEvent() const
{
    return static_cast<MouseEventImpl*>(event());
}

long MouseEvent::screenX() const
{
    return long(mouseEvent()->screenX());
}

long MouseEvent::screenY() const
{
    return long(mouseEvent()->screenY());
}

long MouseEvent::clientX() const
{
    return long(mouseEvent()->clientX());
}

long MouseEvent::clientY() const
{
    return long(mouseEvent()->clientY());
}

bool MouseEvent::ctrlKey() const
{
    return mouseEvent()->ctrlKey();
}

bool MouseEvent::shiftKey() const
{
    return mouseEvent()->shiftKey();
}

bool MouseEvent::altKey() const
{
    return mouseEvent()->altKey();
}

bool MouseEvent::metaKey() const
{
    return mouseEvent()->metaKey();
}

unsigned short MouseEvent::button() const
{
    return mouseEvent()->button();
}

Node MouseEvent::relatedTarget() const
{
    return Node(asNode(mouseEvent()->relatedTarget()));
}

void MouseEvent::initMouseEvent(const DOMString& typeArg, bool canBubbleArg, bool cancelableArg,
    const AbstractView& viewArg, long detailArg, long screenXArg, long screenYArg, long clientXArg, long clientYArg,
    bool ctrlKeyArg, bool altKeyArg, bool shiftKeyArg, bool metaKeyArg, unsigned short buttonArg,
    const Node& relatedTargetArg)
{
    mouseEvent()->initMouseEvent(typeArg, canBubbleArg, cancelableArg, viewArg.handle(), detailArg, screenXArg,
        screenYArg, clientXArg, clientYArg, ctrlKeyArg, altKeyArg, shiftKeyArg, metaKeyArg, buttonArg,
        relatedTargetArg.handle());
}

// TextEvent: a null handle throws like the other event handles instead of reaching for an
// event that is not there.

void TextEvent::initTextEvent(const DOMString& typeArg, bool canBubbleArg, bool cancelableArg,
    const AbstractView& viewArg, const DOMString& dataArg)
{
    static_cast<TextEventImpl*>(event())->initTextEvent(
        typeArg, canBubbleArg, cancelableArg, viewArg.handle(), dataArg);
}

// KeyboardEvent: the same for a null handle.

namespace {

KeyboardEventImpl* keyboardEventOf(EventImpl* event)
{
    return static_cast<KeyboardEventImpl*>(event);
}

} // namespace

DOMString KeyboardEvent::keyIdentifier() const
{
    return keyboardEventOf(event())->keyIdentifier();
}

unsigned long KeyboardEvent::keyLocation() const
{
    return static_cast<unsigned long>(keyboardEventOf(event())->keyLocation());
}

bool KeyboardEvent::ctrlKey() const
{
    return keyboardEventOf(event())->modifiers() & KeyEventBaseImpl::ControlModifier;
}

bool KeyboardEvent::shiftKey() const
{
    return keyboardEventOf(event())->modifiers() & KeyEventBaseImpl::ShiftModifier;
}

bool KeyboardEvent::altKey() const
{
    return keyboardEventOf(event())->modifiers() & KeyEventBaseImpl::AltModifier;
}

bool KeyboardEvent::metaKey() const
{
    return keyboardEventOf(event())->modifiers() & KeyEventBaseImpl::MetaModifier;
}

bool KeyboardEvent::getModifierState(DOMString keyIdentifierArg) const
{
    return keyboardEventOf(event())->getModifierState(keyIdentifierArg);
}

void KeyboardEvent::initKeyboardEvent(DOMString typeArg, bool canBubbleArg, bool cancelableArg, AbstractView viewArg,
    DOMString keyIdentifierArg, unsigned long keyLocationArg, DOMString modifiersList)
{
    keyboardEventOf(event())->initKeyboardEvent(typeArg, canBubbleArg, cancelableArg, viewArg.handle(),
        keyIdentifierArg, qint64(keyLocationArg), modifiersList);
}

// MutationEvent

MutationEventImpl* MutationEvent::mutationEvent() const
{
    return static_cast<MutationEventImpl*>(event());
}

Node MutationEvent::relatedNode() const
{
    return Node(mutationEvent()->relatedNode());
}

DOMString MutationEvent::prevValue() const
{
    return mutationEvent()->prevValue();
}

DOMString MutationEvent::newValue() const
{
    return mutationEvent()->newValue();
}

DOMString MutationEvent::attrName() const
{
    return mutationEvent()->attrName();
}

unsigned short MutationEvent::attrChange() const
{
    return mutationEvent()->attrChange();
}

void MutationEvent::initMutationEvent(const DOMString& typeArg, bool canBubbleArg, bool cancelableArg,
    const Node& relatedNodeArg, const DOMString& prevValueArg, const DOMString& newValueArg,
    const DOMString& attrNameArg, unsigned short attrChangeArg)
{
    mutationEvent()->initMutationEvent(typeArg, canBubbleArg, cancelableArg, relatedNodeArg.handle(), prevValueArg,
        newValueArg, attrNameArg, attrChangeArg);
}

} // namespace DOM
