/*
 * Checks the pool of pixmaps behind translucent layers and the paint jobs that draw through it.
 * Grabs and releases work as a stack: a grab gets one of at most ten pooled buffers or, beyond
 * those, a one-shot pixmap, and a release undoes the latest grab. A job takes a buffer, points the
 * caller's painter pointer at a painter on it, and at its end blends the buffer into the original
 * target and puts the pointer back. The pool is static and would carry over from test to test, so
 * it is torn down after each one.
 */
#include "rendering/paint_buffer.h"

#include <QPainter>
#include <QScopeGuard>
#include <QTimerEvent>
#include <QtTest>

using orvel::OffscreenPaintJob;
using orvel::PaintBuffer;

// The pool's timers are driven by hand: each test delivers the timer events itself instead of
// waiting out the 2 s and 10 s periods.
class PaintBufferTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void elevenNestedGrabs();
    void freeBuffersAreReusedWhenThePoolIsFull();
    void shrinksAfterThePeriod_data();
    void shrinksAfterThePeriod();
    void bufferInUseIsNotShrunk();
    void sweeperTrimsAfterAQuietPeriod();
    void emptyRequestsTakeNothing();
    void nullPixmapGivesTheSlotBack();
    void compositesWithOpacity_data();
    void compositesWithOpacity();
    void liveBuffersBounded();
    void tearDownStartsAfresh();

private:
    // sendEvent runs the handler before it returns, so the effect can be checked on the next line.
    // Callers read the timer id afresh for each tick, because a handler may have stopped or
    // restarted its timer.
    static void tick(QObject* object, int timerId)
    {
        QTimerEvent event(timerId);
        QCoreApplication::sendEvent(object, &event);
    }
    // A failed QVERIFY marks the test as failed but returns only from this helper, so release() is
    // not called for a grab that took nothing.
    static void grabAndRelease(int width, int height)
    {
        QVERIFY(PaintBuffer::grab(width, height));
        PaintBuffer::release();
    }
};

// Qt Test runs the slot of this name after each test function and each data row, also after a
// failed one, so buffers still grabbed at that point do not reach the next test.
void PaintBufferTest::cleanup()
{
    PaintBuffer::cleanup();
    // Deferred deletions normally wait for the event loop. Sending them here destroys the objects
    // at once, before the next test builds a new pool.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!PaintBuffer::sweeper());
}

// Ten translucent layers deep use the pool; the eleventh gets a pixmap of its own that its
// release deletes.
void PaintBufferTest::elevenNestedGrabs()
{
    QList<QPixmap*> grabbed;
    // The widths run from 20 to 30, so the size 30 × 10 identifies the eleventh pixmap.
    for (int i = 0; i < 11; ++i)
        grabbed << PaintBuffer::grab(20 + i, 10);
    QCOMPARE(PaintBuffer::inUseCount(), 10);
    QCOMPARE(PaintBuffer::oneShotCount(), 1);
    QCOMPARE(grabbed.last()->size(), QSize(30, 10));
    for (int i = 0; i < 10; ++i)
        QCOMPARE(PaintBuffer::inUseBuffer(i)->isInUse(), true);

    // The one-shot was grabbed last and therefore goes first, which is why the pooled count stays
    // at 10.
    PaintBuffer::release();
    QCOMPARE(PaintBuffer::oneShotCount(), 0);
    QCOMPARE(PaintBuffer::inUseCount(), 10);
    // Releases unwind in reverse grab order.
    PaintBuffer* last = PaintBuffer::inUseBuffer(9);
    PaintBuffer::release();
    QCOMPARE(PaintBuffer::freeBuffer(0), last);
    QVERIFY(!last->isInUse());
    for (int i = 0; i < 9; ++i)
        PaintBuffer::release();
    QCOMPARE(PaintBuffer::inUseCount(), 0);
    QCOMPARE(PaintBuffer::freeCount(), 10);
}

