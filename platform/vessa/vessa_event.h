#ifndef ORVEL_PLATFORM_VESSA_VESSA_EVENT_H
#define ORVEL_PLATFORM_VESSA_VESSA_EVENT_H

#include <QEvent>

namespace Vessa {

// An event between a component and the framework, known by its name. Every event of one name
// shares one QEvent type, so receivers can test an event by name without knowing its class.
class Event : public QEvent {
public:
    // The name must outlive the event (a string literal in practice).
    explicit Event(const char* eventName);
    ~Event() override;

    virtual const char* eventName() const;

    // True when the QEvent is a framework event of that name.
    static bool test(const QEvent* event, const char* name);
    // True when the QEvent is any framework event.
    static bool test(const QEvent* event);

    // The QEvent type registered for the name; the same on every call.
    static QEvent::Type typeForName(const char* name);

private:
    const char* m_eventName;
};

// Sent to a component when its GUI is merged into the host window or taken out again.
class GUIActivateEvent : public Event {
public:
    explicit GUIActivateEvent(bool activated);
    bool activated() const { return m_activated; }
    static bool test(const QEvent* event) { return Event::test(event, s_name); }

private:
    static const char s_name[];
    bool m_activated;
};

} // namespace Vessa

#endif
