/*
 * Runs media elements against a fake player and checks the exact commands they send to it. init()
 * installs a creator that supplies RecordingPlayer objects and a probe that decides which types
 * count as playable. A test then sets attributes or calls the element's script methods, the player
 * writes each command into the running test's list through a file-wide pointer, and the test
 * compares that list and the element's own state. cleanup() takes both hooks out again and flushes
 * deferred deletions before the next test starts.
 */
#include "element_page.h"

#include "core/local_name_ids.h"
#include "html/html_media_element.h"
#include "html/media_player.h"

#include <QtTest>

using namespace DOM;

namespace {

// Points at the running test's m_log from init() to cleanup() and is null otherwise. The creator
// hook takes no arguments, so a player finds the list here instead of being handed it.
QStringList* s_playerLog = nullptr;

// Stands in for the multimedia backend: it keeps the state a real player would report and logs each call.
class RecordingPlayer : public orvel::MediaPlayer {
public:
    // Leaves the player neither playing nor paused, so a loaded clip can be told from one that was
    // paused halfway.
    void load(const Tunbel::MediaSource& source) override
    {
        log(QStringLiteral("load ") + source.url().toString());
        m_source = source;
        m_playing = false;
        m_paused = false;
        m_reachedEnd = false;
    }
    // Loads and starts in one step, as autoplay does. The logged address tells this call from the
    // plain play() below.
    void play(const Tunbel::MediaSource& source) override
    {
        log(QStringLiteral("play ") + source.url().toString());
        m_source = source;
        m_playing = true;
        m_paused = false;
        m_reachedEnd = false;
    }
    void play() override
    {
        log(QStringLiteral("play"));
        m_playing = true;
        m_paused = false;
    }
    // Keeps m_source, so a later plain play() goes on with the same clip.
    void pause() override
    {
        log(QStringLiteral("pause"));
        m_playing = false;
        m_paused = true;
    }
    bool isPlaying() const override { return m_playing; }
    bool isPaused() const override { return m_paused; }
    // Fixed and distinct, so playPauseResume() can tell position from length; the element has to
    // pass them on unscaled, as 1500.0 and 9000.0.
    qint64 currentTime() const override { return 1500; }
    qint64 totalTime() const override { return 9000; }
    void setVolume(qreal volume) override { log(QStringLiteral("volume %1").arg(volume)); }
    Tunbel::MediaSource currentSource() const override { return m_source; }
    bool hasVideo() const override { return true; }
    QSize videoSize() const override { return QSize(320, 240); }

    // Called by a test to act out the end of the clip. Playing stops without m_paused being set,
    // so the end does not look like a pause. m_reachedEnd is not declared in this class; it comes
    // from the base class.
    void reachEnd()
    {
        m_playing = false;
        m_reachedEnd = true;
    }

private:
    void log(const QString& text)
    {
        // A player can outlive its test's log, since it is deleted late; once cleanup() has reset
        // the pointer its calls are dropped.
        if (s_playerLog)
            *s_playerLog << text;
    }
    Tunbel::MediaSource m_source;
    bool m_playing = false;
    bool m_paused = false;
};

// Exactly these two names are playable. canPlayType_data() still expects "probably" for video/ogg
// and audio/ogg, which relies on the element treating both as application/ogg.
bool probe(const QString& type)
{
    return type == QLatin1String("application/ogg") || type == QLatin1String("video/mp4");
}

} // namespace

class MediaElementTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void playPauseResume();
    void autoplayPlaysTheSource();
    void endedOnlyAtTheEnd();
    void canPlayType_data();
    void canPlayType();
    void sourceChoice_data();
    void sourceChoice();
    void volumeAndMuting();
    void fixedProperties();
    void withoutPlayer();

private:
    QStringList m_log;
};

// QtTest runs this before each test function and each data row, so every one starts with an empty
// log.
void MediaElementTest::init()
{
    m_log.clear();
    s_playerLog = &m_log;
    orvel::MediaPlayer::setCreator([]() -> orvel::MediaPlayer* { return new RecordingPlayer; });
    orvel::HTMLMediaElement::setCapabilityProbe(&probe);
}

