#include "svg/render_svg_root.h"

#include "core/document_impl.h"
#include "rendering/render_canvas.h"
#include "style/render_style.h"
#include "svg/render_svg_container.h"
#include "svg/svg_repaint.h"
#include "svg/svg_svg_element.h"

#include <QPainter>

#include <cmath>

namespace Virel {

ORVEL_ARENA_CLASS_FITS(RenderSVGRoot);

RenderSVGRoot::RenderSVGRoot(SVGSVGElement* element)
    : orvel::RenderReplaced(element, "RenderSVGRoot")
{
}

SVGSVGElement* RenderSVGRoot::svgElement() const
{
    return static_cast<SVGSVGElement*>(node());
}

SVGSVGElement* RenderSVGRoot::documentRootElement() const
{
    SVGSVGElement* element = svgElement();
    DOM::DocumentImpl* document = element ? element->document() : nullptr;
    return document && document->documentElement() == element ? element : nullptr;
}

int RenderSVGRoot::naturalWidth() const
{
    if (const SVGSVGElement* element = documentRootElement())
        return qBound(0, saturatedInt(element->width().value()), 32767);
    return orvel::RenderReplaced::naturalWidth();
}

int RenderSVGRoot::naturalHeight() const
{
    if (const SVGSVGElement* element = documentRootElement())
        return qBound(0, saturatedInt(element->height().value()), 32767);
    return orvel::RenderReplaced::naturalHeight();
}

bool RenderSVGRoot::isNested() const
{
    DOM::NodeImpl* parentNode = node() ? node()->parentNode() : nullptr;
    return parentNode && parentNode->isElementNode() && parentNode->isSVGElement();
}

void RenderSVGRoot::addChild(orvel::RenderObject* child, orvel::RenderObject* before)
{
    linkSVGChild(this, child, before);
}

bool RenderSVGRoot::needsOwnLayer() const
{
    // A layer would paint the nested root outside the transforms of the SVG content around it.
    return !isNested() && orvel::RenderReplaced::needsOwnLayer();
}

void RenderSVGRoot::setStyle(orvel::RenderStyle* style)
{
    if (!style || !isNested() || (style->position() == orvel::RenderStyle::StaticPosition && !style->isFloating())) {
        orvel::RenderReplaced::setStyle(style);
        return;
    }
    auto* flattened = new orvel::RenderStyle(*style);
    flattened->setPosition(orvel::RenderStyle::StaticPosition);
    flattened->setFloating(orvel::RenderStyle::NoFloat);
    flattened->ref();
    orvel::RenderReplaced::setStyle(flattened);
    flattened->deref();
}

void RenderSVGRoot::invalidateDisplay(int kind)
{
    if (!isNested()) {
        orvel::RenderReplaced::invalidateDisplay(kind);
        return;
    }
    repaintSVGRenderer(this, kind);
}

bool RenderSVGRoot::removeChild(orvel::RenderObject* child)
{
    repaintLeavingChild(child);
    return orvel::RenderReplaced::removeChild(child);
}

void RenderSVGRoot::computeViewportRect()
{
    SVGSVGElement* element = svgElement();
    if (!element || (!needsLayout() && !element->usesRelativeLengths() && !m_viewport.isEmpty()))
        return;
    const bool embedded = element->isEmbeddedOutermost();
    const SVGLength width = element->width();
    const SVGLength height = element->height();
    const float w = embedded && width.unitType() == SVGLength::Percentage ? float(element->relativeWidthInPixels())
                                                                          : width.value();
    const float h = embedded && height.unitType() == SVGLength::Percentage ? float(element->relativeHeightInPixels())
                                                                           : height.value();
    m_viewport = FloatRect(0, 0, w, h);
}

namespace {

// The SVG renderers below the root repaint through it: their marks end with its layout.
void clearRepaintMarks(orvel::RenderObject* object)
{
    for (orvel::RenderObject* child = object->firstChildRenderer(); child; child = child->nextSibling()) {
        child->setFlag(orvel::RenderObject::PreLayoutRepaintPending, false);
        clearRepaintMarks(child);
    }
}

// A mark on a renderer comes with a mark on each of its ancestors up to the root. A group that was
// not itself changed holds the renderers that were; anything else marked is repainted whole, now
// where it was and after the layout where it went.
void repaintMarkedChildren(orvel::RenderObject* parent, orvel::RenderCanvas* canvas)
{
    for (orvel::RenderObject* child = parent->firstChildRenderer(); child; child = child->nextSibling()) {
        if (!child->flag(orvel::RenderObject::PreLayoutRepaintPending) || child->isSVGHiddenContainerObject())
            continue;
        const bool group = child->isSVGContainerObject() || child->isSVGRootObject();
        if (group && !child->flag(orvel::RenderObject::SelfLayoutPending)) {
            repaintMarkedChildren(child, canvas);
            continue;
        }
        child->invalidateDisplay(1);
        canvas->addPendingRepaint(child);
    }
}

} // namespace

void RenderSVGRoot::repaintMarkedContent()
{
    orvel::RenderCanvas* canvas = rootObject();
    if (!canvas || canvas->isFullRepaintOrPrinting())
        return;
    repaintMarkedChildren(this, canvas);
}

void RenderSVGRoot::layout()
{
    // Where the content was; the root's pending repaint shows where it is after the layout.
    if (flag(PreLayoutRepaintPending)) {
        repaintBeforeLayout();
        setFlag(PreLayoutRepaintPending, false);
    } else if (!isNested()) {
        // The marks of changes inside stop here, and the box is repainted only where they were.
        repaintMarkedContent();
    }
    clearRepaintMarks(this);
    const bool own = flag(SelfLayoutPending);
    const FloatRect oldViewport = m_viewport;
    const QSize oldBox(boxWidth(), boxHeight());
    computeViewportRect();
    if (isNested()) {
        // Its size is its viewport, in its parent's user space: no CSS box rule applies.
        assignWidth(qBound(0, saturatedInt(m_viewport.width()), 32767));
        assignHeight(qBound(0, saturatedInt(m_viewport.height()), 32767));
    } else {
        computeWidth();
        computeHeight();
    }
    m_placedTransform = contentTransform();
    m_placedClip = contentClip();
    // The content is measured against the viewport and the box: when neither changed and the root
    // itself was not asked for a layout (a child was, as each one appended while a large drawing
    // parses), only the children marked are laid out again.
    const bool all = own || m_viewport.toQRectF() != oldViewport.toQRectF() || QSize(boxWidth(), boxHeight()) != oldBox;
    for (orvel::RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        // Marked without the ancestors: they are being laid out, and a mark that climbed to the
        // root object would schedule one more layout of the view.
        if (all && !child->isSVGTextObject())
            child->markNeedsLayout(true, false);
        if (child->needsLayout())
            child->layout();
    }
    // Marks made while the children were laid out are met by this layout; one left over would stop
    // the mark of a later change below it on its way up.
    clearRepaintMarks(this);
    markNeedsLayout(false);
}

void RenderSVGRoot::computeMinMaxWidths()
{
    const int width = replacedContentWidth() + horizontalBordersPaddings();
    const orvel::RenderStyle* s = style();
    const bool shrinks = s && (s->width().isPercent() || (s->width().isAuto() && s->height().isPercent()));
    setIntrinsicWidths(shrinks ? 0 : width, width);
    setFlag(WidthBoundsValid, true);
}

AffineMatrix RenderSVGRoot::contentTransform() const
{
    SVGSVGElement* element = svgElement();
    if (!element)
        return AffineMatrix();
    if (isNested()) {
        const AffineMatrix place(1, 0, 0, 1, element->x().value(), element->y().value());
        if (!(m_viewport.width() > 0) || !(m_viewport.height() > 0))
            return place;
        return element->viewBoxTransform(m_viewport.width(), m_viewport.height()) * place;
    }
    const QRectF clip = contentClip();
    const FloatPoint pan = element->panOffset();
    const AffineMatrix shift(1, 0, 0, 1, pan.x(), pan.y());
    const AffineMatrix origin(1, 0, 0, 1, borderLeftWidth() + paddingLeft(), borderTopWidth() + paddingTop());
    // Nothing is shown in an empty box, and no viewBox can be fitted into it.
    if (clip.isEmpty())
        return shift * origin;
    return element->viewBoxTransform(float(clip.width()), float(clip.height())) * shift * origin;
}

QRectF RenderSVGRoot::contentClip() const
{
    if (isNested()) {
        SVGSVGElement* element = svgElement();
        const double x = element ? element->x().value() : 0;
        const double y = element ? element->y().value() : 0;
        return QRectF(x, y, m_viewport.width(), m_viewport.height());
    }
    return QRectF(borderLeftWidth() + paddingLeft(), borderTopWidth() + paddingTop(),
        qMax(0, boxWidth() - horizontalBordersPaddings()), qMax(0, boxHeight() - verticalBordersPaddings()));
}

AffineMatrix RenderSVGRoot::placedContentTransform() const
{
    return isNested() ? m_placedTransform : contentTransform();
}

QRectF RenderSVGRoot::placedContentClip() const
{
    return isNested() ? m_placedClip : contentClip();
}

AffineMatrix RenderSVGRoot::absoluteTransform() const
{
    if (isNested())
        return contentTransform() * (parent() ? parent()->absoluteTransform() : AffineMatrix());
    int x = 0;
    int y = 0;
    locateInDocument(x, y);
    return contentTransform() * AffineMatrix(1, 0, 0, 1, x, y);
}

namespace {

// Far beyond any device a page is painted on, and well inside what the painter's integer clip and
// fixed-point rasteriser take: SVG coordinates of any size are brought within it.
const QRectF deviceLimit(-(1 << 22), -(1 << 22), 1 << 23, 1 << 23);

bool isFinite(const QTransform& t)
{
    for (qreal v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

// Intersects the painter's clip with the rectangle, given in its current coordinates and taken in
// device coordinates within the limit. False when nothing of it can be seen.
bool clipToRect(QPainter* painter, const QRectF& rect)
{
    const QTransform world = painter->worldTransform();
    const QRectF device = world.mapRect(rect) & deviceLimit;
    if (!isFinite(world) || device.isEmpty())
        return false;
    painter->resetTransform();
    painter->setClipRect(device, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter->setWorldTransform(world);
    return true;
}

} // namespace

void RenderSVGRoot::paintContent(orvel::PaintInfo& info)
{
    QPainter* painter = info.painter;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QTransform content(contentTransform().qmatrix());
    const QRectF viewport = contentClip();
    if (!clipToRect(painter, viewport) || !isFinite(content * painter->worldTransform())) {
        painter->restore();
        return;
    }
    // The element's own clip path lies in the space its viewport is set in, before its viewBox: the
    // parent's user space for a nested root, the content box for the outermost one. Bounding-box
    // units take the viewport.
    if (isNested()) {
        clipRenderer(this, painter, FloatRect(viewport));
    } else {
        painter->translate(viewport.topLeft());
        clipRenderer(this, painter, FloatRect(0, 0, viewport.width(), viewport.height()));
        painter->translate(-viewport.topLeft());
    }
    painter->setWorldTransform(content, true);
    for (orvel::RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        orvel::PaintInfo childInfo(info);
        child->paint(childInfo, 0, 0);
    }
    painter->restore();
}

void RenderSVGRoot::paint(orvel::PaintInfo& info, int tx, int ty)
{
    const orvel::RenderStyle* s = style();
    if (!s || !info.painter)
        return;
    computeViewportRect();
    if (!(m_viewport.width() > 0) || !(m_viewport.height() > 0))
        return;
    if (isNested()) {
        // Inside SVG content the painter is in the parent's user space already.
        paintContent(info);
        return;
    }
    tx += xPosition();
    ty += yPosition();
    // One phase for the box and its content, another for its outline, as for an image: a line
    // paints its boxes in every phase.
    if (info.phase == orvel::PaintPhaseOutline) {
        if (s->visibility() == orvel::RenderStyle::Visible && outlineGrowth(s) > 0)
            paintOutline(info.painter, tx, ty, boxWidth(), boxHeight(), s);
        return;
    }
    if (info.phase != orvel::PaintPhaseForeground)
        return;
    if (flag(PaintsDecorations))
        paintDecorations(info, tx, ty);
    info.painter->save();
    info.painter->translate(tx, ty);
    paintContent(info);
    info.painter->restore();
}

} // namespace Virel
