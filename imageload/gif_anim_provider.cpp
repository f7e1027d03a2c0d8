/*
 * Plays an animation by keeping a composition pixmap of the finished frames and painting the
 * current frame over it. Frame changes happen inside paint: when one is due, the current frame is
 * disposed into the composition, index and frame pointer move on together, and the next delay is
 * scheduled. A clone for a scaled chain repeats this with scaled geometry and a composition of its
 * own.
 */
#include "imageload/gif_anim_provider.h"

#include "imageload/anim_timer.h"
#include "imageload/decoded_image.h"
#include "imageload/display_frame.h"
#include "imageload/image_registry.h"

#include <QPainter>
#include <QRegion>

#include <cmath>

namespace orvelImLoad {

GIFAnimProvider::GIFAnimProvider(
    DisplayFrame* firstFrame, DecodedImage* image, const QVector<GifFrameEntry>& frames, const QColor& background)
    : GIFAnimProvider(firstFrame, image, frames, background, image->size())
{
}

GIFAnimProvider::GIFAnimProvider(DisplayFrame* firstFrame, DecodedImage* image, const QVector<GifFrameEntry>& frames,
    const QColor& background, const QSize& compositionSize)
    : AnimProvider(firstFrame, image)
    , m_frames(frames)
    , m_compositionSize(compositionSize)
    , m_background(background)
{
}

GIFAnimProvider::~GIFAnimProvider() = default;

// The composition is made on first paint: decoding may run before any paint device exists.
void GIFAnimProvider::ensureComposition()
{
    // An empty composition size leaves the pixmap null, which is why callers test it again
    // afterwards.
    if (!m_composition.isNull() || m_compositionSize.isEmpty())
        return;
    m_composition = QPixmap(m_compositionSize);
    m_composition.fill(m_background);
}

void GIFAnimProvider::advanceFrame()
{
    // Wraps to the first frame just as paint wraps m_currentIndex; the two stay in step only while
    // the chain has one frame for each entry.
    m_currentFrame = m_currentFrame->next ? m_currentFrame->next : m_firstFrame;
}

// Builds a provider for the scaled chain from copied entries; the playback position is not handed
// over. Returns nullptr if either first frame has no area, which also avoids a division by zero.
AnimProvider* GIFAnimProvider::cloneForFrames(DisplayFrame* scaledFirst)
{
    if (!m_firstFrame || m_firstFrame->width == 0 || m_firstFrame->height == 0 || scaledFirst->width == 0
        || scaledFirst->height == 0)
        return nullptr;
    // Every scaled frame was scaled by display size over natural size; the first pair gives the ratio.
    const double rx = double(scaledFirst->width) / m_firstFrame->width;
    const double ry = double(scaledFirst->height) / m_firstFrame->height;
    QVector<GifFrameEntry> frames = m_frames;
    DisplayFrame* scaled = scaledFirst;
    for (GifFrameEntry& entry : frames) {
        const QRect natural = entry.geometry;
        // The scaled frame's own size is preferred, so the geometry matches the tiles that are
        // painted. Entries beyond the end of the chain fall back to rounding.
        const int w = scaled ? scaled->width : qMax(1, int(std::lround(natural.width() * rx)));
        const int h = scaled ? scaled->height : qMax(1, int(std::lround(natural.height() * ry)));
        // Offsets round to the nearest pixel: at a ratio of 0.5 an x of 25 gives 12.5 and so 13.
        entry.geometry = QRect(int(std::lround(natural.x() * rx)), int(std::lround(natural.y() * ry)), w, h);
        if (scaled)
            scaled = scaled->next;
    }
    const QSize natural = m_image->size();
    const QSize composition(
        qMax(1, int(std::lround(natural.width() * rx))), qMax(1, int(std::lround(natural.height() * ry))));
    return new GIFAnimProvider(scaledFirst, m_image, frames, m_background, composition);
}

// Must run before the index and frame pointer advance, because it works on the frame that is about
// to leave the screen.
void GIFAnimProvider::disposeCurrentFrame()
{
    m_areaRestored = false;
    ensureComposition();
    if (m_composition.isNull())
        return;
    // After the last frame the composition is wiped whatever its disposal says, so the next round
    // starts on plain background.
    if (m_currentIndex == m_frames.size() - 1) {
        m_composition.fill(m_background);
        return;
    }
    const GifFrameEntry& entry = m_frames[m_currentIndex];
    // The method sits above the two lowest bits: a stored 9 gives 9 >> 2 = 2, which restores the
    // background.
    switch (entry.disposal >> 2) {
    case 0:
    case 1: {
        QPainter painter(&m_composition);
        m_currentFrame->paintTiles(entry.geometry.x(), entry.geometry.y(), &painter, 0, 0, -1, -1);
        break;
    }
    case 2: {
        m_areaRestored = true;
        QPainter painter(&m_composition);
        // Source mode replaces the pixels; with the default blending a transparent background
        // would leave the old frame visible.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(entry.geometry, m_background);
        break;
    }
    default:
        // Restore to previous: the frame never reaches the composition.
        break;
    }
}

// Needs a positive width and height; the -1 that paintTiles accepts draws nothing here.
void GIFAnimProvider::paint(int dx, int dy, QPainter* painter, int sx, int sy, int sw, int sh)
{
    if (sw <= 0 || sh <= 0 || m_frames.isEmpty())
        return;
    bool switched = false;
    if (m_frameSwitchDue) {
        disposeCurrentFrame();
        if (++m_currentIndex >= m_frames.size()) {
            m_currentIndex = 0;
            // One full round has been shown, so the policy drops to Disabled as the index returns
            // to the first frame.
            if (m_policy == LoopOnce)
                m_policy = Disabled;
        }
        advanceFrame();
        switched = true;
    }
    // Ordinary repaints skip this, so the delay is scheduled once for each frame shown and not
    // again with every paint.
    if (switched || m_firstPaintPending) {
        m_frameSwitchDue = false;
        m_firstPaintPending = false;
        ImageRegistry::animTimer()->schedule(this, m_frames[m_currentIndex].delay);
    }
    const QRect source(sx, sy, sw, sh);
    // The composition goes first, as the current frame is not part of it until it is disposed.
    paintComposition(dx, dy, painter, source);
    paintCurrentFrame(dx, dy, painter, source);
}

void GIFAnimProvider::paintComposition(int dx, int dy, QPainter* painter, const QRect& source)
{
    ensureComposition();
    if (m_composition.isNull())
        return;
    if (m_areaRestored) {
        const QRegion rest = QRegion(source).subtracted(QRegion(m_frames[m_currentIndex].geometry));
        // Each remaining piece keeps its offset within the request: a piece at x 30 of a source
        // starting at 10 is drawn at dx + 20.
        for (const QRect& r : rest)
            painter->drawPixmap(QPoint(dx + r.x() - source.x(), dy + r.y() - source.y()), m_composition, r);
        return;
    }
    painter->drawPixmap(QPoint(dx, dy), m_composition, source);
}

void GIFAnimProvider::paintCurrentFrame(int dx, int dy, QPainter* painter, const QRect& source)
{
    const QRect geometry = m_frames[m_currentIndex].geometry;
    const QRect part = source.intersected(geometry);
    if (part.isEmpty())
        return;
    // Converts the overlap to both coordinate systems. With a source at 30, 40 and a frame at 20,
    // 30, an overlap starting at 30, 40 is drawn at dx, dy from the frame's own 10, 10.
    m_currentFrame->paintTiles(dx + part.x() - source.x(), dy + part.y() - source.y(), painter, part.x() - geometry.x(),
        part.y() - geometry.y(), part.width(), part.height());
}

} // namespace orvelImLoad
