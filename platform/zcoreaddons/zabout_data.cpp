/*
 * Fills the value object that describes a component; the setters return the object itself so that
 * calls can be chained.
 */
#include "platform/zcoreaddons/zabout_data.h"

// Credits and translation domain are not parameters; they start empty and are added through
// addAuthor() and setTranslationDomain().
ZAboutData::ZAboutData(const QString& componentName, const QString& displayName, const QString& version,
    const QString& shortDescription, LicenseKey licenseType, const QString& copyrightStatement,
    const QString& otherText, const QString& homePageAddress, const QString& bugAddress)
    : m_componentName(componentName)
    , m_displayName(displayName)
    , m_version(version)
    , m_shortDescription(shortDescription)
    , m_license(licenseType)
    , m_copyright(copyrightStatement)
    , m_otherText(otherText)
    , m_homepage(homePageAddress)
    , m_bugAddress(bugAddress)
{
}

// Authors keep the order of the calls, and a name added twice is listed twice.
ZAboutData& ZAboutData::addAuthor(
    const QString& name, const QString& task, const QString& emailAddress, const QString& webAddress)
{
    m_authors.append(ZAboutPerson(name, task, emailAddress, webAddress));
    return *this;
}

ZAboutData& ZAboutData::setTranslationDomain(const QByteArray& domain)
{
    m_translationDomain = domain;
    return *this;
}
