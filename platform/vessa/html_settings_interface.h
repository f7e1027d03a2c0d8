#ifndef ORVEL_PLATFORM_VESSA_HTML_SETTINGS_INTERFACE_H
#define ORVEL_PLATFORM_VESSA_HTML_SETTINGS_INTERFACE_H

#include <QString>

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
class HtmlSettingsInterface {
public:
    enum JavaScriptAdvice { JavaScriptDunno = 0, JavaScriptAccept = 1, JavaScriptReject = 2 };

    virtual ~HtmlSettingsInterface() = default;

    static JavaScriptAdvice textToJavascriptAdvice(const QString& text);
    // "accept", "reject", or an empty string for "don't know".
    static QString javascriptAdviceToText(JavaScriptAdvice advice);
    static void splitDomainAdvice(
        const QString& text, QString& domain, JavaScriptAdvice& javaAdvice, JavaScriptAdvice& javaScriptAdvice);
};

} // namespace Vessa

#endif
