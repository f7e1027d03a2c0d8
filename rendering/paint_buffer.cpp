/*
 * Lends out reusable pixmaps and runs translucent layers through them: OffscreenPaintJob::begin
 * grabs a pixmap and swaps the caller's painter for one that draws on it, and end composites the
 * result and releases the pixmap. A grab prefers a free buffer, then a new one, then a one-shot
 * pixmap. A release names no buffer and simply takes the newest grab, so jobs must end in the
 * reverse order of their begins. Timers give memory back: a buffer shrinks itself once large
 * requests stop, and the sweeper trims the free list.
 */
#include "rendering/paint_buffer.h"

#include "settings/orvel_logging.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <memory>
#include <vector>

namespace orvel {

namespace {

// Created by the first grab, freed by cleanup. Stacks: the last element is the most recent.
std::vector<PaintBuffer*>* s_free = nullptr;
std::vector<PaintBuffer*>* s_inUse = nullptr;
std::vector<QPixmap*>* s_oneShot = nullptr;
BufferSweeper* s_sweeper = nullptr;

qint64 areaOf(int width, int height)
{
    // Widened before multiplying, so large sides cannot overflow int.
    return qint64(width) * qint64(height);
}

// What the buffers of the offscreen jobs under way hold, as their bounds give it.
qint64 s_liveJobBytes = 0;
qint64 s_liveBytesLimit = qint64(512) << 20;

// Counts 4 bytes per pixel of the bounds, not of the pixmap, which may be larger. begin() adds and
// end() subtracts this same figure, so the sum returns to zero.
qint64 bufferBytes(const QRect& bounds)
{
    return areaOf(bounds.width(), bounds.height()) * 4;
}

} // namespace

QPixmap* PaintBuffer::grab(int width, int height)
{
    // The sweeper doubles as the sign that the pool exists: both lists are created with it, and
    // cleanup() clears all three.
    if (!s_sweeper) {
        s_free = new std::vector<PaintBuffer*>;
        s_inUse = new std::vector<PaintBuffer*>;
        s_sweeper = new BufferSweeper;
        s_sweeper->start();
    } else {
        s_sweeper->noteGrab();
    }
    // An empty request takes no buffer, so nothing is left in the in-use list for it.
    if (width < 1 || height < 1)
        return nullptr;

    // A waiting buffer is always reused; a full pool must not turn every later grab into a
    // fresh allocation.
    PaintBuffer* buffer = nullptr;
    if (!s_free->empty()) {
        buffer = s_free->back();
        s_free->pop_back();
    } else if (int(s_inUse->size()) < poolLimit) {
        buffer = new PaintBuffer;
    }
    if (buffer) {
        s_inUse->push_back(buffer);
        return buffer->prepare(width, height);
    }

    // Reached only with no free buffer and poolLimit buffers in use, so one-shots are newer than
    // every pooled grab.
    if (!s_oneShot)
        s_oneShot = new std::vector<QPixmap*>;
    s_oneShot->push_back(new QPixmap(width, height));
    return s_oneShot->back();
}

void PaintBuffer::release()
{
    // One-shots go first because they are the newest grabs; a pooled buffer returns to the free
    // list only when none is left.
    if (s_oneShot && !s_oneShot->empty()) {
        delete s_oneShot->back();
        s_oneShot->pop_back();
        return;
    }
    if (!s_inUse || s_inUse->empty())
        return;
    PaintBuffer* buffer = s_inUse->back();
    s_inUse->pop_back();
    buffer->m_inUse = false;
    s_free->push_back(buffer);
}

// Buffers still in use are deleted too, so pixmaps handed out by grab() must not be touched
// afterwards.
void PaintBuffer::cleanup()
{
    if (s_free) {
        for (PaintBuffer* buffer : *s_free)
            delete buffer;
        delete s_free;
        s_free = nullptr;
    }
    if (s_inUse) {
        for (PaintBuffer* buffer : *s_inUse)
            delete buffer;
        delete s_inUse;
        s_inUse = nullptr;
    }
    if (s_oneShot) {
        for (QPixmap* pixmap : *s_oneShot)
            delete pixmap;
        delete s_oneShot;
        s_oneShot = nullptr;
    }
    if (s_sweeper) {
        // The tear-down may run from inside an event handler; the event loop deletes it later.
        s_sweeper->deleteLater();
        s_sweeper = nullptr;
    }
}

void PaintBuffer::releaseUnusable()
{
    if (s_oneShot && !s_oneShot->empty()) {
        release();
        return;
    }
    if (!s_inUse || s_inUse->empty())
        return;
    // Its size is what failed; keeping it would make every later grab of this buffer fail too.
    s_inUse->back()->m_pixmap = QPixmap();
    release();
}

int PaintBuffer::freeCount()
{
    return s_free ? int(s_free->size()) : 0;
}

int PaintBuffer::inUseCount()
{
    return s_inUse ? int(s_inUse->size()) : 0;
}

int PaintBuffer::oneShotCount()
{
    return s_oneShot ? int(s_oneShot->size()) : 0;
}

// Index 0 is the oldest grab; an index out of range, or a pool not yet created, gives null.
PaintBuffer* PaintBuffer::inUseBuffer(int index)
{
    return index >= 0 && index < inUseCount() ? (*s_inUse)[size_t(index)] : nullptr;
}

PaintBuffer* PaintBuffer::freeBuffer(int index)
{
    return index >= 0 && index < freeCount() ? (*s_free)[size_t(index)] : nullptr;
}

BufferSweeper* PaintBuffer::sweeper()
{
    return s_sweeper;
}

QPixmap* PaintBuffer::prepare(int width, int height)
{
    if (width < 1 || height < 1)
        return nullptr;
    m_inUse = true;

    // Each side grows separately and never shrinks here: a 300x50 buffer asked for 100x200 becomes
    // 300x200. The caller may thus get more than it asked for, with old content still in it.
    const int newWidth = std::max(m_pixmap.width(), width);
    const int newHeight = std::max(m_pixmap.height(), height);
    if (newWidth != m_pixmap.width() || newHeight != m_pixmap.height())
        m_pixmap = QPixmap(newWidth, newHeight);

    // The grown size decides whether the timer starts, but later requests are judged by their own
    // size. While the timer runs, a large request postpones shrinking and the biggest small one is
    // remembered as the size to shrink to.
    if (areaOf(newWidth, newHeight) > largeArea && !m_shrinkPending) {
        m_shrinkPending = true;
        m_shrinkTimer = startTimer(shrinkInterval, Qt::CoarseTimer);
    } else if (m_shrinkPending) {
        const qint64 area = areaOf(width, height);
        if (area > largeArea)
            m_largeSeen = true;
        else if (area > areaOf(m_recentWidth, m_recentHeight)) {
            m_recentWidth = width;
            m_recentHeight = height;
        }
    }
    return &m_pixmap;
}

void PaintBuffer::reset()
{
    m_pixmap = QPixmap();
    m_recentWidth = 0;
    m_recentHeight = 0;
    if (m_shrinkTimer)
        killTimer(m_shrinkTimer);
    m_shrinkTimer = 0;
    // With the timer gone the buffer must be able to start a new shrink period.
    m_shrinkPending = false;
}

void PaintBuffer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_shrinkTimer || !m_shrinkTimer) {
        QObject::timerEvent(event);
        return;
    }
    // The timer repeats, so returning just waits for the next tick; replacing the pixmap now would
    // pull it from under its painter.
    if (m_inUse)
        return;
    // A large request since the last tick buys the buffer one more interval.
    if (m_largeSeen) {
        m_largeSeen = false;
        return;
    }
    m_pixmap = m_recentWidth > 0 && m_recentHeight > 0 ? QPixmap(m_recentWidth, m_recentHeight) : QPixmap();
    m_recentWidth = 0;
    m_recentHeight = 0;
    m_shrinkPending = false;
    killTimer(m_shrinkTimer);
    m_shrinkTimer = 0;
}

