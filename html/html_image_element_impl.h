#ifndef ORVEL_HTML_HTML_IMAGE_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_IMAGE_ELEMENT_IMPL_H

#include "html/canvas_image_source.h"
#include "html/html_element_impl.h"
#include "loader/cached_object.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>

namespace orvel {
class CachedImage;
}

namespace DOM {

class HTMLFormElementImpl;

// The img element: its presentational attributes, its image through the document's loader with the load or
// error event from the document's queue, its name for named access and its image-map settings.
class HTMLImageElementImpl : public HTMLElementImpl, public orvel::CachedObjectClient, public CanvasImageSource {
public:
    // The form an image is made in keeps it in its image list, from construction to destruction, whether or
    // not the image stays inside the form.
    explicit HTMLImageElementImpl(DocumentImpl* document, HTMLFormElementImpl* form = nullptr);
    ~HTMLImageElementImpl() override;

    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void attach() override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    void handleAttribute(AttributeEntry* entry) override;
    void removeIdFromDocument(const DOMString& value) override;
    void addIdToDocument(const DOMString& value) override;
    void notifyFinished(orvel::CachedObject* object) override;

    bool isImageSource() const override { return true; }
    bool isSourceComplete() const override { return complete(); }
    QImage sourceCurrentImage() const override { return currentImage(); }
    bool isSourceCrossOrigin() const override { return m_crossOrigin; }
    QUrl sourceFinalUrl() const override;
    PageOrigin* sourceOrigin() const override;

    DOMString altText() const;
    int width();
    int height();
    void setWidth(int width);
    void setHeight(int height);
    int x() const;
    int y() const;
    bool complete() const;
    QImage currentImage() const;
    QPixmap currentPixmap() const;
    // The load or error event of the current image, once; the document's image-load-event queue calls it.
    void dispatchLoadEvent();

    orvel::CachedImage* cachedImage() const { return m_image; }
    DOMString useMap() const { return m_useMap; }
    bool isMap() const { return m_isMap; }
    bool isCrossOrigin() const { return m_crossOrigin; }
    bool loadEventSent() const { return m_loadEventSent; }
    HTMLFormElementImpl* form() const { return m_form; }
    // The form goes first: the image keeps no pointer to it.
    void formDestroyed() { m_form = nullptr; }

private:
    void setSource(const DOMString& value);
    void setName(const DOMString& value);
    void noteImageOrigin(const QUrl& url);
    int dimension(bool horizontal);

    DOMString m_useMap;
    bool m_isMap = false;
    bool m_loadEventSent = true;
    bool m_crossOrigin = false;
    orvel::CachedImage* m_image = nullptr; // registered with as a client; the cache owns it
    // Not referenced: an image usually sits inside its form, which would then never go. The form clears it.
    HTMLFormElementImpl* m_form;
    // The document whose image-load-event queue may hold this element; the element may move to another
    // document, and that one may go first.
    QPointer<DocumentImpl> m_loadEventDocument;
    DOMString m_name;
};

} // namespace DOM

#endif
