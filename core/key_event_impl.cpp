/*
 * Translates between Qt key events and DOM keyboard and text events through static tables that
 * relate Qt keys, virtual key codes, identifier names and modifier bits. An event built from a Qt
 * event copies it and derives either a virtual key code or a character code; an event initialised
 * by script gets these fields directly and has its Qt event built on demand for widgets. Zero
 * means "none" for both codes, and the accessors try the virtual key first.
 * NodeImpl::dispatchKeyEvent() ties this together: it wraps a Qt event, dispatches it and reports
 * whether it was handled.
 */
#include "core/key_event_impl.h"

#include "core/document_impl.h"
#include "settings/orvel_logging.h"

#include <QKeyEvent>
#include <QMap>

namespace DOM {

namespace {

struct KeyTables {
    QMap<int, int> qtKeyToVirtual;
    QMap<int, int> virtualToQtKey;
    QMap<QString, int> identifierToVirtual;
    QMap<int, QString> virtualToIdentifier;
    QMap<QString, unsigned> modifiers;

    KeyTables()
    {
        // Enter and Return share code 13, so row order matters: both Qt keys map to 13, while 13
        // maps back to Qt::Key_Return, the later row. Space and Tab have no row here, so typing
        // them yields a character code instead of a virtual key.
        const struct {
            int virtualKey;
            int qtKey;
        } keys[] = {{8, Qt::Key_Backspace}, {13, Qt::Key_Enter}, {13, Qt::Key_Return}, {144, Qt::Key_NumLock},
            {18, Qt::Key_Alt}, {17, Qt::Key_Control}, {16, Qt::Key_Shift}, {157, Qt::Key_Meta}, {20, Qt::Key_CapsLock},
            {127, Qt::Key_Delete}, {45, Qt::Key_Insert}, {35, Qt::Key_End}, {27, Qt::Key_Escape}, {36, Qt::Key_Home},
            {19, Qt::Key_Pause}, {154, Qt::Key_Print}, {145, Qt::Key_ScrollLock}, {37, Qt::Key_Left},
            {39, Qt::Key_Right}, {38, Qt::Key_Up}, {40, Qt::Key_Down}, {34, Qt::Key_PageDown}, {33, Qt::Key_PageUp}};
        for (const auto& row : keys)
            addKey(row.virtualKey, row.qtKey);
        // Relies on Qt numbering its function keys consecutively: i = 11 pairs 123 with
        // Qt::Key_F12. F13 to F24 continue from 0xF000, well clear of the character codes that
        // keyCode() checks for conflicts.
        for (int i = 0; i < 12; ++i)
            addKey(112 + i, Qt::Key_F1 + i);
        for (int i = 0; i < 12; ++i)
            addKey(0xF000 + i, Qt::Key_F13 + i);

        const struct {
            const char* identifier;
            int virtualKey;
        } identifiers[] = {{"Alt", 18}, {"Control", 17}, {"Shift", 16}, {"Meta", 157}, {"", 32}, {"CapsLock", 20},
            {"\x7F", 127}, {"End", 35}, {"Enter", 13}, {"\x1B", 27}, {"Home", 36}, {"NumLock", 144}, {"Pause", 19},
            {"PrintScreen", 154}, {"Scroll", 145}, {" ", 32}, {"\t", 9}, {"Left", 37}, {"Left", 37}, {"Right", 39},
            {"Up", 38}, {"Down", 40}, {"PageDown", 34}, {"PageUp", 33}};
        for (const auto& row : identifiers)
            addIdentifier(QString::fromLatin1(row.identifier), row.virtualKey);
        // Must use the same numbering as the key loops above: i = 11 gives "F12" and 123, i = 12
        // gives "F13" and 0xF000.
        for (int i = 0; i < 24; ++i)
            addIdentifier(QStringLiteral("F%1").arg(i + 1), i < 12 ? 112 + i : 0xF000 + i - 12);

        modifiers.insert(QStringLiteral("Alt"), KeyEventBaseImpl::AltModifier);
        modifiers.insert(QStringLiteral("Control"), KeyEventBaseImpl::ControlModifier);
        modifiers.insert(QStringLiteral("Shift"), KeyEventBaseImpl::ShiftModifier);
        modifiers.insert(QStringLiteral("Meta"), KeyEventBaseImpl::MetaModifier);
    }

