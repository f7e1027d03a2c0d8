#ifndef ORVEL_IMAGELOAD_GIF_ANIM_PROVIDER_H
#define ORVEL_IMAGELOAD_GIF_ANIM_PROVIDER_H

#include "imageload/anim_provider.h"
#include "imageload/gif_loader.h"

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QVector>

namespace orvelImLoad {

// Plays a GIF animation: frames are composed on a pixmap of the logical screen's size following
// their disposal methods, and switched when the animation timer says a delay has run out and
// the image is painted again.
class GIFAnimProvider : public AnimProvider {
public:
    GIFAnimProvider(
        DisplayFrame* firstFrame, DecodedImage* image, const QVector<GifFrameEntry>& frames, const QColor& background);
    ~GIFAnimProvider() override;

    AnimProvider* cloneForFrames(DisplayFrame* firstFrame) override;
    void paint(int dx, int dy, QPainter* painter, int sx, int sy, int sw, int sh) override;

    void advanceFrame();

    int currentIndex() const { return m_currentIndex; }
    const QVector<GifFrameEntry>& frames() const { return m_frames; }
    QColor background() const { return m_background; }
    // The composition as it stands (null before the first paint).
    const QPixmap& composition() const { return m_composition; }
    QSize compositionSize() const { return m_compositionSize; }

private:
    GIFAnimProvider(DisplayFrame* firstFrame, DecodedImage* image, const QVector<GifFrameEntry>& frames,
        const QColor& background, const QSize& compositionSize);

    void ensureComposition();
    void disposeCurrentFrame();
    void paintComposition(int dx, int dy, QPainter* painter, const QRect& source);
    void paintCurrentFrame(int dx, int dy, QPainter* painter, const QRect& source);

    QVector<GifFrameEntry> m_frames;
    int m_currentIndex = 0;
    QPixmap m_composition;
    QSize m_compositionSize;
    QColor m_background;
    bool m_firstPaintPending = true;
    bool m_areaRestored = false;
};

} // namespace orvelImLoad

#endif
