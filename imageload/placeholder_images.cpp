/*
 * Paints two fixed pictures with QPainter, building a new image on each call.
 */
#include "imageload/placeholder_images.h"

#include <QPainter>
#include <QPainterPath>

namespace orvelImLoad {

QImage PlaceholderImages::blocked()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, and translucent shapes blend with them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 120, 120, 160), 2));
    painter.setBrush(QColor(230, 230, 230, 120));
    painter.drawRoundedRect(QRectF(3, 3, 58, 58), 6, 6);
    painter.setPen(QPen(QColor(200, 30, 30), 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(14, 14, 36, 36));
    // Each end is 11 from the centre (32, 32) on both axes, about 15.6 away, so it meets the
    // ring's stroke (radius 15 to 21).
    painter.drawLine(QPointF(21, 43), QPointF(43, 21));
    return image;
}

QImage PlaceholderImages::broken()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(110, 110, 110));
    painter.setBrush(QColor(245, 245, 245));
    // The outline covers columns 1 to 14 and rows 2 to 13.
    painter.drawRect(QRect(1, 2, 13, 11));
    painter.setPen(QPen(QColor(200, 30, 30), 2));
    painter.drawLine(QPoint(4, 5), QPoint(11, 11));
    painter.drawLine(QPoint(11, 5), QPoint(4, 11));
    return image;
}

} // namespace orvelImLoad
