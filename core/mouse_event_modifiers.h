#ifndef ORVEL_CORE_MOUSE_EVENT_MODIFIERS_H
#define ORVEL_CORE_MOUSE_EVENT_MODIFIERS_H

#include "core/event_impl.h"

#include <Qt>

namespace DOM {

// The Qt modifiers of a DOM mouse event's control, alt, shift and meta keys.
inline Qt::KeyboardModifiers qtModifiersOf(const MouseEventImpl& mouse)
{
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (mouse.ctrlKey())
        modifiers |= Qt::ControlModifier;
    if (mouse.altKey())
        modifiers |= Qt::AltModifier;
    if (mouse.shiftKey())
        modifiers |= Qt::ShiftModifier;
    if (mouse.metaKey())
        modifiers |= Qt::MetaModifier;
    return modifiers;
}

} // namespace DOM

#endif
