/*
 * Turns received bytes into a chain of frames and tells the owner what to repaint. receiveData
 * runs the loader through feed; from inside consume the loader calls back into reportSize,
 * beginFrame and the deliver methods, which write to the current decoding frame. Changed lines are
 * merged into one range that flushChanges later passes to the owner. The loader's results come
 * back through finishFeeding, and receiveEnd settles a load that is still open. Scaled chains are
 * built from the natural chain on request, counted by references, and read its pixels.
 */
#include "imageload/decoded_image.h"

#include "imageload/anim_provider.h"
#include "imageload/display_frame.h"
#include "imageload/image_loader.h"
#include "imageload/image_owner.h"
#include "imageload/image_plane.h"
#include "imageload/image_registry.h"
#include "imageload/loader_database.h"
#include "imageload/updater.h"
#include "settings/orvel_logging.h"

#include <cmath>
#include <cstring>

namespace orvelImLoad {

namespace {

// Recognition gives up once this many bytes matched no decoder.
const int maxSniffBytes = 4096;

// Adding t >> 8 stands in for a division by 255, so full alpha leaves a channel unchanged: 255 *
// 255 = 65025 gives (65025 + 254 + 128) >> 8 = 255. A channel of 200 at alpha 128 gives 100.
inline unsigned premultiply(unsigned c, unsigned a)
{
    const unsigned t = c * a;
    return (t + (t >> 8) + 128) >> 8;
}

int bytesPerPixel(int format)
{
    return format == Palette8 ? 1 : 4;
}

} // namespace

DecodedImage::DecodedImage(ImageOwner* owner)
    : m_owner(owner)
    , m_guard(std::make_shared<DecodedImage*>(this))
{
}

DecodedImage::DecodedImage(int width, int height)
    : DecodedImage(ImageRegistry::trivialOwner())
{
    createWritable(width, height);
}

DecodedImage::~DecodedImage()
{
    *m_guard = nullptr;
    // The updater still has this image queued while an update is pending, so it must drop it
    // before the memory goes.
    if (m_updatePending)
        ImageRegistry::updater()->forget(this);
    delete m_loader;
    // Scaled planes read the natural frames' raw planes: the scaled chains go first.
    for (auto& chain : m_scaledChains)
        delete chain.second;
    m_scaledChains.clear();
    deleteNaturalChain();
}

// Deleting the first frame deletes the whole chain through its destructor, so the other pointers
// would dangle if they were kept. With m_decodingFrame null, later deliveries are ignored until a
// new frame begins.
void DecodedImage::deleteNaturalChain()
{
    delete m_firstFrame;
    m_firstFrame = m_lastFrame = m_decodingFrame = nullptr;
    m_decodingPlane = nullptr;
    m_totalPixels = 0;
}

// Judged by the pixel format of the first frame, not by its alpha values: an opaque picture in an
// alpha format still answers true.
bool DecodedImage::hasAlpha() const
{
    if (!m_firstFrame)
        return false;
    const int format = m_firstFrame->plane->format;
    return format == ArgbPremultiplied || format == Argb;
}

QImage* DecodedImage::frameQImage()
{
    if (!m_firstFrame)
        return nullptr;
    // The cast holds because addFrame and createWritable put raw planes in the natural chain. The
    // pointer leads into the plane and dies with it, for instance in resizeWritable.
    return &static_cast<RawImagePlane*>(m_firstFrame->plane)->pixels();
}

int DecodedImage::frameCount() const
{
    int count = 0;
    for (DisplayFrame* frame = m_firstFrame; frame; frame = frame->next)
        ++count;
    return count;
}

void DecodedImage::setAnimationPolicy(int policy)
{
    if (policy == m_animationPolicy)
        return;
    // The policy is stored even without a provider, because completeDecoding hands it to one that
    // appears during decoding.
    m_animationPolicy = policy;
    if (m_firstFrame && m_firstFrame->animProvider)
        m_firstFrame->animProvider->setPolicy(policy);
}

// Feeds the loader from data until it takes nothing more; returns the last result and stores
// how many bytes were taken.
int DecodedImage::feed(const unsigned char* data, int length, int* taken)
{
    int offset = 0;
    int result = 0;
    // A positive result is a count of bytes taken; zero or less ends the loop. With 100 bytes and
    // results of 60 and then 0, taken becomes 60 and the other 40 are left to the caller.
    while (offset < length) {
        result = m_loader->consume(data + offset, length - offset);
        if (m_aborted || result < 1)
            break;
        // The clamp keeps offset within length even if the loader claims more bytes than it was
        // offered.
        offset += qMin(result, length - offset);
    }
    *taken = offset;
    return result;
}

// Returns true while more data is wanted. Without a loader the bytes collect until one is found;
// with an empty buffer they go to the loader straight from the caller's memory; with leftovers
// they are appended first, so the loader sees the stream in order.
bool DecodedImage::receiveData(const unsigned char* data, int length)
{
    // A finished image was already announced to its owner; bytes after its end change nothing.
    if (m_failed || m_complete)
        return false;
    if (length < 0)
        length = 0;

    int result = 0;
    if (!m_loader) {
        // A writable image, or one whose loader is already gone, takes no more data.
        if (m_firstFrame || m_complete)
            return false;
        m_buffer.append(reinterpret_cast<const char*>(data), length);
        m_loader = ImageRegistry::loaderDatabase()->findLoader(m_buffer);
        if (!m_loader) {
            // With 4096 bytes buffered the search still goes on; 4097 is the first size that
            // fails.
            if (m_buffer.size() <= maxSniffBytes)
                return true;
            m_buffer.clear();
            m_failed = true;
            m_owner->decodeFailed(this);
            return false;
        }
        // The bytes used for recognition are not decoded yet: control falls through to the feeding
        // below, which offers the loader the whole buffer from its first byte.
        m_loader->setImage(this);
    } else if (m_buffer.isEmpty()) {
        if (length == 0)
            return true;
        int taken = 0;
        result = feed(data, length, &taken);
        // Bytes the loader did not take now are the first it gets next time.
        if (!m_aborted && result >= 0 && taken < length)
            m_buffer.append(reinterpret_cast<const char*>(data + taken), length - taken);
        return finishFeeding(result);
    } else {
        m_buffer.append(reinterpret_cast<const char*>(data), length);
    }

    int taken = 0;
    result = feed(reinterpret_cast<const unsigned char*>(m_buffer.constData()), m_buffer.size(), &taken);
    // Cut only after feed has returned, since the loader reads directly from the buffer's memory.
    // What stays is the start of the next input.
    m_buffer.remove(0, taken);
    return finishFeeding(result);
}

bool DecodedImage::finishFeeding(int result)
{
    if (m_aborted || result == DecodeError) {
        failDecoding();
        return false;
    }
    // Success does not delete the loader; it lives on until receiveEnd or the destructor.
    if (result == DecodeDone) {
        m_buffer.clear();
        completeDecoding();
        return false;
    }
    return true;
}

void DecodedImage::completeDecoding()
{
    if (m_firstFrame && m_firstFrame->animProvider)
        m_firstFrame->animProvider->setPolicy(m_animationPolicy);
    // Set before the call, so the owner already finds the image complete inside decodeFinished.
    m_complete = true;
    m_owner->decodeFinished(this);
}

// The loader goes first: the owner may replace this image from within decodeFailed, so nothing
// of the image is touched after the call.
void DecodedImage::failDecoding()
{
    m_failed = true;
    delete m_loader;
    m_loader = nullptr;
    m_buffer.clear();
    m_owner->decodeFailed(this);
}

// Runs inside a call made by the loader, so the loader cannot be deleted here. m_failed makes its
// further reports and deliveries return early, and m_aborted shows feed and receiveEnd the failure
// once the loader has returned.
void DecodedImage::abortDecoding()
{
    qCWarning(orvelLoggingCategory) << "ImageLoader somehow fed us an illegal size, killing it!";
    m_aborted = true;
    m_failed = true;
}

// Ends in completion or failure. Data that never matched a decoder leaves no loader, so such a
// load drops through to failDecoding at the bottom.
void DecodedImage::receiveEnd()
{
    if (m_failed)
        return;
    if (m_complete) {
        // The end marker stood in the data: the owner has heard "finished" already.
        delete m_loader;
        m_loader = nullptr;
        return;
    }
    if (m_loader) {
        if (!m_buffer.isEmpty()) {
            // The loader gets what it left over before it hears the end.
            int taken = 0;
            const int result
                = feed(reinterpret_cast<const unsigned char*>(m_buffer.constData()), m_buffer.size(), &taken);
            m_buffer.clear();
            if (m_aborted || result == DecodeError) {
                failDecoding();
                return;
            }
        }
        const int result = m_loader->endOfData();
        delete m_loader;
        m_loader = nullptr;
        // m_aborted is tested as well, because the loader may report a refused size within
        // endOfData and still answer DecodeDone.
        if (result == DecodeDone && !m_aborted) {
            completeDecoding();
            return;
        }
    }
    failDecoding();
}

// A refused size never reaches the owner, and the stored width and height stay as they were.
void DecodedImage::reportSize(int width, int height)
{
    if (m_failed)
        return;
    if (!ImageRegistry::isSizeAllowed(width, height)) {
        abortDecoding();
        return;
    }
    m_width = width;
    m_height = height;
    m_owner->sizeKnown(this, width, height);
}

void DecodedImage::beginFrame(int width, int height, FrameFormat format)
{
    addFrame(width, height, format, true);
}

void DecodedImage::addFrame(int width, int height, FrameFormat format, bool withPixels)
{
    if (m_failed)
        return;
    // The new frame is added to the running total before anything is allocated, so a long
    // animation of individually acceptable frames still meets the total limit.
    if (!ImageRegistry::isSizeAllowed(width, height)
        || !ImageRegistry::isTotalPixelCountAllowed(m_totalPixels + ImageRegistry::framePixelCost(width, height))) {
        abortDecoding();
        return;
    }
    const QImage image = withPixels ? ImagePlane::createImage(width, height, format) : QImage();
    RawImagePlane* plane = new RawImagePlane(image, format);
    // An unsupported format gets a frame without pixels; keep its size so the chain is consistent.
    plane->width = width;
    plane->height = height;
    plane->tileColumns = Plane::tileCount(width);
    plane->tileRows = Plane::tileCount(height);
    // Versions cover whole tile rows, so the array can be longer than the frame is high. They
    // start at 0, and a delivery replaces that with its own version.
    plane->lineVersions.assign(size_t(plane->tileRows) * TileSize, 0);
    DisplayFrame* frame = new DisplayFrame(width, height, plane);
    if (m_lastFrame)
        m_lastFrame->next = frame;
    else
        m_firstFrame = frame;
    m_lastFrame = frame;
    m_totalPixels += ImageRegistry::framePixelCost(width, height);
    // Deliveries now go to this frame, starting at its top line; the deliver methods can no longer
    // reach the one before it.
    m_decodingFrame = frame;
    m_decodingPlane = plane;
    m_currentLine = 0;
}

// Lines carry no index: m_currentLine decides where each one goes, so the loader must send them
// from top to bottom. pixels must hold four bytes a pixel, or one for Palette8.
void DecodedImage::deliverLine(unsigned char version, const unsigned char* pixels)
{
    if (!m_decodingFrame || m_failed)
        return;
    const int height = m_decodingFrame->height;
    if (m_currentLine >= height)
        return;
    QImage& image = m_decodingPlane->pixels();
    if (!image.isNull()) {
        const int width = m_decodingFrame->width;
        uchar* line = image.scanLine(m_currentLine);
        switch (m_decodingPlane->format) {
        case ArgbPremultiplied: {
            quint32* out = reinterpret_cast<quint32*>(line);
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = pixels + 4 * x;
                // The input order is blue, green, red, alpha. The bytes 0, 0, 200, 128 become
                // 0x80640000, since red is scaled to 100.
                const unsigned b = p[0], g = p[1], r = p[2], a = p[3];
                out[x] = (a << 24) | (premultiply(r, a) << 16) | (premultiply(g, a) << 8) | premultiply(b, a);
            }
            break;
        }
        case Rgb:
        case Argb:
            std::memcpy(line, pixels, size_t(width) * 4);
            break;
        case Palette8:
            std::memcpy(line, pixels, size_t(width));
            break;
        }
        m_decodingPlane->lineVersions[size_t(m_currentLine)] = version;
        if (m_decodingFrame == m_firstFrame)
            markLineChanged(m_currentLine);
    }
    // Wrapping to the top lets a loader send the same frame again in a further pass. Lines without
    // a pixel buffer are counted too, so the position stays in step with the loader.
    if (++m_currentLine >= height)
        m_currentLine = 0;
}

