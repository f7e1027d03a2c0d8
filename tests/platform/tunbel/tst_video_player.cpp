/*
 * Drives a VideoPlayer and the MediaObject, widgets and slider around it through loading, errors,
 * full screen and playback, using files that initTestCase writes to a temporary directory. Signal
 * spies record state changes and the end of playback, and waits with a time limit cover what the
 * backend does later through the event loop. Tests that need real playback are skipped where the
 * machine cannot provide it. The order of the tests matters, since the first one has to see the
 * process before any media object exists.
 */
#include "platform/tunbel/backend_capabilities.h"
#include "platform/tunbel/media_object.h"
#include "platform/tunbel/media_source.h"
#include "platform/tunbel/multimedia_library.h"
#include "platform/tunbel/seek_slider.h"
#include "platform/tunbel/video_player.h"
#include "platform/tunbel/video_widget.h"

#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace Tunbel;

namespace {

// A mono 16-bit PCM WAV file of silence, the simplest media any backend plays.
bool mapsQtMultimedia()
{
    // On Linux this file lists what is mapped into the process, so the library's name appears once
    // it is loaded. If the file cannot be opened the answer is false, the same as for a library
    // that is not loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt5Multimedia");
}

// Writes the header by hand, followed by zero samples. False means that the file could not be
// opened or not all bytes were accepted.
bool writeSilence(const QString& path, int milliseconds)
{
    const quint32 rate = 8000;
    // Two bytes per sample: 400 ms gives 8000 * 2 * 400 / 1000 = 6400 bytes. Multiplying first
    // keeps the division exact for such lengths, and the product fits 32 bits up to about 268
    // seconds.
    const quint32 dataSize = rate * 2 * quint32(milliseconds) / 1000;
    QByteArray bytes;
    // WAV numbers are little-endian whatever the host's order. The explicit length in append is
    // needed because most of these numbers contain zero bytes.
    auto put32 = [&bytes](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    };
    auto put16 = [&bytes](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    };
    bytes.append("RIFF");
    // The size leaves out the 8 bytes of RIFF and the size itself: 4 for WAVE, 24 for the format
    // chunk and 8 for the data chunk's header make 36, then come the samples.
    put32(36 + dataSize);
    bytes.append("WAVEfmt ");
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes. Adding a field means
    // changing this and the 36 above.
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(rate);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // one channel of 16 bits and have to change together.
    put32(rate * 2);
    put16(2);
    put16(16);
    bytes.append("data");
    put32(dataSize);
    bytes.append(QByteArray(int(dataSize), '\0'));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// A backend may be installed and still unable to play here (no decoder for the file, no sound
// output); that is not a fault of the layer.
#define SKIP_ON_BACKEND_ERROR(media)                                                                                   \
    do {                                                                                                               \
        if ((media)->state() == ErrorState)                                                                            \
            QSKIP(qPrintable(QStringLiteral("the backend cannot play here: ") + (media)->errorString()));              \
    } while (false)

class VideoPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void libraryOpensOnFirstUseWithEveryMember();
    void freshPlayerIsStoppedAndIgnoresCommands();
    void errorsAreReported_data();
    void errorsAreReported();
    void newSourceLeavesErrorState();
    void videoGoesFullScreenAndBack();
    void nonsenseMimeTypesAreNotAvailable_data();
    void nonsenseMimeTypesAreNotAvailable();
    void playPauseResumeStopAndEnd();

private:
    // Removes the directory and the files in it when the test object is destroyed.
    QTemporaryDir m_dir;
    // The short file, 400 ms, is played to its end. The long one, 3000 ms, leaves time to pause,
    // seek to the middle and resume before it runs out.
    QString m_shortFile;
    QString m_longFile;
};

// Runs before the tests, and a failed check here stops them all. It must not create a media
// object, because the first test checks that none has loaded the library yet.
void VideoPlayerTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_shortFile = m_dir.filePath(QStringLiteral("short.wav"));
    m_longFile = m_dir.filePath(QStringLiteral("long.wav"));
    QVERIFY(writeSilence(m_shortFile, 400));
    QVERIFY(writeSilence(m_longFile, 3000));
    QFile junk(m_dir.filePath(QStringLiteral("junk.ogg")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // The name promises Ogg but the content is text, so the file exists and has to be refused for
    // what is in it.
    junk.write(QByteArray("This is no media, only text that claims to be some.\n").repeated(64));
}

// Runs first. Qt Multimedia is not linked: a process maps it when it makes its first media object,
// and a wrong name for one of its calls or members would leave every page's media unplayable.
void VideoPlayerTest::libraryOpensOnFirstUseWithEveryMember()
{
    QVERIFY(!mapsQtMultimedia());
    {
        // Creating the object is the whole trigger: no source is loaded and nothing is played.
        MediaObject media;
        QVERIFY(mapsQtMultimedia());
    }
    QVERIFY(MultimediaLibrary::isAvailable());
}

void VideoPlayerTest::freshPlayerIsStoppedAndIgnoresCommands()
{
    VideoPlayer player;
    QVERIFY(!player.parentWidget());
    QVERIFY(player.mediaObject());
    QCOMPARE(player.videoWidget()->parentWidget(), &player);

    MediaObject* media = player.mediaObject();
    QSignalSpy states(media, &MediaObject::stateChanged);
    QSignalSpy finished(media, &MediaObject::finished);
    // Without a source there is nothing to play, pause or seek in.
    player.play();
    player.pause();
    player.seek(1000);
    player.stop();
    // Gives queued signals a chance to arrive, so the zero counts below also cover changes that
    // would be reported late.
    QTest::qWait(20);
    QCOMPARE(media->state(), StoppedState);
    QVERIFY(!player.isPlaying());
    QVERIFY(!player.isPaused());
    QCOMPARE(player.currentTime(), qint64(0));
    QCOMPARE(player.totalTime(), qint64(0));
    QCOMPARE(states.count(), 0);
    QCOMPARE(finished.count(), 0);
    QVERIFY(media->errorString().isEmpty());

    SeekSlider slider(media);
    // With no source there is no position to move to, so the slider inside the widget is disabled.
    QVERIFY(!slider.findChild<QSlider*>()->isEnabled());
}

void VideoPlayerTest::errorsAreReported_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("needsNoBackend");
    QTest::addColumn<QString>("textHas");

    QTest::newRow("missing file") << QStringLiteral("nowhere/missing.ogg") << false << QStringLiteral("missing.ogg");
    QTest::newRow("no backend") << QStringLiteral("short.wav") << true << QStringLiteral("backend");
    // Refused by the backend when there is one, else for want of one.
    QTest::newRow("not media") << QStringLiteral("junk.ogg") << false << QString();
}

void VideoPlayerTest::errorsAreReported()
{
    QFETCH(QString, file);
    QFETCH(bool, needsNoBackend);
    QFETCH(QString, textHas);

    VideoPlayer player;
    MediaObject* media = player.mediaObject();
    QSignalSpy states(media, &MediaObject::stateChanged);
    QSignalSpy finished(media, &MediaObject::finished);
    player.play(MediaSource(QUrl::fromLocalFile(m_dir.filePath(file))));
    // This row can be shown only where playback fails for want of a backend. If the file loads
    // without an error, the row is skipped and not failed.
    if (needsNoBackend && media->state() != ErrorState)
        QSKIP("a multimedia backend is installed here; a missing one cannot be shown");

    QTRY_COMPARE_WITH_TIMEOUT(media->state(), ErrorState, 2000);
    QVERIFY(!media->errorString().isEmpty());
    QVERIFY2(media->errorString().contains(textHas), qPrintable(media->errorString()));
    // The first argument of stateChanged is the new state and the second the one before, so the
    // last change must lead into the error from some other state.
    QCOMPARE(states.last().at(0).value<State>(), ErrorState);
    QVERIFY(states.last().at(1).value<State>() != ErrorState);
    const int changes = states.count();

    // The error stays until a new source comes: commands change nothing, and nothing arrives late.
    player.play();
    player.pause();
    player.seek(100);
    player.stop();
    QTest::qWait(50);
    QCOMPARE(media->state(), ErrorState);
    QVERIFY(!player.isPlaying());
    QVERIFY(!player.isPaused());
    QCOMPARE(states.count(), changes);
    QCOMPARE(finished.count(), 0);
}

void VideoPlayerTest::newSourceLeavesErrorState()
{
    VideoPlayer player;
    MediaObject* media = player.mediaObject();
    // The failed load prints a warning that starts this way. It has to be announced before the
    // load, and the test also fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^media error:")));
    player.load(MediaSource(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("missing.wav")))));
    // Checked without waiting: a missing file is reported before load returns.
    QCOMPARE(media->state(), ErrorState);

    // Created after the failure, so it counts just the one change from ErrorState to StoppedState
    // that the empty source causes.
    QSignalSpy states(media, &MediaObject::stateChanged);
    player.load(MediaSource());
    QCOMPARE(media->state(), StoppedState);
    QVERIFY(media->errorString().isEmpty());
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(1).value<State>(), ErrorState);
}

