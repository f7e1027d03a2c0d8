/*
 * Builds GIF files in memory, runs them through a Decoding and checks what comes out: the owner's
 * events, the frames with their animation provider, and the pixels that a SizedImagePainter
 * paints. Frames exist only after the end of the data has been received, so the animation tests
 * load a complete file before they ask for a provider. They then drive the animation by hand,
 * requesting a switch and painting, instead of waiting for real delays. The animation timer is
 * shared through ImageRegistry, so cleanup() checks after every test that no provider is still
 * waiting on it.
 */
#include "image_fixtures.h"

#include "imageload/anim_timer.h"
#include "imageload/decoded_image.h"
#include "imageload/display_frame.h"
#include "imageload/gif_anim_provider.h"
#include "imageload/gif_loader.h"
#include "imageload/image_plane.h"
#include "imageload/image_registry.h"
#include "imageload/sized_image_painter.h"

#include <QPainter>
#include <QtTest>

using namespace orvelImLoad;

namespace {

// Fully opaque values in QRgb order (0xAARRGGBB), so a comparison with QImage::pixel() checks the
// alpha as well as the colour.
const QRgb red = 0xFFFF0000u;
const QRgb green = 0xFF00FF00u;
const QRgb blue = 0xFF0000FFu;
const QRgb white = 0xFFFFFFFFu;

// Palette: 0 green (the background), 1 red, 2 blue, 3 white.
GifParams animation(int width, int height)
{
    // The frame list stays empty: callers append their own, and
    // fileWithoutImagesIsCompleteWithoutFrames() encodes the result as it is.
    GifParams params;
    params.width = width;
    params.height = height;
    params.palette = {green, red, blue, white};
    return params;
}

// Gives null when there is no first frame or when that frame has no GIF provider, as with a file
// of one image. The result belongs to the image's original-size chain; a scaled chain has a
// provider of its own.
GIFAnimProvider* providerOf(DecodedImage* image)
{
    DisplayFrame* first = image->firstFrame();
    return first ? dynamic_cast<GIFAnimProvider*>(first->animProvider) : nullptr;
}

// Lets the current frame's delay run out and paints, which makes the switch.
QImage switchAndPaint(DecodedImage* image, SizedImagePainter& painter, QColor background = Qt::magenta)
{
    // The frame is looked up by the painter's size, so with a scaled painter the request goes to
    // the scaled chain's provider and not to the one providerOf() returns. A frame without a
    // provider is simply painted again.
    if (AnimProvider* provider = image->frameForSize(painter.size())->animProvider)
        provider->requestFrameSwitch();
    QImage target(painter.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before painting. Magenta is not
    // in the test palette: where it survives, nothing opaque was painted.
    target.fill(background);
    QPainter p(&target);
    painter.paint(0, 0, &p);
    return target;
}

// Paints without requesting a switch first. Tests use it for the first frame, and that paint also
// starts the frame's delay.
QImage paintNow(SizedImagePainter& painter, QColor background = Qt::magenta)
{
    QImage target(painter.size(), QImage::Format_ARGB32);
    target.fill(background);
    QPainter p(&target);
    painter.paint(0, 0, &p);
    return target;
}

} // namespace

class GifLoaderTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function and every data row. The row's local Decoding is
    // destroyed by then, so a provider still waiting on the shared timer is reported at the row
    // that left it there.
    void cleanup()
    {
        runUpdater();
        // Providers of destroyed images are gone from the timer.
        QCOMPARE(ImageRegistry::animTimer()->waitingCount(), 0);
    }

    void sniffsSixBytes_data();
    void sniffsSixBytes();
    void decodesOnlyAtTheEnd();
    void delays_data();
    void delays();
    void singleImageIsShownAtItsOwnSize();
    void transparentFirstFrameMakesTheBackgroundTransparent();
    void disposal_data();
    void disposal();
    void loopOncePlaysEachFrameOnceAndRests();
    void loopCountBlockIsIgnored();
    void policyPassing();
    void interlacedFrameIsShownInFourPasses();
    void scaledChainAnimatesInDisplayCoordinates();
    void brokenDataFails();
    void fileWithoutImagesIsCompleteWithoutFrames();
    void totalPixelsOfAllFramesAreCapped_data();
    void totalPixelsOfAllFramesAreCapped();
};

