#ifndef ORVEL_CORE_DOM_EVENT_H
#define ORVEL_CORE_DOM_EVENT_H

// The handle that listeners receive is the public event handle.
#include "dom-api/dom_event.h"

#endif