void PaintBufferTest::freeBuffersAreReusedWhenThePoolIsFull()
{
    // The set holds addresses. They stay comparable across releases because a grab returns the
    // address of the pixmap inside its buffer, as the check on holder below confirms.
    QSet<QPixmap*> pool;
    for (int i = 0; i < 10; ++i)
        pool << PaintBuffer::grab(10, 10);
    for (int i = 0; i < 10; ++i)
        PaintBuffer::release();
    QCOMPARE(PaintBuffer::freeCount(), 10);

    // Ten buffers exist: every new grab must take a waiting one instead of allocating.
    for (int round = 0; round < 3; ++round) {
        QPixmap* pixmap = PaintBuffer::grab(10, 10);
        QVERIFY(pool.contains(pixmap));
        QCOMPARE(PaintBuffer::oneShotCount(), 0);
        PaintBuffer::release();
    }
    QPixmap* first = PaintBuffer::grab(10, 10);
    PaintBuffer* holder = PaintBuffer::inUseBuffer(0);
    QPixmap* second = PaintBuffer::grab(10, 10);
    // Nested grabs must not share a pixmap, or the inner layer would paint over the outer one.
    QVERIFY(first != second);
    QCOMPARE(PaintBuffer::inUseCount(), 2);
    QCOMPARE(PaintBuffer::freeCount(), 8);
    QCOMPARE(&holder->pixmap(), first);
    PaintBuffer::release();
    PaintBuffer::release();
}

void PaintBufferTest::shrinksAfterThePeriod_data()
{
    QTest::addColumn<QList<QSize>>("requests");
    QTest::addColumn<QList<QSize>>("afterEachTick");
    // 40 × 60 has fewer pixels than 50 × 50, and the expected size stays 50 × 50 instead of
    // growing to 50 × 60.
    QTest::newRow("small requests only") << QList<QSize> {{300, 200}, {50, 50}, {40, 60}} << QList<QSize> {{50, 50}};
    // The pixmap grows in each dimension separately, to 400 × 200. The second large request
    // extends the wait, so the first tick changes nothing and only the next one shrinks to the
    // small request.
    QTest::newRow("another large one waits a period")
        << QList<QSize> {{300, 200}, {400, 120}, {50, 50}} << QList<QSize> {{400, 200}, {50, 50}};
    // An invalid QSize stands for a dropped pixmap, whose size is compared as 0 × 0 below.
    QTest::newRow("nothing small drops the pixmap") << QList<QSize> {{300, 200}} << QList<QSize> {QSize()};
    QTest::newRow("small growth never arms the timer") << QList<QSize> {{100, 100}, {150, 150}} << QList<QSize> {};
}

void PaintBufferTest::shrinksAfterThePeriod()
{
    QFETCH(QList<QSize>, requests);
    QFETCH(QList<QSize>, afterEachTick);
    for (const QSize& size : requests)
        grabAndRelease(size.width(), size.height());
    PaintBuffer* buffer = PaintBuffer::freeBuffer(0);
    QVERIFY(buffer);
    QCOMPARE(PaintBuffer::freeCount(), 1);
    // An empty list means that no period was started, so there is no timer to tick and only the
    // grown size is left to check.
    if (afterEachTick.isEmpty()) {
        QVERIFY(!buffer->isShrinkPending());
        QCOMPARE(buffer->pixmap().size(), QSize(150, 150));
        return;
    }
    QVERIFY(buffer->isShrinkPending());
    for (const QSize& expected : afterEachTick) {
        tick(buffer, buffer->shrinkTimerId());
        QCOMPARE(buffer->pixmap().size(), expected.isValid() ? expected : QSize(0, 0));
    }
    QVERIFY(!buffer->isShrinkPending());
    QCOMPARE(buffer->shrinkTimerId(), 0);
    // The record of small requests starts again from nothing, so that sizes from this period do
    // not influence the next shrink.
    QCOMPARE(buffer->recentSize(), QSize(0, 0));
    // A later large request arms a new period.
    grabAndRelease(300, 200);
    QVERIFY(buffer->isShrinkPending());
}

void PaintBufferTest::bufferInUseIsNotShrunk()
{
    QVERIFY(PaintBuffer::grab(300, 200));
    PaintBuffer* buffer = PaintBuffer::inUseBuffer(0);
    // A layer may be painting on this pixmap, so the tick must leave it alone and keep the shrink
    // pending. The tick after the release carries it out, and as no small request was recorded,
    // the pixmap is dropped altogether.
    tick(buffer, buffer->shrinkTimerId());
    QCOMPARE(buffer->pixmap().size(), QSize(300, 200));
    QVERIFY(buffer->isShrinkPending());
    PaintBuffer::release();
    tick(buffer, buffer->shrinkTimerId());
    QCOMPARE(buffer->pixmap().size(), QSize(0, 0));
}