void GifLoaderTest::sniffsSixBytes_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("accepted");
    // Too short by one byte although every byte matches; "GIF88a" below has the right length and
    // the wrong version.
    QTest::newRow("five bytes") << QByteArray("GIF89") << false;
    QTest::newRow("GIF89a") << QByteArray("GIF89a") << true;
    QTest::newRow("GIF87a") << QByteArray("GIF87a") << true;
    QTest::newRow("GIF88a") << QByteArray("GIF88a") << false;
}

void GifLoaderTest::sniffsSixBytes()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, accepted);
    GIFLoaderProvider provider;
    // The caller owns the loader that sniff() returns, and a null pointer means the data was not
    // recognised.
    std::unique_ptr<ImageLoader> loader(provider.sniff(head));
    QCOMPARE(bool(loader), accepted);
}

void GifLoaderTest::decodesOnlyAtTheEnd()
{
    GifParams params = animation(4, 4);
    params.frames << solidGifFrame(QRect(0, 0, 4, 4), 1);
    Decoding d;
    // The file goes in as pieces of 5 bytes. Even after the last piece the image still answers
    // that it wants more, and the owner has heard nothing; receiveEnd() below sets off the
    // decoding.
    QVERIFY(d.feed(encodeGif(params), 5));
    QVERIFY(d.owner.events.isEmpty());
    d.image->receiveEnd();
    QCOMPARE(d.owner.events, (QStringList {"size 4x4", "finished"}));
    QCOMPARE(d.image->frameCount(), 1);
    // An opaque frame keeps its palette indices instead of being expanded to 32 bits.
    QCOMPARE(rawPlane(d.image->firstFrame())->format, int(Palette8));
}

void GifLoaderTest::delays_data()
{
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<int>("ms");
    // GIF counts delays in hundredths of a second, so 11 becomes 11 * 10 = 110 ms and 250 becomes
    // 2500 ms. A missing control block (-1) and a delay of 0 both come out as 100 ms, the same as
    // an explicit 10.
    QTest::newRow("no control block") << -1 << 100;
    QTest::newRow("0") << 0 << 100;
    QTest::newRow("10") << 10 << 100;
    QTest::newRow("11") << 11 << 110;
    QTest::newRow("250") << 250 << 2500;
}

void GifLoaderTest::delays()
{
    QFETCH(int, hundredths);
    QFETCH(int, ms);
    GifParams params = animation(4, 4);
    // A second frame is needed for the file to get a provider at all. Its fixed delay of 20 must
    // give 200 ms in every row, which shows that delays are kept per frame.
    params.frames << solidGifFrame(QRect(0, 0, 4, 4), 1, hundredths) << solidGifFrame(QRect(0, 0, 4, 4), 2, 20);
    Decoding d;
    d.load(encodeGif(params));
    GIFAnimProvider* provider = providerOf(d.image.get());
    QVERIFY(provider);
    QCOMPARE(provider->frames().size(), 2);
    QCOMPARE(provider->frames().at(0).delay, ms);
    QCOMPARE(provider->frames().at(1).delay, 200);
    // The first paint schedules the first frame's delay.
    SizedImagePainter painter(d.image.get());
    paintNow(painter);
    QCOMPARE(ImageRegistry::animTimer()->remainingDelay(provider), ms);
}

void GifLoaderTest::singleImageIsShownAtItsOwnSize()
{
    GifParams params = animation(30, 30);
    // The image covers 5x6 pixels at (10, 10) of a 30x30 screen. With no animation to compose, the
    // screen size and the offset are dropped: the image reports 5x6, and its corners (0, 0) and
    // (4, 5) are both blue.
    params.frames << solidGifFrame(QRect(10, 10, 5, 6), 2);
    Decoding d;
    d.load(encodeGif(params));
    QCOMPARE(d.image->size(), QSize(5, 6));
    QVERIFY(!d.image->firstFrame()->animProvider);
    SizedImagePainter painter(d.image.get());
    const QImage painted = paintNow(painter);
    QCOMPARE(painted.pixel(0, 0), blue);
    QCOMPARE(painted.pixel(4, 5), blue);
}

