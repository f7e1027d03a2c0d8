#include "rendering/render_layer.h"

#include "core/document_impl.h"
#include "rendering/paint_buffer.h"
#include "rendering/render_canvas.h"
#include "rendering/render_object.h"
#include "view/orvel_view.h"

#include <QHash>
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

// Offsets from a root layer as accumulateOffsetTo gives them, each taken from the one of the
// layer it continues from; during a paint also each layer's coverage, which every translucent
// ancestor asks for again: nested translucent layers would otherwise cost the square of their
// depth, each step a climb to the root.
struct AncestorClips {
    QRect normal;
    QRect positioned;
    QRect fixed;
};

struct CoverageWalk {
    const RenderLayer* root = nullptr;
    bool keepsRegions = false;
    QHash<const RenderLayer*, QPoint> offsets;
    QHash<const RenderLayer*, QRegion> regions;
    // The clips below each layer for one damage rectangle, kept like the regions.
    QRect clipDamage;
    QHash<const RenderLayer*, AncestorClips> clips;
};

CoverageWalk* g_coverageWalk = nullptr;

QPoint offsetInWalk(CoverageWalk& walk, const RenderLayer* layer)
{
    if (layer == walk.root)
        return QPoint();
    const auto known = walk.offsets.constFind(layer);
    if (known != walk.offsets.constEnd())
        return *known;
    QPoint offset;
    const int position = positionOf(layer->renderer());
    if (position == RenderStyle::FixedPosition) {
        int x = 0;
        int y = 0;
        layer->renderer()->locateInDocument(x, y, true);
        offset = QPoint(x, y);
    } else {
        const RenderLayer* from
            = position == RenderStyle::AbsolutePosition ? layer->positionedAncestorLayer() : layer->parent();
        if (from)
            offset = offsetInWalk(walk, from) + QPoint(layer->x(), layer->y());
    }
    walk.offsets.insert(layer, offset);
    return offset;
}

// The clips that the layer and its ancestors leave for the layers below it, from the parent's.
AncestorClips clipsBelow(CoverageWalk& walk, const RenderLayer* layer)
{
    if (!layer)
        return {walk.clipDamage, walk.clipDamage, walk.clipDamage};
    const auto known = walk.clips.constFind(layer);
    if (known != walk.clips.constEnd())
        return *known;
    AncestorClips clips = clipsBelow(walk, layer->parent());
    layer->narrowAncestorClips(offsetInWalk(walk, layer), clips.normal, clips.positioned, clips.fixed);
    walk.clips.insert(layer, clips);
    return clips;
}

// Makes the walk for root current while it lives, unless one for the same root already is.
class CoverageWalkScope {
public:
    CoverageWalkScope(const RenderLayer* root, bool keepsRegions)
        : m_outer(g_coverageWalk)
    {
        if (m_outer && m_outer->root == root && (m_outer->keepsRegions || !keepsRegions))
            return;
        m_own.root = root;
        m_own.keepsRegions = keepsRegions;
        g_coverageWalk = &m_own;
    }
    ~CoverageWalkScope() { g_coverageWalk = m_outer; }
    CoverageWalkScope(const CoverageWalkScope&) = delete;
    CoverageWalkScope& operator=(const CoverageWalkScope&) = delete;

private:
    CoverageWalk* m_outer;
    CoverageWalk m_own;
};

} // namespace

void RenderLayer::paint(QPainter* painter, const QRect& damage, bool selectionOnly)
{
    // Should a paint of this root start inside another one, the outer paint keeps its clips.
    QStack<QRegion>* outer = clipStackOf(m_renderer);
    setClipStackOf(m_renderer, nullptr);
    // Nothing moves while the layers paint: each layer's coverage is worked out once.
    const CoverageWalkScope walk(this, true);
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

    // A translucent layer paints into a buffer covering only what it can touch; when it gets
    // none it paints straight onto the painter, each of its parts faded by itself.
    OffscreenPaintJob* job = nullptr;
    bool faded = false;
    if (opacity < 1.0f) {
        QRegion region = coverageRegion(rootLayer) & backgroundClip;
        if (painter->hasClipping())
            region &= painter->clipRegion();
        job = OffscreenPaintJob::begin(painter, region);
        if (!job && !region.isEmpty()) {
            painter->save();
            painter->setOpacity(painter->opacity() * opacity);
            faded = true;
        }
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
    if (faded)
        painter->restore();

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
    if (m_parent) {
        // While a page paints, each layer's clips are narrowed from its parent's, once: deep pages
        // with many layers at the bottom would walk the whole chain for every one. Offsets taken
        // from the topmost layer are the ones the chain walk gives.
        CoverageWalk* walk = g_coverageWalk;
        if (walk && walk->keepsRegions && walk->root == rootLayer && !rootLayer->parent()
            && (walk->clips.isEmpty() || walk->clipDamage == dirty)) {
            walk->clipDamage = dirty;
            const AncestorClips clips = clipsBelow(*walk, m_parent);
            normal = clips.normal;
            positioned = clips.positioned;
            fixed = clips.fixed;
        } else {
            m_parent->collectAncestorClips(rootLayer, normal, positioned, fixed);
        }
    }

    const CoverageWalkScope scope(rootLayer, false);
    const QPoint offset = offsetInWalk(*g_coverageWalk, this);
    const int x = offset.x();
    const int y = offset.y();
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
    const CoverageWalkScope scope(rootLayer, false);
    CoverageWalk& walk = *g_coverageWalk;
    if (walk.keepsRegions) {
        const auto known = walk.regions.constFind(this);
        if (known != walk.regions.constEnd())
            return *known;
    }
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
        const QPoint offset = offsetInWalk(walk, this);
        const int x = offset.x();
        const int y = offset.y();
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
    if (walk.keepsRegions)
        walk.regions.insert(this, region);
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
