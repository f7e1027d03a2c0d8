#include "rendering/render_glyph.h"

#include "rendering/inline_box.h"
#include "rendering/numbering.h"
#include "rendering/render_arena.h"
#include "style/render_style.h"

#include <QPainter>
#include <QPolygon>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderGlyph);

RenderGlyph::RenderGlyph(DOM::NodeImpl* node, int glyphType)
    : RenderBox(node)
    , m_glyphType(glyphType)
{
    setFlag(IsInlineLevel, true);
    // One leaf of its line: line building measures and places it like a replaced box.
    setFlag(IsAtomicInline, true);
}

void RenderGlyph::setStyle(RenderStyle* newStyle)
{
    if (!newStyle || newStyle == style())
        return;
    RenderBox::setStyle(newStyle);
    setFlag(IsInlineLevel, true);
    setFlag(IsAtomicInline, true);
    const QRect x = style()->fontData().metrics().boundingRect(QLatin1Char('x'));
    assignWidth(x.width());
    assignHeight(x.height());
}

void RenderGlyph::computeMinMaxWidths()
{
    setIntrinsicWidths(boxWidth(), boxWidth());
    setFlag(WidthBoundsValid, true);
}

int RenderGlyph::lineHeight(bool) const
{
    return qint16(boxHeight());
}

int RenderGlyph::baselinePosition(bool) const
{
    return qint16(boxHeight());
}

void RenderGlyph::placeFromInlineBox(InlineBox* box, int, int, bool)
{
    if (box)
        setPosition(box->x(), box->y());
}

void RenderGlyph::layout()
{
    if (!flag(WidthBoundsValid))
        computeMinMaxWidths();
    markNeedsLayout(false);
}

void RenderGlyph::paint(PaintInfo& info, int tx, int ty)
{
    const RenderStyle* s = style();
    if (info.phase != PaintPhaseForeground || !s || s->visibility() != RenderStyle::Visible || !info.painter)
        return;
    const int y = ty + yPosition();
    if (info.damage.bottom() < y || info.damage.top() >= y + boxHeight())
        return;
    const int x = tx + xPosition();
    const int d = boxHeight();
    const int side = (d + 1) / 2;
    const int top = y + (d - 1) / 4;
    const int q = (d + 1) / 4;
    QPolygon diamond;
    diamond << QPoint(x + q, top) << QPoint(x + 2 * q, top + q) << QPoint(x + q, top + 2 * q) << QPoint(x, top + q);
    paintBullet(info.painter, m_glyphType, QRect(x, top, side, side), diamond, s->color());
}

bool RenderGlyph::paintBullet(QPainter* p, int type, const QRect& square, const QPolygon& diamond, const QColor& colour)
{
    // A stroked outline covers one pixel past the right and bottom of its rectangle.
    const QRect outline = square.adjusted(0, 0, -1, -1);
    p->save();
    p->setPen(colour);
    switch (type) {
    // Without smoothing a bullet of a few pixels comes out as a square. The ellipses are drawn
    // smoothed, each inside its square: the disc filled to the square's edges, the circle's
    // one-pixel line centred half a pixel inside them.
    case Numbering::Disc:
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(Qt::NoPen);
        p->setBrush(colour);
        p->drawEllipse(QRectF(square));
        break;
    case Numbering::Circle:
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(QRectF(square).adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case Numbering::Square:
        p->fillRect(square, colour);
        break;
    case Numbering::Box:
        p->setBrush(Qt::NoBrush);
        p->drawRect(outline);
        break;
    case Numbering::Diamond:
        p->setBrush(colour);
        p->drawConvexPolygon(diamond);
        break;
    default:
        p->restore();
        return false;
    }
    p->restore();
    return true;
}

} // namespace orvel
