#include "bindings/scriptable_extension_property.h"

namespace Sarv {

namespace {

RootPropertyBridge& installedBridge()
{
    static RootPropertyBridge bridge;
    return bridge;
}

} // namespace

void setRootPropertyBridge(const RootPropertyBridge& bridge)
{
    installedBridge() = bridge;
}

bool getScriptableExtensionProperty(
    ExecState* exec, Vessa::ScriptableExtension* extension, const Identifier& name, PropertySlot& slot)
{
    const RootPropertyBridge& bridge = installedBridge();
    return extension && bridge.getRootProperty && bridge.getRootProperty(exec, extension, name, slot);
}

bool putScriptableExtensionProperty(
    ExecState* exec, Vessa::ScriptableExtension* extension, const Identifier& name, const JSValue& value)
{
    const RootPropertyBridge& bridge = installedBridge();
    return extension && bridge.putRootProperty && bridge.putRootProperty(exec, extension, name, value);
}

} // namespace Sarv
