/*
 * Forwards playback calls to the Tunbel video player, its media object and its video widget, and
 * adds a flag that tells whether the end was reached. The finished signal sets the flag; load()
 * and both forms of play() clear it. New players come from create(), which a function given to
 * setCreator() can take over for the whole process.
 */
#include "html/media_player.h"

#include "platform/tunbel/media_object.h"
#include "platform/tunbel/video_widget.h"

#include <QApplication>

namespace orvel {

namespace {
MediaPlayer::Creator s_creator = nullptr;
}

MediaPlayer::MediaPlayer(QWidget* parent)
    : Tunbel::VideoPlayer(parent)
{
    // Passing this as the context ends the connection together with the player, so the lambda
    // cannot run on a destroyed one.
    connect(mediaObject(), &Tunbel::MediaObject::finished, this, [this] { m_reachedEnd = true; });
}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::load(const Tunbel::MediaSource& source)
{
    // Cleared before the call is forwarded, so that a finished signal sent during it is not wiped
    // out.
    m_reachedEnd = false;
    Tunbel::VideoPlayer::load(source);
}

void MediaPlayer::play(const Tunbel::MediaSource& source)
{
    m_reachedEnd = false;
    Tunbel::VideoPlayer::play(source);
}

void MediaPlayer::play()
{
    m_reachedEnd = false;
    Tunbel::VideoPlayer::play();
}

void MediaPlayer::pause()
{
    Tunbel::VideoPlayer::pause();
}

bool MediaPlayer::isPlaying() const
{
    return Tunbel::VideoPlayer::isPlaying();
}

bool MediaPlayer::isPaused() const
{
    return Tunbel::VideoPlayer::isPaused();
}

qint64 MediaPlayer::currentTime() const
{
    return Tunbel::VideoPlayer::currentTime();
}

qint64 MediaPlayer::totalTime() const
{
    return Tunbel::VideoPlayer::totalTime();
}

void MediaPlayer::setVolume(qreal volume)
{
    Tunbel::VideoPlayer::setVolume(volume);
}

Tunbel::MediaSource MediaPlayer::currentSource() const
{
    return mediaObject()->currentSource();
}

bool MediaPlayer::hasVideo() const
{
    return mediaObject()->hasVideo();
}

QSize MediaPlayer::videoSize() const
{
    return videoWidget()->sizeHint();
}

MediaPlayer* MediaPlayer::create()
{
    // Asked before the application check, so a creator can supply players in a process without
    // widgets too.
    if (s_creator)
        return s_creator();
    // A player is a widget: a process without a widget application (a command-line host) gets none, and its
    // media elements work without one.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return new MediaPlayer;
}

void MediaPlayer::setCreator(Creator creator)
{
    s_creator = creator;
}

} // namespace orvel
