#ifndef ORVEL_LOADER_DOCUMENT_ACCESS_H
#define ORVEL_LOADER_DOCUMENT_ACCESS_H

#include <QString>
#include <QStringList>
#include <QUrl>

class OrvelPart;
class QWidget;

namespace DOM {
class DocumentImpl;
}

namespace orvel {

// What resource loading reads of a document and of the component that shows it. Loading is
// built below both; the document and the component install the implementation that answers
// for them. Without one, a document completes nothing (URLs are taken as given) and has no
// address, and a component imposes no restriction.
class DocumentAccess {
public:
    virtual ~DocumentAccess();

    virtual QString completeURL(const DOM::DocumentImpl* document, const QString& url) const;
    virtual QUrl documentURL(const DOM::DocumentImpl* document) const;

    virtual bool onlyLocalReferences(const OrvelPart* part) const;
    virtual bool forcePermitLocalImages(const OrvelPart* part) const;
    virtual QUrl toplevelURL(const OrvelPart* part) const;
    virtual QWidget* widget(const OrvelPart* part) const;
    // The image MIME types the engine shows.
    virtual QStringList supportedImageMimeTypes() const;

    // Never null. setInstance does not take ownership; null restores the default.
    static const DocumentAccess* instance();
    static const DocumentAccess* setInstance(const DocumentAccess* access);
};

} // namespace orvel

#endif
