/*
 * Looks up component factories in one process-wide table keyed by library name. registerFactory()
 * fills the table, and factory() reads it at each call, so a loader made before the registration
 * still finds the factory.
 */
#include "platform/zservice/zplugin_loader.h"

#include "platform/zservice/zplugin_factory.h"

#include <QHash>
#include <QPointer>

namespace {

// The table is made on first use, so it is ready even for registrations during static
// initialization. Its weak pointers turn null when a factory is destroyed.
QHash<QString, QPointer<ZPluginFactory>>& factories()
{
    static QHash<QString, QPointer<ZPluginFactory>> registered;
    return registered;
}

} // namespace

// A null service leaves the library name empty, which factory() reports as an error.
ZPluginLoader::ZPluginLoader(const ZService::Ptr& service)
    : m_library(service ? service->library() : QString())
{
}

ZPluginLoader::ZPluginLoader(const QString& library)
    : m_library(library)
{
}

ZPluginFactory* ZPluginLoader::factory()
{
    if (m_library.isEmpty()) {
        m_errorString = QStringLiteral("The service names no library.");
        return nullptr;
    }
    ZPluginFactory* found = factories().value(m_library);
    // Reached both for a name never registered and for a factory since destroyed.
    if (!found) {
        m_errorString = QStringLiteral("No component is linked in for the library \"%1\".").arg(m_library);
        return nullptr;
    }
    m_errorString.clear();
    return found;
}

void ZPluginLoader::registerFactory(const QString& library, ZPluginFactory* factory)
{
    // Registering a name again replaces its earlier factory.
    if (factory)
        factories().insert(library, factory);
    else
        factories().remove(library);
}
