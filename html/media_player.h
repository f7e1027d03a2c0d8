#ifndef ORVEL_HTML_MEDIA_PLAYER_H
#define ORVEL_HTML_MEDIA_PLAYER_H

#include "platform/tunbel/video_player.h"

#include <QSize>

namespace orvel {

// The player of one media element: a video player made without a parent widget, which the media render
// object hosts. The element reaches the player only through these calls, so tests can stand in for it.
class MediaPlayer : public Tunbel::VideoPlayer {
    Q_OBJECT
public:
    explicit MediaPlayer(QWidget* parent = nullptr);
    ~MediaPlayer() override;

    virtual void load(const Tunbel::MediaSource& source);
    virtual void play(const Tunbel::MediaSource& source);
    virtual void play();
    virtual void pause();
    virtual bool isPlaying() const;
    virtual bool isPaused() const;
    virtual qint64 currentTime() const;
    virtual qint64 totalTime() const;
    virtual void setVolume(qreal volume);
    virtual Tunbel::MediaSource currentSource() const;
    // Playback reached the end of the current source; a new source or a new play clears it.
    virtual bool reachedEnd() const { return m_reachedEnd; }
    virtual bool hasVideo() const;
    // The size hint of the video widget.
    virtual QSize videoSize() const;

    // Makes the players of new media elements (null without a widget application); setting null restores the
    // real player.
    using Creator = MediaPlayer* (*)();
    static MediaPlayer* create();
    static void setCreator(Creator creator);

protected:
    bool m_reachedEnd = false;
};

} // namespace orvel

#endif
