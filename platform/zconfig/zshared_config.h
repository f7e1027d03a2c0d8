#ifndef ORVEL_PLATFORM_ZCONFIG_ZSHARED_CONFIG_H
#define ORVEL_PLATFORM_ZCONFIG_ZSHARED_CONFIG_H

#include "platform/zconfig/zconfig.h"

#include <QExplicitlySharedDataPointer>
#include <QSharedData>

// A configuration shared by everybody who opens the same file with the same flags on the same
// thread while one of them still holds it: a write through one holder is seen by all.
class ZSharedConfig : public ZConfig, public QSharedData {
public:
    using Ptr = QExplicitlySharedDataPointer<ZSharedConfig>;

    static Ptr openConfig(const QString& fileName = QString(), OpenFlags mode = FullConfig,
        QStandardPaths::StandardLocation type = QStandardPaths::GenericConfigLocation);

    ~ZSharedConfig() override;

private:
    ZSharedConfig(const QString& fileName, OpenFlags mode, QStandardPaths::StandardLocation type);
};

#endif
