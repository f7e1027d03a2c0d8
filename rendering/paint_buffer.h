#ifndef ORVEL_RENDERING_PAINT_BUFFER_H
#define ORVEL_RENDERING_PAINT_BUFFER_H

#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QSize>

class QPainter;

namespace orvel {

// A reusable off-screen pixmap for translucent layers. The pool is process-wide and GUI-thread
// only; grabs and releases nest like the layers that make them.
class PaintBuffer : public QObject {
public:
    // The pool never holds more than this many buffers; deeper nesting gets one-shot pixmaps.
    static constexpr int poolLimit = 10;
    // Requests above this many pixels make a buffer shrink again once they stop coming.
    static constexpr qint64 largeArea = 40000;
    static constexpr int shrinkInterval = 2000;

    // A pixmap of at least the size, or null for an empty size. The pixmap itself may be null
    // when it could not be allocated; the grab still has to be released then.
    static QPixmap* grab(int width, int height);
    // Gives back the most recent grab.
    static void release();
    // Gives back the most recent grab after its pixmap turned out unusable, dropping that pixmap.
    static void releaseUnusable();
    // Frees the whole pool; the registry calls it once at shut-down. A later grab starts afresh.
    static void cleanup();

    // Views of the pool for tests and diagnostics.
    static int freeCount();
    static int inUseCount();
    static int oneShotCount();
    static PaintBuffer* inUseBuffer(int index);
    static PaintBuffer* freeBuffer(int index);
    static class BufferSweeper* sweeper();

    QPixmap* prepare(int width, int height);
    // Drops the pixmap and the shrink state of an idle buffer.
    void reset();

    const QPixmap& pixmap() const { return m_pixmap; }
    bool isInUse() const { return m_inUse; }
    bool isShrinkPending() const { return m_shrinkPending; }
    bool hasLargeSeen() const { return m_largeSeen; }
    int shrinkTimerId() const { return m_shrinkTimer; }
    QSize recentSize() const { return QSize(m_recentWidth, m_recentHeight); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QPixmap m_pixmap;
    bool m_shrinkPending = false;
    bool m_inUse = false;
    bool m_largeSeen = false;
    int m_shrinkTimer = 0;
    int m_recentWidth = 0;
    int m_recentHeight = 0;
};

// Trims the idle pool every sweep interval that passed without a grab.
class BufferSweeper : public QObject {
public:
    static constexpr int sweepInterval = 10000;

    void start();
    void noteGrab();
    int sweepTimerId() const { return m_sweepTimer; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int m_sweepTimer = 0;
    bool m_grabbedSinceSweep = false;
};

// Redirects painting into a pool buffer and composites it back with an opacity.
class OffscreenPaintJob {
public:
    // Null for an empty region or when no pixmap could be had; the caller then paints directly.
    // On success `painter` points at the job's own painter until end().
    // Also null once the buffers of the jobs under way would pass the live limit (512 MB unless
    // set): translucent layers nested hundreds deep would each hold a buffer of the whole page.
    static OffscreenPaintJob* begin(QPainter*& painter, const QRegion& region);
    static qint64 liveBytesLimit();
    static void setLiveBytesLimit(qint64 bytes);
    // Draws the buffer onto the painter begin() was given, points `painter` back at it and
    // deletes the job.
    static void end(QPainter*& painter, OffscreenPaintJob* job, float opacity);

private:
    OffscreenPaintJob() = default;
    ~OffscreenPaintJob();

    QRect m_bounds;
    QRegion m_region;
    int m_offsetX = 0;
    int m_offsetY = 0;
    QPainter* m_painter = nullptr;
    QPixmap* m_pixmap = nullptr;
    QPainter* m_target = nullptr;
};

} // namespace orvel

#endif
