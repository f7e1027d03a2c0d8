/*
 * Answers the loader's questions about documents and components with neutral defaults, and keeps
 * the one current instance that callers reach through instance().
 */
#include "loader/document_access.h"

#include "imageload/qimage_io_loader.h"

namespace orvel {

namespace {
const DocumentAccess s_default;
// Starts at the default, so instance() works before anything has been installed.
const DocumentAccess* s_current = &s_default;
} // namespace

DocumentAccess::~DocumentAccess() = default;

QString DocumentAccess::completeURL(const DOM::DocumentImpl*, const QString& url) const
{
    return url;
}

QUrl DocumentAccess::documentURL(const DOM::DocumentImpl*) const
{
    return QUrl();
}

bool DocumentAccess::onlyLocalReferences(const OrvelPart*) const
{
    return false;
}

bool DocumentAccess::forcePermitLocalImages(const OrvelPart*) const
{
    return false;
}

QUrl DocumentAccess::toplevelURL(const OrvelPart*) const
{
    return QUrl();
}

QWidget* DocumentAccess::widget(const OrvelPart*) const
{
    return nullptr;
}

QStringList DocumentAccess::supportedImageMimeTypes() const
{
    return QStringList {QStringLiteral("image/jpg"), QStringLiteral("image/jpeg"), QStringLiteral("image/png"),
               QStringLiteral("image/gif")}
    + orvelImLoad::QImageIOLoaderProvider::pluginMimeTypes();
}

const DocumentAccess* DocumentAccess::instance()
{
    return s_current;
}

const DocumentAccess* DocumentAccess::setInstance(const DocumentAccess* access)
{
    // The default is reported as null, the same value that restores it, so passing the result back
    // in returns to the earlier state. An installed object must stay alive until it is replaced.
    const DocumentAccess* previous = s_current == &s_default ? nullptr : s_current;
    s_current = access ? access : &s_default;
    return previous;
}

} // namespace orvel