void GifLoaderTest::transparentFirstFrameMakesTheBackgroundTransparent()
{
    GifParams params = animation(6, 6);
    GifFrameParams first = solidGifFrame(QRect(1, 1, 3, 3), 1);
    first.transparentIndex = 3;
    // The indices run row by row from the frame's own corner, so entry 0 lands at (1, 1) of the
    // 6x6 composition. The second frame makes the file an animation, which is what brings a
    // background into play.
    first.indices[0] = 3; // its top-left pixel is transparent
    params.frames << first << solidGifFrame(QRect(0, 0, 2, 2), 2);
    Decoding d;
    d.load(encodeGif(params));
    GIFAnimProvider* provider = providerOf(d.image.get());
    QVERIFY(provider);
    // Palette entry 0 is opaque green, yet the background has alpha 0, because the first frame
    // uses transparency.
    QCOMPARE(provider->background().alpha(), 0);
    QVERIFY(provider->frames().at(0).hasAlpha);
    QCOMPARE(rawPlane(d.image->firstFrame())->format, int(ArgbPremultiplied));
    QVERIFY(d.image->hasAlpha());
    SizedImagePainter painter(d.image.get());
    const QImage painted = paintNow(painter);
    // (0, 0) lies outside the first frame's rectangle, which starts at (1, 1), so only the
    // background could have covered the magenta there.
    QCOMPARE(painted.pixel(0, 0), QColor(Qt::magenta).rgba()); // the composition starts transparent
    QCOMPARE(painted.pixel(1, 1), QColor(Qt::magenta).rgba()); // the transparent index
    QCOMPARE(painted.pixel(2, 2), red);
}

void GifLoaderTest::disposal_data()
{
    // underFrameOne is the colour expected at (1, 1) once the frame with index 1 has been disposed
    // of. That frame paints blue over red: methods 0 and 1 leave the blue, 2 clears to the green
    // background, and 3 brings back the red from before it.
    QTest::addColumn<int>("method");
    QTest::addColumn<QRgb>("underFrameOne");
    QTest::newRow("unspecified: left in place") << 0 << blue;
    QTest::newRow("do not dispose") << 1 << blue;
    QTest::newRow("restore to background") << 2 << green;
    QTest::newRow("restore to previous") << 3 << red;
}

void GifLoaderTest::disposal()
{
    QFETCH(int, method);
    QFETCH(QRgb, underFrameOne);
    GifParams params = animation(8, 8);
    // Red fills the whole 8x8, blue covers the top-left 4x4 with the method under test, and white
    // takes only the bottom-right 2x2. The white frame never touches (1, 1), so that pixel shows
    // the disposal alone.
    params.frames << solidGifFrame(QRect(0, 0, 8, 8), 1, 10, 1) << solidGifFrame(QRect(0, 0, 4, 4), 2, 10, method)
                  << solidGifFrame(QRect(6, 6, 2, 2), 3, 10, 1);
    Decoding d;
    d.load(encodeGif(params));
    // The provider keeps the method where the GIF control block's packed byte has it, two bits up:
    // method 3 is stored as 12.
    QCOMPARE(providerOf(d.image.get())->frames().at(1).disposal, method << 2);
    SizedImagePainter painter(d.image.get());
    QCOMPARE(paintNow(painter).pixel(1, 1), red);
    QCOMPARE(switchAndPaint(d.image.get(), painter).pixel(1, 1), blue);
    const QImage third = switchAndPaint(d.image.get(), painter);
    QCOMPARE(providerOf(d.image.get())->currentIndex(), 2);
    QCOMPARE(third.pixel(6, 6), white);
    // (5, 0) is outside both small frames and must stay red, so disposal is confined to the
    // rectangle of the frame it belongs to.
    QCOMPARE(third.pixel(5, 0), red);
    QCOMPARE(third.pixel(1, 1), underFrameOne);
    // After the last frame the composition starts over from the background.
    const QImage again = switchAndPaint(d.image.get(), painter);
    QCOMPARE(providerOf(d.image.get())->currentIndex(), 0);
    QCOMPARE(again.pixel(1, 1), red);
}

