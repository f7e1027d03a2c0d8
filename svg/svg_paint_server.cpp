#include "svg/svg_paint_server.h"

#include "core/document_impl.h"
#include "css/svg_css_value_impl.h"
#include "rendering/render_object.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"
#include "svg/svg_styled_element.h"
#include "svg/svg_uri_reference.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace Virel {

namespace {

using Paint = DOM::SVGPaintImpl;

bool paintsSomething(const Paint* paint)
{
    return paint && paint->paintType() != Paint::SVG_PAINTTYPE_NONE;
}

bool isURIPaint(int type)
{
    return type >= Paint::SVG_PAINTTYPE_URI_NONE && type <= Paint::SVG_PAINTTYPE_URI;
}

SVGStyledElement* styledElementOf(const orvel::RenderObject* renderer)
{
    DOM::NodeImpl* node = renderer ? renderer->node() : nullptr;
    if (!node || !node->isSVGElement() || !static_cast<SVGElement*>(node)->isStyledKind())
        return nullptr;
    return static_cast<SVGStyledElement*>(static_cast<SVGElement*>(node));
}

SVGPaintServer* lookUpServer(const Paint* paint, const orvel::RenderObject* renderer)
{
    DOM::DocumentImpl* document = renderer ? renderer->document() : nullptr;
    if (!document)
        return nullptr;
    const DOM::DOMString id = SVGURIReference::fragmentTarget(paint->uri(), document);
    SVGResource* resource = SVGResource::resourceById(document, id);
    if (!resource || resource->resourceType() != SVGResource::PaintServerType)
        return nullptr;
    auto* server = static_cast<SVGPaintServer*>(resource);
    if (renderer->isSVGPathObject()) {
        if (SVGStyledElement* element = styledElementOf(renderer))
            server->addClient(element);
    }
    return server;
}

SVGPaintServer* serverForPaint(
    const Paint* paint, const orvel::RenderStyle* style, const orvel::RenderObject* renderer, bool fill)
{
    if (!paintsSomething(paint))
        return nullptr;
    const int type = paint->paintType();
    if (isURIPaint(type)) {
        if (SVGPaintServer* server = lookUpServer(paint, renderer))
            return server;
        // The fallback the reference carries, if any.
        if (type == Paint::SVG_PAINTTYPE_URI_NONE)
            return nullptr;
        if (type == Paint::SVG_PAINTTYPE_URI) {
            if (!fill)
                return nullptr;
            SVGPaintServerSolid* solid = SVGPaintServer::commonSolidServer();
            solid->setColour(Qt::black);
            return solid;
        }
    }
    QColor colour = type == Paint::SVG_PAINTTYPE_CURRENTCOLOR || type == Paint::SVG_PAINTTYPE_URI_CURRENTCOLOR
        ? style->color()
        : paint->color();
    if (!colour.isValid()) {
        if (!fill)
            return nullptr;
        colour = Qt::black;
    }
    SVGPaintServerSolid* solid = SVGPaintServer::commonSolidServer();
    solid->setColour(colour);
    return solid;
}

Qt::FillRule fillRuleOf(const orvel::RenderStyle* style)
{
    return style && style->svgStyle().inherited(SVGStyleBlock::FillRule) == 1 ? Qt::OddEvenFill : Qt::WindingFill;
}

} // namespace

void SVGPaintServer::paintPath(
    QPainter* painter, const VectorPath& path, const orvel::RenderObject* renderer, int target)
{
    if (!prepare(painter, &path, renderer, target, false))
        return;
    fillAndStroke(painter, path, renderer, target);
    finish(painter, path, renderer, target, false);
}

void SVGPaintServer::finish(QPainter*, const VectorPath&, const orvel::RenderObject*, int, bool) { }

void SVGPaintServer::fillAndStroke(
    QPainter* painter, const VectorPath& path, const orvel::RenderObject* renderer, int target)
{
    const orvel::RenderStyle* style = renderer ? renderer->style() : nullptr;
    if (!painter || !style)
        return;
    const SVGStyleBlock& svg = style->svgStyle();
    if ((target & FillTarget) && paintsSomething(svg.fillPaint)) {
        // Every server fills by the style's rule, not by the rule the path was built with.
        QPainterPath filled = path.qpath();
        filled.setFillRule(fillRuleOf(style));
        painter->fillPath(filled, painter->brush());
    }
    if ((target & StrokeTarget) && paintsSomething(svg.strokePaint))
        painter->strokePath(path.qpath(), painter->pen());
}