    // On duplicate keys the later row wins, in both directions.
    void addKey(int virtualKey, int qtKey)
    {
        qtKeyToVirtual.insert(qtKey, virtualKey);
        virtualToQtKey.insert(virtualKey, qtKey);
    }
    void addIdentifier(const QString& identifier, int virtualKey)
    {
        identifierToVirtual.insert(identifier, virtualKey);
        virtualToIdentifier.insert(virtualKey, identifier);
    }
};

// Built on first use and constant afterwards, so every caller reads the same maps and iterators
// from separate calls can be compared.
const KeyTables& keyTables()
{
    static const KeyTables tables;
    return tables;
}

QString latin1Form(const DOMString& text)
{
    return QString::fromLatin1(text.string().toLatin1());
}

} // namespace

// Returns 0 for a key without a virtual code, which the event constructor takes as the cue to look
// for a character instead.
int KeyEventBaseImpl::virtualKeyForQtKey(int qtKey)
{
    return keyTables().qtKeyToVirtual.value(qtKey, 0);
}

int KeyEventBaseImpl::qtKeyForVirtualKey(int virtualKey)
{
    return keyTables().virtualToQtKey.value(virtualKey, 0);
}

// A null string, not an empty one, reports a code without an identifier; keyIdentifier() tests for
// exactly that.
DOMString KeyEventBaseImpl::identifierForVirtualKey(int virtualKey)
{
    const auto it = keyTables().virtualToIdentifier.constFind(virtualKey);
    return it == keyTables().virtualToIdentifier.constEnd() ? DOMString() : DOMString(*it);
}

int KeyEventBaseImpl::virtualKeyForIdentifier(const DOMString& identifier)
{
    return keyTables().identifierToVirtual.value(latin1Form(identifier), 0);
}

unsigned KeyEventBaseImpl::modifierForName(const DOMString& name)
{
    return keyTables().modifiers.value(latin1Form(name), 0);
}

// Keeps its own copy of the Qt event, so the DOM event may outlive the one passed in. The
// modifiers are stored as Qt's own bits, which the Modifier enum mirrors.
KeyEventBaseImpl::KeyEventBaseImpl(quint16 id, bool canBubble, bool cancelable, AbstractViewImpl* view, QKeyEvent* key)
    : UIEventImpl(id, canBubble, cancelable, view, key->count())
    , m_qtEvent(new QKeyEvent(
          key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), ushort(key->count())))
    , m_modifiers(unsigned(key->modifiers()))
{
    m_virtKeyVal = virtualKeyForQtKey(key->key());
    if (!m_virtKeyVal && !key->text().isEmpty()) {
        // With Control, Alt or Meta held, the text may be a control character or otherwise
        // altered, so the character comes from the key code. Qt key codes for letters are upper
        // case: Control+A gives 0x41, lowered to 0x61 unless Shift is held. Codes from 0x10000 up
        // are left alone, since the cast to 16 bits would cut them.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            m_keyVal = key->key();
            if (!(key->modifiers() & Qt::ShiftModifier) && m_keyVal < 0x10000)
                m_keyVal = QChar(ushort(m_keyVal)).toLower().unicode();
        } else {
            m_keyVal = key->text().at(0).unicode();
        }
    }
}

KeyEventBaseImpl::~KeyEventBaseImpl()
{
    delete m_qtEvent;
}

// Drops the Qt event because it would no longer match the new fields; qKeyEvent() builds another
// when asked. A pointer obtained from qKeyEvent() earlier is dangling after this call.
void KeyEventBaseImpl::initKeyBaseEvent(const DOMString& type, bool canBubble, bool cancelable, AbstractViewImpl* view,
    qint64 keyVal, qint64 virtKeyVal, unsigned modifiers)
{
    m_synthetic = true;
    delete m_qtEvent;
    m_qtEvent = nullptr;
    initUIEvent(type, canBubble, cancelable, view, 1);
    m_keyVal = keyVal;
    m_virtKeyVal = virtKeyVal;
    m_modifiers = modifiers;
}

DOMString KeyEventBaseImpl::keyIdentifier() const
{
    if (m_virtKeyVal) {
        const DOMString identifier = identifierForVirtualKey(int(m_virtKeyVal));
        // Backspace and Insert have no identifier of their own.
        return identifier.isNull() ? DOMString("Unidentified") : identifier;
    }
    if (m_keyVal)
        return DOMString(QString(QChar(ushort(m_keyVal))));
    return DOMString("Unidentified");
}

// Names match case-sensitively; an unknown name maps to no bits and so reads as not pressed.
bool KeyEventBaseImpl::getModifierState(const DOMString& keyName) const
{
    return m_modifiers & modifierForName(keyName);
}

// The event keeps ownership of the result, which is cached until the next initKeyBaseEvent() or
// destruction.
QKeyEvent* KeyEventBaseImpl::qKeyEvent() const
{
    if (m_qtEvent)
        return m_qtEvent;
    int key = 0;
    QString text;
    if (m_virtKeyVal)
        key = qtKeyForVirtualKey(int(m_virtKeyVal));
    // Without a Qt key for the virtual code, the character supplies both key and text; otherwise
    // the text stays empty.
    if (!key) {
        key = int(m_keyVal);
        text = QString(QChar(ushort(m_keyVal)));
    }
    // Function keys of synthetic events must not trigger the host's shortcuts.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        key = Qt::Key_ScrollLock;
    const QEvent::Type type = id() == KEYUP_EVENT ? QEvent::KeyRelease : QEvent::KeyPress;
    // Of the modifiers, just the keypad bit is passed on; modifiers() still reports the others.
    m_qtEvent = new QKeyEvent(type, key, Qt::KeyboardModifiers(m_modifiers & KeypadModifier), text, false, 1);
    return m_qtEvent;
}

