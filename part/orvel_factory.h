#ifndef ORVEL_PART_ORVEL_FACTORY_H
#define ORVEL_PART_ORVEL_FACTORY_H

// Makes the engine's own component, the service "orvel", for frames, objects and hosts that ask
// the service registry for it.

#include "platform/zservice/zplugin_factory.h"

class OrvelFactory : public ZPluginFactory {
    Q_OBJECT
public:
    // Registers the one factory under the library name "orvel" unless a factory is registered
    // there already (a test's, for instance).
    static void ensureRegistered();

    QObject* create(const char* iface, QWidget* parentWidget, QObject* parent, const QVariantList& args,
        const QString& keyword) override;
};

#endif
