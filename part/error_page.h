#ifndef ORVEL_PART_ERROR_PAGE_H
#define ORVEL_PART_ERROR_PAGE_H

// The page a part shows when a URL cannot be loaded.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace orvel {

struct ErrorPageDetail {
    QString errorName;
    QString technicalReason; // null when there is none
    QString description;
    QStringList causes;
    QStringList solutions;
};

// The detail the transfer framework gives for an error code.
ErrorPageDetail errorPageDetail(int errorCode, const QString& text, const QUrl& url);

// The error page's template: the installed one, else the copy built into the library.
QString errorPageTemplate();

// The URL the error page shows its warning icon from: the icon file's when the icon loader found
// one, else a PNG data URL of the icon the theme gives, or of a warning sign drawn here, so that
// the page never shows a broken image on a machine without the icon file.
QString errorPageIconUrl();

// Fills the template's placeholders TITLE, DIRECTION, ICON_PATH and TEXT in one pass, so that
// text put in is never read as a placeholder; every value that comes from outside (the URL, the
// error texts, the additional information) is HTML-escaped once.
QString buildErrorPage(const QString& pageTemplate, const ErrorPageDetail& detail, const QUrl& url,
    const QString& additionalText, const QString& dateTime, bool rightToLeft, const QString& iconPath);

} // namespace orvel

#endif
