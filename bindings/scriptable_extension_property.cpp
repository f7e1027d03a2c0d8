/*
 * Forwards root-object reads and writes to the bridge, answering false for a null extension before
 * the bridge is entered.
 */
#include "bindings/scriptable_extension_property.h"

#include "bindings/scriptable_bridge.h"

namespace Sarv {

bool getScriptableExtensionProperty(
    ExecState* exec, Vessa::ScriptableExtension* extension, const Identifier& name, PropertySlot& slot)
{
    // With a null extension the slot stays untouched, so callers must check the result before
    // reading it.
    return extension && getRootProperty(exec, extension, name, slot);
}

bool putScriptableExtensionProperty(
    ExecState* exec, Vessa::ScriptableExtension* extension, const Identifier& name, const JSValue& value)
{
    return extension && putRootProperty(exec, extension, name, value);
}

} // namespace Sarv
