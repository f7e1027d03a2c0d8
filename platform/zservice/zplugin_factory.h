#ifndef ORVEL_PLATFORM_ZSERVICE_ZPLUGIN_FACTORY_H
#define ORVEL_PLATFORM_ZSERVICE_ZPLUGIN_FACTORY_H

#include <QObject>
#include <QVariantList>

class QWidget;

// Makes the objects of one component. The engine links its components in, so a factory is an
// object registered under the component's library name (see ZPluginLoader), not a loaded
// library's entry point.
class ZPluginFactory : public QObject {
    Q_OBJECT
public:
    explicit ZPluginFactory(QObject* parent = nullptr);
    ~ZPluginFactory() override;

    // A new object offering the interface named by its meta-object class name (for instance
    // "Vessa::ReadOnlyPart"), or null when the component offers no such interface. The caller
    // owns the result unless a parent took it.
    virtual QObject* create(
        const char* iface, QWidget* parentWidget, QObject* parent, const QVariantList& args, const QString& keyword)
        = 0;
};

#endif