void VideoPlayerTest::videoGoesFullScreenAndBack()
{
    QWidget window;
    VideoPlayer* player = new VideoPlayer;
    // Done before the window is shown, so the player becomes visible together with it. From here
    // the window owns the player and deletes it.
    player->setParent(&window);
    window.show();
    VideoWidget* video = player->videoWidget();
    QWidget* picture = video->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(picture);

    // Only the picture leaves the page; the player stays in its place.
    video->enterFullScreen();
    // The window system may apply the change later, so the state is polled instead of being read
    // once.
    QTRY_VERIFY_WITH_TIMEOUT(picture->isFullScreen(), 1000);
    QVERIFY(picture->isWindow());
    QVERIFY(!player->isWindow());
    QCOMPARE(player->parentWidget(), &window);

    video->exitFullScreen();
    QTRY_VERIFY_WITH_TIMEOUT(!picture->isWindow(), 1000);
    QVERIFY(!picture->isFullScreen());
    QCOMPARE(picture->parentWidget(), video);
    // Qt hides a widget when its parent changes, so coming back to the page must include showing
    // the picture again.
    QVERIFY(picture->isVisible());
}

void VideoPlayerTest::nonsenseMimeTypesAreNotAvailable_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("unknown type") << QStringLiteral("application/x-no-such-media-type");
    QTest::newRow("not a type") << QStringLiteral("no media at all");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
}

