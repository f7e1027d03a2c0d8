/*
 * Runs script snippets against a page holding a video, an audio and a plain paragraph, and
 * compares the text they return. Before each test, init() installs a creator that supplies
 * recording players and a probe that answers for playable types; cleanup() takes both away again.
 * What a player is asked to do goes through a file-level pointer into the log of the running test.
 * Most checks are rows of one table, each run on a new page, while player calls and media errors
 * have tests of their own.
 */
#include "bound_page.h"

#include "bindings/media_time_ranges.h"
#include "html/html_media_element.h"
#include "html/media_player.h"

#include <QTest>

namespace {

// Points at the test object's list between init() and cleanup() and is null otherwise. The players
// are made by a creator without captures, so they reach the log through this pointer.
QStringList* s_playerLog = nullptr;

// Stands in for the multimedia framework: it plays nothing and says what it was asked.
class RecordingPlayer : public orvel::MediaPlayer {
public:
    // Remembers the source but leaves the playing flag alone, so loading does not count as
    // playback.
    void load(const Tunbel::MediaSource& source) override
    {
        log(QStringLiteral("load"));
        m_source = source;
    }
    // Logged differently from the plain play() below, so a failure message shows which of the two
    // was called.
    void play(const Tunbel::MediaSource& source) override
    {
        log(QStringLiteral("play source"));
        m_source = source;
        m_playing = true;
    }
    void play() override
    {
        log(QStringLiteral("play"));
        m_playing = true;
    }
    void pause() override
    {
        log(QStringLiteral("pause"));
        m_playing = false;
    }
    bool isPlaying() const override { return m_playing; }
    // Derived from the same flag as isPlaying(), so the two can't disagree. A new player therefore
    // counts as paused before it has ever played.
    bool isPaused() const override { return !m_playing; }
    // Fixed, like the total below: time does not advance while this player is playing.
    qint64 currentTime() const override { return 1500; }
    qint64 totalTime() const override { return 9000; }
    void setVolume(qreal) override { }
    Tunbel::MediaSource currentSource() const override { return m_source; }
    bool hasVideo() const override { return true; }
    QSize videoSize() const override { return QSize(320, 240); }

private:
    void log(const QString& text)
    {
        // A player may outlive the test that made it; once the pointer is null its messages are
        // discarded.
        if (s_playerLog)
            *s_playerLog << text;
    }
    Tunbel::MediaSource m_source;
    bool m_playing = false;
};

bool probe(const QString& type)
{
    // An exact comparison: a type with parameters or in other letter case is not accepted.
    return type == QLatin1String("application/ogg");
}

// The rows depend on these attributes: the video has a width but no height, and a class that its
// wrapper does not expose, while the audio has no src.
const char s_page[] = "<html><body><video id='v' src='clip.ogg' width='320' poster='p.png' class='c'></video>"
                      "<audio id='a'></audio><p id='p'>x</p></body></html>";

} // namespace

// Audio and video elements, their time ranges and media errors, as scripts see them.
class MediaBindingsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every test function and around every row of a
    // table.
    void init();
    void cleanup();
    void scripts_data();
    void scripts();
    void methodsReachThePlayer();
    void mediaErrors();

private:
    QStringList m_log;
};

void MediaBindingsTest::init()
{
    // Emptied before the pointer is set, so messages from an earlier row never mix with those of
    // the next.
    m_log.clear();
    s_playerLog = &m_log;
    // Has to be in place before a BoundPage is built, which the test bodies do after init() has
    // returned.
    orvel::MediaPlayer::setCreator([]() -> orvel::MediaPlayer* { return new RecordingPlayer; });
    orvel::HTMLMediaElement::setCapabilityProbe(&probe);
}