void MediaElementTest::cleanup()
{
    orvel::MediaPlayer::setCreator(nullptr);
    orvel::HTMLMediaElement::setCapabilityProbe(nullptr);
    s_playerLog = nullptr;
    // Players go through deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void MediaElementTest::playPauseResume()
{
    ElementPage page;
    auto* video = static_cast<orvel::HTMLMediaElement*>(page.add("video"));
    ElementPage::set(video, "src", "clip.ogg");
    QCOMPARE(video->currentSrc().string(), QStringLiteral("http://example.org/dir/clip.ogg"));
    // Setting src without autoplay loads the clip but does not start it.
    QCOMPARE(m_log, QStringList {QStringLiteral("load http://example.org/dir/clip.ogg")});
    QVERIFY(video->paused());

    video->play();
    video->pause();
    // Play after pause resumes where the player is: the source is not handed over again.
    video->play();
    QCOMPARE(m_log,
        (QStringList {QStringLiteral("load http://example.org/dir/clip.ogg"), QStringLiteral("play"),
            QStringLiteral("pause"), QStringLiteral("play")}));
    QVERIFY(!video->paused());

    // A new source is loaded, and the next play starts it.
    ElementPage::set(video, "src", "other.ogg");
    QCOMPARE(m_log.last(), QStringLiteral("load http://example.org/dir/other.ogg"));
    // Emptied so that the next comparison sees play() alone: the player already holds the new
    // source from the load, and the address must not be sent again.
    m_log.clear();
    video->play();
    QCOMPARE(m_log, QStringList {QStringLiteral("play")});
    QCOMPARE(video->currentTime(), 1500.0f);
    QCOMPARE(video->duration(), 9000.0f);
}

void MediaElementTest::autoplayPlaysTheSource()
{
    ElementPage page;
    auto* audio = static_cast<orvel::HTMLMediaElement*>(page.add("audio"));
    audio->setAutoplay(true);
    QCOMPARE(ElementPage::get(audio, "autoplay"), QStringLiteral("1"));
    ElementPage::set(audio, "src", "song.ogg");
    // One play with the address takes the place of the load and the play that a page without
    // autoplay causes.
    QCOMPARE(m_log, QStringList {QStringLiteral("play http://example.org/dir/song.ogg")});
    // While autoplaying the element leaves the player alone.
    QVERIFY(audio->paused());

    // Without autobuffer a new source waits for load().
    audio->setAutobuffer(false);
    ElementPage::set(audio, "src", "next.ogg");
    // Still only the first play: the new src has not reached the player.
    QCOMPARE(m_log.size(), 1);
    int code = 0;
    audio->load(code);
    QCOMPARE(m_log.last(), QStringLiteral("play http://example.org/dir/next.ogg"));
}

void MediaElementTest::endedOnlyAtTheEnd()
{
    ElementPage page;
    auto* video = static_cast<orvel::HTMLMediaElement*>(page.add("video"));
    // Nothing loaded is no end of playback.
    QVERIFY(!video->ended());
    ElementPage::set(video, "src", "clip.ogg");
    video->play();
    QVERIFY(!video->ended());
    // The cast holds because the creator set in init() makes nothing but RecordingPlayer objects.
    static_cast<RecordingPlayer*>(video->player())->reachEnd();
    QVERIFY(video->ended());
}

void MediaElementTest::canPlayType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("answer");

    QTest::newRow("ogg video with codecs") << "video/ogg; codecs=\"theora, vorbis\""
                                           << "probably";
    QTest::newRow("ogg audio") << "audio/ogg"
                               << "probably";
    QTest::newRow("blanks around") << "  video/mp4 "
                                   << "probably";
    // The generic type alone gets "maybe", but with a parameter it gets the empty answer, which
    // means not playable.
    QTest::newRow("octet stream with parameters") << "application/octet-stream; x=1"
                                                  << "";
    QTest::newRow("octet stream") << "application/octet-stream"
                                  << "maybe";
    QTest::newRow("unknown") << "video/x-unknown"
                             << "maybe";
    // No type stands before the semicolon, so the answer is "maybe" even though the probe would
    // accept the video/mp4 behind it.
    QTest::newRow("semicolon first") << ";video/mp4"
                                     << "maybe";
}

void MediaElementTest::canPlayType()
{
    QFETCH(QString, type);
    QFETCH(QString, answer);

    ElementPage page;
    auto* video = static_cast<orvel::HTMLMediaElement*>(page.add("video"));
    QCOMPARE(video->canPlayType(DOMString(type)).string(), answer);
}

void MediaElementTest::sourceChoice_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QStringList>("sources"); // "src|type", a missing part is an absent attribute
    QTest::addColumn<QString>("chosen");

    // The first source is only a "maybe" and video/mp4 is a "probably", so the later one wins.
    QTest::newRow("playable second source")
        << QString() << QStringList {"a.xyz|video/x-unknown", "b.mp4|video/mp4"} << "http://example.org/dir/b.mp4";
    // Both types are unknown to the probe and rate "maybe"; on a tie the earlier source is taken.
    QTest::newRow("first maybe without a probably")
        << QString() << QStringList {"a.xyz|video/x-unknown", "b.abc|video/x-other"} << "http://example.org/dir/a.xyz";
    // The first source has a playable type but no address. The second has no type and is chosen
    // all the same.
    QTest::newRow("source without src is skipped")
        << QString() << QStringList {"|video/mp4", "c.ogv"} << "http://example.org/dir/c.ogv";
    // This type gets the empty answer in canPlayType_data(), so no source is left and the current
    // address stays empty.
    QTest::newRow("nothing playable at all")
        << QString() << QStringList {"a.bin|application/octet-stream; x=1"} << QString();
    QTest::newRow("src wins") << "main.ogg" << QStringList {"b.mp4|video/mp4"} << "http://example.org/dir/main.ogg";
}

