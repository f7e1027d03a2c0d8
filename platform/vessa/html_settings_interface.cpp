/*
 * Converts script advice between enum values and configuration text, and splits per-domain
 * entries, reading both of their advice fields through textToJavascriptAdvice().
 */
#include "platform/vessa/html_settings_interface.h"

#include <QStringList>

namespace Vessa {

HtmlSettingsInterface::JavaScriptAdvice HtmlSettingsInterface::textToJavascriptAdvice(const QString& text)
{
    const QString advice = text.trimmed();
    if (advice.compare(QLatin1String("accept"), Qt::CaseInsensitive) == 0)
        return JavaScriptAccept;
    if (advice.compare(QLatin1String("reject"), Qt::CaseInsensitive) == 0)
        return JavaScriptReject;
    return JavaScriptDunno;
}

QString HtmlSettingsInterface::javascriptAdviceToText(JavaScriptAdvice advice)
{
    switch (advice) {
    case JavaScriptAccept:
        return QStringLiteral("accept");
    case JavaScriptReject:
        return QStringLiteral("reject");
    case JavaScriptDunno:
        break;
    }
    return QString();
}

void HtmlSettingsInterface::splitDomainAdvice(
    const QString& text, QString& domain, JavaScriptAdvice& javaAdvice, JavaScriptAdvice& javaScriptAdvice)
{
    const QStringList fields = text.split(QLatin1Char(':'));
    domain = fields.value(0).trimmed().toLower();
    javaAdvice = textToJavascriptAdvice(fields.value(1));
    javaScriptAdvice = textToJavascriptAdvice(fields.value(2));
}

} // namespace Vessa