void DecodedImage::deliverImage(unsigned char version, const QImage& image)
{
    if (!m_decodingFrame || m_failed)
        return;
    // An image of another size is dropped whole, because copyLine reads as many bytes as the
    // frame's width calls for.
    if (image.width() != m_decodingFrame->width || image.height() != m_decodingFrame->height)
        return;
    m_decodingPlane->setPixels(image);
    markFrameDelivered(version);
}

void DecodedImage::deliverDeferredFrame(
    int width, int height, FrameFormat format, unsigned char version, std::function<QImage()> draw)
{
    // No pixels to clear: the drawing replaces them whole.
    addFrame(width, height, format, false);
    // After a refusal m_decodingFrame may still be the previous frame; m_failed keeps the drawing
    // from landing there.
    if (!m_decodingFrame || m_failed)
        return;
    m_decodingPlane->deferPixels(std::move(draw));
    markFrameDelivered(version);
}

void DecodedImage::markFrameDelivered(unsigned char version)
{
    for (int line = 0; line < m_decodingFrame->height; ++line)
        m_decodingPlane->lineVersions[size_t(line)] = version;
    if (m_decodingFrame->height > 0) {
        m_changedTop = qMin(m_changedTop, 0);
        m_changedBottom = qMax(m_changedBottom, m_decodingFrame->height - 1);
    }
    if (!m_updatePending) {
        m_updatePending = true;
        ImageRegistry::updater()->enqueue(this);
    }
}

