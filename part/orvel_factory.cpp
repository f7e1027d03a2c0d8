/*
 * Registers the "orvel" factory with the plugin loader on first need and builds OrvelPart
 * components on request.
 */
#include "part/orvel_factory.h"

#include "part/orvel_part.h"
#include "platform/zservice/zplugin_loader.h"

#include <QCoreApplication>

void OrvelFactory::ensureRegistered()
{
    static OrvelFactory* factory = nullptr;
    if (factory)
        return;
    // When another factory holds the name, the static stays null, so a later call asks the loader
    // again.
    if (ZPluginLoader(QStringLiteral("orvel")).factory())
        return;
    factory = new OrvelFactory;
    // The factory lives as long as the application; it goes with it.
    factory->setParent(QCoreApplication::instance());
    ZPluginLoader::registerFactory(QStringLiteral("orvel"), factory);
}

QObject* OrvelFactory::create(
    const char* iface, QWidget* parentWidget, QObject* parent, const QVariantList& args, const QString& keyword)
{
    Q_UNUSED(keyword);
    // The two general interface names and the component's own give the same class; another name
    // gives null.
    if (qstrcmp(iface, "Vessa::ReadOnlyPart") != 0 && qstrcmp(iface, "Vessa::Part") != 0
        && qstrcmp(iface, "OrvelPart") != 0)
        return nullptr;
    const bool browserView = args.contains(QVariant(QStringLiteral("Browser/View")));
    return new OrvelPart(parentWidget, parent, browserView ? OrvelPart::BrowserViewGUI : OrvelPart::DefaultGUI);
}
