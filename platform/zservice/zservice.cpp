/*
 * Holds a service's description and answers simple lookups on it. The traders select services by
 * the values returned here.
 */
#include "platform/zservice/zservice.h"

#include <QFileInfo>

ZService::ZService(
    const QString& name, const QString& library, const QStringList& serviceTypes, const QVariantMap& properties)
    : m_name(name)
    , m_library(library)
    , m_serviceTypes(serviceTypes)
    , m_properties(properties)
{
}

QString ZService::desktopEntryName() const
{
    if (!m_desktopEntryName.isEmpty())
        return m_desktopEntryName;
    // Only the last suffix is dropped: "/x/Foo.Bar.so" gives "foo.bar". A service with neither a
    // set name nor a library gets an empty one.
    return QFileInfo(m_library).completeBaseName().toLower();
}

bool ZService::hasServiceType(const QString& serviceType) const
{
    // The comparison is exact and case-sensitive.
    return m_serviceTypes.contains(serviceType);
}

QVariant ZService::property(const QString& name) const
{
    return m_properties.value(name);
}