// Reads back a line of the frame being decoded; buffer needs room for its full width. Pixels come
// as stored, so an ArgbPremultiplied line returns premultiplied values, not the ones delivered.
// Without pixels the line reads as zeros.
void DecodedImage::copyLine(int line, unsigned char* buffer) const
{
    if (!m_decodingFrame || line < 0 || line >= m_decodingFrame->height)
        return;
    const QImage& image = m_decodingPlane->pixels();
    const size_t bytes = size_t(m_decodingFrame->width) * bytesPerPixel(m_decodingPlane->format);
    if (!bytes)
        return; // a frame without width has no line to copy, and maybe no buffer
    if (image.isNull())
        std::memset(buffer, 0, bytes);
    else
        std::memcpy(buffer, image.constScanLine(line), bytes);
}

void DecodedImage::markLineChanged(int line)
{
    m_changedTop = qMin(m_changedTop, line);
    m_changedBottom = qMax(m_changedBottom, line);
    if (!m_updatePending) {
        m_updatePending = true;
        ImageRegistry::updater()->enqueue(this);
    }
}

void DecodedImage::flushChanges()
{
    const QRect area(QPoint(0, m_changedTop), QPoint(m_width - 1, m_changedBottom));
    // The range is cleared before the owner is called, so lines marked during areaChanged start a
    // new batch instead of being lost.
    m_updatePending = false;
    m_changedTop = 2147483647;
    m_changedBottom = 0;
    m_owner->areaChanged(this, area);
}