void MediaElementTest::sourceChoice()
{
    QFETCH(QString, src);
    QFETCH(QStringList, sources);
    QFETCH(QString, chosen);

    ElementPage page;
    // Made outside the tree, so that all source children are in place when the choice is made.
    auto* video = static_cast<orvel::HTMLMediaElement*>(page.make("video"));
    // A null string leaves src absent, which differs from setting it to an empty value.
    if (!src.isNull())
        ElementPage::set(video, "src", src);
    for (const QString& item : sources) {
        HTMLElementImpl* source = page.add("source", video);
        const QString sourceSrc = item.section(QLatin1Char('|'), 0, 0);
        // Takes all that follows the first bar. "c.ogv" has no bar and gives an empty type, and
        // "|video/mp4" gives an empty address; neither attribute is then set.
        const QString type = item.section(QLatin1Char('|'), 1);
        if (!sourceSrc.isEmpty())
            ElementPage::set(source, "src", sourceSrc);
        if (!type.isEmpty())
            ElementPage::set(source, "type", type);
    }
    // Closing the element chooses; the parser closes it after its children.
    int code = 0;
    page.root->appendChild(video, code);
    QCOMPARE(video->currentSrc().string(), chosen);
}

void MediaElementTest::volumeAndMuting()
{
    ElementPage page;
    auto* audio = static_cast<orvel::HTMLMediaElement*>(page.add("audio"));
    int code = 0;
    // 1.5 is above the range: the call reports index size error 1 and the volume keeps its initial
    // 0.5.
    audio->setVolume(1.5f, code);
    QCOMPARE(code, 1);
    QCOMPARE(audio->volume(), 0.5f);
    code = 0;
    audio->setVolume(0.8f, code);
    QCOMPARE(code, 0);
    audio->setMuted(true);
    // Muting sends 0 to the player, while volume() goes on reporting the value that was set.
    QCOMPARE(audio->volume(), 0.8f);
    // Muting twice sends nothing the second time, so the log holds one "volume 0" and not two.
    audio->setMuted(true);
    audio->setMuted(false);
    QCOMPARE(
        m_log, (QStringList {QStringLiteral("volume 0.8"), QStringLiteral("volume 0"), QStringLiteral("volume 0.8")}));
}

void MediaElementTest::fixedProperties()
{
    ElementPage page;
    auto* video = static_cast<orvel::HTMLVideoElement*>(page.add("video"));
    QCOMPARE(video->networkState(), 0);
    QCOMPARE(video->readyState(), 0);
    QVERIFY(!video->error());

    orvel::TimeRanges* buffered = video->buffered();
    // The object is reference counted; the test holds a reference for as long as it reads from it.
    buffered->ref();
    QCOMPARE(buffered->length(), 1u);
    int code = 0;
    QCOMPARE(buffered->end(0, code), 0.0f);
    QCOMPARE(code, 0);
    // Index 1 lies past the single range and gives error 1.
    buffered->start(1, code);
    QCOMPARE(code, 1);
    buffered->deref();
    orvel::TimeRanges* played = video->played();
    played->ref();
    QCOMPARE(played->length(), 0u);
    // The ranges are 0 to 0.5, 1 to 1.5 and so on up to 39 to 39.5, with gaps between them. 39.25
    // falls inside the last one and 39.75 behind it.
    for (int i = 0; i < 40; ++i)
        played->addRange(i, i + 0.5f);
    QVERIFY(played->covers(39.25f));
    QVERIFY(!played->covers(39.75f));
    played->deref();

    code = 0;
    // A rate of 0 is refused with error 9, not supported, and the default of 1 stays.
    video->setDefaultPlaybackRate(0, code);
    QCOMPARE(code, 9);
    QCOMPARE(video->defaultPlaybackRate(), 1.0f);
    QCOMPARE(video->videoWidth(), 320);
    // The number is read up to the first character that is no digit.
    ElementPage::set(video, "width", "12x");
    QCOMPARE(video->width(), 12);
    video->setControls(true);
    QVERIFY(video->controls());
    video->setControls(false);
    QVERIFY(!video->controls());
}

void MediaElementTest::withoutPlayer()
{
    ElementPage page;
    auto* video = static_cast<orvel::HTMLVideoElement*>(page.add("video"));
    // The player may go away before its element. player() has to turn null by itself, and the
    // calls below must then work without one.
    delete video->player();
    QVERIFY(!video->player());
    ElementPage::set(video, "src", "clip.ogg");
    video->play();
    int code = 0;
    video->setVolume(0.25f, code);
    // The element keeps the volume itself, so it can be read back with no player to ask.
    QCOMPARE(video->volume(), 0.25f);
    QCOMPARE(video->currentTime(), 0.0f);
    QCOMPARE(video->videoWidth(), 0);
    QVERIFY(!video->ended());
    QVERIFY(m_log.isEmpty());
}

QTEST_MAIN(MediaElementTest)
#include "tst_media_element.moc"
