/*
 * Answers the loader's questions by forwarding each to the document or component passed in, with a
 * fixed fallback when that pointer is null. The object has no state of its own, so one static
 * instance, registered by install(), serves documents and components alike.
 */
#include "core/document_access_impl.h"

#include "core/document_impl.h"
#include "part/orvel_part.h"

namespace DOM {

QString DocumentAccessImpl::completeURL(const DocumentImpl* document, const QString& url) const
{
    // Without a document there is no base to resolve against, so a relative address comes back
    // still relative.
    return document ? document->completeURL(url) : url;
}

QUrl DocumentAccessImpl::documentURL(const DocumentImpl* document) const
{
    return document ? document->url() : QUrl();
}

bool DocumentAccessImpl::onlyLocalReferences(const OrvelPart* part) const
{
    return part && part->onlyLocalReferences();
}

bool DocumentAccessImpl::forcePermitLocalImages(const OrvelPart* part) const
{
    return part && part->forcePermitLocalImages();
}

QUrl DocumentAccessImpl::toplevelURL(const OrvelPart* part) const
{
    return part ? part->toplevelURL() : QUrl();
}

QWidget* DocumentAccessImpl::widget(const OrvelPart* part) const
{
    return part ? part->widget() : nullptr;
}

void DocumentAccessImpl::install()
{
    static const DocumentAccessImpl access;
    // setInstance() returns the instance it displaced, and that is how an earlier one is noticed.
    // A second install() gets &access back and leaves it in place.
    const orvel::DocumentAccess* previous = orvel::DocumentAccess::setInstance(&access);
    // Someone else's answers stay in place.
    if (previous && previous != &access)
        orvel::DocumentAccess::setInstance(previous);
}

} // namespace DOM