KeyboardEventImpl::KeyboardEventImpl(QKeyEvent* key, AbstractViewImpl* view)
    : KeyEventBaseImpl(key->type() == QEvent::KeyRelease ? KEYUP_EVENT : KEYDOWN_EVENT, true, true, view, key)
{
    // The keypad test comes first, so it takes precedence over the modifier keys. Shift, Control,
    // Alt and Meta (16, 17, 18, 157) are reported as left without determining the side.
    if (modifiers() & KeypadModifier)
        m_keyLocation = DOM_KEY_LOCATION_NUMPAD;
    else if (m_virtKeyVal == 16 || m_virtKeyVal == 17 || m_virtKeyVal == 18 || m_virtKeyVal == 157)
        m_keyLocation = DOM_KEY_LOCATION_LEFT;
}

qint64 KeyboardEventImpl::keyCode() const
{
    if (m_virtKeyVal)
        return m_virtKeyVal;
    // Letters report their upper-case code whatever the Shift state: 'a' (97) becomes 65.
    qint64 code = m_keyVal < 0x10000 ? QChar(ushort(m_keyVal)).toUpper().unicode() : m_keyVal;
    // Codes above Latin-1 are kept whole: cut to 8 bits they would pose as virtual keys.
    if (code > 0xFF || !qtKeyForVirtualKey(int(code)))
        return code;
    // The code is a character that collides with a virtual key. '!' is 33, the code of PageUp, so
    // it is reported as the digit '1' (49), its key on a US layout. A character without a case,
    // such as '-' (45, also Insert), is logged and returned unchanged.
    switch (code) {
    case '!':
        return '1';
    case '@':
        return '2';
    case '#':
        return '3';
    case '$':
        return '4';
    case '%':
        return '5';
    case '^':
        return '6';
    case '&':
        return '7';
    case '*':
        return '8';
    case '(':
        return '9';
    case ')':
        return '0';
    default:
        qCWarning(orvelLoggingCategory) << "Don't know how resolve conflict of code:" << code << " with a virtKey";
        return code;
    }
}

void KeyboardEventImpl::initKeyboardEvent(const DOMString& type, bool canBubble, bool cancelable,
    AbstractViewImpl* view, const DOMString& keyIdentifier, qint64 keyLocation, const DOMString& modifiersList)
{
    m_keyLocation = keyLocation;
    qint64 keyVal = 0;
    qint64 virtKeyVal = 0;
    // A single printable character is its own code: "A" gives keyVal 65. Space, control characters
    // and 0x7F go to the table with the longer names, so "\x7F" gives virtual key 127 and "Enter"
    // gives 13. An unknown name leaves both codes 0.
    if (keyIdentifier.length() == 1 && keyIdentifier[0].unicode() >= 0x21 && keyIdentifier[0].unicode() != 0x7F)
        keyVal = keyIdentifier[0].unicode();
    else
        virtKeyVal = virtualKeyForIdentifier(keyIdentifier);

    unsigned modifierBits = 0;
    // Any run of whitespace separates names, and unknown ones add nothing: "Control Shift" gives
    // 0x06000000.
    const QStringList names = modifiersList.string().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& name : names)
        modifierBits |= modifierForName(DOMString(name));

    initKeyBaseEvent(type, canBubble, cancelable, view, keyVal, virtKeyVal, modifierBits);
}

TextEventImpl::TextEventImpl(QKeyEvent* key, AbstractViewImpl* view)
    : KeyEventBaseImpl(KEYPRESS_EVENT, true, true, view, key)
    , m_data(key->text())
{
}

// The character code is set for text of exactly one UTF-16 unit; for longer or empty text it is 0
// and data() alone carries the content.
void TextEventImpl::initTextEvent(
    const DOMString& type, bool canBubble, bool cancelable, AbstractViewImpl* view, const DOMString& text)
{
    m_data = text;
    initKeyBaseEvent(type, canBubble, cancelable, view, text.length() == 1 ? text[0].unicode() : 0, 0, 0);
}

bool NodeImpl::dispatchKeyEvent(QKeyEvent* key, bool keypress)
{
    AbstractViewImpl* view = document() ? document()->defaultView() : nullptr;
    KeyEventBaseImpl* event
        = keypress ? static_cast<KeyEventBaseImpl*>(new TextEventImpl(key, view)) : new KeyboardEventImpl(key, view);
    // This reference keeps the event alive through dispatch. The handled flags must be read before
    // deref(), which may destroy it.
    event->ref();
    int code = 0;
    dispatchEvent(event, code, true);
    const bool handled = event->defaultPrevented() || event->defaultHandled();
    event->deref();
    return handled;
}

} // namespace DOM
