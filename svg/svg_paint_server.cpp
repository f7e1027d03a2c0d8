/*
 * Turns the fill and stroke paints of a style into painter state and draws paths with it. A lookup
 * picks the server for a paint: a referenced resource, or one shared solid server that is given
 * the wanted colour. Painting then runs in a fixed order: prepare sets the brush and pen from the
 * style's opacity and stroke properties, fillAndStroke draws with whatever the painter now holds,
 * and finish closes the step. Gradients rebuild their brush from stops, units and transform at
 * each prepare. Strokes with wide pens over many sub-paths take a separate, cheaper route.
 */
#include "svg/svg_paint_server.h"

#include "core/document_impl.h"
#include "css/svg_css_value_impl.h"
#include "rendering/render_object.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"
#include "svg/svg_styled_element.h"
#include "svg/svg_uri_reference.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QVector>

#include <cmath>

namespace Virel {

namespace {

using Paint = DOM::SVGPaintImpl;

bool paintsSomething(const Paint* paint)
{
    return paint && paint->paintType() != Paint::SVG_PAINTTYPE_NONE;
}

// Tests a range, so it relies on the URI paint types having consecutive values from
// SVG_PAINTTYPE_URI_NONE to SVG_PAINTTYPE_URI.
bool isURIPaint(int type)
{
    return type >= Paint::SVG_PAINTTYPE_URI_NONE && type <= Paint::SVG_PAINTTYPE_URI;
}

// The node kind is checked step by step because the static casts verify nothing; null comes back
// for a missing renderer or node and for any node that is not a styled SVG element.
SVGStyledElement* styledElementOf(const orvel::RenderObject* renderer)
{
    DOM::NodeImpl* node = renderer ? renderer->node() : nullptr;
    if (!node || !node->isSVGElement() || !static_cast<SVGElement*>(node)->isStyledKind())
        return nullptr;
    return static_cast<SVGStyledElement*>(static_cast<SVGElement*>(node));
}

// Null means the reference did not lead to a paint server, and the caller then uses the paint's
// fallback. The resource type is checked before the downcast, since an id may belong to another
// kind of resource.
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
    // A lookup has a side effect: the element of a path renderer is registered as a client of the
    // server it found. Other renderers get the server without being registered.
    if (renderer->isSVGPathObject()) {
        if (SVGStyledElement* element = styledElementOf(renderer))
            server->addClient(element);
    }
    return server;
}

// Null means nothing is to be painted. The fill flag decides what happens when no usable colour is
// found: a fill turns black, a stroke is dropped. Solid results all share one server, so asking
// for the stroke's server recolours the one returned for a solid fill; finish using one result
// before requesting the next.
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
        // A bare reference that was not found ends here. The remaining URI types carry a colour of
        // their own or currentColor and drop through to the colour code below.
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

// The stored value 1 selects even-odd; any other value, or no style, gives the non-zero winding
// rule.
Qt::FillRule fillRuleOf(const orvel::RenderStyle* style)
{
    return style && style->svgStyle().inherited(SVGStyleBlock::FillRule) == 1 ? Qt::OddEvenFill : Qt::WindingFill;
}

} // namespace

// When prepare returns false nothing is drawn and finish is not called, so a server that needs
// cleaning up after a refused prepare has to do it inside prepare.
void SVGPaintServer::paintPath(
    QPainter* painter, const VectorPath& path, const orvel::RenderObject* renderer, int target)
{
    if (!prepare(painter, &path, renderer, target, false))
        return;
    fillAndStroke(painter, path, renderer, target);
    finish(painter, path, renderer, target, false);
}

void SVGPaintServer::finish(QPainter*, const VectorPath&, const orvel::RenderObject*, int, bool) { }

