#ifndef ORVEL_BINDINGS_SCRIPTABLE_EXTENSION_PROPERTY_H
#define ORVEL_BINDINGS_SCRIPTABLE_EXTENSION_PROPERTY_H

// Property access on the root object of an embedded component's scriptable extension, for the wrappers
// of applet, embed and object elements. The reads and writes go through the host scripting bridge, which
// installs its two root-property operations here; until one is installed every read finds nothing and
// every write is declined, so the element's own properties answer.

#include "platform/sarv/value.h"

namespace Vessa {
class ScriptableExtension;
}

namespace Sarv {

class ExecState;
class Identifier;
class PropertySlot;

struct RootPropertyBridge {
    // True with the slot filled when the extension's root object has the name and answered with a value
    // that is not an exception.
    bool (*getRootProperty)(
        ExecState* exec, Vessa::ScriptableExtension* extension, const Identifier& name, PropertySlot& slot)
        = nullptr;
    // True when the extension took the write.
    bool (*putRootProperty)(
        ExecState* exec, Vessa::ScriptableExtension* extension, const Identifier& name, const JSValue& value)
        = nullptr;
};

// The bridge in use; an empty one removes it.
void setRootPropertyBridge(const RootPropertyBridge& bridge);

bool getScriptableExtensionProperty(
    ExecState* exec, Vessa::ScriptableExtension* extension, const Identifier& name, PropertySlot& slot);
bool putScriptableExtensionProperty(
    ExecState* exec, Vessa::ScriptableExtension* extension, const Identifier& name, const JSValue& value);

} // namespace Sarv

#endif
