/*
 * Feeds received bytes to a decoded image and turns its callbacks into client notifications, while
 * keeping painted copies for the renderer. Data enters through dataReceived, the decoded image
 * answers through sizeKnown, areaChanged, decodeFailed and decodeFinished, possibly while that
 * call is still running, and the pixmap methods paint what has been decoded so far. One scaled
 * pixmap and one background tile are kept for reuse until the pixels or the request change.
 * Because a failure can replace m_image in the middle of its own call, the old one is parked until
 * the call has returned.
 */
#include "loader/cached_image.h"

#include "imageload/decoded_image.h"
#include "imageload/image_registry.h"
#include "imageload/sized_image_painter.h"
#include "loader/cache.h"
#include "loader/doc_loader.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"

#include <QBuffer>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

namespace orvel {

namespace {

const char* const imageAccept = "image/png, image/jpeg, video/x-mng, image/jp2, image/gif;q=0.5,*/*;q=0.1";

QPixmap placeholder(bool blocked)
{
    Cache::init();
    const QPixmap* pixmap = blocked ? Cache::blockedPixmap() : Cache::brokenPixmap();
    return pixmap ? *pixmap : QPixmap();
}

// Pixmaps with alpha are only safe to paint into in Source mode when the screen's engine
// composes; otherwise the image goes through a premultiplied QImage first.
bool screenLacksPorterDuff()
{
    static const bool lacks = [] {
        QPixmap probe(1, 1);
        QPainter painter(&probe);
        const QPaintEngine* engine = painter.paintEngine();
        return engine && !engine->hasFeature(QPaintEngine::PorterDuff);
    }();
    return lacks;
}

void paintWhole(QPaintDevice* device, orvelImLoad::DecodedImage* image, const QSize& size)
{
    QPainter painter(device);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    orvelImLoad::SizedImagePainter sized(image, size);
    sized.paint(0, 0, &painter, 0, 0, -1, -1);
}

} // namespace

CachedImage::CachedImage(DocLoader* docLoader, const DOM::DOMString& url, int cachePolicy)
    : CachedObject(url, Image, cachePolicy, 0)
{
    // The base class starts as Pending, which would claim a transfer that has not been asked for
    // yet; setRequest sets Pending when one begins.
    setStatus(Unrequested);
    setAccept(QLatin1String(imageAccept));
    m_image = new orvelImLoad::DecodedImage(this);
    if (docLoader)
        m_image->setAnimationPolicy(docLoader->showAnimations());
    setLoading(true);
    if (OrvelGlobal::defaultHTMLSettings()->isAdFiltered(url.string())) {
        setBlocked(true);
        // Counts as loaded without any transfer, so addClient reports the placeholder to a new
        // client at once.
        setStatus(Cached);
    }
}

CachedImage::~CachedImage()
{
    dropPixmaps();
    delete m_image;
    m_image = nullptr;
    deleteRetired();
}

void CachedImage::dropPixmaps()
{
    delete m_scaledPixmap;
    m_scaledPixmap = nullptr;
    delete m_bgPixmap;
    m_bgPixmap = nullptr;
    // No request can match this size, since tiledPixmap turns away sides of zero or less.
    m_bgSize = QSize(-1, -1);
}

// A decoded image can fail from inside its own receiveData or receiveEnd; it must outlive that
// call. Painters hold its guard, so they stop drawing once it is deleted, whenever that is.
void CachedImage::retire(orvelImLoad::DecodedImage* image)
{
    if (m_imageCallDepth > 0)
        m_retired.push_back(image);
    else
        delete image;
}

void CachedImage::deleteRetired()
{
    std::vector<orvelImLoad::DecodedImage*> retired;
    retired.swap(m_retired);
    for (orvelImLoad::DecodedImage* image : retired)
        delete image;
}

void CachedImage::reset()
{
    // The new image is in place before the old one is retired: dataReceived compares m_image with
    // the pointer it called to notice the exchange.
    orvelImLoad::DecodedImage* old = m_image;
    m_image = new orvelImLoad::DecodedImage(this);
    retire(old);
    dropPixmaps();
    m_bgColor = 0xff000000;
    setSize(0);
}

QSize CachedImage::imageSize() const
{
    if (isBlocked())
        return placeholder(true).size();
    if (hasFailed())
        return placeholder(false).size();
    return m_image ? m_image->size() : QSize(-1, -1);
}

void CachedImage::notifyUpdate(const QRect& rect)
{
    forEachClient([this, &rect](CachedObjectClient* c) { c->updatePixmap(rect, this); });
}

void CachedImage::dataReceived(QBuffer& buffer, bool atEnd)
{
    // The position gives the number of bytes to decode; closing the buffer resets it, so it is
    // read first.
    const int length = int(buffer.pos());
    // After a failure the decoded image is a fresh one: the rest of a broken stream must not
    // start it over.
    if (!hasFailed()) {
        // While the count is above zero, a decodeFailed from inside these calls ends in retire,
        // which parks the image instead of deleting it in mid-call. The local pointer therefore
        // stays valid until deleteRetired.
        ++m_imageCallDepth;
        orvelImLoad::DecodedImage* image = m_image;
        if (length > 0)
            image->receiveData(reinterpret_cast<const unsigned char*>(buffer.data().constData()), length);
        // An image that failed on this last chunk has been replaced and must not be told of the
        // end.
        if (atEnd && image == m_image && !hasFailed())
            image->receiveEnd();
        --m_imageCallDepth;
        if (!m_imageCallDepth)
            deleteRetired();
    }
    buffer.close();
}

void CachedImage::loadFailed(int, const char*)
{
    reset();
    setLoading(false);
    setFailed(true);
    notifyUpdate(QRect(0, 0, 16, 16));
    forEachClient([this](CachedObjectClient* c) { c->notifyFinished(this); });
}

void CachedImage::finish()
{
    // Replaces the Persistent set by decodeFinished, so the object may enter the eviction lists
    // once it is unused.
    setStatus(Cached);
    setLoading(false);
    const QSize size = imageSize();
    // 32-bit arithmetic as always; the decoding limit keeps it far from overflowing.
    setSize(int(2u * quint32(size.width()) * quint32(size.height())));
}

void CachedImage::addClient(CachedObjectClient* client)
{
    CachedObject::addClient(client);
    if (status() != Persistent && status() != Cached)
        return;
    const QSize size = imageSize();
    if (size.width() <= 0 || size.height() <= 0)
        return;
    client->updatePixmap(QRect(0, 0, size.width(), size.height()), this);
    // updatePixmap runs client code that may have removed this client, so its registration is
    // checked again.
    if (hasClient(client))
        client->notifyFinished(this);
}

void CachedImage::sizeKnown(orvelImLoad::DecodedImage*, int width, int height)
{
    notifyUpdate(QRect(0, 0, width, height));
}

void CachedImage::areaChanged(orvelImLoad::DecodedImage*, const QRect& area)
{
    // The kept pixmaps show the old pixels: the next request paints them again.
    delete m_bgPixmap;
    // m_bgSize and m_bgColor may stay as they are: a null tile alone makes tiledPixmap rebuild.
    m_bgPixmap = nullptr;
    delete m_scaledPixmap;
    m_scaledPixmap = nullptr;
    notifyUpdate(area);
}

void CachedImage::decodeFailed(orvelImLoad::DecodedImage*)
{
    loadFailed(0, nullptr);
}

void CachedImage::decodeFinished(orvelImLoad::DecodedImage*)
{
    // Persistent keeps the object out of the eviction lists and lets addClient serve later clients
    // at once.
    setStatus(Persistent);
    setLoading(false);
    forEachClient([this](CachedObjectClient* c) { c->notifyFinished(this); });
}

QPixmap CachedImage::pixmap() const
{
    if (hasFailed())
        return placeholder(false);
    if (isBlocked())
        return placeholder(true);
    const QSize size = m_image->size();
    if (size.width() <= 0 || size.height() <= 0)
        return QPixmap();
    const bool alpha = m_image->hasAlpha();
    if (alpha && screenLacksPorterDuff()) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        paintWhole(&image, m_image, size);
        return QPixmap::fromImage(image, Qt::NoOpaqueDetection);
    }
    QPixmap pixmap(size);
    // Lines not received yet are not painted; an opaque image shows white there rather than
    // whatever the new pixmap's memory held.
    pixmap.fill(alpha ? QColor(Qt::transparent) : QColor(Qt::white));
    paintWhole(&pixmap, m_image, size);
    return pixmap;
}

