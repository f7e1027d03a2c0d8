#ifndef ORVEL_FORMS_ACTIVATION_KEY_H
#define ORVEL_FORMS_ACTIVATION_KEY_H

namespace DOM {

class EventImpl;

// A key or text-input event of Return, Enter or Space: the keys that activate a button or a label.
bool isActivationKey(EventImpl* event);

} // namespace DOM

#endif