void DecodedImage::notifyAllChanged()
{
    m_owner->areaChanged(this, QRect(QPoint(0, 0), QPoint(m_width - 1, m_height - 1)));
}

// Returns nullptr for a scaled size that nobody has acquired, and also for the natural size before
// the first frame exists.
DisplayFrame* DecodedImage::frameForSize(const QSize& size) const
{
    if (m_width < 1 || m_height < 1 || size == this->size())
        return m_firstFrame;
    auto it = m_scaledChains.find(size);
    return it == m_scaledChains.end() ? nullptr : it->second;
}

namespace {

// Scales a frame's extent by display over natural, rounding halves up: 50 over 200 for a frame of
// 30 gives 7.5 and so 8. A frame as large as the image takes the display extent without rounding.
// The result is at least 1, and the cap keeps the conversion to int in range.
int scaledExtent(int display, int natural, int frame)
{
    if (frame == natural)
        return display;
    const double scaled = std::floor(double(display) / double(natural) * double(frame) + 0.5);
    return qMax(1, int(qMin(scaled, 1e9)));
}

} // namespace

// A size already present just gains a reference. Otherwise each natural frame gets a scaled
// partner in the same order, which lets the cloned animation provider walk the new chain in step
// with its frame entries.
bool DecodedImage::acquireScaled(const QSize& size)
{
    if (m_width <= 0 || m_height <= 0 || size == this->size() || !m_firstFrame)
        return false;
    auto it = m_scaledChains.find(size);
    if (it != m_scaledChains.end()) {
        ++it->second->references;
        return true;
    }
    DisplayFrame* first = nullptr;
    DisplayFrame* last = nullptr;
    for (DisplayFrame* natural = m_firstFrame; natural; natural = natural->next) {
        const int w = scaledExtent(size.width(), m_width, natural->width);
        const int h = scaledExtent(size.height(), m_height, natural->height);
        auto* plane = new ScaledImagePlane(static_cast<RawImagePlane*>(natural->plane), w, h);
        auto* frame = new DisplayFrame(w, h, plane);
        if (last)
            last->next = frame;
        else
            first = frame;
        last = frame;
    }
    if (m_firstFrame->animProvider)
        first->animProvider = m_firstFrame->animProvider->cloneForFrames(first);
    // The first frame holds the count for the whole chain.
    first->references = 1;
    m_scaledChains.emplace(size, first);
    return true;
}

