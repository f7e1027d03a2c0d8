#ifndef ORVEL_CORE_KEY_EVENT_IMPL_H
#define ORVEL_CORE_KEY_EVENT_IMPL_H

#include "core/event_impl.h"

class QKeyEvent;

namespace DOM {

// Common part of keyboard and text events: the character code, the virtual key code and the
// Qt modifiers, plus the Qt key event the event came from or that it builds for widgets.
class KeyEventBaseImpl : public UIEventImpl {
public:
    enum Modifier : unsigned {
        ShiftModifier = 0x02000000,
        ControlModifier = 0x04000000,
        AltModifier = 0x08000000,
        MetaModifier = 0x10000000,
        KeypadModifier = 0x20000000,
    };

    KeyEventBaseImpl() = default;
    KeyEventBaseImpl(quint16 id, bool canBubble, bool cancelable, AbstractViewImpl* view, QKeyEvent* key);
    ~KeyEventBaseImpl() override;

    qint64 which() const override { return keyCode(); }

    void initKeyBaseEvent(const DOMString& type, bool canBubble, bool cancelable, AbstractViewImpl* view, qint64 keyVal,
        qint64 virtKeyVal, unsigned modifiers);

    qint64 keyVal() const { return m_keyVal; }
    qint64 virtKeyVal() const { return m_virtKeyVal; }
    unsigned modifiers() const { return m_modifiers; }
    bool isSynthetic() const { return m_synthetic; }
    DOMString keyIdentifier() const;
    bool getModifierState(const DOMString& keyName) const;

    // The Qt event to hand to a widget; built from the DOM fields when there is none.
    QKeyEvent* qKeyEvent() const;

    // The key tables, for the view and the bindings.
    static int virtualKeyForQtKey(int qtKey);
    static int qtKeyForVirtualKey(int virtualKey);
    static DOMString identifierForVirtualKey(int virtualKey);
    static int virtualKeyForIdentifier(const DOMString& identifier);
    static unsigned modifierForName(const DOMString& name);

protected:
    qint64 m_keyVal = 0;
    qint64 m_virtKeyVal = 0;

private:
    mutable QKeyEvent* m_qtEvent = nullptr;
    unsigned m_modifiers = 0;
    bool m_synthetic = false;
};

class KeyboardEventImpl : public KeyEventBaseImpl {
public:
    enum KeyLocation {
        DOM_KEY_LOCATION_STANDARD = 0,
        DOM_KEY_LOCATION_LEFT = 1,
        DOM_KEY_LOCATION_RIGHT = 2,
        DOM_KEY_LOCATION_NUMPAD = 3,
    };

    KeyboardEventImpl() = default;
    KeyboardEventImpl(QKeyEvent* key, AbstractViewImpl* view);

    bool isKeyboardEvent() const override { return true; }
    qint64 keyCode() const override;
    qint64 charCode() const override { return 0; }

    void initKeyboardEvent(const DOMString& type, bool canBubble, bool cancelable, AbstractViewImpl* view,
        const DOMString& keyIdentifier, qint64 keyLocation, const DOMString& modifiersList);

    qint64 keyLocation() const { return m_keyLocation; }

private:
    qint64 m_keyLocation = DOM_KEY_LOCATION_STANDARD;
};

class TextEventImpl : public KeyEventBaseImpl {
public:
    TextEventImpl() = default;
    TextEventImpl(QKeyEvent* key, AbstractViewImpl* view);

    bool isTextInputEvent() const override { return true; }
    qint64 keyCode() const override { return m_keyVal ? m_keyVal : m_virtKeyVal; }
    qint64 charCode() const override { return m_virtKeyVal ? 0 : m_keyVal; }

    void initTextEvent(
        const DOMString& type, bool canBubble, bool cancelable, AbstractViewImpl* view, const DOMString& text);

    DOMString data() const { return m_data; }

private:
    DOMString m_data;
};

} // namespace DOM

#endif
