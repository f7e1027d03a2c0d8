/*
 * Checks the boxes a page builds for canvas, video and audio elements, from their size and pixels
 * to the widgets inside a media box. A test parses a small page, lays it out, looks a renderer up
 * by id and then acts on it: it draws on the canvas, sets an attribute, passes an event to the
 * media box's filter or emits a signal of the player's media object. No real playback takes place,
 * because init() installs a creator for the recording player before the test builds its page, and
 * cleanup() takes it out again.
 */
#include "render_fixture.h"

#include "core/element_impl.h"
#include "html/canvas_context_2d_impl.h"
#include "html/canvas_style_base_impl.h"
#include "html/html_canvas_element_impl.h"
#include "html/media_player.h"
#include "rendering/render_html_canvas.h"
#include "rendering/render_media.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using orvel::RenderMedia;

namespace {

const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");
const QRgb red = qRgb(255, 0, 0);

// Stands in for the multimedia backend: a fixed video size and a log of the calls the page makes.
class RecordingPlayer : public orvel::MediaPlayer {
public:
    void load(const Tunbel::MediaSource&) override { calls << QStringLiteral("load"); }
    void play(const Tunbel::MediaSource&) override { calls << QStringLiteral("play source"); }
    void play() override { calls << QStringLiteral("play"); }
    void pause() override { calls << QStringLiteral("pause"); }
    // The answers stay the same whatever was called, so a switch between the play and pause
    // buttons has to come from an emitted stateChanged signal, not from asking the player.
    bool isPlaying() const override { return false; }
    bool isPaused() const override { return true; }
    qint64 currentTime() const override { return 0; }
    qint64 totalTime() const override { return 0; }
    void setVolume(qreal) override { }
    Tunbel::MediaSource currentSource() const override { return Tunbel::MediaSource(); }
    // True for audio elements too, so the hidden player in the audio test shows that the kind of
    // element decides, not a lack of video.
    bool hasVideo() const override { return true; }
    QSize videoSize() const override { return QSize(320, 240); }

    QStringList calls;
};

DOM::HTMLCanvasElementImpl* canvasById(RenderPage& page, const QString& id)
{
    return dynamic_cast<DOM::HTMLCanvasElementImpl*>(page.byId(id));
}

void fillRed(DOM::HTMLCanvasElementImpl* canvas)
{
    DOM::CanvasContext2DImpl* context = canvas->getContext2D();
    context->setFillStyle(DOM::CanvasColorImpl::fromString(DOM::DOMString("red")));
    int code = 0;
    // The rectangle is in bitmap units, taken from the width and height attributes: a 40 by 20
    // canvas styled to 60 by 30 is filled as 40 by 20 and reaches 60 by 30 when the box paints it.
    context->fillRect(0, 0, canvas->width(), canvas->height(), code);
}

// Calls the box's event filter directly, with its own widget as the watched object, so the widget
// need not be focused or under the pointer.
void send(RenderMedia* media, QEvent::Type type)
{
    // Qt delivers focus changes as QFocusEvent and a filter may cast on the type alone, so a plain
    // QEvent would not do for these two.
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        QFocusEvent event(type);
        media->eventFilter(media->widget(), &event);
    } else {
        QEvent event(type);
        media->eventFilter(media->widget(), &event);
    }
}

} // namespace

class CanvasMediaTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void canvasPaintsItsContextImage_data();
    void canvasPaintsItsContextImage();
    void changedCanvasWidthRelayouts();
    void videoControlsFollowPointerAndFocus_data();
    void videoControlsFollowPointerAndFocus();
    void audioShowsOnlyItsControls();
    void videoTakesItsVideoSize();
    void noControlsAttributeNoBar();
    void playButtonFollowsPlayingState();
};

void CanvasMediaTest::init()
{
    // QtTest runs init() before each test function and each data row, thus ahead of the RenderPage
    // whose media elements need a player.
    orvel::MediaPlayer::setCreator([]() -> orvel::MediaPlayer* { return new RecordingPlayer; });
}

void CanvasMediaTest::cleanup()
{
    orvel::MediaPlayer::setCreator(nullptr);
}