// Must be paired with an acquireScaled that returned true. The last release deletes the first
// frame, and with it the rest of the chain and its provider.
void DecodedImage::releaseScaled(const QSize& size)
{
    if (m_width <= 0 || m_height <= 0 || size == this->size())
        return;
    auto it = m_scaledChains.find(size);
    if (it == m_scaledChains.end())
        return;
    if (--it->second->references <= 0) {
        delete it->second;
        m_scaledChains.erase(it);
    }
}

// Expects no natural chain, since it overwrites m_firstFrame; resizeWritable deletes the old one
// first. A refused size or a failed allocation gives a 0 by 0 image that still has a frame and
// counts as complete.
void DecodedImage::createWritable(int width, int height)
{
    if (!ImageRegistry::isSizeAllowed(width, height)) {
        qCWarning(orvelLoggingCategory) << "Refusing a writable image of" << width << "x" << height;
        width = height = 0;
    }
    m_complete = true;
    m_width = width;
    m_height = height;
    FrameFormat format(ArgbPremultiplied);
    QImage image = ImagePlane::createImage(width, height, format);
    if (image.isNull() && width > 0 && height > 0) {
        qCWarning(orvelLoggingCategory) << "Out of memory for a writable image of" << width << "x" << height;
        m_width = m_height = width = height = 0;
    }
    auto* plane = new RawImagePlane(image, format);
    // No loader will deliver these lines, so they are marked as received here; version 0 would
    // mean there is nothing to draw.
    std::fill(plane->lineVersions.begin(), plane->lineVersions.end(), 1);
    m_firstFrame = m_lastFrame = new DisplayFrame(width, height, plane);
    m_totalPixels = ImageRegistry::framePixelCost(width, height);
    m_decodingFrame = nullptr;
    m_decodingPlane = nullptr;
}

// Handles the first frame of each chain, which is the whole chain for a writable image.
void DecodedImage::discardDisplayTiles()
{
    if (m_firstFrame)
        m_firstFrame->discardPixmaps();
    for (auto& chain : m_scaledChains)
        chain.second->discardPixmaps();
}

void DecodedImage::resizeWritable(int width, int height)
{
    discardDisplayTiles();
    deleteNaturalChain();
    createWritable(width, height);
    auto* raw = static_cast<RawImagePlane*>(m_firstFrame->plane);
    // Scaled chains keep their display sizes and references, so painters can go on using them.
    // Their planes are replaced because the old ones refer to the raw plane deleted above.
    for (auto& chain : m_scaledChains) {
        DisplayFrame* frame = chain.second;
        delete frame->plane;
        frame->plane = new ScaledImagePlane(raw, frame->width, frame->height);
    }
}

} // namespace orvelImLoad