void GifLoaderTest::loopOncePlaysEachFrameOnceAndRests()
{
    GifParams params = animation(2, 2);
    params.frames << solidGifFrame(QRect(0, 0, 2, 2), 1) << solidGifFrame(QRect(0, 0, 2, 2), 2)
                  << solidGifFrame(QRect(0, 0, 2, 2), 3);
    Decoding d;
    // Set before any data arrives, when there is no provider yet. The image remembers the policy
    // and hands it over when decoding creates the provider.
    d.image->setAnimationPolicy(AnimProvider::LoopOnce);
    d.load(encodeGif(params));
    GIFAnimProvider* provider = providerOf(d.image.get());
    QCOMPARE(provider->policy(), int(AnimProvider::LoopOnce));
    SizedImagePainter painter(d.image.get());
    QCOMPARE(paintNow(painter).pixel(0, 0), red);
    QCOMPARE(switchAndPaint(d.image.get(), painter).pixel(0, 0), blue);
    QCOMPARE(switchAndPaint(d.image.get(), painter).pixel(0, 0), white);
    // The third switch wraps from white back to the first frame. That completes the single loop,
    // and the provider turns its own policy to Disabled.
    QCOMPARE(switchAndPaint(d.image.get(), painter).pixel(0, 0), red);
    QCOMPARE(provider->policy(), int(AnimProvider::Disabled));
    // Resting on the first frame: further delays ask for nothing.
    const int before = d.owner.events.size();
    // The switch is requested once more, but a disabled provider ignores it: the picture stays
    // red, the owner gets no new event, and no switch is left pending.
    QCOMPARE(switchAndPaint(d.image.get(), painter).pixel(0, 0), red);
    QCOMPARE(d.owner.events.size(), before);
    QVERIFY(!provider->isFrameSwitchDue());
}

void GifLoaderTest::loopCountBlockIsIgnored()
{
    GifParams params = animation(2, 2);
    params.loopCount = 1;
    params.frames << solidGifFrame(QRect(0, 0, 2, 2), 1) << solidGifFrame(QRect(0, 0, 2, 2), 2);
    Decoding d;
    d.load(encodeGif(params));
    GIFAnimProvider* provider = providerOf(d.image.get());
    QVERIFY(provider);
    QCOMPARE(provider->policy(), int(AnimProvider::Enabled));
    SizedImagePainter painter(d.image.get());
    paintNow(painter);
    // Starting from index 0, five switches over two frames give 1, 0, 1, 0, 1. Had the file's loop
    // count of 1 been obeyed, the animation would have come to rest on 0, as LoopOnce does.
    for (int i = 0; i < 5; ++i)
        switchAndPaint(d.image.get(), painter);
    QCOMPARE(provider->currentIndex(), 1); // still playing after more than one loop
}

void GifLoaderTest::policyPassing()
{
    GifParams params = animation(2, 2);
    params.frames << solidGifFrame(QRect(0, 0, 2, 2), 1) << solidGifFrame(QRect(0, 0, 2, 2), 2);
    Decoding d;
    d.image->setAnimationPolicy(AnimProvider::Disabled);
    d.load(encodeGif(params));
    GIFAnimProvider* provider = providerOf(d.image.get());
    QCOMPARE(provider->policy(), int(AnimProvider::Disabled)); // passed at the end of the data
    // Changing the provider directly makes it differ from the policy the image remembers. The
    // image compares a new policy with its own value only, so Disabled again is no change and
    // leaves LoopOnce alone, while Enabled gets through.
    provider->setPolicy(AnimProvider::LoopOnce);
    d.image->setAnimationPolicy(AnimProvider::Disabled); // unchanged: not passed on
    QCOMPARE(provider->policy(), int(AnimProvider::LoopOnce));
    d.image->setAnimationPolicy(AnimProvider::Enabled);
    QCOMPARE(provider->policy(), int(AnimProvider::Enabled));
}

void GifLoaderTest::interlacedFrameIsShownInFourPasses()
{
    GifParams params = animation(3, 11);
    GifFrameParams frame;
    frame.geometry = QRect(0, 0, 3, 11);
    frame.interlaced = true;
    // Every row is filled with y % 4, so a row put back in a neighbour's place would show up in
    // the index check at the end.
    for (int y = 0; y < 11; ++y)
        frame.indices.append(QByteArray(3, char(y % 4)));
    params.frames << frame;
    Decoding d;
    d.load(encodeGif(params));
    // GIF interlacing sends rows 0 and 8, then 4, then 2, 6 and 10, then the odd rows. All 11
    // lines end at version 4, including those whose data came in the first pass, so each pass
    // raises the version of every line.
    QCOMPARE(lineVersions(d.image->firstFrame()), QVector<int>(11, 4));
    const QImage& pixels = rawPlane(d.image->firstFrame())->pixels();
    for (int y = 0; y < 11; ++y)
        QCOMPARE(pixels.pixelIndex(1, y), y % 4);
}

