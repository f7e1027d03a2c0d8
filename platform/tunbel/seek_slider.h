#ifndef ORVEL_PLATFORM_TUNBEL_SEEK_SLIDER_H
#define ORVEL_PLATFORM_TUNBEL_SEEK_SLIDER_H

#include <QPointer>
#include <QWidget>

class QSlider;

namespace Tunbel {

class MediaObject;

// A slider that follows the current time of a media object and seeks it when the user moves it.
// It is disabled while the media object cannot seek.
class SeekSlider : public QWidget {
    Q_OBJECT
public:
    explicit SeekSlider(MediaObject* mediaObject, QWidget* parent = nullptr);
    ~SeekSlider() override;

private:
    void updateRange();
    void updateEnabled();
    void showTime(qint64 time);
    void seekTo(int value);

    QPointer<MediaObject> m_mediaObject;
    QSlider* m_slider;
};

} // namespace Tunbel

#endif
