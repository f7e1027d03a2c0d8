#ifndef ORVEL_IMAGELOAD_DECODED_IMAGE_H
#define ORVEL_IMAGELOAD_DECODED_IMAGE_H

#include "imageload/frame_format.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>
#include <map>
#include <memory>

namespace orvelImLoad {

class DisplayFrame;
class ImageLoader;
class ImageOwner;
class RawImagePlane;

// Orders display sizes by width, then height.
struct SizeOrder {
    bool operator()(const QSize& a, const QSize& b) const
    {
        return a.width() != b.width() ? a.width() < b.width() : a.height() < b.height();
    }
};

// The image being decoded and shown. The owner pushes the received bytes in; the first bytes are
// buffered until a decoder recognises them, then the decoder is fed incrementally and stores
// its frames in tiled planes; the owner hears of the size, of changed areas (in batches) and of
// the end.
class DecodedImage {
public:
    explicit DecodedImage(ImageOwner* owner);
    // A writable image of the given size, complete from the start, owned by nobody in particular.
    DecodedImage(int width, int height);
    ~DecodedImage();

    // For the owner.
    bool receiveData(const unsigned char* data, int length);
    void receiveEnd();
    QSize size() const { return QSize(m_width, m_height); }
    bool isComplete() const { return m_complete; }
    bool isFailed() const { return m_failed; }
    bool hasAlpha() const;
    QImage* frameQImage();
    void setAnimationPolicy(int policy);
    int animationPolicy() const { return m_animationPolicy; }
    ImageOwner* owner() const { return m_owner; }

    // For loaders, from inside consume or endOfData.
    void reportSize(int width, int height);
    void beginFrame(int width, int height, FrameFormat format);
    void deliverLine(unsigned char version, const unsigned char* pixels);
    void deliverImage(unsigned char version, const QImage& image);
    // A new frame, delivered whole: draw makes its pixels when they are first asked for (an image
    // of the frame's size in the Qt format of its pixel format).
    void deliverDeferredFrame(
        int width, int height, FrameFormat format, unsigned char version, std::function<QImage()> draw);
    void copyLine(int line, unsigned char* buffer) const;

    // For the updater and the animation providers.
    void markLineChanged(int line);
    void flushChanges();
    void notifyAllChanged();
    bool isUpdatePending() const { return m_updatePending; }
    int changedTop() const { return m_changedTop; }
    int changedBottom() const { return m_changedBottom; }

    // Frames and scaled chains.
    DisplayFrame* firstFrame() const { return m_firstFrame; }
    DisplayFrame* decodingFrame() const { return m_decodingFrame; }
    DisplayFrame* frameForSize(const QSize& size) const;
    // Returns whether a reference was taken (there is nothing to take for the natural size).
    bool acquireScaled(const QSize& size);
    void releaseScaled(const QSize& size);
    int scaledChainCount() const { return int(m_scaledChains.size()); }
    int frameCount() const;

    // The writable (canvas) image.
    void createWritable(int width, int height);
    void discardDisplayTiles();
    void resizeWritable(int width, int height);

    // Painters hold this instead of a bare pointer: it reads nullptr once the image is gone, so a
    // painter that outlives its image (a failed load that replaced it) does nothing.
    std::shared_ptr<DecodedImage*> guard() const { return m_guard; }

    ImageLoader* loader() const { return m_loader; }
    const QByteArray& buffered() const { return m_buffer; }

    DecodedImage(const DecodedImage&) = delete;
    DecodedImage& operator=(const DecodedImage&) = delete;

private:
    int feed(const unsigned char* data, int length, int* taken);
    bool finishFeeding(int result);
    void failDecoding();
    void completeDecoding();
    void abortDecoding();
    void deleteNaturalChain();
    void addFrame(int width, int height, FrameFormat format, bool withPixels);
    void markFrameDelivered(unsigned char version);

    ImageOwner* m_owner;
    bool m_updatePending = false;
    int m_changedTop = 2147483647;
    int m_changedBottom = 0;
    QByteArray m_buffer;
    ImageLoader* m_loader = nullptr;
    DisplayFrame* m_decodingFrame = nullptr;
    RawImagePlane* m_decodingPlane = nullptr;
    int m_currentLine = 0;
    bool m_complete = false;
    bool m_failed = false;
    // A loader reported a refused size from inside consume or endOfData; it is released once
    // it has returned.
    bool m_aborted = false;
    int m_width = 0;
    int m_height = 0;
    DisplayFrame* m_firstFrame = nullptr;
    DisplayFrame* m_lastFrame = nullptr;
    qint64 m_totalPixels = 0;
    std::map<QSize, DisplayFrame*, SizeOrder> m_scaledChains;
    int m_animationPolicy = 2;
    std::shared_ptr<DecodedImage*> m_guard;
};

} // namespace orvelImLoad

#endif