void MediaBindingsTest::cleanup()
{
    orvel::MediaPlayer::setCreator(nullptr);
    orvel::HTMLMediaElement::setCapabilityProbe(nullptr);
    s_playerLog = nullptr;
    // Objects given to deleteLater() would otherwise wait for an event loop and could linger into
    // the next row. The log pointer is cleared first, so nothing is recorded during their
    // deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void MediaBindingsTest::scripts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // Prefixed to most rows, which can then refer to the two elements as v and a.
    const QString v = QStringLiteral("var v = document.getElementById('v'), a = document.getElementById('a');");

    // The wrappers and their class records.
    QTest::newRow("classes") << v + "[String(v), String(a)].join()"
                             << "[object HTMLVideoElement],[object HTMLAudioElement]";
    QTest::newRow("one wrapper per element") << v + "v === document.getElementsByTagName('video')[0]"
                                             << "true";
    // Each kind of element has a constructor of its own: the audio is not an instance of the
    // video's. Asking again through another lookup gives the same constructor, which the last
    // value checks.
    QTest::newRow("constructors") << v
            + "[v instanceof v.constructor, a instanceof v.constructor,"
              " a instanceof a.constructor, v.constructor === a.constructor,"
              " v.constructor === document.getElementById('v').constructor].join()"
                                  << "true,false,true,false,true";
    // Constants are read through either constructor, so both kinds of element share one set.
    QTest::newRow("constants on the constructors")
        << v + "[v.constructor.NETWORK_LOADING, a.constructor.HAVE_ENOUGH_DATA, v.constructor.NETWORK_NO_SOURCE].join()"
        << "2,4,3";
    QTest::newRow("constants through the prototype")
        << v + "[v.HAVE_ENOUGH_DATA, a.NETWORK_IDLE, v.HAVE_NOTHING].join()"
        << "4,1,0";
    // On the element itself a write is a plain property, as for any name outside the media tables.
    QTest::newRow("constants are read-only where they live") << v
            + "var p = Object.getPrototypeOf(v.constructor), m = Object.getPrototypeOf(Object.getPrototypeOf(v));"
              " p.NETWORK_LOADING = 9; m.HAVE_ENOUGH_DATA = 9; p.NETWORK_LOADING + ' ' + m.HAVE_ENOUGH_DATA"
                                                             << "2 4";
    // typeof yields "undefined" for an undeclared name without throwing, so no try block is
    // needed.
    QTest::newRow("no global names") << "[typeof TimeRanges, typeof MediaError].join()"
                                     << "undefined,undefined";

    // Not the HTML element wrapper: its names are plain script properties here, Element and Node remain.
    QTest::newRow("id is no attribute") << v
            + "var before = typeof v.id; v.id = 'z';"
              " [before, v.id, v.getAttribute('id')].join()"
                                        << "undefined,z,v";
    QTest::newRow("className and innerHTML absent") << v + "[typeof v.className, typeof a.innerHTML].join()"
                                                    << "undefined,undefined";
    QTest::newRow("Element and Node") << v
            + "[v.tagName, v.nodeName, v.getAttribute('width'), v.parentNode.tagName].join()"
                                      << "VIDEO,VIDEO,320,BODY";

    // Values.
    QTest::newRow("src completed") << v + "v.src"
                                   << "http://a.example.org/dir/clip.ogg";
    // The attribute keeps the text as written, and reading the property completes it against the
    // page's address.
    QTest::newRow("src written") << v + "a.src = 'x.ogg'; a.src + ' ' + a.getAttribute('src')"
                                 << "http://a.example.org/dir/x.ogg x.ogg";
    // null is stored as the four-letter text and does not remove the attribute.
    QTest::newRow("src written null") << v + "a.src = null; a.getAttribute('src')"
                                      << "null";
    // The missing height attribute reads as 0, not as the player's 240. An audio element has no
    // width at all, and join() turns that undefined into the empty last field.
    QTest::newRow("video size") << v + "[v.width, v.height, a.width].join()"
                                << "320,0,";
    // Numbers are cut, not rounded: 12.7 is stored as 12, in the attribute too. The text '30' is
    // converted to a number.
    QTest::newRow("width written") << v
            + "v.width = 12.7; v.height = '30'; [v.width, v.getAttribute('width'), v.height].join()"
                                   << "12,12,30";
    QTest::newRow("poster") << v + "v.poster"
                            << "http://a.example.org/dir/p.png";
    // 0.25 has an exact binary form, so the text comparison can't fail through rounding.
    QTest::newRow("volume in range") << v + "v.volume = 0.25; v.volume"
                                     << "0.25";
    // The refused write throws and leaves the earlier volume as it was, which the second half of
    // the result confirms.
    QTest::newRow("volume 2 refused") << v
            + "var before = v.volume; try { v.volume = 2; 'set' }"
              " catch (e) { e.code + ' ' + (v.volume == before) }"
                                      << "1 true";
    QTest::newRow("default rate 0 refused")
        << v + "try { v.defaultPlaybackRate = 0; 'set' } catch (e) { e.code + ' ' + v.defaultPlaybackRate }"
        << "9 1";
    // Any truthy value sets the flag: 'yes' reads back as true and creates the loop attribute,
    // while 0 reads back as false.
    QTest::newRow("booleans") << v
            + "v.loop = 'yes'; v.muted = 1; v.controls = 0;"
              " [v.loop, v.hasAttribute('loop'), v.muted, v.controls].join()"
                              << "true,true,true,false";
    // These writes neither throw nor stick. The error is null here, which join() renders as
    // nothing, hence the trailing comma.
    QTest::newRow("read-only values ignore writes") << v
            + "v.paused = false; v.readyState = 3; v.networkState = 2;"
              " v.error = 1; [v.paused, v.readyState, v.networkState, v.error].join()"
                                                    << "true,0,0,";
    QTest::newRow("numbers") << v + "[typeof v.currentTime, v.startTime, v.playbackRate, v.seeking, v.ended].join()"
                             << "number,0,0,false,false";

    // Time ranges.
    QTest::newRow("buffered new per read") << v + "[v.buffered === v.buffered, String(v.buffered)].join()"
                                           << "false,[object TimeRanges]";
    QTest::newRow("one range from 0 to 0")
        << v + "var b = v.buffered, s = v.seekable; [b.length, b.start(0), b.end(0), s.length, s.end(0)].join()"
        << "1,0,0,1,0";
    // The index is cut to a whole number before the range check, so 0.9 addresses range 0.
    QTest::newRow("start(0.9) reads range 0") << v + "v.buffered.start(0.9)"
                                              << "0";
    // A negative index is refused like one past the end; with one range, 0 is the only valid
    // index.
    QTest::newRow("start(-1) out of range") << v + "try { v.buffered.start(-1) } catch (e) { e.code }"
                                            << "1";
    QTest::newRow("end(1) out of range") << v + "try { v.buffered.end(1) } catch (e) { e.code }"
                                         << "1";
    // With no ranges at all even index 0 is refused, where the same call on buffered succeeds.
    QTest::newRow("played is empty") << v + "var p = v.played; try { p.start(0) } catch (e) { p.length + ' ' + e.code }"
                                     << "0 1";
    // A missing index is not taken as 0. It fails with 17, as non-numeric text does in the next
    // row, and so stays distinct from the out-of-range code 1.
    QTest::newRow("no index") << v + "try { v.buffered.start(); 'read' } catch (e) { e.code }"
                              << "17";
    QTest::newRow("an index that is no number") << v + "try { v.buffered.end('x'); 'read' } catch (e) { e.code }"
                                                << "17";
    // The object is held in b because each read of buffered makes a new one; writing through
    // v.buffered would prove nothing about a later read.
    QTest::newRow("length is read-only") << v + "var b = v.buffered; b.length = 5; b.length"
                                         << "1";
    // The brackets show that the TypeError carries an empty message.
    QTest::newRow("start on a plain object")
        << v + "try { v.buffered.start.call({}, 0) } catch (e) { (e instanceof TypeError) + '[' + e.message + ']' }"
        << "true[]";

    // Methods.
    QTest::newRow("canPlayType") << v
            + "['video/ogg', 'text/plain', 'application/octet-stream; codecs=x']"
              ".map(function (t) { return '[' + v.canPlayType(t) + ']' }).join()"
                                 << "[probably],[maybe],[]";
    QTest::newRow("canPlayType on a plain object") << v
            + "try { v.canPlayType.call({}, 'video/ogg') } catch (e) { (e instanceof TypeError) + '[' + e.message + "
              "']' }"
                                                   << "true[]";
    // The borrowed method is play, called on the paragraph: being an element is not enough, it has
    // to be a media element.
    QTest::newRow("canPlayType on another element")
        << v + "try { v.play.call(document.getElementById('p')) } catch (e) { e instanceof TypeError }"
        << "true";
    QTest::newRow("method lengths") << v + "[v.load.length, v.canPlayType.length, v.play.length, v.pause.length].join()"
                                    << "0,1,0,0";

    // The window's Audio.
    QTest::newRow("new Audio()")
        << "var n = new Audio(); [String(n), n.hasAttribute('src'), n.ownerDocument === document,"
           " n.parentNode].join()"
        << "[object HTMLAudioElement],false,true,";
    QTest::newRow("new Audio('')") << "new Audio('').hasAttribute('src')"
                                   << "false";
    QTest::newRow("new Audio(file)") << "var n = new Audio('song.ogg'); n.getAttribute('src') + ' ' + n.src"
                                     << "song.ogg http://a.example.org/dir/song.ogg";
    // Every read of the name makes another constructor object, so the next row tests instanceof
    // against the constructor of an existing audio element.
    QTest::newRow("Audio new per read") << "Audio === Audio"
                                        << "false";
    QTest::newRow("an Audio element is an audio element")
        << "new Audio() instanceof document.getElementById('a').constructor"
        << "true";
}

