#ifndef ORVEL_RENDERING_RENDER_MEDIA_H
#define ORVEL_RENDERING_RENDER_MEDIA_H

#include "platform/tunbel/media_object.h"
#include "rendering/render_widget.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace Tunbel {
class VideoPlayer;
}

namespace orvel {

class HTMLMediaElement;
class MediaPlayer;

// The box of an audio or video element. It hosts a container holding the element's player and, with the
// controls attribute, a control bar under it; a video shows the bar only while the pointer is over it or it
// has focus.
class RenderMedia : public RenderWidget {
    Q_OBJECT
public:
    explicit RenderMedia(HTMLMediaElement* element);

    bool isMediaObject() const override { return true; }
    void layout() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The element hands its player over when it makes this object; a replaced player is deleted later.
    void setPlayer(MediaPlayer* player);
    MediaPlayer* player() const { return m_player; }
    // The container's layout: the player first, the controls second.
    QVBoxLayout* containerLayout() const;
    // The control bar, once a layout found the controls attribute.
    QWidget* controls() const;

public Q_SLOTS:
    void slotMetaDataChanged();

private:
    HTMLMediaElement* mediaElement() const;

    QPointer<MediaPlayer> m_player;
};

// Play, pause, seek and full screen for one player.
class MediaControls : public QWidget {
    Q_OBJECT
public:
    MediaControls(Tunbel::VideoPlayer* player, QWidget* parent);

    QPushButton* playButton() const { return m_play; }
    QPushButton* pauseButton() const { return m_pause; }
    QToolButton* fullScreenButton() const { return m_fullScreen; }

public Q_SLOTS:
    void slotStateChanged(Tunbel::State state);
    void slotToggled(bool on);

private:
    QPushButton* m_play;
    QPushButton* m_pause;
    QToolButton* m_fullScreen;
    QPointer<Tunbel::VideoPlayer> m_player;
};

} // namespace orvel

#endif