void BufferSweeper::start()
{
    m_sweepTimer = startTimer(sweepInterval, Qt::CoarseTimer);
}

void BufferSweeper::noteGrab()
{
    // Only sets a flag instead of restarting the timer, so a sweep can come almost two intervals
    // after the last grab.
    if (m_sweepTimer)
        m_grabbedSinceSweep = true;
    else
        start();
}

void BufferSweeper::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_sweepTimer || !m_sweepTimer) {
        QObject::timerEvent(event);
        return;
    }
    if (m_grabbedSinceSweep) {
        m_grabbedSinceSweep = false;
        return;
    }
    if (!s_free)
        return;
    // Keeps the oldest free buffer; it loses its pixmap below unless a large request was seen
    // during its shrink period.
    while (s_free->size() >= 2) {
        delete s_free->back();
        s_free->pop_back();
    }
    if (s_free->size() == 1) {
        PaintBuffer* last = s_free->front();
        if (!last->isInUse() && !last->hasLargeSeen())
            last->reset();
    }
}

OffscreenPaintJob::~OffscreenPaintJob()
{
    delete m_painter;
}

OffscreenPaintJob* OffscreenPaintJob::begin(QPainter*& painter, const QRegion& region)
{
    if (region.isEmpty() || !painter)
        return nullptr;
    const QRect bounds = region.boundingRect();
    const qint64 bytes = bufferBytes(bounds);
    // Checked before the grab, so a refusal has nothing to undo. At the default limit, layers of
    // 1920x1080 take 8294400 bytes each: 64 fit and the 65th is refused.
    if (s_liveJobBytes + bytes > s_liveBytesLimit) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            qCWarning(orvelLoggingCategory,
                "translucent layers nested too deep for their buffers (more than %lld MB at once); "
                "the deeper ones are faded one by one",
                s_liveBytesLimit >> 20);
        }
        return nullptr;
    }
    QPixmap* pixmap = PaintBuffer::grab(bounds.width(), bounds.height());
    if (!pixmap)
        return nullptr;
    auto own = std::make_unique<QPainter>();
    // A reused buffer still holds the previous layer's pixels.
    pixmap->fill(Qt::transparent);
    if (pixmap->isNull() || !own->begin(pixmap)) {
        // The pixmap could not be allocated: give the slot back, or the pool shrinks for good.
        PaintBuffer::releaseUnusable();
        return nullptr;
    }

    auto* job = new OffscreenPaintJob;
    s_liveJobBytes += bytes;
    job->m_bounds = bounds;
    job->m_region = region;
    job->m_pixmap = pixmap;
    job->m_target = painter;
    const QTransform world = painter->worldTransform();
    // Moves the top left of the bounds to the buffer's origin. With a world translation of 100 and
    // bounds starting at 20 the offset is 120, so x = 20 lands on 100 + 20 - 120 = 0.
    job->m_offsetX = int(world.dx()) + bounds.left();
    job->m_offsetY = int(world.dy()) + bounds.top();

    job->m_painter = own.release();
    QPainter* painterOnBuffer = job->m_painter;
    painterOnBuffer->setWorldTransform(world);
    painterOnBuffer->translate(-job->m_offsetX, -job->m_offsetY);
    painterOnBuffer->setClipRegion(region, Qt::ReplaceClip);
    painterOnBuffer->setCompositionMode(painter->compositionMode());
    painterOnBuffer->setFont(painter->font());
    painterOnBuffer->setBrush(painter->brush());
    painterOnBuffer->setPen(painter->pen());
    painterOnBuffer->setBackground(painter->background());
    painterOnBuffer->setRenderHints(painter->renderHints());
    painter = painterOnBuffer;
    return job;
}

