/*
 * Holds the descriptive data of a component as plain values. The constructor of ZAboutData takes
 * the fixed texts and the licence, while authors and the translation domain are added afterwards
 * through calls that can be chained. Each author is stored as a ZAboutPerson, which cannot be
 * altered through its getters. Nothing is validated, so an omitted text simply reads back as an
 * empty string.
 */
#ifndef ORVEL_PLATFORM_ZCOREADDONS_ZABOUT_DATA_H
#define ORVEL_PLATFORM_ZCOREADDONS_ZABOUT_DATA_H

#include "core/orvel_export.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One author, translator or credited person of a component.
class ORVEL_EXPORT ZAboutPerson {
public:
    // Gives a person whose four texts are all empty.
    ZAboutPerson() = default;
    ZAboutPerson(const QString& name, const QString& task, const QString& emailAddress, const QString& webAddress)
        : m_name(name)
        , m_task(task)
        , m_emailAddress(emailAddress)
        , m_webAddress(webAddress)
    {
    }

    QString name() const { return m_name; }
    QString task() const { return m_task; }
    QString emailAddress() const { return m_emailAddress; }
    QString webAddress() const { return m_webAddress; }

private:
    QString m_name;
    QString m_task;
    QString m_emailAddress;
    QString m_webAddress;
};

// What a component says about itself: names, version, licence, credits. A plain value; it keeps
// exactly the texts it is given (translate them before passing them in).
class ORVEL_EXPORT ZAboutData {
public:
    // Some names share a value: License_GPL equals License_GPL_V2 (1) and License_LGPL equals
    // License_LGPL_V2 (2). A switch can therefore name only one of each pair, and a stored value
    // cannot tell which name was used. Negative values mark licences outside the numbered list.
    enum LicenseKey {
        License_Custom = -2,
        License_File = -1,
        License_Unknown = 0,
        License_GPL = 1,
        License_GPL_V2 = 1,
        License_LGPL = 2,
        License_LGPL_V2 = 2,
        License_BSD = 3,
        License_Artistic = 4,
        License_GPL_V3 = 6,
        License_LGPL_V3 = 7,
        License_LGPL_V2_1 = 8
    };

    ZAboutData(const QString& componentName, const QString& displayName, const QString& version,
        const QString& shortDescription = QString(), LicenseKey licenseType = License_Unknown,
        const QString& copyrightStatement = QString(), const QString& otherText = QString(),
        const QString& homePageAddress = QString(), const QString& bugAddress = QString());

    // Only the name is required; the other details default to empty.
    ZAboutData& addAuthor(const QString& name, const QString& task = QString(), const QString& emailAddress = QString(),
        const QString& webAddress = QString());
    // The catalog the component's texts are translated through.
    ZAboutData& setTranslationDomain(const QByteArray& domain);

    QString componentName() const { return m_componentName; }
    QString displayName() const { return m_displayName; }
    QString version() const { return m_version; }
    QString shortDescription() const { return m_shortDescription; }
    LicenseKey licenseKey() const { return m_license; }
    QString copyrightStatement() const { return m_copyright; }
    QString otherText() const { return m_otherText; }
    QString homepage() const { return m_homepage; }
    QString bugAddress() const { return m_bugAddress; }
    QByteArray translationDomain() const { return m_translationDomain; }
    // Returns the list by value, so changing the result does not change the authors held here.
    QList<ZAboutPerson> authors() const { return m_authors; }

private:
    QString m_componentName;
    QString m_displayName;
    QString m_version;
    QString m_shortDescription;
    // Has no default of its own; the constructor sets it, and a further constructor would have to
    // do so too.
    LicenseKey m_license;
    QString m_copyright;
    QString m_otherText;
    QString m_homepage;
    QString m_bugAddress;
    QByteArray m_translationDomain;
    QList<ZAboutPerson> m_authors;
};

#endif
