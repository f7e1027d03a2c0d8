#ifndef ORVEL_LOADER_CACHED_IMAGE_H
#define ORVEL_LOADER_CACHED_IMAGE_H

#include "imageload/image_owner.h"
#include "loader/cached_object.h"

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <vector>

namespace orvelImLoad {
class DecodedImage;
}

namespace orvel {

class DocLoader;

// An image shared through the memory cache. Each received chunk goes to the decoded image at
// once; the image's callbacks become client notifications, and the render tree gets pixmaps at
// natural size, at one display size and as a background tile. Blocked and failed images show the
// cache's placeholders. The transfer is not started here: the document loader starts it when
// images load automatically.
class CachedImage : public QObject, public CachedObject, public orvelImLoad::ImageOwner {
    Q_OBJECT
public:
    static constexpr Type staticType = Image;

    CachedImage(DocLoader* docLoader, const DOM::DOMString& url, int cachePolicy);
    ~CachedImage() override;

    QSize imageSize() const;
    QPixmap pixmap() const;
    // Owned by the image, or the cache's null pixmap.
    QPixmap* scaledPixmap(int width, int height);
    QPixmap tiledPixmap(const QColor& color, int width = -1, int height = -1);
    // Tells every client that rect changed; also used after the ad filter changed blocked.
    void notifyUpdate(const QRect& rect);

    orvelImLoad::DecodedImage* decodedImage() const { return m_image; }
    QString suggestedFilename() const { return m_suggestedFilename; }
    void setSuggestedFilename(const QString& name) { m_suggestedFilename = name; }
    // A title for the image, shown by the image viewer's caption; empty unless one was set.
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    void dataReceived(QBuffer& buffer, bool atEnd) override;
    void loadFailed(int code, const char* text) override;
    void addClient(CachedObjectClient* client) override;
    void finish() override;

    void sizeKnown(orvelImLoad::DecodedImage* image, int width, int height) override;
    void areaChanged(orvelImLoad::DecodedImage* image, const QRect& area) override;
    void decodeFailed(orvelImLoad::DecodedImage* image) override;
    void decodeFinished(orvelImLoad::DecodedImage* image) override;

    // The tile kept for backgrounds and what it was made for (for tests and diagnostics).
    const QPixmap* backgroundTile() const { return m_bgPixmap; }
    QRgb backgroundColor() const { return m_bgColor; }

private:
    void reset();
    void dropPixmaps();
    void retire(orvelImLoad::DecodedImage* image);
    void deleteRetired();

    orvelImLoad::DecodedImage* m_image = nullptr;
    QString m_suggestedFilename;
    QString m_title;
    QPixmap* m_bgPixmap = nullptr;
    QPixmap* m_scaledPixmap = nullptr;
    QRgb m_bgColor = 0;
    QSize m_bgSize {-1, -1};
    // Decoded images replaced while one of their own calls was running; deleted once it returned.
    std::vector<orvelImLoad::DecodedImage*> m_retired;
    int m_imageCallDepth = 0;
};

} // namespace orvel

#endif
