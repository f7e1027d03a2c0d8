#include "platform/zconfig/zshared_config.h"

#include <QThreadStorage>
#include <QVector>

namespace {

// The shared configurations alive on this thread. They are not owned here: the last pointer
// that lets go deletes the configuration, which then leaves the list.
struct SharedConfigList {
    QVector<ZSharedConfig*> configs;
};

QThreadStorage<SharedConfigList>& sharedConfigs()
{
    static QThreadStorage<SharedConfigList> storage;
    return storage;
}

} // namespace

ZSharedConfig::Ptr ZSharedConfig::openConfig(
    const QString& fileName, OpenFlags mode, QStandardPaths::StandardLocation type)
{
    SharedConfigList& list = sharedConfigs().localData();
    for (ZSharedConfig* config : qAsConst(list.configs)) {
        if (config->name() == fileName && config->openFlags() == mode && config->locationType() == type)
            return Ptr(config);
    }
    return Ptr(new ZSharedConfig(fileName, mode, type));
}

ZSharedConfig::ZSharedConfig(const QString& fileName, OpenFlags mode, QStandardPaths::StandardLocation type)
    : ZConfig(fileName, mode, type)
{
    sharedConfigs().localData().configs.append(this);
}

ZSharedConfig::~ZSharedConfig()
{
    if (sharedConfigs().hasLocalData())
        sharedConfigs().localData().configs.removeOne(this);
}
