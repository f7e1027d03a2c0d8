#ifndef ORVEL_BINDINGS_MESSAGE_VALUE_H
#define ORVEL_BINDINGS_MESSAGE_VALUE_H

// Cross-document messages carry a copy of a script value, never the value itself: primitives are shared,
// arrays and plain objects are copied member by member into the receiving interpreter, objects that know
// how to copy themselves do so, and everything else (functions, wrappers, dates, cycles) is refused with
// the DOM error 25. The copy lives in a message data object that keeps it from the collector for as long
// as the message event holds it.

#include "bindings/window.h"
#include "core/event_impl.h"
#include "platform/sarv/value.h"

#include <QPointer>
#include <QSet>
#include <QString>

namespace Vessa {
class ReadOnlyPart;
}

namespace Sarv {

class ExecState;
class Interpreter;
class JSObject;

// The objects on the current copy path: only a true cycle is refused, an object reached along two
// paths is copied twice.
using CloneVisitingSet = QSet<const JSObject*>;

// The copy of value for target, or undefined with an exception pending in exec. Once an exception is
// pending every further step answers undefined at once.
JSValue cloneValueInto(ExecState* exec, Interpreter* target, const JSValue& value, CloneVisitingSet& visiting);
// The copy within exec's own interpreter.
JSValue cloneMessageValue(ExecState* exec, const JSValue& value);

// The script form of a message's data: one copied value, protected from the collector while the data lives.
class JSMessageData : public DOM::MessageEventImpl::Data {
public:
    // The value copied into target; null with the copy's exception pending in exec.
    static JSMessageData* create(ExecState* exec, Interpreter* target, const JSValue& value);
    ~JSMessageData() override;

    JSValue payload() const { return m_payload; }

private:
    explicit JSMessageData(const JSValue& payload);
    JSMessageData(const JSMessageData&) = delete;
    JSMessageData& operator=(const JSMessageData&) = delete;

    JSValue m_payload;
};

// The payload of script data; undefined for no data or data of another kind.
JSValue messageDataValue(const DOM::MessageEventImpl::Data* data);

// A message posted to a window, delivered after the running script as a "message" event at the target
// document's window, when the target origin is "*" or names the document's scheme, host and port. The
// origin and the source are the sender's, as the poster hands them over, never the target's own: the
// receiver sees who really sent the message. The snapshot of the payload is kept from the collector
// while the message waits.
class DelayedPostMessage : public Window::DelayedAction {
public:
    DelayedPostMessage(Vessa::ReadOnlyPart* sourcePart, const QString& sourceOrigin, const QString& targetOrigin,
        const JSValue& payload);
    ~DelayedPostMessage() override;
    bool execute(Window* window) override;

private:
    DelayedPostMessage(const DelayedPostMessage&) = delete;
    DelayedPostMessage& operator=(const DelayedPostMessage&) = delete;

    QString m_sourceOrigin;
    QString m_targetOrigin;
    JSValue m_payload;
    QPointer<Vessa::ReadOnlyPart> m_sourcePart;
};

} // namespace Sarv

#endif
