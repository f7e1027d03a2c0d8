#include "rendering/render_layer.h"

#include "core/document_impl.h"
#include "rendering/paint_buffer.h"
#include "rendering/render_canvas.h"
#include "rendering/render_object.h"
#include "view/orvel_view.h"

#include <QPainter>
#include <QStack>

namespace orvel {

namespace {

// The clips saved by pushClip while one root layer paints are kept by the view that shows the
// document, so that a child view painting from inside its parent's paint keeps a stack of its
// own. A document painted without a view keeps them here.
QStack<QRegion>* g_viewlessClipStack = nullptr;

OrvelView* viewOf(const RenderObject* renderer)
{
    DOM::DocumentImpl* doc = renderer->document();
    return doc ? doc->view() : nullptr;
}

QStack<QRegion>* clipStackOf(const RenderObject* renderer)
{
    const OrvelView* view = viewOf(renderer);
    return view ? view->clipHolder() : g_viewlessClipStack;
}

void setClipStackOf(const RenderObject* renderer, QStack<QRegion>* stack)
{
    if (OrvelView* view = viewOf(renderer))
        view->setClipHolder(stack);
    else
        g_viewlessClipStack = stack;
}

int positionOf(const RenderObject* o)
{
    return o->style() ? o->style()->position() : RenderStyle::StaticPosition;
}

float opacityOf(const RenderObject* o)
{
    return o->style() ? o->style()->opacity() : 1.0f;
}

bool scrollsByStyle(const RenderObject* o)
{
    const RenderStyle* s = o->style();
    const auto scrolls = [](int v) { return v == RenderStyle::OverflowScroll || v == RenderStyle::OverflowAuto; };
    return o->clipsOverflow() && s && (scrolls(s->overflowX()) || scrolls(s->overflowY()));
}

} // namespace

void RenderLayer::paint(QPainter* painter, const QRect& damage, bool selectionOnly)
{
    // Should a paint of this root start inside another one, the outer paint keeps its clips.
    QStack<QRegion>* outer = clipStackOf(m_renderer);
    setClipStackOf(m_renderer, nullptr);
    paintLayer(this, painter, damage, selectionOnly);
    setClipStackOf(m_renderer, outer);
}

void RenderLayer::paintLayer(RenderLayer* rootLayer, QPainter* painter, const QRect& damage, bool selectionOnly)
{
    const float opacity = opacityOf(m_renderer);
    if (opacity == 0.0f || !painter)
        return;

    QRect bounds;
    QRect backgroundClip;
    QRect foregroundClip;
    deriveClipRects(rootLayer, damage, bounds, backgroundClip, foregroundClip);
    refreshListsForWalk();

    // A translucent layer paints into a buffer covering only what it can touch; without one it
    // paints straight onto the painter at full opacity.
    OffscreenPaintJob* job = nullptr;
    if (opacity < 1.0f) {
        QRegion region = coverageRegion(rootLayer) & backgroundClip;
        if (painter->hasClipping())
            region &= painter->clipRegion();
        job = OffscreenPaintJob::begin(painter, region);
    }

    const bool ownPaint = needsOwnPaint(bounds, backgroundClip) && hasVisibleContent();
    const int tx = bounds.x() - m_renderer->xPosition();
    const int ty = bounds.y() - m_renderer->yPosition() + m_renderer->cellExtraTop();

    if (ownPaint && !selectionOnly && !backgroundClip.isEmpty()) {
        PaintInfo info(painter, backgroundClip, PaintPhaseBackground);
        pushClip(painter, damage, backgroundClip);
        m_renderer->paint(info, tx, ty);
        placeScrollbars(bounds);
        drawScrollbars(info);
        popClip(painter, damage, backgroundClip);
        info.releaseOutlineFlows();
    }

    if (m_negativeList) {
        for (RenderLayer* layer : *m_negativeList)
            layer->paintLayer(rootLayer, painter, damage, selectionOnly);
    }

    if (ownPaint && !foregroundClip.isEmpty()) {
        PaintInfo info(painter, foregroundClip, PaintPhaseForeground);
        pushClip(painter, damage, foregroundClip);
        if (selectionOnly) {
            info.phase = PaintPhaseSelection;
            m_renderer->paint(info, tx, ty);
        } else {
            const RenderCanvas* canvas = m_renderer->rootObject();
            for (int phase : {PaintPhaseChildBackground, PaintPhaseFloats, PaintPhaseForeground}) {
                info.phase = phase;
                m_renderer->paint(info, tx, ty);
            }
            // Most documents have no outline at all; their outline pass would only walk the tree.
            if (canvas && canvas->largestOutlineExtent() != 0) {
                info.phase = PaintPhaseOutline;
                m_renderer->paint(info, tx, ty);
            }
            if (canvas && canvas->selectionStart() && canvas->selectionEnd()) {
                info.phase = PaintPhaseSelection;
                m_renderer->paint(info, tx, ty);
            }
        }
        popClip(painter, damage, foregroundClip);
        info.releaseOutlineFlows();
    }

    if (m_overflowList) {
        // A shared copy: painting may rebuild the list, which must not move this walk.
        const QVector<RenderLayer*> overflow = *m_overflowList;
        for (RenderLayer* layer : overflow)
            layer->paintLayer(rootLayer, painter, damage, selectionOnly);
    }

    if (m_positiveList) {
        for (RenderLayer* layer : *m_positiveList)
            layer->paintLayer(rootLayer, painter, damage, selectionOnly);
    }

    if (job)
        OffscreenPaintJob::end(painter, job, opacity);

    if (this == rootLayer) {
        delete clipStackOf(m_renderer);
        setClipStackOf(m_renderer, nullptr);
    }
}

void RenderLayer::deriveClipRects(
    const RenderLayer* rootLayer, const QRect& dirty, QRect& bounds, QRect& backgroundClip, QRect& foregroundClip) const
{
    QRect normal = dirty;
    QRect positioned = dirty;
    QRect fixed = dirty;
    if (m_parent)
        m_parent->collectAncestorClips(rootLayer, normal, positioned, fixed);

    int x = 0;
    int y = 0;
    accumulateOffsetTo(rootLayer, x, y);
    bounds = QRect(x, y, extentWidth(), extentHeight());

    const int position = positionOf(m_renderer);
    if (position == RenderStyle::FixedPosition)
        backgroundClip = fixed;
    else if (position == RenderStyle::AbsolutePosition)
        backgroundClip = positioned;
    else
        backgroundClip = normal;
    foregroundClip = backgroundClip;

    bool narrowed = false;
    if (m_renderer->clipsOverflow()) {
        foregroundClip &= m_renderer->clipRectForOverflow(x, y);
        narrowed = true;
    }
    const RenderStyle* s = m_renderer->style();
    if (s && s->isPositioned() && s->hasClip()) {
        const QRect clip = m_renderer->clipPropertyRect(x, y);
        backgroundClip &= clip;
        foregroundClip &= clip;
        narrowed = true;
    }
    // A layer that clips nothing keeps the inherited clip for its background, so its box may
    // still paint where its content overflows.
    if (narrowed)
        backgroundClip &= bounds;
}

void RenderLayer::collectAncestorClips(
    const RenderLayer* rootLayer, QRect& normal, QRect& positioned, QRect& fixed) const
{
    // One walk down the chain with the offsets taken along: asking each clipping ancestor for its
    // offset would climb to the root again for every one, cubic in the depth over a deep page.
    QVector<const RenderLayer*> layers;
    QVector<QPoint> offsets;
    ancestryWithOffsets(rootLayer, layers, offsets);
    for (int i = 0; i < layers.size(); ++i)
        layers[i]->narrowAncestorClips(offsets[i], normal, positioned, fixed);
}

void RenderLayer::narrowAncestorClips(const QPoint& offset, QRect& normal, QRect& positioned, QRect& fixed) const
{
    const int position = positionOf(m_renderer);
    if (position == RenderStyle::RelativePosition) {
        positioned = normal;
    } else if (position == RenderStyle::AbsolutePosition) {
        normal = positioned;
    } else if (position == RenderStyle::FixedPosition) {
        positioned = fixed;
        normal = fixed;
    }

    const RenderStyle* s = m_renderer->style();
    const bool isPositioned = position == RenderStyle::AbsolutePosition || position == RenderStyle::FixedPosition;
    const bool hasClipProperty = s && isPositioned && s->hasClip();
    if (!m_renderer->clipsOverflow() && !hasClipProperty)
        return;
    const int x = offset.x();
    const int y = offset.y();
    if (m_renderer->clipsOverflow()) {
        const QRect r = m_renderer->clipRectForOverflow(x, y);
        normal &= r;
        if (isPositioned || position == RenderStyle::RelativePosition)
            positioned &= r;
    }
    if (hasClipProperty) {
        const QRect r = m_renderer->clipPropertyRect(x, y);
        positioned &= r;
        normal &= r;
        fixed &= r;
    }
}

void RenderLayer::refreshListsForWalk()
{
    if (!stackingListsValid())
        rebuildStackingLists();
    rebuildOverflowList();
    if (layerFlag(ContentVisibilityDirty) || layerFlag(DescendantVisibilityDirty))
        refreshVisibilityFlags();
}

bool RenderLayer::paintsWithoutClipTests() const
{
    return m_renderer->isCanvasObject() || m_renderer->isRoot() || m_renderer->isInlineFlowObject();
}

bool RenderLayer::needsOwnPaint(const QRect& bounds, const QRect& backgroundClip) const
{
    if (paintsWithoutClipTests() || m_renderer->isBodyObject())
        return true;
    // Floats hanging out of an unclipped box paint outside its bounds.
    if (!m_renderer->clipsOverflow() && m_renderer->floatsOverhang())
        return true;
    return bounds.intersects(backgroundClip);
}

void RenderLayer::pushClip(QPainter* painter, const QRect& damage, const QRect& clip)
{
    if (clip == damage)
        return;
    QRegion region(clip);
    if (painter->hasClipping()) {
        QStack<QRegion>* stack = clipStackOf(m_renderer);
        if (!stack) {
            stack = new QStack<QRegion>;
            setClipStackOf(m_renderer, stack);
        }
        stack->push(painter->clipRegion());
        region &= stack->top();
    }
    painter->setClipRegion(region, Qt::ReplaceClip);
}

void RenderLayer::popClip(QPainter* painter, const QRect& damage, const QRect& clip)
{
    if (clip == damage)
        return;
    QStack<QRegion>* stack = clipStackOf(m_renderer);
    if (stack && !stack->isEmpty())
        painter->setClipRegion(stack->pop(), Qt::ReplaceClip);
    else
        painter->setClipRegion(QRegion(), Qt::NoClip);
}

QRegion RenderLayer::coverageRegion(const RenderLayer* rootLayer) const
{
    auto* self = const_cast<RenderLayer*>(this);
    if (!stackingListsValid())
        self->rebuildStackingLists();
    if (layerFlag(ContentVisibilityDirty) || layerFlag(DescendantVisibilityDirty))
        self->refreshVisibilityFlags();

    QRegion region;
    const float opacity = opacityOf(m_renderer);
    const bool visibleDescendant = hasVisibleDescendant();
    if (opacity >= 1.0f || !visibleDescendant) {
        if (visibleDescendant && m_negativeList) {
            for (const RenderLayer* layer : *m_negativeList)
                region += layer->coverageRegion(rootLayer);
        }
    } else {
        if (opacity == 0.0f)
            return QRegion();
        for (const RenderLayer* child = m_firstChild; child; child = child->m_nextSibling)
            region += child->coverageRegion(rootLayer);
    }

    if (hasVisibleContent()) {
        int x = 0;
        int y = 0;
        accumulateOffsetTo(rootLayer, x, y);
        const QRect bounds(x, y, extentWidth(), extentHeight());
        const RenderStyle* s = m_renderer->style();
        if (s && s->visibility() == RenderStyle::Visible) {
            const bool plain = !s->backgroundLayers().image && !s->backgroundColor().isValid()
                && !RenderObject::hasVisibleBorder(s) && !scrollsByStyle(m_renderer) && !m_renderer->isReplacedObject();
            if (plain) {
                region += m_renderer->paintedRegion(x, y);
            } else {
                if (s->overflowX() == RenderStyle::OverflowVisible)
                    region += m_renderer->paintedRegion(x, y);
                region += bounds;
            }
        } else {
            region += m_renderer->paintedRegion(x, y);
        }
    }

    if (opacity >= 1.0f && visibleDescendant && m_positiveList) {
        for (const RenderLayer* layer : *m_positiveList)
            region += layer->coverageRegion(rootLayer);
    }
    return region;
}

void RenderLayer::computeWidgetMaskRegions(RenderLayer* rootLayer)
{
    const RenderCanvas* canvas = m_renderer->rootObject();
    if (holdsMaskedWidgets() && canvas && !canvas->isPrinting()) {
        const OrvelView* view = canvas->view();
        const QRect whole = view ? QRect(0, 0, view->contentsWidth(), view->contentsHeight())
                                 : QRect(0, 0, canvas->boxWidth(), canvas->boxHeight());
        bool overlap = false;
        bool maskSet = false;
        QRegion mask;
        const auto subtract = [&](const RenderLayer* layer) {
            if (!maskSet) {
                mask = whole;
                maskSet = true;
            }
            mask -= layer->coverageRegion(rootLayer);
        };

        if (!stackingListsValid())
            rebuildStackingLists();
        if (m_positiveList && !m_positiveList->isEmpty()) {
            overlap = true;
            mask = whole;
            maskSet = true;
            for (const RenderLayer* layer : *m_positiveList) {
                if (layer->zIndex() != 0 || positionOf(layer->renderer()) != RenderStyle::StaticPosition)
                    mask -= layer->coverageRegion(rootLayer);
            }
        }

        int z = zIndex();
        for (RenderLayer* context = m_parent; context; context = context->m_parent) {
            if (!context->isStackingContext() && !context->m_renderer->isCanvasObject())
                continue;
            if (!context->stackingListsValid())
                context->rebuildStackingLists();
            const QVector<RenderLayer*>* negative = context->m_negativeList;
            const QVector<RenderLayer*>* positive = context->m_positiveList;
            bool including = false;
            if (z < 0 && negative) {
                overlap |= !negative->isEmpty();
                for (const RenderLayer* layer : *negative) {
                    including = including || layer->zIndex() > z;
                    if (including)
                        subtract(layer);
                }
            }
            if (positive) {
                overlap |= !positive->isEmpty();
                for (const RenderLayer* layer : *positive) {
                    including = including || layer->zIndex() > z;
                    if (including)
                        subtract(layer);
                }
            }
            z = context->zIndex();
            if (context == rootLayer)
                break;
        }

        if (!overlap) {
            const bool hadMask = !m_widgetMask.isEmpty();
            m_widgetMask = QRegion();
            if (hadMask)
                m_renderer->applyWidgetMasks();
        } else {
            // Lists above the layer whose entries all stack below it leave nothing to cut out; a
            // mask kept from an earlier layout would hide the widgets behind stale shapes.
            m_widgetMask = maskSet ? mask : QRegion(whole);
            m_renderer->applyWidgetMasks();
        }
    }
    for (RenderLayer* child = m_firstChild; child; child = child->m_nextSibling)
        child->computeWidgetMaskRegions(rootLayer);
}

} // namespace orvel