void PaintBufferTest::sweeperTrimsAfterAQuietPeriod()
{
    for (int i = 0; i < 3; ++i)
        QVERIFY(PaintBuffer::grab(20, 20));
    for (int i = 0; i < 3; ++i)
        PaintBuffer::release();
    orvel::BufferSweeper* sweeper = PaintBuffer::sweeper();
    QVERIFY(sweeper && sweeper->sweepTimerId());

    // The grabs above fell into this period: it is not quiet.
    tick(sweeper, sweeper->sweepTimerId());
    QCOMPARE(PaintBuffer::freeCount(), 3);

    // Nothing was grabbed since the previous tick, so this period counts as quiet: the pool goes
    // from three buffers to one, and that one gives up its pixmap. The timer runs on for later
    // periods.
    tick(sweeper, sweeper->sweepTimerId());
    QCOMPARE(PaintBuffer::freeCount(), 1);
    QVERIFY(PaintBuffer::freeBuffer(0)->pixmap().isNull());
    QVERIFY(sweeper->sweepTimerId());

    // A buffer in use is never trimmed.
    QVERIFY(PaintBuffer::grab(20, 20));
    // The first tick closes the period that contains the grab; the second ends a quiet one, so
    // there only the use of the buffer protects it.
    tick(sweeper, sweeper->sweepTimerId());
    tick(sweeper, sweeper->sweepTimerId());
    QCOMPARE(PaintBuffer::inUseCount(), 1);
    QCOMPARE(PaintBuffer::inUseBuffer(0)->pixmap().size(), QSize(20, 20));
    PaintBuffer::release();
}

void PaintBufferTest::emptyRequestsTakeNothing()
{
    // A null result took no buffer, so no release() follows it; one would undo the grab of an
    // enclosing layer instead.
    QVERIFY(!PaintBuffer::grab(0, 10));
    QVERIFY(!PaintBuffer::grab(10, -1));
    QCOMPARE(PaintBuffer::inUseCount(), 0);
    QCOMPARE(PaintBuffer::oneShotCount(), 0);

    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QPainter* current = &painter;
    // A refused job leaves the painter pointer as it was, so the caller can go on with its own
    // painter and has no job to end.
    QVERIFY(!OffscreenPaintJob::begin(current, QRegion()));
    QCOMPARE(current, &painter);
    QCOMPARE(PaintBuffer::inUseCount() + PaintBuffer::freeCount(), 0);
}

// A pixmap too large to allocate comes back null; the job is not made and the pool keeps its slot.
void PaintBufferTest::nullPixmapGivesTheSlotBack()
{
    // Must be set up before the call that warns. Qt Test also fails the test if the message never
    // comes, so this shows that painting on the null pixmap was attempted.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin: Paint device returned engine == 0, type: 2");
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QPainter* current = &painter;
    // Wider than an image row can address: refused without allocating anything.
    QVERIFY(!OffscreenPaintJob::begin(current, QRegion(0, 0, 70000000, 1)));
    QCOMPARE(current, &painter);
    QCOMPARE(PaintBuffer::inUseCount(), 0);
    QCOMPARE(PaintBuffer::freeCount(), 1);
    QVERIFY(PaintBuffer::freeBuffer(0)->pixmap().isNull());

    // The failed size is not kept; ten more grabs still all come from the pool.
    QCOMPARE(PaintBuffer::grab(10, 10)->size(), QSize(10, 10));
    PaintBuffer::release();
    for (int i = 0; i < 10; ++i)
        QVERIFY(PaintBuffer::grab(10, 10));
    // If the failed job had lost its slot, only nine would be left and the tenth grab would count
    // as a one-shot.
    QCOMPARE(PaintBuffer::oneShotCount(), 0);
    for (int i = 0; i < 10; ++i)
        PaintBuffer::release();
}

void PaintBufferTest::compositesWithOpacity_data()
{
    QTest::addColumn<float>("opacity");
    QTest::addColumn<int>("green");
    // Red over white leaves 255 × (1 − opacity) of green: about 1.3 for 0.995 and 127.5 for 0.5.
    // The comparison allows 2 either way for rounding.
    QTest::newRow("1.0") << 1.0f << 0;
    QTest::newRow("0.995") << 0.995f << 1;
    QTest::newRow("0.5") << 0.5f << 128;
}

