#ifndef ORVEL_BINDINGS_DOM_UI_EVENT_H
#define ORVEL_BINDINGS_DOM_UI_EVENT_H

// The wrapper classes of the user-interface events (UI, mouse, text and keyboard) and their prototypes,
// in the class tree scripts see: the text and keyboard prototypes skip the key-event base and sit on the
// UI-event prototype. Besides the standard attributes they carry the legacy ones old pages read (keyCode,
// charCode, which, pageX, layerX, x, offsetX, fromElement, toElement, a button numbering by compatibility
// mode). Each wrapper searches its own table, then its bases', then its own properties; none has a put
// of its own, so a script's write to a table name never changes what reads answer.

#include "bindings/dom_event.h"

namespace Sarv {

class DOMUIEvent : public DOMEvent {
public:
    enum {
        View = 0,
        Detail = 1,
        KeyCode = 2,
        CharCode = 3,
        LayerX = 4,
        LayerY = 5,
        PageX = 6,
        PageY = 7,
        Which = 8,
        InitUIEvent = 9,
    };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMUIEvent(ExecState* exec, DOM::EventImpl* event);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMEvent::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMUIEvent* self, int token, const List& args, int& exceptionCode);

protected:
    DOMUIEvent(JSObject* prototype, DOM::EventImpl* event);
};

class DOMUIEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMUIEventProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class DOMMouseEvent : public DOMUIEvent {
public:
    enum {
        ScreenX = 0,
        ScreenY = 1,
        ClientX = 2,
        X = 3,
        ClientY = 4,
        Y = 5,
        OffsetX = 6,
        OffsetY = 7,
        CtrlKey = 8,
        ShiftKey = 9,
        AltKey = 10,
        MetaKey = 11,
        Button = 12,
        RelatedTarget = 13,
        FromElement = 14,
        ToElement = 15,
        InitMouseEvent = 16,
    };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMMouseEvent(ExecState* exec, DOM::EventImpl* event);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMUIEvent::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMMouseEvent* self, int token, const List& args, int& exceptionCode);

protected:
    DOMMouseEvent(JSObject* prototype, DOM::EventImpl* event);
};

class DOMMouseEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMMouseEventProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class DOMKeyEventBase : public DOMUIEvent {
public:
    enum { KeyVal = 0, VirtKeyVal = 1, CtrlKey = 2, ShiftKey = 3, AltKey = 4, MetaKey = 5 };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    // On text and keyboard events the modifier names answer from the Qt modifier mask.
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMUIEvent::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;

protected:
    DOMKeyEventBase(JSObject* prototype, DOM::EventImpl* event);
};

class DOMTextEvent : public DOMKeyEventBase {
public:
    enum { Data = 0, InitTextEvent = 1 };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMTextEvent(ExecState* exec, DOM::EventImpl* event);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMKeyEventBase::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMTextEvent* self, int token, const List& args, int& exceptionCode);

protected:
    DOMTextEvent(JSObject* prototype, DOM::EventImpl* event);
};

class DOMTextEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMTextEventProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class DOMKeyboardEvent : public DOMKeyEventBase {
public:
    enum { KeyIdentifier = 0, KeyLocation = 1, GetModifierState = 2, InitKeyboardEvent = 3 };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMKeyboardEvent(ExecState* exec, DOM::EventImpl* event);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMKeyEventBase::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMKeyboardEvent* self, int token, const List& args, int& exceptionCode);

protected:
    DOMKeyboardEvent(JSObject* prototype, DOM::EventImpl* event);
};

class DOMKeyboardEventProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMKeyboardEventProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

} // namespace Sarv

#endif
