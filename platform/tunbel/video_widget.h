#ifndef ORVEL_PLATFORM_TUNBEL_VIDEO_WIDGET_H
#define ORVEL_PLATFORM_TUNBEL_VIDEO_WIDGET_H

#include <QWidget>

class QVideoWidget;

namespace Tunbel {

class VideoPlayer;

// Shows the pictures of a video player. Its size hint is the video's own size once the backend
// knows it.
class VideoWidget : public QWidget {
    Q_OBJECT
public:
    explicit VideoWidget(QWidget* parent = nullptr);
    ~VideoWidget() override;

    QSize sizeHint() const override;

public Q_SLOTS:
    // The picture alone takes the whole screen; the rest of the player stays where it is.
    void enterFullScreen();
    void exitFullScreen();

private:
    friend class VideoPlayer;
    // Null when Qt Multimedia cannot be opened; the widget then stays empty.
    QVideoWidget* output() const { return m_output; }
    // The output as the widget it is, called through its virtual functions.
    QWidget* picture() const;

    QVideoWidget* m_output;
};

} // namespace Tunbel

#endif