namespace {

// Qt rasterises the stroke of a path as one outline, and its cost grows far faster than the
// outline once a wide pen makes the strokes of many sub-paths overlap: a thousand sub-paths a pixel
// long drawn 1,000 pixels wide with round caps take seconds. The stroke of each sub-path alone costs
// its own area, so past a few sub-paths and a wide pen they are stroked one by one (joins never
// cross sub-paths). A pen that is not opaque strokes them into a layer of their own, each replacing
// what is under it, so that where they overlap the stroke is still laid on once.
constexpr int kPiecewiseSubpaths = 16;
// Compared with the pen width after scaling to device pixels, not with the width in user units.
constexpr double kWidePenPixels = 32;

// Splits at each move-to. A piece that holds nothing but its move-to counts as empty in Qt and is
// dropped. Closed sub-paths stay closed, because Qt stores the closing edge as an ordinary line
// back to the start.
QVector<QPainterPath> subpathsOf(const QPainterPath& path)
{
    QVector<QPainterPath> pieces;
    QPainterPath piece;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (!piece.isEmpty())
                pieces.append(piece);
            piece = QPainterPath();
            piece.moveTo(e.x, e.y);
        } else if (e.isLineTo()) {
            // Qt stores a cubic as three consecutive elements, the first control point and then
            // two data elements, so the index moves two further once they are read.
            piece.lineTo(e.x, e.y);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            piece.cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
            i += 2;
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

// Cheap tests come first. A drawable sub-path has at least a move and one segment, so a path with
// fewer than 32 elements cannot hold more than 16 of them. A cosmetic pen keeps its width under
// any transform, so scaling it here would mislead.
bool strokesPiecewise(const QPainter* painter, const QPainterPath& path, const QPen& pen)
{
    if (pen.isCosmetic() || path.elementCount() < 2 * kPiecewiseSubpaths)
        return false;
    const QTransform& world = painter->worldTransform();
    // The square root of the area scale stands for the scale of the pen: scaling by 2 and 8 gives
    // a determinant of 16 and a factor of 4, so a pen 10 wide counts as 40 pixels.
    const double scale = std::sqrt(std::fabs(world.determinant()));
    // Written as a negated comparison so that a NaN width or scale also takes the ordinary route.
    if (!(pen.widthF() * scale >= kWidePenPixels))
        return false;
    int moves = 0;
    // Stops counting at the seventeenth move-to, which already settles the answer.
    for (int i = 0; i < path.elementCount() && moves <= kPiecewiseSubpaths; ++i) {
        if (path.elementAt(i).isMoveTo())
            ++moves;
    }
    return moves > kPiecewiseSubpaths;
}

void strokePiecewise(QPainter* painter, const QPainterPath& path, const QPen& pen)
{
    const QVector<QPainterPath> pieces = subpathsOf(path);
    // Overlaps of an opaque colour look the same however often they are painted. Gradients and
    // other patterned brushes count as not opaque and go through the layer.
    const bool opaque = pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255;
    if (opaque) {
        for (const QPainterPath& piece : pieces)
            painter->strokePath(piece, pen);
        return;
    }
    // The layer covers what of the stroke can be seen, in device pixels.
    const QTransform world = painter->worldTransform();
    QPainterPathStroker stroker(pen);
    // Everything is intersected in device pixels: the stroke's outline and the clip are in user
    // coordinates and are mapped, the device rectangle is not. This keeps the layer no larger than
    // the visible part, however far the stroke reaches.
    QRectF seen = world.mapRect(stroker.createStroke(path).boundingRect());
    if (painter->hasClipping())
        seen &= world.mapRect(painter->clipBoundingRect());
    if (const QPaintDevice* device = painter->device())
        seen &= QRectF(0, 0, device->width(), device->height());
    const QRect area = seen.toAlignedRect();
    if (area.isEmpty())
        return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.fill(Qt::transparent);
    {
        QPainter onLayer(&layer);
        onLayer.setRenderHints(painter->renderHints());
        // Same mapping as the target painter, then shifted so that the device pixel at the area's
        // corner lands on the layer's pixel 0, 0.
        onLayer.setTransform(world * QTransform::fromTranslate(-area.x(), -area.y()));
        // Source mode overwrites instead of blending. With a half-transparent pen, two overlapping
        // pieces leave alpha 0.5 in the layer, where blending would build up 0.75.
        onLayer.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QPainterPath& piece : pieces)
            onLayer.strokePath(piece, pen);
    }
    painter->save();
    // The layer is already in device pixels, so the transform must not be applied a second time;
    // save and restore give the caller its own transform back.
    painter->resetTransform();
    painter->drawImage(area.topLeft(), layer);
    painter->restore();
}

} // namespace

void SVGPaintServer::strokeWithPen(QPainter* painter, const QPainterPath& path, const QPen& pen)
{
    if (!painter)
        return;
    if (strokesPiecewise(painter, path, pen))
        strokePiecewise(painter, path, pen);
    else
        painter->strokePath(path, pen);
}