qint64 OffscreenPaintJob::liveBytesLimit()
{
    return s_liveBytesLimit;
}

void OffscreenPaintJob::setLiveBytesLimit(qint64 bytes)
{
    s_liveBytesLimit = bytes;
}

void OffscreenPaintJob::end(QPainter*& painter, OffscreenPaintJob* job, float opacity)
{
    if (!job)
        return;
    QPainter* target = job->m_target;
    const QPaintEngine* engine = target->paintEngine();
    const bool constantOpacity = engine && engine->hasFeature(QPaintEngine::ConstantOpacity);
    // Without constant opacity in the target's engine, the fade is multiplied into the buffer's
    // own alpha: DestinationIn keeps the pixels and scales them by the fill's alpha, 128 of 255
    // for an opacity of 0.5. Transform and clip are dropped first so that the fill covers the
    // whole bounds.
    const bool scaleAlpha = opacity <= 0.99f && !constantOpacity;
    if (scaleAlpha) {
        QPainter* own = job->m_painter;
        own->resetTransform();
        own->setClipping(false);
        own->setCompositionMode(QPainter::CompositionMode_DestinationIn);
        own->fillRect(
            QRect(QPoint(0, 0), job->m_bounds.size()), QColor(0, 0, 0, qBound(0, qRound(opacity * 255), 255)));
    }
    // Painting on the pixmap must finish before it is drawn from and released.
    job->m_painter->end();

    const QTransform world = target->worldTransform();
    target->save();
    target->resetTransform();
    // The region is in the layer's coordinates, so it is shifted by the world translation and set
    // while the transform is reset.
    target->setClipRegion(job->m_region.translated(int(world.dx()), int(world.dy())));
    target->setWorldTransform(world);
    // The opacity lives inside the save, so what the caller paints after the layer is not faded.
    // Times the painter's own, which a translucent layer around this one may have set.
    target->setOpacity(target->opacity() * (scaleAlpha ? 1.0 : qreal(opacity)));
    // The source rectangle is needed because the pooled pixmap can be larger than the bounds.
    target->drawPixmap(job->m_bounds.topLeft(), *job->m_pixmap, QRect(QPoint(0, 0), job->m_bounds.size()));
    target->restore();

    painter = target;
    PaintBuffer::release();
    // Reads the bounds from the job, so it has to come before the delete.
    s_liveJobBytes -= bufferBytes(job->m_bounds);
    delete job;
}

} // namespace orvel
