#ifndef ORVEL_PLATFORM_ZSERVICE_ZPLUGIN_LOADER_H
#define ORVEL_PLATFORM_ZSERVICE_ZPLUGIN_LOADER_H

#include "platform/zservice/zservice.h"

#include <QString>

class ZPluginFactory;

// Finds the factory of a service's component. Nothing is loaded from disk: the factories are those
// registered under a library name, which is how the engine's own component "orvel" is offered
// once its module is linked in. Foreign plug-in libraries are never loaded.
class ZPluginLoader {
public:
    explicit ZPluginLoader(const ZService::Ptr& service);
    explicit ZPluginLoader(const QString& library);

    QString fileName() const { return m_library; }
    // The registered factory, or null (errorString() then says why).
    ZPluginFactory* factory();
    QString errorString() const { return m_errorString; }

    // Registers the factory for the library name; a null factory unregisters it. The factory is
    // not owned and must stay alive while it is registered.
    static void registerFactory(const QString& library, ZPluginFactory* factory);

private:
    QString m_library;
    QString m_errorString;
};

#endif