void CanvasMediaTest::canvasPaintsItsContextImage_data()
{
    QTest::addColumn<QString>("style");
    // The rectangle is relative to the box's own corner; the test takes the box's document
    // position off before it compares.
    QTest::addColumn<QRect>("painted");

    QTest::newRow("intrinsic size") << "" << QRect(0, 0, 40, 20);
    QTest::newRow("CSS size") << "width: 60px; height: 30px" << QRect(0, 0, 60, 30);
    // A side styled to zero falls back to HTML's default canvas size of 300 by 150, on that axis
    // alone: width 0 keeps the 20 px height.
    QTest::newRow("zero CSS width paints 300 wide") << "width: 0" << QRect(0, 0, 300, 20);
    QTest::newRow("zero CSS height paints 150 high") << "height: 0" << QRect(0, 0, 40, 150);
    QTest::newRow("padding moves the image") << "padding: 5px" << QRect(5, 5, 40, 20);
}

void CanvasMediaTest::canvasPaintsItsContextImage()
{
    QFETCH(QString, style);
    QFETCH(QRect, painted);
    RenderPage page(standards + QStringLiteral("<canvas id=c width=40 height=20 style='%1'></canvas>").arg(style));
    page.root()->layout();
    orvel::RenderObject* box = page.rendererById(QStringLiteral("c"));
    // A missing renderer fails here as well, since the cast of a null pointer is null, so box can
    // be used below.
    QVERIFY(dynamic_cast<orvel::RenderCanvasImage*>(box));
    QCOMPARE(box->debugClassName(), "RenderCanvasImage");
    fillRed(canvasById(page, QStringLiteral("c")));
    // Drawing is published to the bitmap only when the box paints.
    const QImage image = paintObject(box, orvel::PaintPhaseForeground, QSize(400, 200));
    const QPoint origin = documentPosition(box);
    QCOMPARE(paintedArea(image).translated(-origin), painted);
    // The area gives the extent alone, so one pixel inside is checked for its colour: for the 60
    // by 30 row it is (29, 14) from the corner.
    QCOMPARE(image.pixel(origin + painted.center()), red);
}

void CanvasMediaTest::changedCanvasWidthRelayouts()
{
    RenderPage page(standards + "<canvas id=c width=40 height=20></canvas>");
    page.root()->layout();
    orvel::RenderObject* box = page.rendererById(QStringLiteral("c"));
    QCOMPARE(box->boxWidth(), 40);
    // Layout is done at this point, so the mark tested below must come from setting the attribute.
    page.settle();
    int code = 0;
    page.byId(QStringLiteral("c"))->setAttribute(DOM::DOMString("width"), DOM::DOMString("80"), code);
    QVERIFY(box->needsLayout());
    page.root()->layout();
    QCOMPARE(QSize(box->boxWidth(), box->boxHeight()), QSize(80, 20));
    // Drawing without a size change repaints at once instead.
    page.settle();
    fillRed(canvasById(page, QStringLiteral("c")));
    QVERIFY(!box->needsLayout());
    QVERIFY(!page.view.repaints.isEmpty());
}

void CanvasMediaTest::videoControlsFollowPointerAndFocus_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<bool>("shown");

    QTest::newRow("enter") << int(QEvent::Enter) << true;
    QTest::newRow("focus in") << int(QEvent::FocusIn) << true;
    QTest::newRow("leave after enter") << int(QEvent::Leave) << false;
    QTest::newRow("focus out after enter") << int(QEvent::FocusOut) << false;
}

void CanvasMediaTest::videoControlsFollowPointerAndFocus()
{
    QFETCH(int, event);
    QFETCH(bool, shown);
    RenderPage page(standards + "<video id=v controls></video>");
    page.root()->layout();
    auto* media = dynamic_cast<RenderMedia*>(page.rendererById(QStringLiteral("v")));
    QVERIFY(media);
    QVERIFY(media->isMediaObject());
    QWidget* bar = media->controls();
    QVERIFY(bar);
    // The player sits at index 0 and the bar comes after it, which makes the count of 2 checked at
    // the end.
    QCOMPARE(media->containerLayout()->itemAt(0)->widget(), static_cast<QWidget*>(media->player()));
    // The pointer is not over the video: the bar waits.
    QVERIFY(bar->isHidden());
    // A hidden bar is also the state at the start, so the rows that expect one show the bar first;
    // otherwise they would pass without any reaction to the event.
    if (!shown)
        send(media, QEvent::Enter);
    send(media, QEvent::Type(event));
    // isHidden() tells the widget's own show or hide state, while isVisible() would also depend on
    // its parents being shown.
    QCOMPARE(!bar->isHidden(), shown);
    // Further layouts make no second bar.
    media->markNeedsLayout(true);
    page.root()->layout();
    QCOMPARE(media->containerLayout()->count(), 2);
}

