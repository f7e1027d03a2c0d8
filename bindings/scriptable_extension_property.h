#ifndef ORVEL_BINDINGS_SCRIPTABLE_EXTENSION_PROPERTY_H
#define ORVEL_BINDINGS_SCRIPTABLE_EXTENSION_PROPERTY_H

// Property access on the root object of an embedded component's scriptable extension, for the wrappers
// of applet, embed and object elements. The reads and writes go through the host scripting bridge; a
// read that finds nothing and a declined write let the element's own properties answer.

#include "platform/sarv/value.h"

namespace Vessa {
class ScriptableExtension;
}

namespace Sarv {

class ExecState;
class Identifier;
class PropertySlot;

// True with the slot filled when the extension's root object has the name and answered with a value
// that is not an exception.
bool getScriptableExtensionProperty(
    ExecState* exec, Vessa::ScriptableExtension* extension, const Identifier& name, PropertySlot& slot);
// True when the extension took the write.
bool putScriptableExtensionProperty(
    ExecState* exec, Vessa::ScriptableExtension* extension, const Identifier& name, const JSValue& value);

} // namespace Sarv

#endif
