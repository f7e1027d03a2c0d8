#ifndef ORVEL_VIEW_DRAW_CONTENTS_EVENT_H
#define ORVEL_VIEW_DRAW_CONTENTS_EVENT_H

// What the view sends its component after each paint, so that host extensions can draw over
// the page with the same painter, clipped to the same rectangle (document coordinates).

#include <QEvent>
#include <QRect>

class QPainter;

namespace orvel {

class DrawContentsEvent : public QEvent {
public:
    DrawContentsEvent(QPainter* painter, int x, int y, int width, int height)
        : QEvent(eventType())
        , m_painter(painter)
        , m_rect(x, y, width, height)
    {
    }
    static QEvent::Type eventType()
    {
        static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    QPainter* painter() const { return m_painter; }
    QRect rect() const { return m_rect; }

private:
    QPainter* m_painter;
    QRect m_rect;
};

} // namespace orvel

#endif
