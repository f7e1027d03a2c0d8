#ifndef ORVEL_PLATFORM_ZSERVICE_ZSERVICE_H
#define ORVEL_PLATFORM_ZSERVICE_ZSERVICE_H

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QSharedData>
#include <QStringList>
#include <QVariantMap>

// A service offered on the desktop: a plug-in or component described by its name, library,
// service types and properties.
class ZService : public QSharedData {
public:
    using Ptr = QExplicitlySharedDataPointer<ZService>;
    using List = QList<Ptr>;

    ZService(const QString& name, const QString& library, const QStringList& serviceTypes,
        const QVariantMap& properties = QVariantMap());

    QString name() const { return m_name; }
    // The file-like identifier that constraints name: the one given with setDesktopEntryName,
    // else the library name without folder and suffix, in lower case.
    QString desktopEntryName() const;
    void setDesktopEntryName(const QString& name) { m_desktopEntryName = name; }
    QString library() const { return m_library; }
    QStringList serviceTypes() const { return m_serviceTypes; }
    bool hasServiceType(const QString& serviceType) const;
    // An invalid variant when the service has no such property.
    QVariant property(const QString& name) const;
    QStringList propertyNames() const { return m_properties.keys(); }

private:
    QString m_name;
    QString m_library;
    QStringList m_serviceTypes;
    QVariantMap m_properties;
    QString m_desktopEntryName;
};

#endif
