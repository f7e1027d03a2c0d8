/*
 * Checks the event's kind before the downcast, then compares the Qt key it carries; an event
 * without one answers false.
 */
#include "forms/activation_key.h"

#include "core/event_impl.h"
#include "core/key_event_impl.h"

#include <QKeyEvent>

namespace DOM {

bool isActivationKey(EventImpl* event)
{
    if (!event->isKeyboardEvent() && !event->isTextInputEvent())
        return false;
    QKeyEvent* key = static_cast<KeyEventBaseImpl*>(event)->qKeyEvent();
    return key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space);
}

} // namespace DOM
