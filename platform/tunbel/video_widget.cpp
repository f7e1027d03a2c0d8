/*
 * Wraps the Qt Multimedia picture output in a plain widget that stays usable, though empty, when
 * no output could be made.
 */
#include "platform/tunbel/video_widget.h"

#include "platform/tunbel/multimedia_library.h"

#include <QVBoxLayout>
#include <QVariant>
#include <QVideoWidget>

namespace Tunbel {

VideoWidget::VideoWidget(QWidget* parent)
    : QWidget(parent)
    , m_output(MultimediaLibrary::newVideoWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_output)
        layout->addWidget(picture());
}

VideoWidget::~VideoWidget() = default;

QWidget* VideoWidget::picture() const
{
    // Compiles only where QVideoWidget is a complete type, since the header merely declares it; a
    // null output gives null.
    return m_output;
}

QSize VideoWidget::sizeHint() const
{
    return m_output ? picture()->sizeHint() : QWidget::sizeHint();
}

void VideoWidget::enterFullScreen()
{
    if (m_output)
        m_output->setProperty("fullScreen", true);
}

void VideoWidget::exitFullScreen()
{
    if (m_output)
        m_output->setProperty("fullScreen", false);
}

} // namespace Tunbel