SVGPaintServer* SVGPaintServer::paintServerForFill(const orvel::RenderStyle* style, const orvel::RenderObject* renderer)
{
    return style ? serverForPaint(style->svgStyle().fillPaint, style, renderer, true) : nullptr;
}

SVGPaintServer* SVGPaintServer::paintServerForStroke(
    const orvel::RenderStyle* style, const orvel::RenderObject* renderer)
{
    return style ? serverForPaint(style->svgStyle().strokePaint, style, renderer, false) : nullptr;
}

SVGPaintServerSolid* SVGPaintServer::commonSolidServer()
{
    static SVGPaintServerSolid* server = [] {
        auto* made = new SVGPaintServerSolid;
        made->ref(); // held for the process
        return made;
    }();
    return server;
}

void SVGPaintServer::applyStrokeWidth(const orvel::RenderObject*, const orvel::RenderStyle* style, QPen& pen)
{
    pen.setWidthF(positiveNumberOr(style ? style->svgStyle().strokeWidth : nullptr, 1));
}

void SVGPaintServer::applyStrokeStyle(const orvel::RenderObject* renderer, const orvel::RenderStyle* style, QPen& pen)
{
    applyStrokeWidth(renderer, style, pen);
    if (!style)
        return;
    const SVGStyleBlock& svg = style->svgStyle();
    switch (svg.inherited(SVGStyleBlock::CapStyle)) {
    case 1:
        pen.setCapStyle(Qt::RoundCap);
        break;
    case 2:
        pen.setCapStyle(Qt::SquareCap);
        break;
    default:
        pen.setCapStyle(Qt::FlatCap);
        break;
    }
    switch (svg.inherited(SVGStyleBlock::JoinStyle)) {
    case 1:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    case 2:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    default:
        // The miter join that falls back to bevel beyond the limit, as SVG draws it.
        pen.setJoinStyle(Qt::SvgMiterJoin);
        break;
    }
    pen.setMiterLimit(svg.strokeMiterLimit);
}

bool SVGPaintServerSolid::prepare(
    QPainter* painter, const VectorPath*, const orvel::RenderObject* renderer, int target, bool text)
{
    const orvel::RenderStyle* style = renderer ? renderer->style() : nullptr;
    if (!painter || !style)
        return false;
    const SVGStyleBlock& svg = style->svgStyle();
    QColor colour = m_colour;
    if ((target & FillTarget) && paintsSomething(svg.fillPaint)) {
        colour.setAlphaF(qBound(0.0, double(svg.fillOpacity), 1.0));
        painter->setBrush(QBrush(colour, Qt::SolidPattern));
        // Text is drawn with the pen.
        if (text && !(target & StrokeTarget))
            painter->setPen(colour);
    }
    if ((target & StrokeTarget) && paintsSomething(svg.strokePaint)) {
        colour.setAlphaF(qBound(0.0, double(svg.strokeOpacity), 1.0));
        QPen pen(colour);
        applyStrokeStyle(renderer, style, pen);
        painter->setPen(pen);
    }
    return true;
}

SVGPaintServerGradient::SVGPaintServerGradient(Owner* owner)
    : m_owner(owner)
{
}

SVGPaintServerGradient::~SVGPaintServerGradient() = default;

namespace {

// How far apart two stops at one offset are drawn.
constexpr qreal kHardEdge = 1e-6;

} // namespace

void SVGPaintServerGradient::addStops(QGradient& gradient, float factor) const
{
    QGradientStops qtStops;
    qreal previous = 0;
    for (const GradientStop& stop : m_stops) {
        // Qt drops stops outside 0 to 1 and sorts the rest; SVG clamps and keeps document order.
        qreal offset = std::isfinite(stop.offset) ? qreal(stop.offset) : 0;
        offset = qBound(previous, offset, qreal(1));
        previous = offset;
        QColor colour = stop.colour;
        if (colour.isValid())
            colour.setAlpha(qBound(0, int(colour.alpha() * qBound(0.0f, factor, 1.0f)), 255));
        // Two stops at one offset make a hard edge: the earlier colour ends there and the later one
        // starts. Qt keeps one colour per offset, so the later stop goes a hair further on (well
        // within one entry of the colour table Qt draws gradients from), or at the end the earlier
        // one a hair back.
        if (!qtStops.isEmpty() && qtStops.last().first >= offset) {
            if (offset + kHardEdge <= 1) {
                offset = qtStops.last().first + kHardEdge;
            } else if (qtStops.size() < 2 || qtStops[qtStops.size() - 2].first < 1 - kHardEdge) {
                qtStops.last().first = 1 - kHardEdge;
            } else {
                qtStops.last().second = colour;
                continue;
            }
            previous = offset;
        }
        qtStops.append(QGradientStop(offset, colour));
    }
    gradient.setStops(qtStops);
}