void MediaBindingsTest::scripts()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // The directory in this address is what relative names complete against: clip.ogg becomes
    // /dir/clip.ogg.
    BoundPage page(QString::fromLatin1(s_page), nullptr, QUrl(QStringLiteral("http://a.example.org/dir/page.html")));
    QCOMPARE(page.evaluate(code), expected);
}

void MediaBindingsTest::methodsReachThePlayer()
{
    BoundPage page(QString::fromLatin1(s_page), nullptr, QUrl(QStringLiteral("http://a.example.org/dir/page.html")));
    // Drops whatever building the page has logged, as its video already names a source; what
    // follows comes from the script or later.
    m_log.clear();
    // The variable playing holds v.paused as read straight after play(), so false there means that
    // playback had begun.
    QCOMPARE(page.evaluate(QStringLiteral("var v = document.getElementById('v'); v.play(); var playing = v.paused;"
                                          " v.pause(); [playing, v.paused].join()")),
        QStringLiteral("false,true"));
    QVERIFY2(m_log.contains(QStringLiteral("pause")), qPrintable(m_log.join(QLatin1String(", "))));
    // filter() matches parts of strings, so "play" and "play source" both count and either
    // overload satisfies the check.
    QVERIFY2(m_log.filter(QStringLiteral("play")).size() >= 1, qPrintable(m_log.join(QLatin1String(", "))));
}