void GifLoaderTest::scaledChainAnimatesInDisplayCoordinates()
{
    GifParams params = animation(8, 8);
    params.frames << solidGifFrame(QRect(0, 0, 8, 8), 1, 10, 1) << solidGifFrame(QRect(4, 4, 4, 4), 2, 10, 1);
    Decoding d;
    d.load(encodeGif(params));
    SizedImagePainter painter(d.image.get(), QSize(4, 4));
    QCOMPARE(paintNow(painter).pixel(3, 3), red);
    // The 4x4 chain has a provider separate from the original's, with geometry in its own
    // coordinates: the second frame's (4, 4, 4, 4) is halved to (2, 2, 2, 2). Hence (3, 3) turns
    // blue after the switch while (1, 1) stays red.
    auto* scaled = dynamic_cast<GIFAnimProvider*>(d.image->frameForSize(QSize(4, 4))->animProvider);
    QVERIFY(scaled && scaled != providerOf(d.image.get()));
    QCOMPARE(scaled->compositionSize(), QSize(4, 4));
    QCOMPARE(scaled->frames().at(1).geometry, QRect(2, 2, 2, 2));
    const QImage second = switchAndPaint(d.image.get(), painter);
    QCOMPARE(second.pixel(3, 3), blue);
    QCOMPARE(second.pixel(1, 1), red);
}

void GifLoaderTest::brokenDataFails()
{
    GifParams params = animation(8, 8);
    params.frames << solidGifFrame(QRect(0, 0, 8, 8), 1) << solidGifFrame(QRect(0, 0, 8, 8), 2);
    const QByteArray gif = encodeGif(params);
    Decoding d;
    // Dropping the last 12 bytes damages the end of the file, and the decoding as a whole counts
    // as failed.
    d.load(gif.left(gif.size() - 12));
    QCOMPARE(d.owner.events.last(), QStringLiteral("failed"));
    Decoding header;
    // Seven bytes are enough for the signature to be recognised, but the header stops one byte
    // into the screen description. The failure is therefore the only event, with no size before
    // it.
    header.load(QByteArray("GIF89a\x01"));
    QCOMPARE(header.owner.events, QStringList {"failed"});
}

void GifLoaderTest::fileWithoutImagesIsCompleteWithoutFrames()
{
    Decoding d;
    d.load(encodeGif(animation(5, 5)));
    // No size is announced because there is no image to take it from, and still this is a success
    // and not a failure. Data offered afterwards is turned down.
    QCOMPARE(d.owner.events, QStringList {"finished"});
    QCOMPARE(d.image->frameCount(), 0);
    QVERIFY(!d.image->receiveData(reinterpret_cast<const unsigned char*>("GIF89a"), 6));
}

void GifLoaderTest::totalPixelsOfAllFramesAreCapped_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Every frame passes the per-image limit; together they are too many for one image.
    QTest::newRow("a few large frames") << 16000 << 1500;
    // The same rule with tiny frames, each counted as one tile, is shown on the image record:
    // tens of thousands of frames through giflib are too slow for this suite.
}

void GifLoaderTest::totalPixelsOfAllFramesAreCapped()
{
    QFETCH(int, width);
    QFETCH(int, height);
    // The division rounds down, so this many frames still fit under the total. The loop below runs
    // to i <= allowed and so adds exactly one frame too many.
    const int allowed = int(ImageRegistry::maxTotalPixelCount() / ImageRegistry::framePixelCost(width, height));
    GifParams params = animation(width, height);
    for (int i = 0; i <= allowed; ++i)
        params.frames << solidGifFrame(QRect(0, 0, width, height), 1 + i % 3);
    const QByteArray gif = encodeGif(params);
    // Solid frames compress so well that the file stays below 4 MB although each frame has 16000 *
    // 1500 = 24 million pixels.
    QVERIFY(gif.size() < 4 * 1024 * 1024);
    Decoding d;
    // Has to be announced before the load that prints it. Qt Test also fails the test if the
    // warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("GIF frames exceed"));
    d.load(gif);
    // The whole file is refused: no size is announced and none of the frames that would have
    // fitted is kept.
    QCOMPARE(d.owner.events, QStringList {"failed"});
    QCOMPARE(d.image->frameCount(), 0);
}

// The moc output included below needs the complete class definition, because the Q_OBJECT class
// lives in a .cpp; the include must stay after it.
QTEST_MAIN(GifLoaderTest)
#include "tst_gif_loader.moc"
