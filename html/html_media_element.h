#ifndef ORVEL_HTML_HTML_MEDIA_ELEMENT_H
#define ORVEL_HTML_HTML_MEDIA_ELEMENT_H

#include "core/shared.h"
#include "html/html_element_impl.h"
#include "html/media_player.h"

#include <QPair>
#include <QPointer>
#include <QVector>

namespace orvel {

// The record behind the script interface "MediaError"; no element operation makes one yet.
class MediaError : public Shared<MediaError> {
public:
    explicit MediaError(unsigned short code)
        : m_code(code)
    {
    }
    unsigned short code() const { return m_code; }

private:
    unsigned short m_code;
};

// The record behind the script interface "TimeRanges".
class TimeRanges : public Shared<TimeRanges> {
public:
    unsigned length() const { return unsigned(m_ranges.size()); }
    // Code 1 and 0 for an index not below the length.
    float start(unsigned index, int& exceptionCode) const;
    float end(unsigned index, int& exceptionCode) const;
    void addRange(float start, float end);
    bool covers(float time) const;

private:
    QVector<QPair<float, float>> m_ranges;
};

// Base of the audio and video elements: one player per element, the source chosen from src or the source
// children, and the state scripts read and set. Networking and readiness states are not tracked.
class HTMLMediaElement : public DOM::HTMLElementImpl {
public:
    explicit HTMLMediaElement(DOM::DocumentImpl* document);
    ~HTMLMediaElement() override;

    void attach() override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void close() override;
    void attributeIdChanged(quint32 id) override;
    virtual bool showsVideo() const { return false; }

    DOM::DOMString src() const;
    void setSrc(const DOM::DOMString& src);
    DOM::DOMString currentSrc() const { return m_currentSrc; }
    int networkState() const { return m_networkState; }
    int readyState() const { return m_readyState; }
    MediaError* error() const { return m_error; }
    bool autobuffer() const { return m_autobuffer; }
    void setAutobuffer(bool on) { m_autobuffer = on; }
    // New records, not referenced for the caller.
    TimeRanges* buffered() const;
    TimeRanges* seekable() const;
    TimeRanges* played() const;
    bool seeking() const { return m_seeking; }
    float currentTime() const;
    void setCurrentTime(float, int&) { }
    float startTime() const { return 0; }
    float duration() const;
    bool paused() const { return m_paused; }
    float defaultPlaybackRate() const { return m_defaultPlaybackRate; }
    void setDefaultPlaybackRate(float rate, int& exceptionCode);
    float playbackRate() const { return 0; }
    void setPlaybackRate(float, int&) { }
    bool ended() const;
    bool autoplay() const;
    void setAutoplay(bool on);
    bool loop() const;
    void setLoop(bool on);
    bool controls() const;
    void setControls(bool on);
    float volume() const { return m_volume; }
    void setVolume(float volume, int& exceptionCode);
    bool muted() const { return m_muted; }
    void setMuted(bool muted);

    void load(int& exceptionCode);
    DOM::DOMString canPlayType(const DOM::DOMString& type) const;
    void play();
    void pause();

    MediaPlayer* player() const { return m_player; }

    // Answers whether the multimedia backend plays a type; tests stand in for the backend.
    using CapabilityProbe = bool (*)(const QString& mimeType);
    static void setCapabilityProbe(CapabilityProbe probe);

protected:
    bool hasAttributeId(quint16 localId) const;

private:
    DOM::DOMString chooseSource() const;
    void refreshSource();
    void startMedia(const DOM::DOMString& url);
    void applyPlayState();
    void applyVolume();
    // The player must be handed the current source: it has none, or another one.
    bool playerNeedsSource() const;

    float m_defaultPlaybackRate = 1.0f;
    int m_networkState = 0;
    int m_readyState = 0;
    DOM::DOMString m_currentSrc;
    MediaError* m_error = nullptr;
    bool m_autoplaying = true;
    bool m_autobuffer = true;
    float m_volume = 0.5f;
    bool m_muted = false;
    bool m_paused = true;
    bool m_seeking = false;
    QPointer<MediaPlayer> m_player;
};

class HTMLAudioElement : public HTMLMediaElement {
public:
    explicit HTMLAudioElement(DOM::DocumentImpl* document)
        : HTMLMediaElement(document)
    {
    }
    quint32 id() const override;
    DOM::NodeImpl* cloneNode(bool deep) override;
};

class HTMLVideoElement : public HTMLMediaElement {
public:
    explicit HTMLVideoElement(DOM::DocumentImpl* document)
        : HTMLMediaElement(document)
    {
    }
    quint32 id() const override;
    DOM::NodeImpl* cloneNode(bool deep) override;
    bool showsVideo() const override { return true; }

    int width() const;
    void setWidth(int width);
    int height() const;
    void setHeight(int height);
    DOM::DOMString poster() const;
    void setPoster(const DOM::DOMString& poster);
    int videoWidth() const;
    int videoHeight() const;
};

// A candidate resource of its parent media element; only its attributes matter.
class HTMLSourceElement : public DOM::HTMLElementImpl {
public:
    explicit HTMLSourceElement(DOM::DocumentImpl* document)
        : HTMLElementImpl(document)
    {
    }
    quint32 id() const override;
    DOM::NodeImpl* cloneNode(bool deep) override;

    DOM::DOMString src() const;
    void setSrc(const DOM::DOMString& src);
    DOM::DOMString media() const;
    void setMedia(const DOM::DOMString& media);
    DOM::DOMString type() const;
    void setType(const DOM::DOMString& type);
};

} // namespace orvel

#endif
