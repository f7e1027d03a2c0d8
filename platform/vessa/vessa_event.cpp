/*
 * Gives each event name one Qt event type, allotted on first use and kept for the life of the
 * process. Events look their type up when constructed, and the tests compare against the same
 * registry, which a mutex guards.
 */
#include "platform/vessa/vessa_event.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>

namespace Vessa {

namespace {

struct Registry {
    QMutex mutex;
    QHash<QByteArray, int> types;
    QSet<int> all;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

const char GUIActivateEvent::s_name[] = "Vessa/Event/GUIActivate";

QEvent::Type Event::typeForName(const char* name)
{
    Registry& reg = registry();
    // Held across lookup and insertion, so two threads asking for a new name at once get the same
    // type.
    QMutexLocker lock(&reg.mutex);
    // A null name and an empty one share a single entry.
    const QByteArray key(name ? name : "");
    auto it = reg.types.constFind(key);
    if (it != reg.types.constEnd())
        return static_cast<QEvent::Type>(it.value());
    const int type = QEvent::registerEventType();
    reg.types.insert(key, type);
    reg.all.insert(type);
    return static_cast<QEvent::Type>(type);
}

Event::Event(const char* eventName)
    : QEvent(typeForName(eventName))
    , m_eventName(eventName)
{
}

Event::~Event() = default;

const char* Event::eventName() const
{
    return m_eventName;
}

bool Event::test(const QEvent* event)
{
    if (!event)
        return false;
    Registry& reg = registry();
    QMutexLocker lock(&reg.mutex);
    return reg.all.contains(event->type());
}

bool Event::test(const QEvent* event, const char* name)
{
    // Testing for a name not seen before registers it, and the answer is then false.
    return event && event->type() == typeForName(name);
}

GUIActivateEvent::GUIActivateEvent(bool activated)
    : Event(s_name)
    , m_activated(activated)
{
}

} // namespace Vessa
