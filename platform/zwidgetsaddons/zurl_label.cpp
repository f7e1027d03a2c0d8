/*
 * Turns a QLabel into a clickable link that stores its URL apart from the text it shows.
 * mouseReleaseEvent() reports a click by button, and the left and right ones are also sent with
 * the URL.
 */
#include "platform/zwidgetsaddons/zurl_label.h"

#include <QMouseEvent>

ZUrlLabel::ZUrlLabel(QWidget* parent)
    : ZUrlLabel(QString(), QString(), parent)
{
}

// An empty text shows the URL instead. The choice is made once, so a later setUrl() leaves the
// shown text as it is.
ZUrlLabel::ZUrlLabel(const QString& url, const QString& text, QWidget* parent)
    : QLabel(text.isEmpty() ? url : text, parent)
    , m_url(url)
{
    setCursor(Qt::PointingHandCursor);
}

ZUrlLabel::~ZUrlLabel() = default;

void ZUrlLabel::setUrl(const QString& url)
{
    m_url = url;
}

void ZUrlLabel::setUseCursor(bool on)
{
    m_useCursor = on;
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void ZUrlLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A press that ends outside the label is not a click.
    if (!rect().contains(event->pos()))
        return;
    switch (event->button()) {
    case Qt::LeftButton:
        emit leftClickedUrl();
        emit leftClickedUrl(m_url);
        break;
    case Qt::MiddleButton:
        emit middleClickedUrl();
        break;
    case Qt::RightButton:
        emit rightClickedUrl();
        emit rightClickedUrl(m_url);
        break;
    default:
        break;
    }
}
