#ifndef ORVEL_PLATFORM_VESSA_HTML_SETTINGS_INTERFACE_H
#define ORVEL_PLATFORM_VESSA_HTML_SETTINGS_INTERFACE_H

#include "core/orvel_export.h"

#include <QString>
#include <QVariant>

namespace Vessa {

// The HTML-settings side of a browser component, here only its advice values and the text
// forms used by the older per-domain lists of the configuration.
//
// Advice text: "accept" or "reject", in any letter case; anything else (the empty text
// included) is "don't know".
//
// Domain advice entry: "domain:javaAdvice:scriptAdvice", for example
// "www.example.org:accept:reject". The domain is the text before the first ":", trimmed and
// lower-cased; a missing advice field is "don't know", and so is an entry without any ":".
class ORVEL_EXPORT HtmlSettingsInterface {
public:
    enum JavaScriptAdvice { JavaScriptDunno = 0, JavaScriptAccept = 1, JavaScriptReject = 2 };

    // The settings a host may read and change; the values are what hosts send.
    enum HtmlSettingsType {
        AutoLoadImages = 0,
        DnsPrefetchEnabled = 1,
        JavaEnabled = 2,
        JavascriptEnabled = 3,
        MetaRefreshEnabled = 4,
        PluginsEnabled = 5,
        PrivateBrowsingEnabled = 6,
        OfflineStorageDatabaseEnabled = 7,
        OfflineWebApplicationCacheEnabled = 8,
        LocalStorageEnabled = 9,
        UserDefinedStyleSheetURL = 10
    };

    virtual ~HtmlSettingsInterface() = default;

    // An invalid variant for a setting the component does not have; writes answer whether the
    // component took the value.
    virtual QVariant htmlSettingsProperty(HtmlSettingsType type) const
    {
        Q_UNUSED(type);
        return QVariant();
    }
    virtual bool setHtmlSettingsProperty(HtmlSettingsType type, const QVariant& value)
    {
        Q_UNUSED(type);
        Q_UNUSED(value);
        return false;
    }

    static JavaScriptAdvice textToJavascriptAdvice(const QString& text);
    // "accept", "reject", or an empty string for "don't know".
    static QString javascriptAdviceToText(JavaScriptAdvice advice);
    static void splitDomainAdvice(
        const QString& text, QString& domain, JavaScriptAdvice& javaAdvice, JavaScriptAdvice& javaScriptAdvice);
};

} // namespace Vessa

#endif
