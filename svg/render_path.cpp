/*
 * Lays out, measures, paints and hit-tests one SVG shape. Layout copies the element's path and
 * transform into the renderer, and measuring, painting and hit testing work from those copies, so
 * a change in the element shows only after the next layout. The two bounding boxes are filled on
 * demand by localBoundingRect, which painting, the line metrics and the fixed bounds go through,
 * and layout empties them. Boxes and hit points are in the shape's own coordinates; paint and
 * fixedBoundsRect apply transforms.
 */
#include "svg/render_path.h"

#include "css/svg_css_value_impl.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"
#include "svg/render_svg_container.h"
#include "svg/svg_paint_server.h"
#include "svg/svg_repaint.h"
#include "svg/svg_styled_transformable_element.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>

namespace Virel {

ORVEL_ARENA_CLASS_FITS(RenderPath);

RenderPath::RenderPath(SVGStyledTransformableElement* element)
    : orvel::RenderObject(element)
{
}

SVGStyledTransformableElement* RenderPath::shapeElement() const
{
    return static_cast<SVGStyledTransformableElement*>(static_cast<SVGElement*>(node()));
}

void RenderPath::layout()
{
    // With no element the last path and transform stay, but the cached boxes are still dropped.
    if (SVGStyledTransformableElement* element = shapeElement()) {
        m_localTransform = element->ownTransform();
        m_path = element->shapePath();
    }
    m_fillBoundingBox = FloatRect();
    m_strokeBoundingBox = FloatRect();
    markNeedsLayout(false);
}

void RenderPath::setStyle(orvel::RenderStyle* newStyle)
{
    // The cache lives until the next layout: filled now, it holds what the old stroke painted.
    if (parent() && style() && newStyle != style())
        localBoundingRect(true);
    orvel::RenderObject::setStyle(newStyle);
}

void RenderPath::invalidateDisplay(int kind)
{
    repaintSVGRenderer(this, kind);
}

bool RenderPath::strokePen(QPen& pen) const
{
    const orvel::RenderStyle* s = style();
    const DOM::SVGPaintImpl* stroke = s ? s->svgStyle().strokePaint : nullptr;
    if (!stroke || stroke->paintType() == DOM::SVGPaintImpl::SVG_PAINTTYPE_NONE)
        return false;
    SVGPaintServer::applyStrokeStyle(this, s, pen);
    return true;
}

QRectF RenderPath::localBoundingRect(bool withStroke) const
{
    if (m_path.isEmpty())
        return QRectF();
    // An empty box stands for "not measured yet", so a path whose bounds count as empty is
    // measured again on each call, with the same result.
    if (m_fillBoundingBox.isEmpty())
        m_fillBoundingBox = m_path.bounds();
    if (!withStroke)
        return m_fillBoundingBox.toQRectF();
    if (m_strokeBoundingBox.isEmpty()) {
        QPen pen;
        // Without a stroke this stays the answer, so both boxes are then equal.
        m_strokeBoundingBox = m_fillBoundingBox;
        if (strokePen(pen)) {
            QPainterPathStroker stroker(pen);
            QRectF outline = stroker.createStroke(m_path.qpath()).boundingRect();
            // United with the fill box because a dashed outline need not reach every edge of the
            // fill. A 10 by 10 square at the origin with a pen 2 wide has an outline from -1 to
            // 11, a box of 12 by 12.
            m_strokeBoundingBox = FloatRect(outline.united(m_fillBoundingBox.toQRectF()));
        }
    }
    return m_strokeBoundingBox.toQRectF();
}

int RenderPath::lineHeight(bool) const
{
    return saturatedInt(localBoundingRect(true).height());
}

int RenderPath::baselinePosition(bool) const
{
    // Equal to the line height, so the whole shape counts as standing above the baseline.
    return saturatedInt(localBoundingRect(true).height());
}

void RenderPath::paint(orvel::PaintInfo& info, int, int)
{
    QPainter* painter = info.painter;
    const orvel::RenderStyle* s = style();
    if (!painter || !s || info.phase != orvel::PaintPhaseForeground || m_path.isEmpty())
        return;
    painter->save();
    painter->setWorldTransform(QTransform(m_localTransform.qmatrix()), true);
    // Clip paths in bounding-box units take the shape's fill box.
    clipRenderer(this, painter, FloatRect(localBoundingRect(false)));
    if (SVGPaintServer* fill = SVGPaintServer::paintServerForFill(s, this))
        fill->paintPath(painter, m_path, this, SVGPaintServer::FillTarget);
    // Asked only now: the solid server is shared, and the fill has used its colour.
    if (SVGPaintServer* stroke = SVGPaintServer::paintServerForStroke(s, this))
        stroke->paintPath(painter, m_path, this, SVGPaintServer::StrokeTarget);
    painter->restore();
}

bool RenderPath::fillContains(const FloatPoint& point, bool fillRequired) const
{
    if (m_path.isEmpty())
        return false;
    const orvel::RenderStyle* s = style();
    if (fillRequired && !SVGPaintServer::paintServerForFill(s, this))
        return false;
    return m_path.containsPoint(point, s ? s->svgStyle().inherited(SVGStyleBlock::FillRule) : 0);
}

PixelRect RenderPath::fixedBoundsRect() const
{
    const QRectF box = localBoundingRect(true);
    // A null QRectF has neither width nor height, so a flat box, say 20 wide and 0 high, still
    // goes on to be mapped.
    if (box.isNull())
        return PixelRect();
    return FloatRect(absoluteTransform().transformRect(box)).toPixelRect();
}

void RenderPath::addFixedBoundsRect(VirelBase::Vector<PixelRect>& list) const
{
    // An entry is appended even for an empty shape, so clientRectList returns exactly one
    // rectangle.
    list.append(fixedBoundsRect());
}

QList<QRectF> RenderPath::clientRectList() const
{
    VirelBase::Vector<PixelRect> bounds;
    addFixedBoundsRect(bounds);
    QList<QRectF> rects;
    for (const PixelRect& rect : bounds)
        rects.append(viewportRect(QRectF(rect.x(), rect.y(), rect.width(), rect.height())));
    return rects;
}

} // namespace Virel
