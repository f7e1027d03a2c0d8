#ifndef ORVEL_HTML_WIDGET_EVENT_FORWARDING_H
#define ORVEL_HTML_WIDGET_EVENT_FORWARDING_H

#include <QtGlobal>

namespace DOM {

// The focus, mouse and key events that an element hosting a widget hands on to that widget when it is their target.
bool isForwardedToWidget(quint16 eventId);

} // namespace DOM

#endif
