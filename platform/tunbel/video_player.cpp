/*
 * Joins a media object and a video widget in one widget and passes playback calls on to the media
 * object. State and times are read from it on each call, while the volume is kept here and pushed
 * to the backend. The constructor links backend and picture output once both exist.
 */
#include "platform/tunbel/video_player.h"

#include "platform/tunbel/media_object.h"
#include "platform/tunbel/multimedia_library.h"
#include "platform/tunbel/video_widget.h"

#include <QMediaPlayer>
#include <QVBoxLayout>
#include <QtMath>

namespace Tunbel {

VideoPlayer::VideoPlayer(QWidget* parent)
    : QWidget(parent)
    , m_mediaObject(new MediaObject(this))
    , m_videoWidget(new VideoWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_videoWidget);
    MultimediaLibrary::setVideoOutput(m_mediaObject->backend(), m_videoWidget->output());
    applyVolume();
}

VideoPlayer::~VideoPlayer()
{
    // The picture output lets go of the backend while the backend still exists.
    delete m_videoWidget;
}

void VideoPlayer::load(const MediaSource& source)
{
    m_mediaObject->setCurrentSource(source);
}

void VideoPlayer::play(const MediaSource& source)
{
    // play() takes no source, so the new one must be current first.
    m_mediaObject->setCurrentSource(source);
    m_mediaObject->play();
}

void VideoPlayer::play()
{
    m_mediaObject->play();
}

void VideoPlayer::pause()
{
    m_mediaObject->pause();
}

void VideoPlayer::stop()
{
    m_mediaObject->stop();
}

void VideoPlayer::seek(qint64 time)
{
    m_mediaObject->seek(time);
}

bool VideoPlayer::isPlaying() const
{
    return m_mediaObject->state() == PlayingState;
}

bool VideoPlayer::isPaused() const
{
    return m_mediaObject->state() == PausedState;
}

qint64 VideoPlayer::currentTime() const
{
    return m_mediaObject->currentTime();
}

qint64 VideoPlayer::totalTime() const
{
    return m_mediaObject->totalTime();
}

void VideoPlayer::setVolume(qreal volume)
{
    // NaN has no place in the range, so the previous volume stays.
    if (qIsNaN(volume))
        return;
    m_volume = qBound<qreal>(0, volume, 1);
    applyVolume();
}

void VideoPlayer::applyVolume()
{
    // The backend takes whole percents: 0.256 becomes 26. Without a backend, m_volume still holds
    // the value.
    if (QMediaPlayer* backend = m_mediaObject->backend())
        backend->setProperty("volume", qRound(m_volume * 100));
}

} // namespace Tunbel
