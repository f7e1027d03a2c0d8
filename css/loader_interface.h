#ifndef ORVEL_CSS_LOADER_INTERFACE_H
#define ORVEL_CSS_LOADER_INTERFACE_H

// The part of the resource loader's interface that the CSS object model uses: the cached
// resources a style object observes and the observer interface. Stands in for the loader's own
// headers until they land; those replace this file (same names, same virtual operations).

#include "core/dom_string.h"

#include <QString>

namespace orvel {

class CachedObject;

class CachedObjectClient {
public:
    virtual ~CachedObjectClient() = default;
    virtual void setStyleSheet(const DOM::DOMString& url, const DOM::DOMString& sheet, const DOM::DOMString& charset,
        const DOM::DOMString& mimeType)
    {
        Q_UNUSED(url);
        Q_UNUSED(sheet);
        Q_UNUSED(charset);
        Q_UNUSED(mimeType);
    }
    virtual void error(int code, const QString& message)
    {
        Q_UNUSED(code);
        Q_UNUSED(message);
    }
    virtual void notifyFinished(CachedObject* resource) { Q_UNUSED(resource); }
};

class CachedObject {
public:
    virtual ~CachedObject() = default;
    // A client attached to a resource that has already arrived is called back at once.
    virtual void attachClient(CachedObjectClient* client) = 0;
    virtual void detachClient(CachedObjectClient* client) = 0;
};

class CachedCSSStyleSheet : public CachedObject { };
class CachedImage : public CachedObject { };

// True for the MIME types a style sheet may be served with.
inline bool isCSSMimeType(const QString& mimeType)
{
    return mimeType.isEmpty() || mimeType == QLatin1String("text/css")
        || mimeType == QLatin1String("application/x-unknown-content-type");
}

} // namespace orvel

#endif