// One size is kept at a time. The returned pointer dies when another size is requested, the pixels
// change or the image is reset, so callers must use or copy it at once.
QPixmap* CachedImage::scaledPixmap(int width, int height)
{
    const QSize natural = m_image->size();
    if (isBlocked() || hasFailed() || natural.width() <= 0 || natural.height() <= 0 || width <= 0 || height <= 0
        || !orvelImLoad::ImageRegistry::isScaleSizeAllowed(width, height)) {
        Cache::init();
        return Cache::nullPixmap();
    }
    if (m_scaledPixmap && m_scaledPixmap->size() == QSize(width, height))
        return m_scaledPixmap;
    delete m_scaledPixmap;
    m_scaledPixmap = nullptr;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    paintWhole(&image, m_image, QSize(width, height));
    m_scaledPixmap = new QPixmap(QPixmap::fromImage(image));
    return m_scaledPixmap;
}

namespace {
// Small backgrounds are enlarged to at least 32 pixels a side, so tiling a large area takes
// fewer draw operations.
int tileExtent(int natural, int display)
{
    if (display <= 0)
        return 0;
    // The result is a whole multiple of display, so the pattern still repeats without a seam:
    // natural 10 shown at 10 gives 10 * (3 + 1) = 40, natural 1 shown at 5 gives 5 * (6 + 1) = 35.
    return natural > 31 ? display : display * (31 / display + 1);
}
} // namespace

