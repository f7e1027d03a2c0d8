#include "platform/tunbel/video_widget.h"

#include <QVBoxLayout>
#include <QVideoWidget>

namespace Tunbel {

VideoWidget::VideoWidget(QWidget* parent)
    : QWidget(parent)
    , m_output(new QVideoWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_output);
}

VideoWidget::~VideoWidget() = default;

QSize VideoWidget::sizeHint() const
{
    return m_output->sizeHint();
}

void VideoWidget::enterFullScreen()
{
    m_output->setFullScreen(true);
}

void VideoWidget::exitFullScreen()
{
    m_output->setFullScreen(false);
}

} // namespace Tunbel