void PaintBufferTest::compositesWithOpacity()
{
    QFETCH(float, opacity);
    QFETCH(int, green);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The shift tells the caller's coordinates from those of the image: the region from 20 to 49
    // lands on image pixels 30 to 59, so 45 lies inside while 29 and 60 are the nearest pixels
    // outside.
    painter.translate(10, 10);
    QPainter* current = &painter;

    OffscreenPaintJob* job = OffscreenPaintJob::begin(current, QRegion(20, 20, 30, 30));
    QVERIFY(job);
    QVERIFY(current != &painter);
    QCOMPARE(PaintBuffer::inUseCount(), 1);
    QCOMPARE(PaintBuffer::inUseBuffer(0)->pixmap().size(), QSize(30, 30));
    // Everything painted lands in the buffer, cut to the region, in the caller's coordinates.
    current->fillRect(0, 0, 100, 100, Qt::red);
    // The image is still white here, since the red reaches it only when the job ends.
    QCOMPARE(image.pixel(45, 45), qRgb(255, 255, 255));
    OffscreenPaintJob::end(current, job, opacity);

    QCOMPARE(current, &painter);
    QCOMPARE(PaintBuffer::inUseCount(), 0);
    QCOMPARE(painter.opacity(), 1.0);
    painter.end();
    const QColor inside = image.pixelColor(45, 45);
    QCOMPARE(inside.red(), 255);
    QVERIFY2(qAbs(inside.green() - green) <= 2, qPrintable(QString::number(inside.green())));
    QCOMPARE(image.pixel(29, 29), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(60, 60), qRgb(255, 255, 255));
    QCOMPARE(image.pixelColor(30, 30).red(), 255);
}

// The jobs under way share a budget: a nested job that would pass it is refused, with one
// message, and what a finished job held is free again.
void PaintBufferTest::liveBuffersBounded()
{
    const qint64 limit = OffscreenPaintJob::liveBytesLimit();
    // The limit is shared by all jobs, and a failed check returns early, so a scope guard puts the
    // old value back on every way out.
    const auto restore = qScopeGuard([limit] { OffscreenPaintJob::setLiveBytesLimit(limit); });
    // At four bytes a pixel this is room for exactly two 10 × 10 buffers, 800 bytes, so even the 4
    // bytes of the 1 × 1 job below go past it.
    OffscreenPaintJob::setLiveBytesLimit(2 * 10 * 10 * 4);
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QPainter* current = &painter;
    OffscreenPaintJob* outer = OffscreenPaintJob::begin(current, QRegion(0, 0, 10, 10));
    OffscreenPaintJob* inner = OffscreenPaintJob::begin(current, QRegion(0, 0, 10, 10));
    QVERIFY(outer && inner);
    QPainter* innermost = current;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("translucent layers nested too deep"));
    QVERIFY(!OffscreenPaintJob::begin(current, QRegion(0, 0, 1, 1)));
    QCOMPARE(current, innermost);
    // Jobs end in the reverse order of their begin, as each end puts back the painter that was
    // current when the job began.
    OffscreenPaintJob::end(current, inner, 0.5f);
    OffscreenPaintJob* again = OffscreenPaintJob::begin(current, QRegion(0, 0, 10, 10));
    QVERIFY(again);
    OffscreenPaintJob::end(current, again, 0.5f);
    OffscreenPaintJob::end(current, outer, 0.5f);
    QCOMPARE(current, &painter);
    // A painter already faded by an enclosing layer fades the buffer once more.
    painter.setOpacity(0.5);
    image.fill(Qt::white);
    OffscreenPaintJob* faded = OffscreenPaintJob::begin(current, QRegion(0, 0, 10, 10));
    QVERIFY(faded);
    current->fillRect(0, 0, 10, 10, Qt::red);
    // The painter's 0.5 times the job's 0.5 gives 0.25, which leaves 255 × 0.75, about 191, of
    // green. The painter's own opacity must come back as 0.5, not 1.
    OffscreenPaintJob::end(current, faded, 0.5f);
    QCOMPARE(painter.opacity(), 0.5);
    painter.end();
    QVERIFY2(
        qAbs(image.pixelColor(5, 5).green() - 191) <= 2, qPrintable(QString::number(image.pixelColor(5, 5).green())));
}

void PaintBufferTest::tearDownStartsAfresh()
{
    QVERIFY(PaintBuffer::grab(10, 10));
    QVERIFY(PaintBuffer::grab(10, 10));
    QCOMPARE(PaintBuffer::inUseCount(), 2);
    // Both buffers are still grabbed: the tear-down takes back those in use as well, so pixmap
    // pointers from before it must not be used afterwards.
    PaintBuffer::cleanup();
    QCOMPARE(PaintBuffer::inUseCount(), 0);
    QCOMPARE(PaintBuffer::freeCount(), 0);
    // A release after the tear-down has nothing to give back.
    PaintBuffer::release();
    // The next grab builds the pool again, sweeper included, without a separate start-up call.
    QVERIFY(PaintBuffer::grab(10, 10));
    QCOMPARE(PaintBuffer::inUseCount(), 1);
    QVERIFY(PaintBuffer::sweeper());
}

// QPixmap needs a QGuiApplication, which this main creates before the tests run.
QTEST_MAIN(PaintBufferTest)
#include "tst_paint_buffer.moc"
