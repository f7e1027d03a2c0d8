#ifndef ORVEL_CORE_DOCUMENT_ACCESS_IMPL_H
#define ORVEL_CORE_DOCUMENT_ACCESS_IMPL_H

#include "loader/document_access.h"

namespace DOM {

// How resource loading reads a document and its component: URLs are completed against the
// document's base, the address is the document's URL, and the restrictions are the component's.
class DocumentAccessImpl : public orvel::DocumentAccess {
public:
    QString completeURL(const DocumentImpl* document, const QString& url) const override;
    QUrl documentURL(const DocumentImpl* document) const override;
    bool onlyLocalReferences(const OrvelPart* part) const override;
    bool forcePermitLocalImages(const OrvelPart* part) const override;
    QUrl toplevelURL(const OrvelPart* part) const override;
    QWidget* widget(const OrvelPart* part) const override;

    // Installs the document's answers unless another implementation (a test double, say) is in
    // place.
    static void install();
};

} // namespace DOM

#endif
