/*
 * Moves a part's widgets in and out of a status bar as the bar changes, items come and go, or the
 * part's GUI is switched on and off. Every path ends in show or hide, which use the item's shown
 * flag to make repeated calls harmless. An item is visible only while there is a bar and the part
 * is active.
 */
#include "platform/vessa/status_bar_extension.h"

#include "platform/vessa/part.h"
#include "platform/vessa/vessa_event.h"

#include <QStatusBar>
#include <QWidget>

namespace Vessa {

StatusBarExtension::StatusBarExtension(ReadOnlyPart* parent)
    : QObject(parent)
{
    if (parent)
        parent->installEventFilter(this);
}

StatusBarExtension::~StatusBarExtension()
{
    for (Item& item : m_items)
        hide(item);
}

void StatusBarExtension::addStatusBarItem(QWidget* widget, int stretch, bool permanent)
{
    if (!widget)
        return;
    for (const Item& item : qAsConst(m_items)) {
        // A second add of the same widget is ignored, along with its new stretch and permanent
        // values.
        if (item.widget == widget)
            return;
    }
    Item item;
    item.widget = widget;
    item.stretch = stretch;
    item.permanent = permanent;
    m_items.append(item);
    // The list's own copy is passed, since show records the shown flag in it.
    if (m_statusBar && m_active)
        show(m_items.last());
}

void StatusBarExtension::removeStatusBarItem(QWidget* widget)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].widget != widget)
            continue;
        hide(m_items[i]);
        m_items.removeAt(i);
        return;
    }
}

void StatusBarExtension::setStatusBar(QStatusBar* statusBar)
{
    if (statusBar == m_statusBar)
        return;
    // Must come before the pointer changes, because hide removes the widgets from whatever
    // m_statusBar names.
    for (Item& item : m_items)
        hide(item);
    m_statusBar = statusBar;
    if (!m_active)
        return;
    for (Item& item : m_items)
        show(item);
}

bool StatusBarExtension::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && GUIActivateEvent::test(event)) {
        m_active = static_cast<GUIActivateEvent*>(event)->activated();
        for (Item& item : m_items) {
            if (m_active)
                show(item);
            else
                hide(item);
        }
    }
    return QObject::eventFilter(watched, event);
}

void StatusBarExtension::show(Item& item)
{
    if (!item.widget || !m_statusBar || item.shown)
        return;
    if (item.permanent)
        m_statusBar->addPermanentWidget(item.widget, item.stretch);
    else
        m_statusBar->addWidget(item.widget, item.stretch);
    // QStatusBar hides a widget it removes, so adding it again needs an explicit show.
    item.widget->show();
    item.shown = true;
}

void StatusBarExtension::hide(Item& item)
{
    if (!item.shown)
        return;
    // Cleared even when the bar is already gone, so the item can still be shown in the next one.
    item.shown = false;
    if (item.widget && m_statusBar) {
        m_statusBar->removeWidget(item.widget);
        item.widget->hide();
    }
}

StatusBarExtension* StatusBarExtension::childObject(QObject* object)
{
    return object ? object->findChild<StatusBarExtension*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace Vessa
