/*
 * Chooses what a media element plays and keeps its player in step with the element's state. The
 * address comes from the src attribute or, failing that, from the source children, and is kept in
 * m_currentSrc; attach, close and a changed src choose again. startMedia hands it to the player,
 * while play and pause record the wanted state and applyPlayState brings the player to it. The
 * player may be null, so the methods test for it before use. The renderer shares the player and is
 * told to refresh when volume or controls change.
 */
#include "html/html_media_element.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "html/media_player.h"
#include "loader/doc_loader.h"
#include "platform/tunbel/backend_capabilities.h"
#include "rendering/render_arena.h"
#include "rendering/render_media.h"
#include "rendering/render_object.h"

#include <QUrl>

using namespace DOM;

namespace orvel {

namespace {

// One probe for all media elements. While it is null, canPlayType asks the playback backend
// instead.
HTMLMediaElement::CapabilityProbe s_probe = nullptr;

quint32 attributeId(quint16 localId)
{
    return makeCombinedId(emptyNamespace, localId);
}

bool isElement(const NodeImpl* node, quint32 tag)
{
    return node && node->isElementNode() && node->id() == tag;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Time ranges

float TimeRanges::start(unsigned index, int& exceptionCode) const
{
    // The exception code is written on failure only, so the caller has to initialise it. The check
    // also keeps the index inside the list for the access below.
    if (index >= length()) {
        exceptionCode = 1;
        return 0;
    }
    return m_ranges[int(index)].first;
}

float TimeRanges::end(unsigned index, int& exceptionCode) const
{
    if (index >= length()) {
        exceptionCode = 1;
        return 0;
    }
    return m_ranges[int(index)].second;
}

void TimeRanges::addRange(float start, float end)
{
    const int n = m_ranges.size();
    // Growth is by about a quarter, with 16 as the least: an empty list asks for 16 places, a full
    // one of 100 asks for 126. Ranges are appended as given, neither sorted nor merged.
    if (m_ranges.capacity() == n)
        m_ranges.reserve(qMax(16, n + n / 4 + 1));
    m_ranges.append(qMakePair(start, end));
}

bool TimeRanges::covers(float time) const
{
    for (const auto& range : m_ranges) {
        // Both ends belong to the range, so one from 0 to 0 covers the time 0.
        if (range.first <= time && time <= range.second)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Media element

HTMLMediaElement::HTMLMediaElement(DocumentImpl* document)
    : HTMLElementImpl(document)
    , m_player(MediaPlayer::create())
{
}

HTMLMediaElement::~HTMLMediaElement()
{
    // Deletion is left to the event loop, so the player is not destroyed in the middle of one of
    // its own calls if that is what led here.
    if (m_player)
        m_player->deleteLater();
    if (m_error)
        m_error->deref();
}

void HTMLMediaElement::setCapabilityProbe(CapabilityProbe probe)
{
    s_probe = probe;
}

bool HTMLMediaElement::hasAttributeId(quint16 localId) const
{
    // Presence counts, not the text: autoplay="false" still reads as on. Only a missing attribute,
    // which gives a null string, is off.
    return !getAttribute(attributeId(localId)).isNull();
}

DOMString HTMLMediaElement::src() const
{
    const DOMString value = getAttribute(attributeId(ATTR_SRC));
    return document() ? DOMString(document()->completeURL(value.string())) : value;
}

void HTMLMediaElement::setSrc(const DOMString& src)
{
    setAttributeById(attributeId(ATTR_SRC), src);
}

TimeRanges* HTMLMediaElement::buffered() const
{
    auto* ranges = new TimeRanges;
    ranges->addRange(0, 0);
    return ranges;
}

TimeRanges* HTMLMediaElement::seekable() const
{
    return buffered();
}

TimeRanges* HTMLMediaElement::played() const
{
    return new TimeRanges;
}

float HTMLMediaElement::currentTime() const
{
    return m_player ? float(m_player->currentTime()) : 0;
}

float HTMLMediaElement::duration() const
{
    return m_player ? float(m_player->totalTime()) : 0;
}

void HTMLMediaElement::setDefaultPlaybackRate(float rate, int& exceptionCode)
{
    // Zero is refused and the old rate stays; negative rates are accepted.
    if (rate == 0) {
        exceptionCode = 9;
        return;
    }
    m_defaultPlaybackRate = rate;
}

bool HTMLMediaElement::ended() const
{
    // Only playback that reached the end counts: a player with nothing loaded has no time left either.
    return m_player && m_player->reachedEnd();
}

bool HTMLMediaElement::autoplay() const
{
    return hasAttributeId(ATTR_AUTOPLAY);
}

void HTMLMediaElement::setAutoplay(bool on)
{
    setBooleanAttributeById(attributeId(ATTR_AUTOPLAY), on);
}

bool HTMLMediaElement::loop() const
{
    return hasAttributeId(ATTR_LOOP);
}

void HTMLMediaElement::setLoop(bool on)
{
    setBooleanAttributeById(attributeId(ATTR_LOOP), on);
}

bool HTMLMediaElement::controls() const
{
    return hasAttributeId(ATTR_CONTROLS);
}

void HTMLMediaElement::setControls(bool on)
{
    setBooleanAttributeById(attributeId(ATTR_CONTROLS), on);
}

void HTMLMediaElement::applyVolume()
{
    // Muting sends 0 but leaves m_volume alone: at 0.4, muting sends 0 and unmuting sends 0.4
    // again. A volume set while muted is stored and takes effect once the sound is back.
    if (m_player)
        m_player->setVolume(m_muted ? 0 : m_volume);
    if (RenderObject* r = renderer())
        r->refreshFromElement();
}

void HTMLMediaElement::setVolume(float volume, int& exceptionCode)
{
    // Both limits are allowed. A refused value changes neither the stored volume nor the player.
    if (volume < 0 || volume > 1) {
        exceptionCode = 1;
        return;
    }
    if (volume == m_volume)
        return;
    m_volume = volume;
    applyVolume();
}

void HTMLMediaElement::setMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    applyVolume();
}

void HTMLMediaElement::load(int& exceptionCode)
{
    Q_UNUSED(exceptionCode);
    // Hands over the address chosen earlier; the sources are not examined again here.
    startMedia(m_currentSrc);
}

DOMString HTMLMediaElement::canPlayType(const DOMString& type) const
{
    QString text = type.string().simplified();
    const int semicolon = text.indexOf(QLatin1Char(';'));
    // Parameters are cut off before the lookup, so "video/ogg;codecs=theora" is asked about as
    // "video/ogg", which the next step turns into "application/ogg".
    const bool hadParameters = semicolon > 0;
    if (hadParameters)
        text = text.left(semicolon);
    if (text == QLatin1String("audio/ogg") || text == QLatin1String("video/ogg"))
        text = QStringLiteral("application/ogg");
    const bool available = s_probe ? s_probe(text) : Tunbel::BackendCapabilities::isMimeTypeAvailable(text);
    if (available)
        return DOMString("probably");
    // A type that is not available still gets "maybe" below; the one exception is octet-stream
    // with parameters, which gets the empty answer. chooseSource takes neither "probably" nor
    // "maybe" from that and passes over such a source.
    if (text == QLatin1String("application/octet-stream") && hadParameters)
        return DOMString("");
    return DOMString("maybe");
}

// Returns the completed address to play, or a null string when there is no document or the loader
// does not allow the address. A non-empty src attribute wins and the source children are then not
// looked at.
DOMString HTMLMediaElement::chooseSource() const
{
    DocumentImpl* doc = document();
    if (!doc)
        return DOMString();
    QString url = getAttribute(attributeId(ATTR_SRC)).string();
    if (url.isEmpty()) {
        QString fallback;
        for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
            if (!isElement(child, ID_SOURCE))
                continue;
            // The tag id was checked just above, and the cast relies on it.
            auto* source = static_cast<HTMLSourceElement*>(child);
            if (source->getAttribute(attributeId(ATTR_SRC)).isNull())
                continue;
            const DOMString sourceType = source->getAttribute(attributeId(ATTR_TYPE));
            // A source without a type counts as "maybe" without being asked about.
            const QString answer = sourceType.isNull() ? QStringLiteral("maybe") : canPlayType(sourceType).string();
            // The first "probably" ends the search; otherwise the first "maybe" stands. With
            // answers maybe, maybe, probably the third source is taken; without the third it is
            // the first.
            if (answer == QLatin1String("probably")) {
                fallback = source->src().string();
                break;
            }
            if (answer == QLatin1String("maybe") && fallback.isEmpty())
                fallback = source->src().string();
        }
        url = fallback;
    }
    // Null and empty are kept apart here because refreshSource compares nullness too.
    if (url.isEmpty())
        return DOMString(url.isNull() ? QString() : url);
    DocLoader* loader = doc->docLoader();
    if (!loader || !loader->isURLAllowed(DOMString(url)))
        return DOMString();
    return DOMString(doc->completeURL(url));
}

void HTMLMediaElement::refreshSource()
{
    const DOMString url = chooseSource();
    // This runs from attach, close and src changes alike; an unchanged choice must return here, or
    // each of them would start the media over.
    if (url == m_currentSrc && url.isNull() == m_currentSrc.isNull())
        return;
    m_currentSrc = url;
    // Without autobuffer the address is only remembered; play() or pause() hands it to the player
    // later.
    if (m_autobuffer)
        startMedia(url);
}

void HTMLMediaElement::startMedia(const DOMString& url)
{
    if (!m_player)
        return;
    const Tunbel::MediaSource source(QUrl(url.string()));
    // Autoplay is read at this moment, so changing the attribute affects the next start and not
    // media already handed over.
    if (autoplay())
        m_player->play(source);
    else
        m_player->load(source);
}

// Uses m_player without a test: callers check it first.
bool HTMLMediaElement::playerNeedsSource() const
{
    const Tunbel::MediaSource current = m_player->currentSource();
    return current.isEmpty() || current.url() != QUrl(m_currentSrc.string());
}

void HTMLMediaElement::applyPlayState()
{
    // While m_autoplaying is set the player is left alone. play() and pause() therefore clear the
    // flag before they call this; in the other order the call would do nothing.
    if (!m_player || m_autoplaying)
        return;
    if (m_paused && !m_player->isPaused())
        m_player->pause();
    else if (!m_paused && !m_player->isPlaying())
        m_player->play();
}

void HTMLMediaElement::play()
{
    // The source goes to the player only when it has none or another one: handing it over again would start
    // from the beginning, and play after pause must resume.
    if (!m_player || playerNeedsSource())
        startMedia(m_currentSrc);
    m_paused = false;
    m_autoplaying = false;
    applyPlayState();
}

void HTMLMediaElement::pause()
{
    // A source is handed over even for a pause. With autoplay set that starts playback, which
    // applyPlayState then halts.
    if (!m_player || playerNeedsSource())
        startMedia(m_currentSrc);
    m_paused = true;
    m_autoplaying = false;
    applyPlayState();
}

RenderObject* HTMLMediaElement::createRenderer(RenderArena* arena, RenderStyle*)
{
    if (!arena)
        return nullptr;
    auto* box = new (arena) RenderMedia(this);
    // The renderer gets a plain pointer; the player still belongs to the element, which disposes
    // of it in its destructor.
    box->setPlayer(m_player);
    return box;
}

void HTMLMediaElement::attach()
{
    // The renderer is made first, so that the refresh below finds it. The call after it goes
    // straight to NodeBaseImpl and passes over HTMLElementImpl's attach.
    createRendererIfNeeded();
    NodeBaseImpl::attach();
    if (RenderObject* r = renderer())
        r->refreshFromElement();
    refreshSource();
}

void HTMLMediaElement::close()
{
    HTMLElementImpl::close();
    // Source children added since attach can change the choice, so it is made again here.
    refreshSource();
    if (RenderObject* r = renderer())
        r->refreshFromElement();
}

void HTMLMediaElement::attributeIdChanged(quint32 id)
{
    HTMLElementImpl::attributeIdChanged(id);
    if (id == attributeId(ATTR_SRC)) {
        refreshSource();
    } else if (id == attributeId(ATTR_CONTROLS)) {
        if (RenderObject* r = renderer())
            r->refreshFromElement();
    }
}

quint32 HTMLAudioElement::id() const
{
    return ID_AUDIO;
}

NodeImpl* HTMLAudioElement::cloneNode(bool deep)
{
    return cloneElement<HTMLAudioElement>(deep);
}

quint32 HTMLVideoElement::id() const
{
    return ID_VIDEO;
}

NodeImpl* HTMLVideoElement::cloneNode(bool deep)
{
    return cloneElement<HTMLVideoElement>(deep);
}

int HTMLVideoElement::width() const
{
    // This is the number in the attribute, not the size of the video; videoWidth() gives that.
    return getAttribute(attributeId(ATTR_WIDTH)).toInt();
}

void HTMLVideoElement::setWidth(int width)
{
    setAttributeById(attributeId(ATTR_WIDTH), DOMString(QString::number(width)));
}

int HTMLVideoElement::height() const
{
    return getAttribute(attributeId(ATTR_HEIGHT)).toInt();
}

void HTMLVideoElement::setHeight(int height)
{
    setAttributeById(attributeId(ATTR_HEIGHT), DOMString(QString::number(height)));
}

DOMString HTMLVideoElement::poster() const
{
    const DOMString value = getAttribute(attributeId(ATTR_POSTER));
    return document() ? DOMString(document()->completeURL(value.string())) : value;
}

void HTMLVideoElement::setPoster(const DOMString& poster)
{
    setAttributeById(attributeId(ATTR_POSTER), poster);
}

int HTMLVideoElement::videoWidth() const
{
    // Without a player, or with media that has no picture, the size is 0.
    return player() && player()->hasVideo() ? player()->videoSize().width() : 0;
}

int HTMLVideoElement::videoHeight() const
{
    return player() && player()->hasVideo() ? player()->videoSize().height() : 0;
}

quint32 HTMLSourceElement::id() const
{
    return ID_SOURCE;
}

NodeImpl* HTMLSourceElement::cloneNode(bool deep)
{
    return cloneElement<HTMLSourceElement>(deep);
}

// chooseSource tests the raw attribute for null before it calls this, since the text returned here
// has already been through completeURL.
DOMString HTMLSourceElement::src() const
{
    const DOMString value = getAttribute(attributeId(ATTR_SRC));
    return document() ? DOMString(document()->completeURL(value.string())) : value;
}

void HTMLSourceElement::setSrc(const DOMString& src)
{
    setAttributeById(attributeId(ATTR_SRC), src);
}

DOMString HTMLSourceElement::media() const
{
    return getAttribute(attributeId(ATTR_MEDIA));
}

void HTMLSourceElement::setMedia(const DOMString& media)
{
    setAttributeById(attributeId(ATTR_MEDIA), media);
}

DOMString HTMLSourceElement::type() const
{
    // Null when the attribute is missing, which chooseSource treats differently from a type it has
    // to ask about.
    return getAttribute(attributeId(ATTR_TYPE));
}

void HTMLSourceElement::setType(const DOMString& type)
{
    setAttributeById(attributeId(ATTR_TYPE), type);
}

} // namespace orvel