// Scales to the display size, paints the color beneath an image with alpha, then repeats a small
// result into a larger tile. The outcome is kept in m_bgPixmap for the next call.
QPixmap CachedImage::tiledPixmap(const QColor& color, int width, int height)
{
    const QSize natural = m_image->size();
    if (isBlocked() || hasFailed() || natural.width() <= 0 || natural.height() <= 0) {
        Cache::init();
        return *Cache::nullPixmap();
    }
    const QSize full = imageSize();
    if (width == -1)
        width = full.width();
    if (height == -1)
        height = full.height();
    if (width <= 0 || height <= 0 || !orvelImLoad::ImageRegistry::isScaleSizeAllowed(width, height)) {
        Cache::init();
        return *Cache::nullPixmap();
    }
    const QSize display(width, height);

    // An opaque image leaves m_bgColor at 0, as no color can show through it, so its tile is
    // reused whatever color is asked for.
    if ((m_bgColor && m_bgColor != color.rgba()) || m_bgSize != display) {
        delete m_bgPixmap;
        m_bgPixmap = nullptr;
    }
    if (m_bgPixmap)
        return *m_bgPixmap;

    const QPixmap r = pixmap();
    if (r.isNull())
        return r;
    QPixmap src = display == full ? r : *scaledPixmap(width, height);
    m_bgSize = display;

    const bool alpha = r.hasAlpha();
    if (color.isValid() && alpha) {
        m_bgPixmap = new QPixmap(display);
        m_bgPixmap->fill(color);
        QPainter painter(m_bgPixmap);
        painter.drawPixmap(0, 0, src);
        painter.end();
        m_bgColor = color.rgba();
        src = *m_bgPixmap;
    } else {
        m_bgColor = 0;
    }

    QSize tile = display;
    // A 90 by 90 display covers 8100 pixels and is considered for enlarging; 100 by 100 is not.
    // The 64-bit product cannot overflow.
    if (qint64(width) * height < 8192)
        tile = QSize(tileExtent(r.width(), width), tileExtent(r.height(), height));

    if (tile == display) {
        if (!m_bgPixmap)
            m_bgPixmap = new QPixmap(src);
        return *m_bgPixmap;
    }

    QPixmap tiled(tile);
    if (src.hasAlpha())
        tiled.fill(color.isValid() && m_bgColor ? QColor::fromRgba(m_bgColor) : QColor(Qt::transparent));
    {
        QPainter painter(&tiled);
        painter.drawTiledPixmap(0, 0, tile.width(), tile.height(), src);
    }
    delete m_bgPixmap;
    // Only the tile grows; m_bgSize still holds the display size, so the same request finds this
    // tile next time.
    m_bgPixmap = new QPixmap(tiled);
    return tiled;
}

} // namespace orvel
