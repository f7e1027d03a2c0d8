/*
 * Decides whether a resource is foreign to a document by comparing scheme, host and port, with a
 * missing port filled in from the scheme.
 */
#include "html/canvas_image_source.h"

namespace DOM {

namespace {

int effectivePort(const QUrl& url)
{
    const QString scheme = url.scheme();
    int fallback = -1;
    if (scheme == QLatin1String("http"))
        fallback = 80;
    else if (scheme == QLatin1String("https"))
        fallback = 443;
    else if (scheme == QLatin1String("ftp"))
        fallback = 21;
    // An explicit port wins over the fallback, so http with port 80 equals http with none.
    return url.port(fallback);
}

} // namespace

bool CanvasImageSource::isCrossOrigin(const QUrl& documentUrl, const QUrl& resourceUrl)
{
    // Tested before validity, so a data URL passes even when the document URL is invalid.
    if (resourceUrl.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
        return false;
    if (!resourceUrl.isValid() || resourceUrl.isEmpty() || !documentUrl.isValid())
        return true;
    return resourceUrl.scheme().compare(documentUrl.scheme(), Qt::CaseInsensitive) != 0
        || resourceUrl.host().compare(documentUrl.host(), Qt::CaseInsensitive) != 0
        || effectivePort(resourceUrl) != effectivePort(documentUrl);
}

} // namespace DOM