// Unlike the bar of a video, this one is there after the first layout without any pointer, and
// Leave does not take it away.
void CanvasMediaTest::audioShowsOnlyItsControls()
{
    RenderPage page(standards + "<audio id=a controls></audio>");
    page.root()->layout();
    auto* media = dynamic_cast<RenderMedia*>(page.rendererById(QStringLiteral("a")));
    QVERIFY(media && media->controls());
    QVERIFY(!media->controls()->isHidden());
    send(media, QEvent::Leave);
    QVERIFY(!media->controls()->isHidden());

    media->slotMetaDataChanged();
    QVERIFY(media->player()->isHidden());
    QVERIFY(media->needsLayout());
    // The natural size follows the widget's size hint, not the 320 by 240 that the player reports.
    const QSize hint = media->widget()->sizeHint();
    QCOMPARE(QSize(media->naturalWidth(), media->naturalHeight()), hint);
}

void CanvasMediaTest::videoTakesItsVideoSize()
{
    RenderPage page(standards + "<video id=v></video>");
    page.root()->layout();
    auto* media = dynamic_cast<RenderMedia*>(page.rendererById(QStringLiteral("v")));
    QVERIFY(media);
    // This goes through the signal, where the audio test calls the slot itself, so the connection
    // is covered too. The box is only marked at first; the video's size takes effect in the next
    // layout.
    emit media->player()->mediaObject()->metaDataChanged();
    QVERIFY(media->needsLayout());
    page.root()->layout();
    QCOMPARE(QSize(media->boxWidth(), media->boxHeight()), QSize(320, 240));
    QVERIFY(!media->player()->isHidden());
}

void CanvasMediaTest::noControlsAttributeNoBar()
{
    RenderPage page(standards + "<video id=v></video><audio id=a></audio>");
    page.root()->layout();
    for (const QString& id : {QStringLiteral("v"), QStringLiteral("a")}) {
        auto* media = dynamic_cast<RenderMedia*>(page.rendererById(id));
        QVERIFY(media);
        QVERIFY(!media->controls());
        QCOMPARE(media->containerLayout()->count(), 1);
    }
}

void CanvasMediaTest::playButtonFollowsPlayingState()
{
    RenderPage page(standards + "<audio id=a controls></audio>");
    page.root()->layout();
    auto* media = dynamic_cast<RenderMedia*>(page.rendererById(QStringLiteral("a")));
    // The conditional keeps a missing renderer from being dereferenced; qobject_cast passes the
    // null on and the next check fails.
    auto* bar = qobject_cast<orvel::MediaControls*>(media ? media->controls() : nullptr);
    QVERIFY(bar);
    QCOMPARE(bar->playButton()->text(), QStringLiteral("Play"));
    QCOMPARE(bar->pauseButton()->text(), QStringLiteral("Pause"));
    QVERIFY(!bar->playButton()->isHidden());
    QVERIFY(bar->pauseButton()->isHidden());
    QVERIFY(bar->fullScreenButton()->isCheckable());
    QCOMPARE(
        bar->fullScreenButton()->defaultAction()->objectName(), QStringLiteral("OrvelMediaPlayerFullScreenAction"));

    Tunbel::MediaObject* object = media->player()->mediaObject();
    // The new state is the first argument and the old one the second. The buttons follow the
    // first: Playing swaps Play for Pause, and Paused swaps them back.
    emit object->stateChanged(Tunbel::PlayingState, Tunbel::StoppedState);
    QVERIFY(bar->playButton()->isHidden());
    QVERIFY(!bar->pauseButton()->isHidden());
    emit object->stateChanged(Tunbel::PausedState, Tunbel::PlayingState);
    QVERIFY(!bar->playButton()->isHidden());
    QVERIFY(bar->pauseButton()->isHidden());
}

QTEST_MAIN(CanvasMediaTest)
#include "tst_canvas_media.moc"