void VideoPlayerTest::nonsenseMimeTypesAreNotAvailable()
{
    QFETCH(QString, type);
    QVERIFY(!BackendCapabilities::isMimeTypeAvailable(type));
}

void VideoPlayerTest::playPauseResumeStopAndEnd()
{
    VideoPlayer player;
    MediaObject* media = player.mediaObject();
    QSignalSpy finished(media, &MediaObject::finished);
    player.load(MediaSource(QUrl::fromLocalFile(m_longFile)));
    if (media->state() == ErrorState)
        QSKIP(qPrintable(QStringLiteral("no multimedia backend here: ") + media->errorString()));
    // Loading may finish after load has returned. Whatever state follows is then checked, with an
    // error leading to a skip.
    QTRY_VERIFY_WITH_TIMEOUT(media->state() != LoadingState, 2000);
    // QSKIP returns from the function it is written in, which is why this check is a macro and
    // stands directly in the test.
    SKIP_ON_BACKEND_ERROR(media);
    QCOMPARE(media->state(), StoppedState);
    QVERIFY(!player.isPlaying());

    SeekSlider seekSlider(media);
    QSlider* slider = seekSlider.findChild<QSlider*>();
    QVERIFY(!slider->isEnabled());

    player.play();
    // Waits for the clock to move and not just for a playing state. An error also ends the wait,
    // so a machine without sound output is skipped instead of timing out.
    QTRY_VERIFY_WITH_TIMEOUT(player.currentTime() > 0 || media->state() == ErrorState, 2000);
    SKIP_ON_BACKEND_ERROR(media);
    QVERIFY(player.isPlaying());
    QVERIFY(player.totalTime() > 0);
    // A backend that plays the file says so for its type.
    QVERIFY(BackendCapabilities::isMimeTypeAvailable(QStringLiteral("audio/x-wav")));
    // The same type with other capitals and surrounding blanks must be recognised too.
    QVERIFY(BackendCapabilities::isMimeTypeAvailable(QStringLiteral(" Audio/X-WAV ")));

    // Pausing keeps the place, and play resumes from it.
    player.pause();
    QTRY_VERIFY_WITH_TIMEOUT(player.isPaused(), 1000);
    QVERIFY(player.currentTime() > 0);
    QVERIFY(media->remainingTime() > 0);
    // The slider seeks the paused media where the user puts it.
    QTRY_VERIFY_WITH_TIMEOUT(slider->isEnabled(), 1000);
    slider->setValue(1500);
    // Backends may land near the requested 1500 ms and not exactly on it, so 200 ms either way is
    // accepted.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(player.currentTime() - 1500) < 200, 1000);
    QVERIFY(player.isPaused());
    // Read after the seek, so the check that follows would notice a resume that starts again from
    // the beginning.
    const qint64 pausedAt = player.currentTime();
    player.play();
    QVERIFY(player.isPlaying());
    QVERIFY(player.currentTime() >= pausedAt);

    player.stop();
    QCOMPARE(media->state(), StoppedState);
    QVERIFY(!player.isPlaying());
    QVERIFY(!slider->isEnabled());
    // Stopping by hand is not the end of the media, so no finished signal may have come. The count
    // of 1 further down relies on this.
    QCOMPARE(finished.count(), 0);

    // The end is reported once, and only then is nothing left to play.
    player.play(MediaSource(QUrl::fromLocalFile(m_shortFile)));
    // The length may not be known yet right after the start, in which case the total is 0 and
    // nothing can be said about the rest.
    QVERIFY(media->remainingTime() > 0 || player.totalTime() == 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 3000);
    QCOMPARE(media->state(), StoppedState);
    QCOMPARE(media->remainingTime(), qint64(0));
    // Leaves time for a second signal, which would show the end being reported twice.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);

    // Playing after the end starts over.
    player.play();
    QVERIFY(player.isPlaying());
    QVERIFY(media->remainingTime() > 0 || player.totalTime() == 0);
}

// Starts a full application with windows, which the widgets in these tests need.
QTEST_MAIN(VideoPlayerTest)
#include "tst_video_player.moc"