// Draws with the brush and pen that prepare left on the painter. The paint tests match those in
// the prepare methods: a paint of "none" leaves its brush or pen unset there, and must not be
// drawn with a stale one here. The fill goes first, so the stroke lies on top of it.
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
        strokeWithPen(painter, path.qpath(), painter->pen());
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
        // The count starts at 0, so without this reference a caller that took and released one of
        // its own would destroy the shared server.
        made->ref(); // held for the process
        return made;
    }();
    return server;
}

void SVGPaintServer::applyStrokeWidth(const orvel::RenderObject*, const orvel::RenderStyle* style, QPen& pen)
{
    pen.setWidthF(positiveNumberOr(style ? style->svgStyle().strokeWidth : nullptr, 1));
}

// Width, cap, join and miter limit are set here; colour or brush is left to the calling prepare.
// Without a style the pen gets its width and otherwise stays as it was.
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

// The paint's opacity replaces the alpha of the colour rather than multiplying it. Returns true
// even if neither target has a paint; the painter's brush and pen are then left as they were.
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

// Fills the gradient with strictly increasing offsets. Stops at 0.6 and 0.3 become 0.6 and
// 0.600001: the second is raised to the first, then moved on by the hard edge. The factor scales
// each stop's own alpha, so alpha 200 with factor 0.5 gives 100.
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
            // Stops at 0.5 and 0.5 become 0.5 and 0.500001. At the end there is no room ahead, so
            // 1 and 1 become 0.999999 and 1.
            if (offset + kHardEdge <= 1) {
                offset = qtStops.last().first + kHardEdge;
            } else if (qtStops.size() < 2 || qtStops[qtStops.size() - 2].first < 1 - kHardEdge) {
                qtStops.last().first = 1 - kHardEdge;
            } else {
                // The place just before the end is taken as well: of three stops at 1, the first
                // stays at 0.999999 and the third replaces the colour of the second.
                qtStops.last().second = colour;
                continue;
            }
            // Later stops are clamped against the moved offset, so a third stop at 0.5 lands on
            // 0.500002 and the order holds.
            previous = offset;
        }
        qtStops.append(QGradientStop(offset, colour));
    }
    gradient.setStops(qtStops);
}

// In bounding-box units the gradient's coordinates are fractions of the path's box, so the map
// from the unit square to that box is combined with the gradient's own transform. In user-space
// units the path plays no part.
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
    // One stop is a plain colour, so no geometry is needed; this is why prepare lets a single stop
    // through even when the bounding box is empty.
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
    // Must come before the stops and units are read: the owner gets its chance to bring them up to
    // date, and the tests below then judge the current values.
    if (m_owner)
        m_owner->updatePaintServer();
    const orvel::RenderStyle* style = renderer ? renderer->style() : nullptr;
    // Without stops the gradient paints nothing, as "none" would.
    if (!painter || !style || m_stops.isEmpty())
        return false;
    // An empty bounding box gives no gradient in bounding-box units.
    if (m_boundingBoxUnits && (!path || path->bounds().isEmpty()) && m_stops.size() > 1)
        return false;
    // Both are cleared first, so a target that is not requested or has no paint cannot draw with a
    // brush or pen left from earlier painting.
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::NoBrush);
    const SVGStyleBlock& svg = style->svgStyle();
    if ((target & FillTarget) && paintsSomething(svg.fillPaint))
        painter->setBrush(makeBrush(painter, path, svg.fillOpacity));
    if ((target & StrokeTarget) && paintsSomething(svg.strokePaint)) {
        QPen pen;
        applyStrokeStyle(renderer, style, pen);
        // The stroke gets a brush of its own because its opacity may differ from the fill's; the
        // box used is still that of the path, without the stroke width.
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
    // Returning the base type by value loses nothing: Qt keeps the gradient's kind and coordinates
    // in QGradient itself.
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
    // With centre 50, 50, radius 10 and focus 90, 50 the offset of 40 is scaled by 0.99 * 10 / 40
    // = 0.2475 to 9.9, putting the focus at 59.9, 50. A focus inside or exactly on the circle is
    // kept, and a negative radius, taken as 0 above, puts the focus on the centre.
    if (length > radius) {
        // Along the focus's own direction, just inside the circle.
        const qreal scale = length > 0 ? 0.99 * radius / length : 0;
        offset *= scale;
    }
    return QRadialGradient(centre, radius, centre + offset);
}

} // namespace Virel
