/*
 * Produces the HTML shown when a URL fails to load. The error code is turned into a set of texts,
 * a template is read from disk, and buildErrorPage() joins the two with an icon URL and the
 * request's data. Escaping happens where a text enters the markup, so the detail structure holds
 * plain text throughout. A template that cannot be read gives an empty string, and the page built
 * from it is empty too.
 */
#include "part/error_page.h"

#include "data/data_directories.h"
#include "platform/rulo/rulo_global.h"
#include "platform/zi18n/zi18n.h"
#include "settings/orvel_logging.h"
#include "style/css_style_selector.h"

#include "platform/ziconthemes/zicon_loader.h"
#include "settings/orvel_global.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>

namespace orvel {

namespace {

QString tr(const char* text)
{
    return zi18n(text);
}

QString joinedItems(const QStringList& items)
{
    // Only the separators between items are added; the caller supplies the first opening and the
    // last closing tag. The items "a<b" and "c" become "a&lt;b</li><li>c".
    QStringList escaped;
    for (const QString& item : items)
        escaped.append(item.toHtmlEscaped());
    return escaped.join(QLatin1String("</li><li>"));
}

QString bodyText(const ErrorPageDetail& detail, const QString& escapedUrl, const QString& protocol,
    const QString& additionalText, const QString& dateTime)
{
    // The URL arrives already escaped and is inserted as it is, since a second pass would turn
    // "&amp;" into "&amp;amp;". The other values arrive plain and are escaped here.
    QString text = QLatin1String("<h1>") + tr("The requested operation could not be completed")
        + QLatin1String("</h1><h2>") + detail.errorName.toHtmlEscaped() + QLatin1String("</h2>");
    // The test is for null, not for empty: QDataStream keeps the two apart, so a reason streamed
    // as null is still null here and its heading is left out.
    if (!detail.technicalReason.isNull())
        text += QLatin1String("<h2>") + tr("Technical Reason: ") + detail.technicalReason.toHtmlEscaped()
            + QLatin1String("</h2>");
    text += QLatin1String("<br clear=\"all\"><h3>") + tr("Details of the Request:") + QLatin1String("</h3><ul><li>")
        + zi18n("URL: %1", escapedUrl) + QLatin1String("</li><li>");
    if (!protocol.isNull())
        text += zi18n("Protocol: %1", protocol.toHtmlEscaped()) + QLatin1String("</li><li>");
    text += zi18n("Date and Time: %1", dateTime.toHtmlEscaped()) + QLatin1String("</li><li>")
        + zi18n("Additional Information: %1", additionalText.toHtmlEscaped()) + QLatin1String("</li></ul><h3>")
        + tr("Description:") + QLatin1String("</h3><p>") + detail.description.toHtmlEscaped() + QLatin1String("</p>");
    if (!detail.causes.isEmpty())
        text += QLatin1String("<h3>") + tr("Possible Causes:") + QLatin1String("</h3><ul><li>")
            + joinedItems(detail.causes) + QLatin1String("</li></ul>");
    if (!detail.solutions.isEmpty())
        text += QLatin1String("<h3>") + tr("Possible Solutions:") + QLatin1String("</h3><ul><li>")
            + joinedItems(detail.solutions) + QLatin1String("</li></ul>");
    return text;
}

// The side of the square icon in pixels. The heights inside the drawn sign are fixed numbers that
// fit 64, so another size needs them adjusted as well.
constexpr int kIconSize = 64;

// A yellow warning triangle with an exclamation mark, drawn with shapes only so that it needs
// neither fonts nor files.
QImage drawnWarningIcon()
{
    QImage image(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before anything is painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    // The corners are (32, 4), (61, 58) and (3, 58). The pen is 3 wide and reaches 1.5 pixels
    // beyond them, which still lies inside the 64 pixel square.
    triangle.moveTo(kIconSize / 2.0, 4);
    triangle.lineTo(kIconSize - 3, kIconSize - 6);
    triangle.lineTo(3, kIconSize - 6);
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(150, 110, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(250, 200, 30));
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 40));
    // The bar covers x 28.5 to 35.5 and y 20 to 44; the dot below it covers y 47 to 55 and so ends
    // above the base at 58.
    painter.drawRoundedRect(QRectF(kIconSize / 2.0 - 3.5, 20, 7, 24), 3, 3);
    painter.drawEllipse(QPointF(kIconSize / 2.0, 51), 4, 4);
    return image;
}

QString pngDataUrl(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Base64 is pure ASCII, so the Latin-1 conversion loses nothing.
    return QLatin1String("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

QString errorPageIconUrl()
{
    // Stays null without a GUI application or when the loader gives a null pixmap; both cases end
    // with the drawn sign.
    QImage icon;
    // The icon loader reads pixmaps, which need the GUI.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QString path;
        const QPixmap pixmap = OrvelGlobal::iconLoader()->loadIcon(
            QStringLiteral("dialog-warning"), ZIconLoader::NoGroup, kIconSize, 0, QStringList(), &path, true);
        if (!path.isEmpty())
            return QUrl::fromLocalFile(path).toString();
        icon = pixmap.toImage();
    }
    return pngDataUrl(icon.isNull() ? drawnWarningIcon() : icon);
}

ErrorPageDetail errorPageDetail(int errorCode, const QString& text, const QUrl& url)
{
    ErrorPageDetail detail;
    const QByteArray raw = Rulo::rawErrorDetail(errorCode, text, &url);
    QDataStream stream(raw);
    // The order must match the one the data was written in. The first three fields are all
    // strings, so swapping them would compile and quietly mix up the texts.
    stream >> detail.errorName >> detail.technicalReason >> detail.description >> detail.causes >> detail.solutions;
    return detail;
}

QString errorPageTemplate()
{
    QString path = orvel::locateDataFile(QStringLiteral("error.html"), orvel::installedDataDirectories());
    if (path.isEmpty())
        path = orvel::builtInDataDirectory() + QLatin1String("/error.html");
    // The file is opened only to test that it can be read; the temporary object closes it again at
    // once.
    if (!QFile(path).open(QIODevice::ReadOnly)) {
        qCWarning(orvelLoggingCategory) << "Could not open error html template:" << path;
        return QString();
    }
    // Read as the default sheets are: Latin-1 up to the first NUL byte.
    return orvel::CSSStyleSelector::readDefaultSheet(path);
}

QString buildErrorPage(const QString& pageTemplate, const ErrorPageDetail& detail, const QUrl& url,
    const QString& additionalText, const QString& dateTime, bool rightToLeft, const QString& iconPath)
{
    // toDisplayString() leaves out a password contained in the URL, so it does not show up on the
    // page.
    const QString escapedUrl = url.toDisplayString().toHtmlEscaped();
    const QString protocol = url.scheme();
    // The order is tied to the index chosen in the loop below: title, direction, icon, text.
    const QString values[] = {
        zi18n("Error: %1 - %2", detail.errorName.toHtmlEscaped(), escapedUrl),
        rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"),
        iconPath.toHtmlEscaped(),
        bodyText(detail, escapedUrl, protocol, additionalText, dateTime),
    };
    // The pattern has no word boundaries, so a template must not use these capitals elsewhere:
    // "CONTEXT" would become "CON" followed by the body.
    static const QRegularExpression placeholders(QStringLiteral("TITLE|DIRECTION|ICON_PATH|TEXT"));
    QString page;
    int last = 0;
    auto match = placeholders.globalMatch(pageTemplate);
    while (match.hasNext()) {
        const QRegularExpressionMatch found = match.next();
        // Copies the template text between the previous placeholder and this one. For
        // "<title>TITLE</title>" the match runs from 7 to 12: "<title>" is copied, the value is
        // added, and last becomes 12.
        page += pageTemplate.midRef(last, found.capturedStart() - last);
        const QString name = found.captured();
        const int index = name == QLatin1String("TITLE") ? 0
            : name == QLatin1String("DIRECTION")         ? 1
            : name == QLatin1String("ICON_PATH")         ? 2
                                                         : 3;
        page += values[index];
        last = found.capturedEnd();
    }
    // Adds what follows the last placeholder, or the whole template when it has none.
    page += pageTemplate.midRef(last);
    return page;
}

} // namespace orvel
