#ifndef SARV_HELD_VALUE_H
#define SARV_HELD_VALUE_H

#include "platform/sarv/value.h"

namespace Sarv {

class JSObject;

// One value a host object keeps alive, held in a hidden array of that holder: an edge the collector
// follows, so a cycle back to the holder is collected. A member of its holder; it releases the value when
// it is destroyed, and holds nothing once the holder's script side is gone.
class HeldValue {
public:
    explicit HeldValue(JSObject* holder);
    ~HeldValue();
    HeldValue(const HeldValue&) = delete;
    HeldValue& operator=(const HeldValue&) = delete;

    void set(const JSValue& value);
    JSValue get() const;
    void clear() { set(JSValue()); }
    HeldValue& operator=(const JSValue& value)
    {
        set(value);
        return *this;
    }

private:
    JSObject* m_holder;
    int m_slot = -1;
};

} // namespace Sarv

#endif
