/*
 * Tracks a window's parts and moves activation to the one whose widget gets the focus or a mouse
 * press. An event filter on the application maps the touched widget to a part by climbing its
 * parents; setActivePart then swaps the active pair and tells both parts and the listeners. Parts
 * are not owned here: removePart and outside destruction are separate ways out of the list.
 */
#include "platform/vessa/part_manager.h"

#include "platform/vessa/part.h"
#include "platform/vessa/vessa_event.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace Vessa {

namespace {

void sendActivation(Part* part, bool activated)
{
    if (!part)
        return;
    GUIActivateEvent event(activated);
    QApplication::sendEvent(part, &event);
}

} // namespace

PartManager::PartManager(QWidget* parent, QObject* objectParent)
    : QObject(objectParent ? objectParent : parent)
    , m_topLevel(parent)
{
    qApp->installEventFilter(this);
}

PartManager::~PartManager()
{
    qApp->removeEventFilter(this);
    // setManager is virtual, so the loop runs over a copy that a change to m_parts cannot disturb.
    const QList<Part*> parts = m_parts;
    for (Part* part : parts) {
        disconnect(part, nullptr, this, nullptr);
        part->setManager(nullptr);
    }
}

void PartManager::addPart(Part* part, bool setActive)
{
    if (!part || m_parts.contains(part))
        return;
    m_parts.append(part);
    part->setManager(this);
    // A part deleted without removePart still leaves the list (its destructor normally calls
    // removePart first, while it is still a part).
    connect(part, &QObject::destroyed, this, &PartManager::forgetPart);
    emit partAdded(part);
    if (setActive)
        setActivePart(part);
}

void PartManager::removePart(Part* part)
{
    if (!part || !m_parts.removeOne(part))
        return;
    disconnect(part, &QObject::destroyed, this, &PartManager::forgetPart);
    part->setManager(nullptr);
    emit partRemoved(part);
    // Cleared after partRemoved, so its listeners still read this part as activePart(); the call
    // then sends it a last deactivating event.
    if (part == m_activePart)
        setActivePart(nullptr);
}

void PartManager::replacePart(Part* oldPart, Part* newPart, bool setActive)
{
    // Read before removePart, which clears the active part: replacing the active part activates
    // the new one even with setActive false.
    const bool wasActive = oldPart && oldPart == m_activePart;
    removePart(oldPart);
    addPart(newPart, setActive || wasActive);
}

void PartManager::setActivePart(Part* part, QWidget* widget)
{
    if (part && !m_parts.contains(part))
        return;
    if (!widget && part)
        widget = part->widget();
    if (part == m_activePart) {
        m_activeWidget = widget;
        return;
    }
    Part* old = m_activePart;
    // Stored before the events go out, so a handler that asks for activePart() already gets the
    // new one.
    m_activePart = part;
    m_activeWidget = widget;
    sendActivation(old, false);
    sendActivation(part, true);
    emit activePartChanged(part);
}

bool PartManager::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    if (!watched->isWidgetType())
        return false;
    QWidget* widget = static_cast<QWidget*>(watched);
    if (m_topLevel && widget->window() != m_topLevel->window())
        return false;
    Part* part = partForWidget(widget);
    if (part && part != m_activePart)
        setActivePart(part, part->widget());
    return false;
}

Part* PartManager::partForWidget(QWidget* widget) const
{
    // With part B's widget inside part A's, a click in B finds B first and overwrites it with A on
    // the way up; nested mode returns B at once.
    Part* found = nullptr;
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        for (Part* part : m_parts) {
            if (part->widget() != w || !part->isSelectable())
                continue;
            if (m_allowNestedParts)
                return part;
            found = part;
        }
        if (w->isWindow())
            break;
    }
    return found;
}

void PartManager::forgetPart(QObject* part)
{
    for (int i = 0; i < m_parts.size(); ++i) {
        // destroyed is emitted by the QObject destructor, so only addresses are compared and the
        // part gets no deactivating event.
        if (static_cast<QObject*>(m_parts[i]) != part)
            continue;
        m_parts.removeAt(i);
        if (static_cast<QObject*>(m_activePart) == part) {
            m_activePart = nullptr;
            m_activeWidget = nullptr;
            emit activePartChanged(nullptr);
        }
        return;
    }
}

} // namespace Vessa