// No element operation makes a media error yet: the wrapper is checked on a record of the test's own.
void MediaBindingsTest::mediaErrors()
{
    BoundPage page(QString::fromLatin1(s_page));
    {
        Sarv::EntryScope scope;
        page.setGlobal("error", orvel::getJSMediaError(page.exec(), new orvel::MediaError(3)));
        page.setGlobal("again", Sarv::jsNull());
    }
    // Reads the constants through the constructor and through the object itself, and checks that
    // the constructor's prototype is the one the object really has.
    QCOMPARE(page.evaluate(QStringLiteral(
                 "[String(error), error.code, error.constructor.MEDIA_ERR_DECODE, error.MEDIA_ERR_DECODE,"
                 " error.MEDIA_ERR_ABORTED, error.constructor.MEDIA_ERR_SRC_NOT_SUPPORTED, error instanceof "
                 "error.constructor,"
                 " error.constructor.prototype === Object.getPrototypeOf(error)].join()")),
        QStringLiteral("[object MediaError],3,3,3,1,4,true,true"));
    // All three writes are ignored without an exception: the code stays 3, and the constants keep
    // 3 and 2.
    QCOMPARE(page.evaluate(
                 QStringLiteral("error.code = 1; error.MEDIA_ERR_DECODE = 0;"
                                " error.constructor.MEDIA_ERR_NETWORK = 0;"
                                " [error.code, error.MEDIA_ERR_DECODE, error.constructor.MEDIA_ERR_NETWORK].join()")),
        QStringLiteral("3,3,2"));
    // A record is wrapped once while its wrapper lives.
    Sarv::EntryScope scope;
    Sarv::JSObject* wrapper
        = page.interpreter()->globalObject()->get(page.exec(), Sarv::Identifier("error")).getObject();
    // Guards the cast below: QVERIFY leaves the function on failure, so an object of another class
    // is never treated as a media error.
    QVERIFY(wrapper && wrapper->inherits(&orvel::JSMediaError::info));
    orvel::MediaError* record = static_cast<orvel::JSMediaError*>(wrapper)->impl();
    // Asking again for the same record must give the identical object, or scripts could see two
    // unequal wrappers for one error.
    QCOMPARE(orvel::getJSMediaError(page.exec(), record).getObject(), wrapper);
    // A null record becomes the script value null, not a wrapper around nothing; time ranges
    // follow the same rule.
    QVERIFY(orvel::getJSMediaError(page.exec(), nullptr).isNull());
    QVERIFY(orvel::getJSTimeRanges(page.exec(), nullptr).isNull());
}

QTEST_MAIN(MediaBindingsTest)
#include "tst_media_bindings.moc"
