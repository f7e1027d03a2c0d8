#ifndef ORVEL_PLATFORM_TUNBEL_VIDEO_PLAYER_H
#define ORVEL_PLATFORM_TUNBEL_VIDEO_PLAYER_H

#include "platform/tunbel/media_source.h"

#include <QWidget>

namespace Tunbel {

class MediaObject;
class VideoWidget;

// A media object with its video widget, ready to be put into a window. Made without a parent
// widget, it can be reparented later.
class VideoPlayer : public QWidget {
    Q_OBJECT
public:
    explicit VideoPlayer(QWidget* parent = nullptr);
    ~VideoPlayer() override;

    MediaObject* mediaObject() const { return m_mediaObject; }
    VideoWidget* videoWidget() const { return m_videoWidget; }

    // Makes the source current, without playing or with playing it.
    void load(const MediaSource& source);
    void play(const MediaSource& source);

    bool isPlaying() const;
    bool isPaused() const;
    qint64 currentTime() const;
    qint64 totalTime() const;

    // From 0 (silent) to 1; kept as given even while no backend can apply it.
    qreal volume() const { return m_volume; }
    void setVolume(qreal volume);

public Q_SLOTS:
    void play();
    void pause();
    void stop();
    void seek(qint64 time);

private:
    void applyVolume();

    MediaObject* m_mediaObject;
    VideoWidget* m_videoWidget;
    qreal m_volume = 1.0;
};

} // namespace Tunbel

#endif