AffineMatrix SVGPaintServerGradient::brushTransform(const VectorPath* path) const
{
    if (!m_boundingBoxUnits)
        return m_gradientTransform;
    const FloatRect box = path ? path->bounds() : FloatRect();
    AffineMatrix unitSquare;
    unitSquare.translate(box.x(), box.y());
    unitSquare.scale(box.width(), box.height());
    return m_gradientTransform * unitSquare;
}

QBrush SVGPaintServerGradient::makeBrush(QPainter* painter, const VectorPath* path, float opacity) const
{
    if (m_stops.size() == 1) {
        QColor colour = m_stops[0].colour;
        if (colour.isValid())
            colour.setAlpha(qBound(0, int(colour.alpha() * qBound(0.0f, opacity, 1.0f)), 255));
        return QBrush(colour);
    }
    QGradient gradient = makeQtGradient(painter, path);
    switch (m_spreadMethod) {
    case RepeatSpread:
        gradient.setSpread(QGradient::RepeatSpread);
        break;
    case ReflectSpread:
        gradient.setSpread(QGradient::ReflectSpread);
        break;
    default:
        gradient.setSpread(QGradient::PadSpread);
        break;
    }
    addStops(gradient, opacity);
    QBrush brush(gradient);
    brush.setTransform(QTransform(brushTransform(path).qmatrix()));
    return brush;
}

bool SVGPaintServerGradient::prepare(
    QPainter* painter, const VectorPath* path, const orvel::RenderObject* renderer, int target, bool)
{
    if (m_owner)
        m_owner->updatePaintServer();
    const orvel::RenderStyle* style = renderer ? renderer->style() : nullptr;
    // Without stops the gradient paints nothing, as "none" would.
    if (!painter || !style || m_stops.isEmpty())
        return false;
    // An empty bounding box gives no gradient in bounding-box units.
    if (m_boundingBoxUnits && (!path || path->bounds().isEmpty()) && m_stops.size() > 1)
        return false;
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::NoBrush);
    const SVGStyleBlock& svg = style->svgStyle();
    if ((target & FillTarget) && paintsSomething(svg.fillPaint))
        painter->setBrush(makeBrush(painter, path, svg.fillOpacity));
    if ((target & StrokeTarget) && paintsSomething(svg.strokePaint)) {
        QPen pen;
        applyStrokeStyle(renderer, style, pen);
        pen.setBrush(makeBrush(painter, path, svg.strokeOpacity));
        painter->setPen(pen);
    }
    return true;
}

SVGPaintServerLinearGradient::SVGPaintServerLinearGradient(Owner* owner)
    : SVGPaintServerGradient(owner)
{
}

QGradient SVGPaintServerLinearGradient::makeQtGradient(QPainter*, const VectorPath*) const
{
    return QLinearGradient(m_start.toQPointF(), m_end.toQPointF());
}

SVGPaintServerRadialGradient::SVGPaintServerRadialGradient(Owner* owner)
    : SVGPaintServerGradient(owner)
{
}

QGradient SVGPaintServerRadialGradient::makeQtGradient(QPainter*, const VectorPath*) const
{
    const QPointF centre = m_centre.toQPointF();
    QPointF offset = m_focalPoint.toQPointF() - centre;
    const qreal radius = qMax(qreal(0), qreal(m_radius));
    const qreal length = std::hypot(offset.x(), offset.y());
    if (length > radius) {
        // Along the focus's own direction, just inside the circle.
        const qreal scale = length > 0 ? 0.99 * radius / length : 0;
        offset *= scale;
    }
    return QRadialGradient(centre, radius, centre + offset);
}

} // namespace Virel
